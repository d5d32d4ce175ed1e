// UNDO::CDeleteAnchorPointsCommand: deletes the selected anchors of a line cut as one undo step
// (CLineCut::DeleteAnchorPoints). When the deletion leaves the contour without a segment, the
// cut itself leaves the document in the same step, so no empty, invisible cut stays behind; a
// deletion that would take the last target out of a subtraction or intersection is refused with
// the combination's message, and one whose fitted curve would reach beyond the lengths a file
// may hold with that message (commands/cutexchange.h).
//
// The edited contour is worked out once, when the command is made; its runs exchange the cut
// with that copy inside the cut's own container, so every holder of the container sees the
// current contour. Hint 0 unless silent.
#pragma once

#include "commands/command.h"
#include "commands/commandtarget.h"
#include "cuts/basecut.h"
#include "cuts/linecutcontrolpoints.h"

namespace UNDO {

class CDeleteAnchorPointsCommand final : public CCommand
{
  public:
    // "Remove Control Points" and the cut's name. sets: one per segment of the line cut, with the
    // selected anchors flagged; a selection that deletes nothing makes a command whose Execute
    // fails.
    CDeleteAnchorPointsCommand(CCommandTarget& document, CSharedPointerWContainer line,
                               const LINE_CUT::CControlPointSetList& sets);

    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;
    // Whether the deletion empties the contour (and so removes the cut).
    [[nodiscard]] bool RemovesCut() const { return m_removesCut; }

  private:
    CCommandTarget& m_document;
    CSharedPointerWContainer m_line;
    // The other state of the contour: the edited copy before Execute, the original after it.
    CSharedPointerWContainer m_other;
    bool m_removesCut = false;
    CSharedPointerWContainer m_parent;
    CACutPosition m_positions;
};

}  // namespace UNDO
