// UNDO::CCommand: the base of every undoable change to the cuts, layers or part of a document.
//
// Contract (every command class follows it):
// - The constructor keeps what the command needs to do and undo its change (shared cut
//   pointers, old and new values) and builds the description; it leaves the document as it is.
//   The change happens in Execute.
// - Execute and Unexecute first check that they can act (the operands are still in the document,
//   the state is the one they expect, the change would change something) and answer false
//   without touching anything when not. Otherwise they apply the change, tell the views with
//   their hint unless silent is set, and answer true.
// - The command manager calls them strictly in turn: Execute, Unexecute, Execute, ... so a
//   command may keep state only one direction reads.
// - Marking the document modified is the command manager's job, after every run that answered
//   true, so no command can forget it and no failed run sets it.
// User-interface thread only.
#pragma once

#include "cuts/cutcontainer.h"

#include <string>
#include <utility>

namespace UNDO {

class CCommand
{
  public:
    CCommand(const CCommand&) = delete;
    CCommand& operator=(const CCommand&) = delete;
    virtual ~CCommand() = default;

    // Performs the change, or performs it again after an undo.
    virtual bool Execute(bool silent) = 0;
    // Reverts the change.
    virtual bool Unexecute(bool silent) = 0;
    // The text the undo and redo lists show.
    [[nodiscard]] std::string GetName() const { return m_description; }

  protected:
    CCommand() = default;

    void SetDescription(std::string description) { m_description = std::move(description); }
    // The text of string stringId, a blank and the cut's name for one cut or "Cuts" (string 480)
    // for several; the text alone for none.
    [[nodiscard]] static std::string DescribeCuts(unsigned stringId, const CCutArray& cuts);

  private:
    std::string m_description;
};

}  // namespace UNDO
