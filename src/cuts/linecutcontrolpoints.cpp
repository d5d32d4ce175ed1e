/*
 * Turns the segments of a line cut into sets of draggable handles, answers which handle lies under
 * a click, and writes a dragged handle back into the contour. UpdateControlPointSets copies the
 * geometry into the sets; the editor then stores screen positions, from which the hit rectangles
 * follow, and marks the hit point through its flags. MoveControlPoint takes its point from those
 * flags, so the selection must be set before the call. It changes the segments first and then
 * refreshes the sets from them, but screen positions stay old until SetScreenPoint is called
 * again.
 */
#include "cuts/linecutcontrolpoints.h"

#include "core/applicationservices.h"
#include "cuts/linecut.h"
#include "geometry/arc2d.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace LINE_CUT {

namespace {

// Handle pictures are odd squares so that a handle centres on its pixel.
constexpr int kLargeDrawSize = 15;
constexpr int kLargeHitSize = 8;
constexpr int kSmallDrawSize = 11;
constexpr int kSmallHitSize = 6;

[[nodiscard]] bool LargeHandles()
{
    // The height is asked for on each call, so nothing is cached here; a screen of exactly 600
    // pixels still gets the small handles.
    return GetSettingsServices().GetScreenHeight() > CControlPointSet::SMALL_SCREEN_HEIGHT;
}

[[nodiscard]] bool IsIndex(int index)
{
    // The bound is the array capacity, not m_count, so slots beyond the points in use can be read
    // and written. Without assertions a bad index yields false and the callers fall back to a
    // default or do nothing.
    const bool valid = index >= 0 && index < CControlPointSet::MAX_POINTS;
    assert(valid && "control point index out of range");
    return valid;
}

[[nodiscard]] CScreenRect SquareAround(const CCanvasPoint& p, int size)
{
    // Integer halving centres odd sizes exactly: size 15 at x = 100 covers pixels 93 to 107. An
    // even size reaches one pixel further left and up: size 8 covers 96 to 103.
    const int left = p.x - size / 2;
    const int top = p.y - size / 2;
    return {left, top, left + size, top + size};
}

}  // namespace

int CControlPointSet::GetDrawSize()
{
    return LargeHandles() ? kLargeDrawSize : kSmallDrawSize;
}

int CControlPointSet::GetHitSize()
{
    return LargeHandles() ? kLargeHitSize : kSmallHitSize;
}

void CControlPointSet::SetCount(int count)
{
    assert(count >= 0 && count <= MAX_POINTS && "control point count out of range");
    // The searches below index the arrays up to m_count without a check of their own, so the count
    // must stay within the capacity. Lowering it leaves the data of the dropped points stored.
    m_count = std::clamp(count, 0, MAX_POINTS);
}

unsigned CControlPointSet::GetPointFlags(int index) const
{
    return IsIndex(index) ? m_flags[static_cast<std::size_t>(index)] : 0U;
}

void CControlPointSet::SetPointFlags(int index, unsigned value)
{
    if (IsIndex(index)) m_flags[static_cast<std::size_t>(index)] = value;
}

void CControlPointSet::ClearPointFlags()
{
    // Clears all slots, including those beyond the current count, so no old selection reappears
    // when the count grows.
    m_flags.fill(0U);
}

bool CControlPointSet::HasSelectedPoint() const
{
    return GetLastSelectedPoint() >= 0;
}

int CControlPointSet::GetLastSelectedPoint() const
{
    // Any nonzero flag value counts as selected. A flag left on point 3 is ignored while the count
    // is 2.
    for (int index = m_count - 1; index >= 0; --index)
        if (m_flags[static_cast<std::size_t>(index)] != 0U) return index;
    return -1;
}

CCanvasPoint CControlPointSet::GetScreenPoint(int index) const
{
    return IsIndex(index) ? m_screenPoints[static_cast<std::size_t>(index)] : CCanvasPoint{};
}

void CControlPointSet::SetScreenPoint(const CCanvasPoint& point, int index)
{
    if (!IsIndex(index)) return;
    m_screenPoints[static_cast<std::size_t>(index)] = point;
    // The hit rectangle is stored here, whereas GetPointRect computes the drawn one on demand; a
    // change of hit size therefore takes effect only at the next call.
    m_hitRects[static_cast<std::size_t>(index)] = SquareAround(point, GetHitSize());
}

CScreenRect CControlPointSet::GetPointRect(int index) const
{
    if (!IsIndex(index)) return {};
    return SquareAround(m_screenPoints[static_cast<std::size_t>(index)], GetDrawSize());
}

bool CControlPointSet::HitTestPoint(const CCanvasPoint& point, int index) const
{
    // Until a screen point is set the rectangle is empty, with left equal to right, and contains
    // no point.
    return IsIndex(index) && m_hitRects[static_cast<std::size_t>(index)].Contains(point);
}

int CControlPointSet::HitTest(const CCanvasPoint& point, bool skipFirst) const
{
    const int lowest = skipFirst ? 1 : 0;
    for (int index = m_count - 1; index >= lowest; --index)
        if (HitTestPoint(point, index)) return index;
    return -1;
}

EHandleImage CControlPointSet::GetPointImage(int index) const
{
    if (GetPointFlags(index) != 0U) return EHandleImage::Selected;
    return index <= 1 ? EHandleImage::Anchor : EHandleImage::Handle;
}

}  // namespace LINE_CUT

// ---------------------------------------------------------------------------------------------
// CLineCut's side: filling the sets and moving their points

namespace {

// Writes count, positions and type of the set from the segment.
void FillSet(LINE_CUT::CControlPointSet& set, const CDPath2D& segment)
{
    // Flags, screen points and hit rectangles are left alone, so a selection survives a refresh in
    // the middle of a drag.
    auto& positions = set.GetPositions();
    if (const auto* line = dynamic_cast<const CDLine2D*>(&segment)) {
        set.SetCount(2);
        positions[0] = line->GetStart();
        positions[1] = line->GetEnd();
        set.SetType(CLineCut::SEGMENT_LINE);
    } else if (const auto* arc = dynamic_cast<const CDArc2D*>(&segment)) {
        set.SetCount(3);
        positions[0] = arc->GetStart();
        positions[1] = arc->GetEnd();
        positions[2] = arc->GetArcMidPoint();
        set.SetType(CLineCut::SEGMENT_ARC);
    } else if (const auto* spline = dynamic_cast<const CDCubicSpline*>(&segment)) {
        const auto points = spline->GetPoints();
        set.SetCount(4);
        // Spline order 0, 1, 2, 3 is stored as 0, 3, 1, 2, which puts the anchors at 0 and 1 as
        // for the other kinds.
        positions[0] = points[0];
        positions[1] = points[3];
        positions[2] = points[1];
        positions[3] = points[2];
        // One sharp end is enough to make the whole spline sharp.
        set.SetType(spline->IsSmoothAt(0) && spline->IsSmoothAt(3)
                        ? CLineCut::SEGMENT_SMOOTH_SPLINE
                        : CLineCut::SEGMENT_SHARP_SPLINE);
    } else {
        assert(false && "not a line-cut segment");
    }
}

}  // namespace

bool CLineCut::UpdateControlPointSets(LINE_CUT::CControlPointSetList& sets, bool lastOnly,
                                      bool rebuild) const
{
    if (m_segments.empty()) {
        sets.clear();
        return false;
    }
    const std::size_t expected = lastOnly ? 1U : m_segments.size();
    if (!rebuild && sets.size() != expected) {
        assert(false && "the sets do not match the segments");
        // Rebuilding drops the flags and screen points of the old sets.
        rebuild = true;
    }
    if (rebuild) sets.clear();

    int index = lastOnly ? GetSegmentCount() - 1 : 0;
    for (auto segment = std::next(m_segments.begin(), index); segment != m_segments.end();
         ++segment, ++index) {
        if (rebuild) {
            LINE_CUT::CControlPointSet set;
            set.SetSegmentIndex(index);
            FillSet(set, **segment);
            sets.push_back(set);
        } else {
            // With lastOnly the single set sits in slot 0, although its segment index is that of
            // the last segment.
            FillSet(sets[lastOnly ? 0U : static_cast<std::size_t>(index)], **segment);
        }
    }
    return true;
}

bool CLineCut::GetControlPointSets(LINE_CUT::CControlPointSetList& sets, bool lastOnly) const
{
    return UpdateControlPointSets(sets, lastOnly, true);
}

bool CLineCut::GetAnchorPointSets(LINE_CUT::CControlPointSetList& sets, bool lastOnly) const
{
    if (!UpdateControlPointSets(sets, lastOnly, true)) return false;
    for (LINE_CUT::CControlPointSet& set : sets)
        set.SetCount(2);
    return true;
}

CDPath2D* CLineCut::SegmentAt(int index) const
{
    if (index < 0 || index >= GetSegmentCount()) return nullptr;
    return std::next(m_segments.begin(), index)->get();
}

void CLineCut::MoveSegmentEndWithHandle(CDPath2D& segment, const CDPoint2D& point, bool atStart)
{
    if (auto* spline = dynamic_cast<CDCubicSpline*>(&segment))
        spline->MoveEndPoint(point, atStart);
    else
        MoveSegmentEnd(segment, point, atStart);
}

void CLineCut::MoveControlPoint(LINE_CUT::CControlPointSetList& sets,
                                const LINE_CUT::CControlPointSet& set, const CDPoint2D& target)
{
    SetValid(false);
    // With points 1 and 3 selected only point 3 moves. Both values are read up front because the
    // set may be an element of the list refreshed at the end.
    const int point = set.GetLastSelectedPoint();
    const int index = set.GetSegmentIndex();
    assert(point >= 0 && "no point of the set is selected");
    CDPath2D* segment = SegmentAt(index);
    assert(segment != nullptr && "the set's segment is not in the contour");
    if (point < 0 || segment == nullptr) return;
    const int count = GetSegmentCount();

    if (point >= 2) {
        if (auto* arc = dynamic_cast<CDArc2D*>(segment)) {
            assert(point == 2 && "an arc has no such point");
            if (point == 2) arc->SetMagFromPoint(target);
        } else if (auto* spline = dynamic_cast<CDCubicSpline*>(segment)) {
            const bool startHandle = point == 2;
            assert(point <= 3 && "a spline has no such point");
            // Undoes the reordering of FillSet: set points 2 and 3 are spline points 1 and 2.
            spline->GetPoints()[startHandle ? 1 : 2] = target;
            // A smooth joint turns the neighbour's handle onto the moved handle's line.
            const bool smooth = spline->IsSmoothAt(startHandle ? 0 : 3);
            const bool atContourEnd = startHandle ? index == 0 : index == count - 1;
            if (smooth && (m_closed || !atContourEnd)) {
                const int neighbourIndex =
                    startHandle ? (index + count - 1) % count : (index + 1) % count;
                auto* neighbour = dynamic_cast<CDCubicSpline*>(SegmentAt(neighbourIndex));
                // A closed contour of one segment is its own neighbour and is skipped. The facing
                // end must be smooth too, so lines, arcs and sharp ends stay put.
                if (neighbour != nullptr && neighbour != spline &&
                    neighbour->IsSmoothAt(startHandle ? 3 : 0))
                    neighbour->AlignToNeighbour(*spline, startHandle);
            }
        } else {
            assert(false && "a line has only anchors");
        }
    } else {
        const bool atStart = point == 0;
        MoveSegmentEndWithHandle(*segment, target, atStart);
        const bool atContourEnd = atStart ? index == 0 : index == count - 1;
        if (m_closed || !atContourEnd) {
            // Adding count keeps the remainder from going negative: with 5 segments, the one
            // before 0 is (0 + 5 - 1) % 5 = 4.
            const int neighbourIndex = atStart ? (index + count - 1) % count : (index + 1) % count;
            // The neighbour's end at the shared anchor is its start when this is the end anchor.
            MoveSegmentEndWithHandle(*SegmentAt(neighbourIndex), target, !atStart);
        }
    }
    // A list of one set is taken as last-only; for a contour of one segment both readings give the
    // same result. Updating in place keeps the selection for the next move.
    UpdateControlPointSets(sets, sets.size() == 1U, false);
}
