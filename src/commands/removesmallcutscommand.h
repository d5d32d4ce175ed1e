// UNDO::CRemoveSmallCutsCommand: removes every filled cut whose area is below a minimum, at any
// depth of the cut tree, by exchanging the document's whole top-level cut list for cleaned deep
// copies. Everything is worked out when the command is made: when nothing is small the command
// has no description and its Execute fails, so nothing enters the history. Undo and redo
// exchange the two complete lists. A document whose groups and combinations hold more drill
// holes than their areas may be measured from (cuts/drillholelimits.h), or a combination that is
// not combined (cuts/combinationholes.h), is not measured at all: the run is refused with the
// message that says so (IsRefusedForHoles).
//
// A cut is small when it is filled and its area (square part units) is strictly below the
// minimum. Groups that lose all their members go with them; a small member of a combination
// leaves the combination, which stays unless it is small itself.
#pragma once

#include "commands/command.h"
#include "commands/commandtarget.h"
#include "core/result.h"

namespace UNDO {

class CRemoveSmallCutsCommand final : public CCommand
{
  public:
    CRemoveSmallCutsCommand(CCommandTarget& document, double minimumArea);

    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;
    // Whether the cuts hold too many drill holes to be measured, or a combination without area.
    [[nodiscard]] bool IsRefusedForHoles() const { return m_holes.Failed(); }

  private:
    // Fills m_cleaned with deep copies of m_oldCuts, a copy that follows a cut (a text along a
    // path) following that cut's copy, or nothing when the document no longer holds the cut
    // (CopyCutsApart).
    void CopyFollowingTheCopies();
    [[nodiscard]] bool IsSmall(const CSharedPointerWContainer& cut) const;
    // Takes small members (and groups left empty) out of the group, from the last member on.
    void CleanGroup(const CSharedPointerWContainer& group) const;
    // Takes small members out of a group or combination and its nested parents.
    void CleanContainer(const CSharedPointerWContainer& parent) const;
    // Drops the copies at the top level that pass the pass's test (groups cleaned first).
    void CleanTopLevel(bool asContainers);
    // Replaces the cuts in the document by the others.
    bool Exchange(const CCutArray& out, const CCutArray& in, bool silent);

    CCommandTarget& m_document;
    double m_minimumArea;
    CCutArray m_oldCuts;
    CCutArray m_cleaned;
    // Failed when the cuts hold too many drill holes to be measured, or a combination that is
    // not combined.
    CResultWMessages m_holes;
};

}  // namespace UNDO
