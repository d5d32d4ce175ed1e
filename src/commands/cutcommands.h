// The commands that add cuts to the document and take them out again: UNDO::CCreateCutCommand
// (a new cut at the end of the top-level list) and UNDO::CDeleteCutCommand (cuts that share one
// parent, put back at their old places on undo), and DetachCuts, the step that takes cuts out of
// their parent while remembering where they were.
//
// Contract: a created cut must not be in the document yet and is not a group or combination; the
// cuts of a deletion are in the document, each given once, and share one parent. Runs fail,
// changing nothing, when their cuts are not where they expect them; a creation is refused with a
// message when the cut lies beyond the lengths a file may hold (commands/cutexchange.h). Hints: 6
// for cuts created, 7 removed, 8 restored.
#pragma once

#include "commands/command.h"
#include "commands/commandtarget.h"
#include "cuts/basecut.h"

namespace UNDO {

// Whether DetachCuts takes these cuts out together: there is at least one, each is in the
// document and given once, and every cut's own parent is the first cut's (the document's top
// level, a group or a combination).
[[nodiscard]] bool AreDetachable(const CCommandTarget& document, const CCutArray& cuts);
// Whether every cut is a top-level cut of the document, each given once (true for none): the
// cuts an undo takes off the top level again.
[[nodiscard]] bool AreTopLevelCuts(const CCommandTarget& document, const CCutArray& cuts);
// Takes cuts that share one parent out of it and fills positions with each cut's former index,
// ascending; re-inserting them in that order, each at its index, rebuilds the former order. False,
// with nothing changed and positions empty, when the cuts are not detachable (AreDetachable): a
// run that meets such cuts refuses rather than take a cut out twice or out of a parent it is not
// in.
[[nodiscard]] bool DetachCuts(CCommandTarget& document, const CCutArray& cuts,
                              CACutPosition& positions);
// Memory running out while DetachCuts takes cuts out of the top level puts back those taken out
// and changes nothing; taking members out of their parent takes no memory once DetachCuts has
// begun to.
// The inverse of DetachCuts at the top level: each cut back at its former index, ascending, all
// or none (memory running out takes those put back out again). Within the run that detached
// them it takes no memory.
void PutBackCuts(CCommandTarget& document, const CACutPosition& positions);
// Appends the cuts to the top level in order, all or none: when one cannot be added (memory
// running out), those added before are taken out again.
void AddCutsWhole(CCommandTarget& document, const CCutArray& cuts);

// "Create" and the cut's name. The cut gets a fresh id of the document when the command is made.
class CCreateCutCommand final : public CCommand
{
  public:
    CCreateCutCommand(CCommandTarget& document, CSharedPointerWContainer cut);

    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

  private:
    CCommandTarget& m_document;
    CSharedPointerWContainer m_cut;
};

// "Delete" and the cut's name, or "Cuts" for several. A deletion that would leave a subtraction
// or intersection without targets is refused (the combination tells the user).
class CDeleteCutCommand final : public CCommand
{
  public:
    CDeleteCutCommand(CCommandTarget& document, CCutArray cuts);

    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

  private:
    CCommandTarget& m_document;
    CCutArray m_cuts;
    CSharedPointerWContainer m_parent;
    CACutPosition m_positions;
};

}  // namespace UNDO
