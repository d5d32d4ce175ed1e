/*
 * Supplies the edit behind each line command, while CChangedCopyCommand provides the copy of the
 * line that Apply changes. The constructors pass the cut to that base and fix the description
 * once, from the line as it is then. Apply does the work and returns whether it succeeded. The
 * closed and filled commands also override MayChange, which compares the wanted state with the
 * line's own, because their Apply has no failing path. All other refusals come out of Apply
 * itself, mostly as the result of the CLineCut call it ends in.
 */
#include "commands/lineeditcommands.h"

#include "core/stringtable.h"
#include "cuts/linecut.h"
#include "geometry/arc2d.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"

#include <cassert>
#include <utility>

namespace UNDO {

namespace {

// String table ids for the descriptions; each must match its entry in the resource table, since
// Describe looks the text up by number.
constexpr unsigned kAddArc = 399;
constexpr unsigned kAddLineSegment = 400;
constexpr unsigned kNewAnchorPoint = 401;
constexpr unsigned kAddSharpCurve = 403;
constexpr unsigned kAddSmoothCurve = 404;
constexpr unsigned kChangeSharp = 442;
constexpr unsigned kClosed = 453;
constexpr unsigned kFilled = 528;
constexpr unsigned kRemoveArc = 720;
constexpr unsigned kRemoveSpline = 722;
constexpr unsigned kRemoveLineSegment = 724;
constexpr unsigned kUnClosed = 959;
constexpr unsigned kUnFilled = 963;

// Dereferences both the container and its cut unchecked, so neither may be null when a command is
// constructed.
std::string Describe(unsigned stringId, const CSharedPointerWContainer& cut)
{
    return GetResourceString(stringId) + " " + cut->GetCut()->GetName(false);
}

// The type is checked only in builds with assertions; elsewhere the cast is taken on faith, so
// whoever makes the command must pass a CLineCut.
CLineCut& AsLine(CBaseCut& cut)
{
    assert(dynamic_cast<CLineCut*>(&cut) != nullptr && "a line command on another kind of cut");
    return static_cast<CLineCut&>(cut);
}

const CLineCut& AsLine(const CBaseCut& cut)
{
    assert(dynamic_cast<const CLineCut*>(&cut) != nullptr &&
           "a line command on another kind of cut");
    return static_cast<const CLineCut&>(cut);
}

// With assertions off, an unknown type gets the line text, which agrees with the default branch of
// CAddLineSegmentCommand::Apply: that appends a straight line.
unsigned AddSegmentText(int segmentType)
{
    switch (segmentType) {
    case CLineCut::SEGMENT_ARC:
        return kAddArc;
    case CLineCut::SEGMENT_SMOOTH_SPLINE:
        return kAddSmoothCurve;
    case CLineCut::SEGMENT_SHARP_SPLINE:
        return kAddSharpCurve;
    default:
        assert(segmentType == CLineCut::SEGMENT_LINE && "not a segment type");
        return kAddLineSegment;
    }
}

// A null last segment fails both casts and falls through to the line text, so no separate null
// check is needed.
unsigned RemoveSegmentText(const CLineCut& line)
{
    const CDPath2D* last = line.GetLastSegment();
    if (dynamic_cast<const CDArc2D*>(last) != nullptr) return kRemoveArc;
    if (dynamic_cast<const CDCubicSpline*>(last) != nullptr) return kRemoveSpline;
    return kRemoveLineSegment;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CAddLineSegmentCommand

CAddLineSegmentCommand::CAddLineSegmentCommand(CCommandTarget& document,
                                               CSharedPointerWContainer cut, int segmentType,
                                               const CDPoint2D& start, const CDPoint2D& end)
    : CChangedCopyCommand(document, std::move(cut)),
      m_segmentType(segmentType),
      m_start(start),
      m_end(end)
{
    // Uses m_cut because the parameter cut was moved into the base and is empty by now; the other
    // constructors do the same.
    SetDescription(Describe(AddSegmentText(segmentType), m_cut));
}

bool CAddLineSegmentCommand::Apply(CBaseCut& copy) const
{
    CLineCut& line = AsLine(copy);
    // A closed contour has no free end to append to, so it is refused before the copy is touched.
    if (line.IsClosed()) return false;
    switch (m_segmentType) {
    case CLineCut::SEGMENT_ARC:
        // Flat on its chord: the user bends it by its apex afterwards.
        return line.AddSegment(CDArc2D(m_start, m_end, 0.0), false, false);
    case CLineCut::SEGMENT_SMOOTH_SPLINE:
    case CLineCut::SEGMENT_SHARP_SPLINE: {
        // Handles on the chord, so that the new curve starts out straight.
        const CDPoint2D chord = m_end - m_start;
        // From (0,0) to (9,3) the chord is (9,3), which puts the handles at (3,1) and (6,2). Even
        // thirds also make the curve run along the chord at constant speed.
        const CDPoint2D first{m_start.x + chord.x / 3.0, m_start.y + chord.y / 3.0};
        const CDPoint2D second{m_start.x + 2.0 * chord.x / 3.0, m_start.y + 2.0 * chord.y / 3.0};
        const bool smooth = m_segmentType == CLineCut::SEGMENT_SMOOTH_SPLINE;
        return line.AddSegment(CDCubicSpline(m_start, first, second, m_end, smooth, smooth), false,
                               false);
    }
    default:
        return line.AddSegment(CDLine2D(m_start, m_end), false, false);
    }
}

// ---------------------------------------------------------------------------------------------
// CAddAnchorPointCommand

CAddAnchorPointCommand::CAddAnchorPointCommand(CCommandTarget& document,
                                               CSharedPointerWContainer cut, const CDPoint2D& point)
    : CChangedCopyCommand(document, std::move(cut)),
      m_point(point)
{
    SetDescription(Describe(kNewAnchorPoint, m_cut));
}

bool CAddAnchorPointCommand::Apply(CBaseCut& copy) const
{
    return AsLine(copy).AddAnchorPoint(m_point);
}

// ---------------------------------------------------------------------------------------------
// CRemoveLastLineSegmentCommand

CRemoveLastLineSegmentCommand::CRemoveLastLineSegmentCommand(CCommandTarget& document,
                                                             CSharedPointerWContainer cut)
    : CChangedCopyCommand(document, std::move(cut))
{
    // Reads the last segment now, before any run removes it; afterwards the line would end in a
    // different segment and the text could name the wrong kind.
    SetDescription(Describe(RemoveSegmentText(AsLine(*m_cut->GetCut())), m_cut));
}

bool CRemoveLastLineSegmentCommand::Apply(CBaseCut& copy) const
{
    CLineCut& line = AsLine(copy);
    // CanExtend is asked first, and the short circuit leaves the contour alone when it refuses.
    return line.CanExtend() && line.RemoveLastSegment();
}

// ---------------------------------------------------------------------------------------------
// CChangeLineClosedCommand

CChangeLineClosedCommand::CChangeLineClosedCommand(CCommandTarget& document,
                                                   CSharedPointerWContainer cut, bool closed)
    : CChangedCopyCommand(document, std::move(cut)),
      m_closed(closed)
{
    SetDescription(Describe(closed ? kClosed : kUnClosed, m_cut));
}

// Apply returns true whatever it finds, so a line already in the wanted state is turned down only
// here. IsDefined is required for opening as well as for closing.
bool CChangeLineClosedCommand::MayChange(const CBaseCut& cut) const
{
    const CLineCut& line = AsLine(cut);
    return line.IsClosed() != m_closed && line.IsDefined();
}

bool CChangeLineClosedCommand::Apply(CBaseCut& copy) const
{
    CLineCut& line = AsLine(copy);
    // Closing leaves the fill flag as it was; only opening clears it.
    line.SetClosed(m_closed);
    // An open contour cannot be filled.
    if (!m_closed) line.SetFilled(false);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CChangeLineFilledCommand

CChangeLineFilledCommand::CChangeLineFilledCommand(CCommandTarget& document,
                                                   CSharedPointerWContainer cut, bool filled)
    : CChangedCopyCommand(document, std::move(cut)),
      m_filled(filled)
{
    SetDescription(Describe(filled ? kFilled : kUnFilled, m_cut));
}

// Being closed is required in both directions, so an open contour is refused even when the command
// would clear the fill.
bool CChangeLineFilledCommand::MayChange(const CBaseCut& cut) const
{
    const CLineCut& line = AsLine(cut);
    return line.IsClosed() && line.IsFilled() != m_filled;
}

bool CChangeLineFilledCommand::Apply(CBaseCut& copy) const
{
    copy.SetFilled(m_filled);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CToggleLineAnchorPointsSharpCommand

CToggleLineAnchorPointsSharpCommand::CToggleLineAnchorPointsSharpCommand(
    CCommandTarget& document, CSharedPointerWContainer cut, LINE_CUT::CControlPointSetList sets,
    bool sharp)
    : CChangedCopyCommand(document, std::move(cut)),
      m_sets(std::move(sets)),
      m_sharp(sharp)
{
    // The text is the same for sharp and smooth; m_sharp only matters in Apply.
    SetDescription(Describe(kChangeSharp, m_cut));
}

// Apply is const, so the anchor selection captured at construction stays unchanged and the same
// joints are addressed however often it runs.
bool CToggleLineAnchorPointsSharpCommand::Apply(CBaseCut& copy) const
{
    return AsLine(copy).SetAnchorPointsSharp(m_sets, m_sharp);
}

}  // namespace UNDO
