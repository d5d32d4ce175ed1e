// CLineCut: inserting, deleting and sharpening anchors (the line-cut editor's anchor tools).
#include "cuts/linecut.h"
#include "cuts/linecutcontrolpoints.h"
#include "geometry/arc2d.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"

#include <cassert>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// A segment is near a point within 0.05: the single-precision square 0.0025 of that distance.
constexpr double kNearSegmentSquared = static_cast<double>(0.0025F);
// An anchor is not inserted within 0.005 of a point the segment already has.
constexpr double kKeyPointSquared = 0.000025;

using CSegmentVector = std::vector<std::shared_ptr<CDPath2D>>;
using LINE_CUT::CControlPointSet;
using LINE_CUT::CControlPointSetList;

// Places in a control point set: the anchors come first, at 0 and 1, and a spline's handles follow
// at 2 and 3. A spline's own points run along the curve instead, so its end anchor is point 3 and
// its handles are points 1 and 2.
constexpr int kStartAnchor = 0;
constexpr int kEndAnchor = 1;

[[nodiscard]] bool Flag(const CControlPointSet& set, int point)
{
    return set.GetPointFlags(point) != 0U;
}

[[nodiscard]] bool AnySelected(const CControlPointSetList& sets)
{
    for (const CControlPointSet& set : sets) {
        for (int point = 0; point < set.GetCount(); ++point) {
            if (!Flag(set, point)) continue;
            assert(point <= kEndAnchor && "only anchors are selected for anchor editing");
            return true;
        }
    }
    return false;
}

// The two flags of a joint (earlier end anchor, later start anchor) are one point: when either
// is set both are.
void PropagateJoint(CControlPointSet& earlier, CControlPointSet& later)
{
    if (Flag(earlier, kEndAnchor) || Flag(later, kStartAnchor)) {
        earlier.SetPointFlags(kEndAnchor, 1U);
        later.SetPointFlags(kStartAnchor, 1U);
    }
}

// One pass is enough: a joint touches only the end flag of one set and the start flag of the next,
// so no joint alters what another has read. On a closed contour the last end and the first start
// are a joint too; on an open one they stay separate.
void PropagateSelection(CControlPointSetList& sets, bool closed)
{
    for (std::size_t k = 0; k + 1 < sets.size(); ++k)
        PropagateJoint(sets[k], sets[k + 1]);
    if (closed && !sets.empty()) PropagateJoint(sets.back(), sets.front());
}

// Relies on the segment being one of the three kinds, because the lookup's failure result is not
// looked at.
[[nodiscard]] CDPoint2D StartOf(const CDPath2D& segment)
{
    CDPoint2D point;
    CLineCut::GetSegmentStartPoint(point, &segment);
    return point;
}

[[nodiscard]] CDPoint2D EndOf(const CDPath2D& segment)
{
    CDPoint2D point;
    CLineCut::GetSegmentEndPoint(point, &segment);
    return point;
}

[[nodiscard]] bool IsLine(const CDPath2D& segment)
{
    return dynamic_cast<const CDLine2D*>(&segment) != nullptr;
}

// One segment from the start of first to the end of last: a line when both are lines, else a
// straight spline with both joints smooth. The set describes it, flags cleared.
std::shared_ptr<CDPath2D> MakeReplacement(const CDPath2D& first, const CDPath2D& last,
                                          CControlPointSet& set)
{
    const CDPoint2D a = StartOf(first);
    const CDPoint2D b = EndOf(last);
    // Clearing drops the flags of the set that is kept, so a caller that still needs the state of
    // the new segment's outer anchors must take it from the neighbouring sets afterwards.
    set.ClearPointFlags();
    auto& positions = set.GetPositions();
    positions[0] = a;
    positions[1] = b;
    if (IsLine(first) && IsLine(last)) {
        set.SetType(CLineCut::SEGMENT_LINE);
        set.SetCount(2);
        return std::make_shared<CDLine2D>(a, b);
    }
    // Handles at one and two thirds of the chord keep the spline straight: from (0,0) to (9,0)
    // they lie at (3,0) and (6,0).
    const CDPoint2D step = (b - a) * (1.0 / 3.0);
    auto spline = std::make_shared<CDCubicSpline>(a, a + step, a + step * 2.0, b, true, true);
    set.SetType(CLineCut::SEGMENT_SMOOTH_SPLINE);
    set.SetCount(4);
    positions[2] = a + step;
    positions[3] = a + step * 2.0;
    return spline;
}

// Turns the handles of a replacement spline at index onto its smooth spline neighbours; the
// neighbours stay as they are.
void FitToNeighbours(CSegmentVector& segments, std::size_t index, bool closed,
                     CControlPointSet& set)
{
    auto* replacement = dynamic_cast<CDCubicSpline*>(segments[index].get());
    const std::size_t count = segments.size();
    // A line has no handles to turn, and a lone segment has no neighbour.
    if (replacement == nullptr || count < 2) return;
    // The modulo wraps round a closed contour: index 0 of 4 segments gives (0 + 4 - 1) % 4 = 3,
    // the last one. On an open contour the first segment has nothing before it, so the wrap must
    // not be used there.
    if (closed || index > 0) {
        auto* before = dynamic_cast<CDCubicSpline*>(segments[(index + count - 1) % count].get());
        if (before != nullptr && before != replacement && before->IsSmoothAt(3))
            before->SmoothJoin(*replacement, 0);
    }
    if (closed || index + 1 < count) {
        auto* after = dynamic_cast<CDCubicSpline*>(segments[(index + 1) % count].get());
        // The last argument picks the side that keeps its direction. It is 0 above, where the
        // neighbour makes the call, and 1 here, where the neighbour is passed in, so the
        // replacement is the one that turns in both cases.
        if (after != nullptr && after != replacement && after->IsSmoothAt(0))
            replacement->SmoothJoin(*after, 1);
    }
    // The joins may have turned the handles, so the set's copies are refreshed, spline points 1
    // and 2 going to set positions 2 and 3.
    const auto points = replacement->GetPoints();
    set.GetPositions()[2] = points[1];
    set.GetPositions()[3] = points[2];
}

// Erasing sets shifts the later ones down; this makes each set's segment index equal its place in
// the list again.
void Renumber(CControlPointSetList& sets)
{
    for (std::size_t i = 0; i < sets.size(); ++i)
        sets[i].SetSegmentIndex(static_cast<int>(i));
}

}  // namespace

int CLineCut::FindNearSegment(const CDPoint2D& point) const
{
    int nearest = -1;
    // Starting at the limit makes one comparison do both jobs: segments farther away never
    // qualify, and the strict test keeps the first of equally near ones. With no match the index
    // stays -1, for which SegmentAt gives null.
    double best = kNearSegmentSquared;
    int index = 0;
    for (const auto& segment : m_segments) {
        const double distance = segment->GetDistanceSquared(point);
        if (distance < best) {
            best = distance;
            nearest = index;
        }
        ++index;
    }
    return nearest;
}

bool CLineCut::CanAddAnchorPoint(const CDPoint2D& point) const
{
    const CDPath2D* segment = SegmentAt(FindNearSegment(point));
    if (segment == nullptr) return false;
    std::vector<CDPoint2D> keyPoints{StartOf(*segment), EndOf(*segment)};
    if (const auto* arc = dynamic_cast<const CDArc2D*>(segment)) {
        keyPoints.push_back(arc->GetArcMidPoint());
    } else if (const auto* spline = dynamic_cast<const CDCubicSpline*>(segment)) {
        keyPoints.push_back(spline->GetPoints()[1]);
        keyPoints.push_back(spline->GetPoints()[2]);
    }
    // Compares squared lengths: a point 0.003 off in both x and y gives 0.000018, below 0.000025,
    // and is refused. AddAnchorPoint does not repeat this test, so a caller that wants it must ask
    // here first.
    for (const CDPoint2D& key : keyPoints) {
        const CDPoint2D d = point - key;
        if (d.DotProduct(d) < kKeyPointSquared) return false;
    }
    return true;
}

bool CLineCut::AddAnchorPoint(const CDPoint2D& point)
{
    const int index = FindNearSegment(point);
    const CDPath2D* segment = SegmentAt(index);
    if (segment == nullptr) return false;
    std::vector<std::shared_ptr<CDPath2D>> pieces;
    // The split fills a separate list, so a failure leaves the chain and the outline's state as
    // they were.
    if (!segment->Split(point, pieces) || pieces.empty()) return false;
    // An anchor on the closing segment makes it the user's: opening keeps both of its pieces.
    if (index == GetSegmentCount() - 1) m_closingSegmentAdded = false;
    // Erasing returns the place of the following segment, and inserting before it keeps the order:
    // splitting segment 2 of 5 in two puts the pieces at 2 and 3 and moves the old segment 3 to 4.
    // The raw segment pointer must not be used after the erase.
    auto place = std::next(m_segments.begin(), index);
    place = m_segments.erase(place);
    m_segments.insert(place, pieces.begin(), pieces.end());
    SetValid(false);
    return true;
}

// Works on copies of the selection and of the segment list, which run in parallel: entry i of one
// describes entry i of the other, so whatever is removed from one must be removed from the other.
// End anchors are settled first, then inner ones, and the chain itself is replaced only in the two
// closing lambdas.
bool CLineCut::DeleteAnchorPoints(const LINE_CUT::CControlPointSetList& selection)
{
    if (m_segments.empty() || !AnySelected(selection)) return false;
    assert(selection.size() == m_segments.size() && "one set per segment");
    if (selection.size() != m_segments.size()) return false;
    SetValid(false);
    CControlPointSetList sets = selection;
    PropagateSelection(sets, m_closed);
    CSegmentVector segments(m_segments.begin(), m_segments.end());

    const auto emptyAndOpen = [this] {
        m_segments.clear();
        m_closed = false;
        m_closingSegmentAdded = false;
        return true;
    };
    // Once the segment that closing added is merged into another, opening must keep them all.
    const CDPath2D* lastBefore = m_segments.back().get();
    const auto finish = [this, &segments, lastBefore](bool open) {
        m_segments.assign(segments.begin(), segments.end());
        // The address comparison is reliable because the old chain held its last segment until the
        // assignment above, so no replacement could have been created at the same address.
        if (m_segments.back().get() != lastBefore) m_closingSegmentAdded = false;
        if (open) {
            m_closed = false;
            m_closingSegmentAdded = false;
        }
        return true;
    };

    // The ends: the closing anchor of a closed contour, the first and last of an open one.
    for (bool changed = true; changed;) {
        changed = false;
        if (m_closed && Flag(sets.front(), kStartAnchor)) {
            if (segments.size() <= 2) return emptyAndOpen();
            // The contour's start moves back to the start of the old last segment: A, B, C, D
            // becomes R, B, C, with R running from D's start to A's end.
            segments.front() = MakeReplacement(*segments.back(), *segments.front(), sets.front());
            segments.pop_back();
            sets.pop_back();
            FitToNeighbours(segments, 0, true, sets.front());
            // MakeReplacement cleared R's flags, so they are restored from the sets that share its
            // anchors. If the joint C/D was selected as well, the start flag is set again and the
            // next pass merges C into R. At least two sets remain here, so the second one exists.
            sets.front().SetPointFlags(kStartAnchor, sets.back().GetPointFlags(kEndAnchor));
            sets.front().SetPointFlags(kEndAnchor, sets[1].GetPointFlags(kStartAnchor));
            changed = true;
        } else if (!m_closed) {
            if (Flag(sets.back(), kEndAnchor)) {
                segments.pop_back();
                sets.pop_back();
                changed = true;
            }
            // Dropping the last segment may have emptied the list, hence the check before looking
            // at the front.
            if (!sets.empty() && Flag(sets.front(), kStartAnchor)) {
                segments.erase(segments.begin());
                sets.erase(sets.begin());
                Renumber(sets);
                changed = true;
            }
            if (segments.empty()) return emptyAndOpen();
        }
    }
    // A single remaining segment has no inner anchor left to delete and stays as an open contour.
    if (segments.size() < 2) return finish(true);

    // Inner anchors, from the end of the contour backwards, each run of selected anchors at once.
    for (;;) {
        int k = -1;
        for (int index = static_cast<int>(sets.size()) - 1; index > 0; --index) {
            if (Flag(sets[static_cast<std::size_t>(index)], kStartAnchor)) {
                k = index;
                break;
            }
        }
        if (k < 0) return finish(false);
        // Walks back to the segment before the run, the first whose own start is not selected.
        // With the starts of segments 2 and 3 selected, k is 3 and i stops at 1, so segments 1 to
        // 3 become one.
        int i = k - 1;
        while (i > 0 && Flag(sets[static_cast<std::size_t>(i)], kStartAnchor))
            --i;
        if ((m_closed && segments.size() < 3) || segments.size() < 2) return emptyAndOpen();
        const auto first = static_cast<std::size_t>(i);
        const auto last = static_cast<std::size_t>(k);
        // Must come before the erase, since it reads the end of the run's last segment. Clearing
        // the kept set's flags loses nothing: its outer anchors are not selected, the end pass
        // having dealt with the contour's ends and the search having begun at the highest selected
        // joint.
        segments[first] = MakeReplacement(*segments[first], *segments[last], sets[first]);
        segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(first + 1),
                       segments.begin() + static_cast<std::ptrdiff_t>(last + 1));
        sets.erase(sets.begin() + static_cast<std::ptrdiff_t>(first + 1),
                   sets.begin() + static_cast<std::ptrdiff_t>(last + 1));
        Renumber(sets);
        // Runs after the erase because it finds the neighbours by their places next to the new
        // segment.
        FitToNeighbours(segments, first, m_closed, sets[first]);
    }
}

bool CLineCut::SetAnchorPointsSharp(const LINE_CUT::CControlPointSetList& selection, bool sharp)
{
    if (m_segments.size() < 2 || !AnySelected(selection)) return false;
    assert(selection.size() == m_segments.size() && "one set per segment");
    if (selection.size() != m_segments.size()) return false;
    SetValid(false);
    CControlPointSetList sets = selection;
    PropagateSelection(sets, m_closed);
    // Copies the pointers, not the segments, so the changes below act on the contour's own
    // segments and nothing has to be written back.
    CSegmentVector segments(m_segments.begin(), m_segments.end());
    const std::size_t count = segments.size();
    // Joint k lies between segments k and k + 1. Four segments have four joints when closed, the
    // last leading back to segment 0, and three when open, which leaves out the contour's two
    // ends.
    const std::size_t joints = m_closed ? count : count - 1;
    for (std::size_t k = 0; k < joints; ++k) {
        // The end flag alone decides, because PropagateSelection has made it agree with the start
        // flag on the other side of the joint.
        if (!Flag(sets[k], kEndAnchor)) continue;
        auto* earlier = dynamic_cast<CDCubicSpline*>(segments[k].get());
        auto* later = dynamic_cast<CDCubicSpline*>(segments[(k + 1) % count].get());
        if (earlier != nullptr) earlier->SetSmoothAt(3, !sharp);
        if (later != nullptr) later->SetSmoothAt(0, !sharp);
        // Only two splines have handles on both sides to align; beside a line or an arc just the
        // spline's smooth flag changes. Making a joint sharp leaves the handles where they are.
        if (!sharp && earlier != nullptr && later != nullptr) earlier->SmoothJoin(*later, 2);
    }
    return true;
}
