// UNDO::CMultipleCommands: several commands run as one undo step. Its run succeeds only when
// every child's does; when a child fails, or throws (memory running out), the children already
// run are reverted (newest first) and the whole step fails, changing nothing; the exception goes
// on. Reverting runs the children the other way; it takes no memory, so it holds also when no
// memory comes back, for children whose runs only exchange held values or objects (attributes,
// tool paths, exchanged copies). A child that checks its change again on every Execute (a drill
// pattern's) takes memory to be run again: a bundle holding one puts it first.
//
// Execute runs the children in order, Unexecute reverts them from the last to the first, each
// silently; the bundle then sends hint 0 itself unless silent. A bundle of one child is that
// child: its runs are the child's, with the child's hints.
#pragma once

#include "commands/command.h"
#include "commands/commandtarget.h"

#include <memory>
#include <vector>

namespace UNDO {

class CMultipleCommands final : public CCommand
{
  public:
    // Owns the commands. The name of the only child, or "Edit" and the cut's name ("Cuts" for
    // several cuts).
    CMultipleCommands(CCommandTarget& document, std::vector<std::unique_ptr<CCommand>> commands,
                      CCutArray cuts);

    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

  private:
    // Runs every child forward (Execute in order) or back (Unexecute from the last), reverting
    // the ones already run when one fails or throws.
    bool Run(bool forward, bool silent);

    CCommandTarget& m_document;
    std::vector<std::unique_ptr<CCommand>> m_commands;
    CCutArray m_cuts;
};

}  // namespace UNDO
