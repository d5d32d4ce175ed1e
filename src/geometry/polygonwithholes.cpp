/*
 * Implements the polygon stored as one list of rings, the outline at index 0 and hole i at index i
 * + 1, with its winding control, area and containment tests, and the splitting of a self-crossing
 * outline. Ring access goes through GetOuter and GetHole, so the flags of the outline decide
 * whether the polygon counts as closed and filled. MakeSimple passes the outline through the
 * clipper and converts the resulting tree back into polygons, while ToUnfilledContours flattens an
 * array of polygons into separate unfilled outlines. Open or unfilled outlines must not carry
 * holes, which the flag methods assert.
 */
#include "geometry/polygonwithholes.h"

#include "geometry/clipperbridge.h"
#include "geometry/line2d.h"
#include "geometry/simplepolygon.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

namespace {

// Twice the signed area of a closed ring (shoelace sum); a repeated closing point adds nothing.
double TwiceSignedArea(const CDPoint2DArray& points)
{
    const std::size_t n = points.size();
    double sum = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        const CDPoint2D& a = points[j];
        const CDPoint2D& b = points[(j + 1) % n];
        // Counter-clockwise rings (y upward) sum to a positive value: the unit square (0,0),
        // (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2. An empty ring never reaches the modulo and
        // yields 0.
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// Dropping the sign makes the area independent of winding. Loops of opposite direction still
// cancel within one ring: (0,0), (2,2), (2,0), (0,2) sums to -4 + 4, so its area is 0.
double RingArea(const CDPoint2DArray& points)
{
    return std::fabs(TwiceSignedArea(points)) / 2.0;
}

// The even-odd crossing rule: a horizontal ray from p to the right toggles inside/outside at
// every outline edge it crosses; an edge counts when p's height lies in [low end, high end).
bool IsInsideEvenOdd(const CDPoint2DArray& outline, const CDPoint2D& p)
{
    bool inside = false;
    const std::size_t n = outline.size();
    for (std::size_t j = 0, previous = n - 1; j < n; previous = j++) {
        const CDPoint2D& a = outline[j];
        const CDPoint2D& b = outline[previous];
        // The half-open range counts a corner where the outline passes through p's height once,
        // not twice, and leaves out horizontal edges, so the division below never has a zero
        // divisor.
        if ((a.y <= p.y && p.y < b.y) || (b.y <= p.y && p.y < a.y)) {
            // The strict comparison settles points on the border: for a square from 0 to 2, (0,1)
            // on the left edge crosses only the right edge and is inside, while (2,1) on the right
            // edge crosses nothing and is outside.
            if (a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y) > p.x) inside = !inside;
        }
    }
    return inside;
}

// Whether the closed outline is convex: after dropping repeated points every corner turns the
// same way (straight corners allowed, a turn straight back not), and the turns add up to one
// full turn, which rules out star shapes whose corners all turn one way.
bool IsConvexOutline(const CDPoint2DArray& outline)
{
    CDPoint2DArray ring;
    ring.reserve(outline.size());
    for (const CDPoint2D& p : outline) {
        if (ring.empty() || !(p == ring.back())) ring.push_back(p);
    }
    // The loop above compares neighbours only, so a closing point equal to the first is still
    // there; left in, it would give a zero-length edge and a corner without direction.
    while (ring.size() > 1 && ring.back() == ring.front())
        ring.pop_back();
    const std::size_t n = ring.size();
    if (n < 3) return false;

    int sign = 0;
    double totalTurn = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        // The corner examined is ring[i + 1], between the edge arriving there and the edge leaving
        // it.
        const CDPoint2D incoming = ring[(i + 1) % n] - ring[i];
        const CDPoint2D outgoing = ring[(i + 2) % n] - ring[(i + 1) % n];
        const double cross = incoming.CrossProduct(outgoing);
        const double dot = incoming.DotProduct(outgoing);
        if (!std::isfinite(cross) || !std::isfinite(dot)) return false;
        // Zero cross product with a negative dot product means the outline doubles back on itself;
        // with a positive one the corner is merely straight and passes.
        if (cross == 0.0 && dot < 0.0) return false;
        const int turn = cross > 0.0 ? 1 : (cross < 0.0 ? -1 : 0);
        if (turn != 0) {
            if (sign != 0 && turn != sign) return false;
            sign = turn;
        }
        // Signed turn at this corner: a square adds four times π/2 and reaches 2π, a five-pointed
        // star adds five times 4π/5 and reaches 4π, so the 3π limit below separates them.
        totalTurn += std::atan2(cross, dot);
    }
    // A convex ring turns by exactly 2π; the next possible total is 4π.
    return sign != 0 && std::fabs(totalTurn) < 3.0 * std::numbers::pi;
}

}  // namespace

// ---- CDPolygonWithHoles: access -------------------------------------------------------------

CDPolygonWithHoles::CDPolygonWithHoles() : sequences(1)
{
    // Closed and filled from the start, so holes may be added without breaking the rule that only
    // such an outline has them.
    sequences.front().SetClosedFilled(true, true);
}

CDPointSequence& CDPolygonWithHoles::GetOuter()
{
    assert(!sequences.empty() && "a polygon always has an outline");
    if (sequences.empty()) sequences.emplace_back().SetClosedFilled(true, true);
    return sequences.front();
}

const CDPointSequence& CDPolygonWithHoles::GetOuter() const
{
    assert(!sequences.empty() && "a polygon always has an outline");
    if (sequences.empty()) {
        // A const polygon cannot grow an outline, so all such calls share one empty sequence.
        static const CDPointSequence kEmpty;
        return kEmpty;
    }
    return sequences.front();
}

int CDPolygonWithHoles::GetHoleCount() const
{
    return sequences.empty() ? 0 : static_cast<int>(sequences.size()) - 1;
}

bool CDPolygonWithHoles::IsValidSequenceIndex(int n) const
{
    return n >= 0 && static_cast<std::size_t>(n) < sequences.size();
}

CDPointSequence& CDPolygonWithHoles::GetHole(int i)
{
    // Testing i itself matters: -1 would become sequence index 0, a valid index that belongs to
    // the outline. When asserts are compiled out, a bad index yields the outline, so callers must
    // keep i below GetHoleCount().
    const bool valid = i >= 0 && IsValidSequenceIndex(i + 1);
    assert(valid && "hole index out of range");
    return valid ? sequences[static_cast<std::size_t>(i) + 1] : GetOuter();
}

const CDPointSequence& CDPolygonWithHoles::GetHole(int i) const
{
    const bool valid = i >= 0 && IsValidSequenceIndex(i + 1);
    assert(valid && "hole index out of range");
    return valid ? sequences[static_cast<std::size_t>(i) + 1] : GetOuter();
}

// The returned reference points into the ring list, and adding another hole may move that list;
// finish with one hole before asking for the next.
CDPointSequence& CDPolygonWithHoles::AddHole()
{
    assert(!sequences.empty() && "a polygon always has an outline");
    if (sequences.empty()) sequences.emplace_back().SetClosedFilled(true, true);
    CDPointSequence& hole = sequences.emplace_back();
    hole.SetClosedFilled(true, true);
    return hole;
}

void CDPolygonWithHoles::RemoveHoles()
{
    // The size check keeps resize from creating a ring in an empty list.
    if (sequences.size() > 1) sequences.resize(1);
}

bool CDPolygonWithHoles::IsClosed() const
{
    const bool closed = GetOuter().IsClosed();
    assert((closed || GetHoleCount() == 0) && "an open outline cannot have holes");
    return closed;
}

bool CDPolygonWithHoles::IsFilled() const
{
    const bool filled = GetOuter().IsFilled();
    assert((filled || GetHoleCount() == 0) && "an unfilled outline cannot have holes");
    return filled;
}

// Only the outline's flags change; holes keep their own.
void CDPolygonWithHoles::SetClosedFilled(bool closed, bool filled)
{
    assert((closed || !filled) && "filled requires closed");
    assert((closed || GetHoleCount() == 0) && "an open outline cannot have holes");
    GetOuter().SetClosedFilled(closed, filled);
}

// ---- windings -------------------------------------------------------------------------------

int GetSequenceWinding(const CDPointSequence& sequence)
{
    return GetSequenceWinding(sequence.GetPoints());
}

int CDPolygonWithHoles::GetWinding(int n) const
{
    assert(IsValidSequenceIndex(n) && "sequence index out of range");
    if (!IsValidSequenceIndex(n)) return WINDING_UNDETERMINED;
    return GetSequenceWinding(sequences[static_cast<std::size_t>(n)]);
}

// Returns true when the ring ends up running as wanted, including when it already did. A ring with
// fewer than three points or without a determinable winding is left untouched and reported as
// false.
bool CDPolygonWithHoles::SetWinding(int n, int wanted)
{
    assert((wanted == WINDING_CLOCKWISE || wanted == WINDING_COUNTER_CLOCKWISE) &&
           "only clockwise or counter-clockwise can be asked for");
    assert(IsValidSequenceIndex(n) && "sequence index out of range");
    if (wanted != WINDING_CLOCKWISE && wanted != WINDING_COUNTER_CLOCKWISE) return false;
    if (!IsValidSequenceIndex(n)) return false;
    CDPointSequence& sequence = sequences[static_cast<std::size_t>(n)];
    if (sequence.GetPoints().size() < 3) return false;
    const int current = GetSequenceWinding(sequence);
    if (current == WINDING_UNDETERMINED) return false;
    if (current != wanted) sequence.Reverse();
    return true;
}

bool CDPolygonWithHoles::SetHoleWinding(int i, int wanted)
{
    if (i == -1) {
        bool all = true;
        for (int hole = 0; hole < GetHoleCount(); ++hole) {
            // Called before the results are combined, so a hole that cannot be turned does not
            // stop the later ones from being turned. Without holes the answer is true.
            const bool done = SetWinding(hole + 1, wanted);
            all = all && done;
        }
        return all;
    }
    const bool valid = i >= 0 && i < GetHoleCount();
    assert(valid && "hole index out of range");
    return valid && SetWinding(i + 1, wanted);
}

// ---- measures and tests ---------------------------------------------------------------------

double CDPolygonWithHoles::GetOutlineArea() const
{
    return RingArea(GetOuter().GetPoints());
}

double CDPolygonWithHoles::GetArea() const
{
    double area = GetOutlineArea();
    for (int i = 0; i < GetHoleCount(); ++i)
        area -= RingArea(GetHole(i).GetPoints());
    // Holes reaching outside the outline or overlapping one another could take away more than
    // there is, so the result stops at 0; a sum that is not a number also ends as 0.
    return area > 0.0 ? area : 0.0;
}

bool CDPolygonWithHoles::IsOutlineSimple() const
{
    return IsSimplePolygon(GetOuter().GetPoints());
}

bool CDPolygonWithHoles::HasUniformOutlineCorners() const
{
    const CDPointSequence& outline = GetOuter();
    assert(outline.IsClosed() && "the corner test needs a closed outline");
    const CDPoint2DArray& points = outline.GetPoints();
    const std::size_t n = points.size();
    if (n < 3) return true;
    bool acute = false;
    bool obtuse = false;
    for (std::size_t i = 0; i < n; ++i) {
        const CDPoint2D& a = points[i];
        const CDPoint2D& b = points[(i + 1) % n];
        const CDPoint2D& c = points[(i + 2) % n];
        // The sign tells the corner at b: positive is acute, negative obtuse, and zero, a right
        // angle or a repeated point, counts as neither. A rectangle therefore passes, while (0,0),
        // (4,0), (1,1) has 12 at (4,0) and -2 at (1,1) and fails.
        const double dot = (a - b).DotProduct(c - b);
        if (dot > 0.0) acute = true;
        if (dot < 0.0) obtuse = true;
        if (acute && obtuse) return false;
    }
    return true;
}

// Only the outline is consulted, so a ring lying in a hole still counts as contained. An empty
// ring is contained in any outline that has points.
bool CDPolygonWithHoles::Contains(const CDPoint2DArray& ring) const
{
    const CDPoint2DArray& outline = GetOuter().GetPoints();
    if (outline.empty()) return false;
    for (const CDPoint2D& p : ring) {
        if (!IsInsideEvenOdd(outline, p)) return false;
    }
    // Inside a convex outline the edges between inside points stay inside. Any other outline
    // (an L, a notch) can let an edge leave between two inside points, so the edges are tested.
    if (IsConvexOutline(outline)) return true;

    const std::size_t n = outline.size();
    std::vector<CDLine2D> aLines;
    aLines.reserve(n);
    for (std::size_t j = 0; j < n; ++j)
        aLines.emplace_back(outline[j], outline[(j + 1) % n]);

    const std::size_t m = ring.size();
    for (std::size_t l = 0; l < m; ++l) {
        // In the L (0,0), (4,0), (4,1), (1,1), (1,4), (0,4) both (3,0.5) and (0.5,3) are inside,
        // yet the edge between them crosses the L's edge at (2.5,1) and is caught here.
        const CDLine2D testLine(ring[l], ring[(l + 1) % m]);
        for (const CDLine2D& edge : aLines) {
            CDPoint2D intesectIgnore;
            if (testLine.Intersect(edge, intesectIgnore) == CDLine2D::INTERSECT_POINT) return false;
        }
    }
    return true;
}

// ---- restructuring --------------------------------------------------------------------------

bool CDPolygonWithHoles::MakeSimple(CPolygonObjectsArray& out, bool outlineOnly) const
{
    // Emptied before the outline is read, so out must not contain this polygon. Afterwards true
    // with an empty out means there was no region to give, and false means the conversion or the
    // clipper failed.
    out.clear();
    const CDPointSequence& outline = GetOuter();
    assert(outline.IsClosed() && "only a closed polygon can be split");
    assert((outlineOnly || GetHoleCount() == 0) && "the split takes an outline without holes");
    // A self-crossing outline may have no net orientation; only a clockwise one is wrong here.
    assert(GetOutlineWinding() != WINDING_CLOCKWISE && "the outline must run counter-clockwise");
    if (outline.GetPoints().size() < 3) return true;

    CClipperExPolygon polyClean;
    if (!ToClipper(*this, polyClean, true, true, CDPoint2DArray::CLIPPER_DECIMALS)) return false;
    if (outlineOnly) polyClean.holes.clear();
    // Conversion can leave fewer points than the outline had, so the count is tested again.
    if (polyClean.outer.size() <= 2) return true;

    ClipperLib::PolyTree solution;
    try {
        ClipperLib::Clipper clippingObject;
        // Touching rings are split apart as well, so every result is simple.
        clippingObject.StrictlySimple(true);
        // The clipper refuses a ring that encloses nothing (its points on one line), and then
        // finds nothing to do; the ring has no region to give.
        if (!clippingObject.AddPath(polyClean.outer, ClipperLib::ptSubject, true)) return true;
        for (const ClipperLib::Path& iterHoles : polyClean.holes)
            clippingObject.AddPath(iterHoles, ClipperLib::ptClip, true);
        // Under the even-odd rule both loops of a figure eight survive whatever their direction,
        // while an area enclosed twice, such as the middle of a five-pointed star, is left out.
        if (!RunClipper(clippingObject, ClipperLib::ctUnion, solution, ClipperLib::pftEvenOdd))
            return false;
    } catch (const ClipperLib::clipperException&) {
        return false;
    }
    CClipperExPolygons solutionPolys;
    PolyTreeToExPolygons(solution, solutionPolys);
    FromClipper(out, solutionPolys, outline.IsFilled(), true, CDPoint2DArray::CLIPPER_DECIMALS);
    return true;
}

void CPolygonObjectsArray::ToUnfilledContours()
{
    bool anyHoles = false;
    for (const CDPolygonWithHoles& polygon : *this)
        anyHoles = anyHoles || polygon.GetHoleCount() > 0;

    if (anyHoles) {
        // Fixed before appending, so the loop does not run on into the new contours. Two polygons
        // with two holes and one hole end as five contours, the original outlines first.
        const std::size_t originalCount = size();
        for (std::size_t p = 0; p < originalCount; ++p) {
            // Index access throughout: appending may move the polygons.
            for (int i = 0; i < (*this)[p].GetHoleCount(); ++i) {
                CDPoint2DArray holePoints = (*this)[p].GetHole(i).GetPoints();
                CDPolygonWithHoles contour;
                contour.GetOuter().GetPoints() = std::move(holePoints);
                contour.SetClosedFilled(true, false);
                contour.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
                push_back(std::move(contour));
            }
            (*this)[p].RemoveHoles();
        }
    }
    // Comes after the holes are gone, because an unfilled outline must not have any; it covers the
    // appended contours too.
    for (CDPolygonWithHoles& polygon : *this)
        polygon.SetClosedFilled(true, false);
}
