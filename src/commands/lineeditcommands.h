// The commands of the line-cut editor, each one undo step on one line cut drawn or edited segment
// by segment: UNDO::CAddLineSegmentCommand (a segment appended), UNDO::CAddAnchorPointCommand (a
// segment split at a point), UNDO::CRemoveLastLineSegmentCommand, UNDO::CChangeLineClosedCommand,
// UNDO::CChangeLineFilledCommand and UNDO::CToggleLineAnchorPointsSharpCommand (the joints at the
// selected anchors made sharp or smooth). Deleting anchors is UNDO::CDeleteAnchorPointsCommand
// (commands/anchorcommands.h).
//
// Contract: the cut is a CLineCut in the document. Every command changes a copy of the line and
// exchanges it with the line inside its container (UNDO::CChangedCopyCommand), so undo gives back
// the very object the line was — every segment an edit touched, a neighbour spline whose handle a
// smooth join turned included — and redo the changed one. A command that finds nothing to change
// (a degenerate segment, a point off the contour, the closed or filled state it already has, an
// open contour to fill, no anchor selected, nothing to remove) fails, changing nothing, and is
// not recorded. Descriptions: the action's text, a blank and the line's name. Hint 2 with the cut
// unless silent; the editor runs them silently and sends its own hint.
#pragma once

#include "commands/cutexchange.h"
#include "cuts/linecutcontrolpoints.h"
#include "geometry/point2d.h"

namespace UNDO {

// "Add Line Segment", "Add Arc", "Add Smooth Curve" or "Add Sharp Curve" by the segment type.
// Appends a segment from start to end: a line; an arc lying flat on its chord (height 0), which
// the user bends afterwards by its apex; or a spline with its handles at one and two thirds of
// the chord, smooth at both ends (SEGMENT_SMOOTH_SPLINE, joined smoothly to a smooth spline
// before it) or sharp at both (SEGMENT_SHARP_SPLINE). The contour's end is moved onto start
// first.
class CAddLineSegmentCommand final : public CChangedCopyCommand
{
  public:
    // segmentType: CLineCut::SEGMENT_LINE to SEGMENT_SHARP_SPLINE.
    CAddLineSegmentCommand(CCommandTarget& document, CSharedPointerWContainer cut, int segmentType,
                           const CDPoint2D& start, const CDPoint2D& end);

  private:
    bool Apply(CBaseCut& copy) const override;

    int m_segmentType;
    CDPoint2D m_start;
    CDPoint2D m_end;
};

// "New Anchor Point". Splits the segment nearest to the point (CLineCut::AddAnchorPoint).
class CAddAnchorPointCommand final : public CChangedCopyCommand
{
  public:
    CAddAnchorPointCommand(CCommandTarget& document, CSharedPointerWContainer cut,
                           const CDPoint2D& point);

  private:
    bool Apply(CBaseCut& copy) const override;

    CDPoint2D m_point;
};

// "Remove line segment", "Remove arc" or "Remove spline" by the kind of the last segment when the
// command is made. Drops the last segment of an open contour.
class CRemoveLastLineSegmentCommand final : public CChangedCopyCommand
{
  public:
    CRemoveLastLineSegmentCommand(CCommandTarget& document, CSharedPointerWContainer cut);

  private:
    bool Apply(CBaseCut& copy) const override;
};

// "Closed" or "UnClosed". Closes the contour (CLineCut::SetClosed) or opens it; an opened contour
// is no longer filled. An empty contour cannot be closed.
class CChangeLineClosedCommand final : public CChangedCopyCommand
{
  public:
    CChangeLineClosedCommand(CCommandTarget& document, CSharedPointerWContainer cut, bool closed);

  private:
    [[nodiscard]] bool MayChange(const CBaseCut& cut) const override;
    bool Apply(CBaseCut& copy) const override;

    bool m_closed;
};

// "Filled" or "UnFilled". Only a closed contour is filled or emptied.
class CChangeLineFilledCommand final : public CChangedCopyCommand
{
  public:
    CChangeLineFilledCommand(CCommandTarget& document, CSharedPointerWContainer cut, bool filled);

  private:
    [[nodiscard]] bool MayChange(const CBaseCut& cut) const override;
    bool Apply(CBaseCut& copy) const override;

    bool m_filled;
};

// "Change Sharp". Makes the joints at the selected anchors of the sets (one set per segment, as
// the editor shows them) sharp, or smooth (CLineCut::SetAnchorPointsSharp).
class CToggleLineAnchorPointsSharpCommand final : public CChangedCopyCommand
{
  public:
    CToggleLineAnchorPointsSharpCommand(CCommandTarget& document, CSharedPointerWContainer cut,
                                        LINE_CUT::CControlPointSetList sets, bool sharp);

  private:
    bool Apply(CBaseCut& copy) const override;

    LINE_CUT::CControlPointSetList m_sets;
    bool m_sharp;
};

}  // namespace UNDO
