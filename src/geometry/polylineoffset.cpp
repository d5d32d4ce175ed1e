#include "geometry/polylineoffset.h"

#include "core/constants.h"
#include "geometry/boundingrect.h"
#include "geometry/clipfailure.h"
#include "geometry/clipperbridge.h"
#include "geometry/line2d.h"
#include "geometry/simplepolygon.h"
#include "geometry/transforms.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

using CContours = std::vector<CDPoint2DArray>;

constexpr int kDecimals = CDPoint2DArray::CLIPPER_DECIMALS;
// GetSequenceWinding's answer for a ring without area.
constexpr int kWindingUndetermined = 2;
// The closing line of a polyline is found again in a part of its split when both ends lie within
// 0.001 (squared distance below this) ...
constexpr double kPartEndSquared = 0.000001;
// ... and in the clipper's answer, in integer units, within √2 units.
constexpr double kClipperEndSquared = 2.0;
// An inner corner is shallow when its shifted ends lie within the chord tolerance of each other
// (ten merge distances) and within a quarter of the offset distance, a turn of under 15 degrees.
constexpr double kShallowGapInMergeDistances = 10.0;
constexpr double kShallowGapInDistances = 0.25;

bool AllFinite(const CDPoint2DArray& points)
{
    return std::all_of(points.begin(), points.end(),
                       [](const CDPoint2D& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

// The arguments every offset shares: a tolerance that is a positive number and a distance that
// is not infinite (not a number acts as 0, like any distance not above 0).
bool AreOffsetArgumentsUsable(double distance, double tolerance)
{
    return tolerance > 0.0 && std::isfinite(tolerance) && !std::isinf(distance);
}

// The clean copy: the first point, then every point farther than t from the last one kept. n is
// the number of points to visit: one less when the copy's last point closes onto its first (the
// closing point stays in the copy).
CDPoint2DArray MakeCleanCopy(const CDPoint2DArray& points, double t, std::size_t& n)
{
    CDPoint2DArray pointsClean;
    pointsClean.reserve(points.size());
    for (const CDPoint2D& p : points) {
        if (pointsClean.empty() || !p.IsNear(pointsClean.back(), t)) pointsClean.push_back(p);
    }
    n = pointsClean.size();
    if (n > 0 && pointsClean.front().IsNear(pointsClean.back(), t)) --n;
    return pointsClean;
}

// The angle between two points of a round join of radius d.
double MaxJoinAngle(double tolerance, double d)
{
    const double angle = std::asin(std::min(tolerance / d, 1.0));
    return angle < OFFSET_MAX_JOIN_ANGLE ? angle : OFFSET_MAX_JOIN_ANGLE;
}

// The shift of the edge a → b to the given side by d; a and b must differ.
CDPoint2D SideShift(const CDPoint2D& a, const CDPoint2D& b, double d, bool left)
{
    const double k = d / a.GetDistance(b);
    const CDPoint2D shift(-(b.y - a.y) * k, (b.x - a.x) * k);
    return left ? shift : -shift;
}

// Builds an offset chain corner by corner into out.
class COffsetBuilder
{
  public:
    // The shifts of the edges before (s1) and after (s2) a corner.
    struct CShifts
    {
        CDPoint2D s1;
        CDPoint2D s2;
    };

    COffsetBuilder(CDPoint2DArray& out, double d, double t, bool left, double maxAngle)
        : m_out(out),
          m_d(d),
          m_t(t),
          m_shallowGap(std::min(kShallowGapInMergeDistances * t, kShallowGapInDistances * d)),
          m_left(left),
          m_maxAngle(maxAngle)
    {}

    // Both shifts, or none when an edge has no length.
    [[nodiscard]] CShifts Shifts(const CDPoint2D& prev, const CDPoint2D& cur,
                                 const CDPoint2D& next) const
    {
        if (!(prev.GetDistanceSquared(cur) > 0.0) || !(cur.GetDistanceSquared(next) > 0.0))
            return {};
        return {SideShift(prev, cur, m_d, m_left), SideShift(cur, next, m_d, m_left)};
    }

    // Shifted ends, vertices and the last point of a join: left out when within t of the last
    // point put out.
    void AppendEnd(const CDPoint2D& p)
    {
        if (m_out.empty() || !p.IsNear(m_out.back(), m_t)) m_out.push_back(p);
    }

    // The corner at cur: one point where the two shifts agree, a round join about cur on the
    // outer side of a turn, and on the inner side a small loop through cur itself (which the
    // clipper's union removes later). A shallow inner corner needs no loop through cur: its two
    // shifted edges cross each other within the tolerance of their ends, and the union removes
    // the small loop they make there. Left in, the loops of a densely sampled curve would lie
    // side by side across the whole offset distance, and the union's work would grow with their
    // number times their overlap instead of with the number of points.
    void AddCorner(const CDPoint2D& prev, const CDPoint2D& cur, const CDPoint2D& next,
                   const CShifts& shifts)
    {
        const CDPoint2D& s1 = shifts.s1;
        const CDPoint2D& s2 = shifts.s2;
        if (CDDelta2D(s1.x, s1.y).IsEqual(CDDelta2D(s2.x, s2.y), m_t)) {
            AppendEnd(cur + s1);
            return;
        }
        // A point that doubles straight back (side 0) is an outer corner on the right side and
        // an inner one on the left.
        const int side = next.IsLeft(prev, cur);
        const bool outer = m_left ? side == -1 : side != -1;
        AppendEnd(cur + s1);
        if (outer) {
            AddJoin(cur, s1, s2);
        } else if (!IsShallowInnerCorner(prev, cur, next, shifts)) {
            AppendEnd(cur);
        }
        AppendEnd(cur + s2);
    }

  private:
    // Whether the shifted ends of an inner corner lie within the shallow gap of each other and
    // both edges are longer than that gap, so that the shifted edges cross near their ends.
    [[nodiscard]] bool IsShallowInnerCorner(const CDPoint2D& prev, const CDPoint2D& cur,
                                            const CDPoint2D& next, const CShifts& shifts) const
    {
        const double gapSquared = shifts.s1.GetDistanceSquared(shifts.s2);
        const double limitSquared = m_shallowGap * m_shallowGap;
        return gapSquared <= limitSquared && gapSquared <= prev.GetDistanceSquared(cur) &&
               gapSquared <= cur.GetDistanceSquared(next);
    }

    // The interior points of the arc of radius d about cur from cur + g to cur + f, clockwise
    // for a left offset and counter-clockwise for a right one.
    void AddJoin(const CDPoint2D& cur, const CDPoint2D& g, const CDPoint2D& f)
    {
        const double c = g.DotProduct(f) / (m_d * m_d);
        double sweep = 0.0;
        if (c >= 1.0)
            sweep = 0.0;
        else if (c <= -1.0)
            sweep = kPi;
        else
            sweep = std::acos(c);
        const double start = std::atan2(g.y, g.x);
        const double quotient = sweep / m_maxAngle;
        int k = 0;
        if (quotient >= static_cast<double>(OFFSET_MAX_JOIN_POINTS))
            k = OFFSET_MAX_JOIN_POINTS;
        else if (quotient >= 1.0)
            k = static_cast<int>(quotient);
        if (k <= 0) return;
        const double step = sweep / static_cast<double>(k + 1);
        for (int i = 1; i <= k; ++i) {
            const double turn = static_cast<double>(i) * step;
            const double phi = m_left ? start - turn : start + turn;
            const CDPoint2D p(cur.x + m_d * std::cos(phi), cur.y + m_d * std::sin(phi));
            if (!p.IsNear(m_out.back(), OFFSET_JOIN_POINT_TOLERANCE)) m_out.push_back(p);
        }
    }

    CDPoint2DArray& m_out;
    double m_d;
    double m_t;
    double m_shallowGap;
    bool m_left;
    double m_maxAngle;
};

// The union of one closed integer polygon with itself under the fill rule: what remains of it
// once loops and overlaps are resolved. False, with solution empty, when the clipper refuses the
// coordinates. The clipper failing of its own accord throws CClipFailure naming the operation
// (a string number of geometry/clipfailure.h): the callers' false means that nothing remains.
bool UnionOfOne(const ClipperLib::Path& subject, ClipperLib::PolyFillType fill, bool strictlySimple,
                ClipperLib::Paths& solution, unsigned operation)
{
    solution.clear();
    ClipperLib::Clipper clipper;
    clipper.StrictlySimple(strictlySimple);
    try {
        clipper.AddPath(subject, ClipperLib::ptSubject, true);
    } catch (const ClipperLib::clipperException&) {
        return false;  // coordinates out of its range
    }
    if (RunClipper(clipper, ClipperLib::ctUnion, solution, fill)) return true;
    solution.clear();
    throw CClipFailure(operation);
}

// The integer polygon as doubles, still in integer units.
CDPoint2DArray ToDoubles(const ClipperLib::Path& path)
{
    CDPoint2DArray points;
    points.reserve(path.size());
    for (const ClipperLib::IntPoint& q : path)
        points.emplace_back(static_cast<double>(q.X), static_cast<double>(q.Y));
    return points;
}

CDPoint2DArray RotatedToStartAt(const CDPoint2DArray& ring, std::size_t first)
{
    CDPoint2DArray rotated(ring);
    std::rotate(rotated.begin(), rotated.begin() + static_cast<std::ptrdiff_t>(first),
                rotated.end());
    return rotated;
}

// The first edge (ring[i], ring[(i + 1) mod m]) whose ends lie near the line's start and end
// (squared distances below nearSquared).
bool FindNearEdge(const CDPoint2DArray& ring, const CDLine2D& line, double nearSquared,
                  std::size_t& index)
{
    const std::size_t m = ring.size();
    for (std::size_t i = 0; i < m; ++i) {
        if (ring[i].GetDistanceSquared(line.GetStart()) < nearSquared &&
            ring[(i + 1) % m].GetDistanceSquared(line.GetEnd()) < nearSquared) {
            index = i;
            return true;
        }
    }
    return false;
}

// The first edge that lies on the line and overlaps it.
bool FindOverlappingEdge(const CDPoint2DArray& ring, const CDLine2D& line, std::size_t& index)
{
    const std::size_t m = ring.size();
    for (std::size_t i = 0; i < m; ++i) {
        CDPoint2D at;
        if (CDLine2D(ring[i], ring[(i + 1) % m]).Intersect(line, at) ==
            CDLine2D::INTERSECT_OVERLAP) {
            index = i;
            return true;
        }
    }
    return false;
}

// Where the line (a closing edge) lies in the contours: the first contour with an edge whose
// ends lie near the line's ends, else the first contour with an edge on the line that overlaps
// it. False when neither exists.
bool FindClosingEdge(const CContours& contours, const CDLine2D& line, double nearSquared,
                     std::size_t& contour, std::size_t& index)
{
    for (std::size_t k = 0; k < contours.size(); ++k) {
        if (FindNearEdge(contours[k], line, nearSquared, index)) {
            contour = k;
            return true;
        }
    }
    for (std::size_t k = 0; k < contours.size(); ++k) {
        if (FindOverlappingEdge(contours[k], line, index)) {
            contour = k;
            return true;
        }
    }
    return false;
}

bool OffsetPolylineAtDepth(const CDPoint2DArray& points, CDPoint2DArray& out,
                           CContours& sameContours, CContours& otherContours, double distance,
                           bool right, double tolerance, int depth);

// A split polyline: the part holding the closing line is offset as the polyline, the other
// parts (the loops of the polyline) as closed polygons.
// A point strictly inside the simple ring: the leftmost vertex v is convex; when no other
// vertex lies in the triangle of v and its neighbours, the triangle's centroid is inside, else
// the middle of v and the vertex in the triangle nearest to v (across the neighbours' line),
// which v sees along a diagonal. False for a ring without area at v.
bool FindInteriorPoint(const CDPoint2DArray& ring, CDPoint2D& inside)
{
    const std::size_t m = ring.size();
    if (m < 3) return false;
    std::size_t v = 0;
    for (std::size_t i = 1; i < m; ++i) {
        if (ring[i].x < ring[v].x || (ring[i].x == ring[v].x && ring[i].y < ring[v].y)) v = i;
    }
    const std::size_t before = (v + m - 1) % m;
    const std::size_t after = (v + 1) % m;
    const CDPoint2D& a = ring[before];
    const CDPoint2D& p = ring[v];
    const CDPoint2D& b = ring[after];
    const int turn = b.IsLeft(a, p);
    if (turn == 0) return false;

    bool found = false;
    double farthest = 0.0;
    std::size_t nearest = 0;
    for (std::size_t i = 0; i < m; ++i) {
        if (i == v || i == before || i == after) continue;
        const CDPoint2D& c = ring[i];
        if (c.IsLeft(a, p) == -turn || c.IsLeft(p, b) == -turn || c.IsLeft(b, a) == -turn) continue;
        const double fromBase = std::fabs((b - a).CrossProduct(c - a));
        if (!found || fromBase > farthest) {
            found = true;
            farthest = fromBase;
            nearest = i;
        }
    }
    inside = found ? (p + ring[nearest]) * 0.5 : (a + p + b) * (1.0 / 3.0);
    return true;
}

// How often the closed ring winds round p (counter-clockwise positive).
int WindingNumber(const CDPoint2DArray& ring, const CDPoint2D& p)
{
    int winding = 0;
    const std::size_t m = ring.size();
    for (std::size_t i = 0; i < m; ++i) {
        const CDPoint2D& a = ring[i];
        const CDPoint2D& b = ring[(i + 1) % m];
        if (a.y <= p.y) {
            if (b.y > p.y && p.IsLeft(a, b) > 0) ++winding;
        } else if (b.y <= p.y && p.IsLeft(a, b) < 0) {
            --winding;
        }
    }
    return winding;
}

// The clipper hands the parts of a split back counter-clockwise whichever way the polyline ran
// round them. Each part is turned to run the way the polyline runs round it, so that the part
// holding the closing line starts at the polyline's first point and every part is offset on the
// polyline's side. A part the polyline winds round an even number of times (a hole between two
// turns) is left as it is.
void OrientLikePolyline(CDPoint2DArray& part, const CDPoint2DArray& polyline)
{
    CDPoint2D inside;
    if (!FindInteriorPoint(part, inside)) return;
    const int winding = WindingNumber(polyline, inside);
    if (winding % 2 == 0) return;
    if (GetSequenceWinding(part) != (winding > 0 ? 1 : 0)) part.Reverse();
}

bool OffsetSplitPolyline(const CDPoint2DArray& pointsClean, CContours parts, CDPoint2DArray& out,
                         CContours& sameContours, CContours& otherContours, double d, bool right,
                         double tolerance, int depth)
{
    for (CDPoint2DArray& part : parts)
        OrientLikePolyline(part, pointsClean);
    const CDLine2D closingLine(pointsClean.back(), pointsClean.front());
    std::size_t k = 0;
    std::size_t i = 0;
    CDPoint2DArray polylinePart;
    if (FindClosingEdge(parts, closingLine, kPartEndSquared, k, i)) {
        // Starting after the closing edge, the part runs from the polyline's first point to its
        // last.
        polylinePart = RotatedToStartAt(parts[k], (i + 1) % parts[k].size());
    } else {
        k = 0;
        polylinePart = parts[0];
    }
    const bool result = OffsetPolylineAtDepth(polylinePart, out, sameContours, otherContours, d,
                                              right, tolerance, depth + 1);
    if (!result) return false;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        if (p == k) continue;
        CContours pieces;
        if (!parts[p].OffsetPolygon(pieces, d, !right, tolerance, {})) continue;
        if (pieces.size() == 1) {
            sameContours.push_back(std::move(pieces.front()));
            continue;
        }
        const int partWinding = GetSequenceWinding(parts[p]);
        for (CDPoint2DArray& piece : pieces) {
            CContours& target =
                GetSequenceWinding(piece) == partWinding ? sameContours : otherContours;
            target.push_back(std::move(piece));
        }
    }
    return result;
}

// The open chain of a polyline's offset, corner by corner: the shifted first point, every inner
// corner, the shifted last point. Its loops are still in it.
CDPoint2DArray BuildOffsetChain(const CDPoint2DArray& pointsClean, std::size_t n, double d,
                                double t, bool left, double tolerance)
{
    CDPoint2DArray aOffset;
    aOffset.reserve(2 * n);
    COffsetBuilder builder(aOffset, d, t, left, MaxJoinAngle(tolerance, d));
    for (std::size_t x = 1; x + 1 < n; ++x) {
        const CDPoint2D& prev = pointsClean[x - 1];
        const CDPoint2D& cur = pointsClean[x];
        const CDPoint2D& next = pointsClean[x + 1];
        const COffsetBuilder::CShifts shifts = builder.Shifts(prev, cur, next);
        if (aOffset.empty()) aOffset.push_back(prev + shifts.s1);
        builder.AddCorner(prev, cur, next, shifts);
        if (x + 2 == n) builder.AppendEnd(next + shifts.s2);
    }
    return aOffset;
}

// The chain closed and united with itself under the fill rule of its winding w, as rings in
// integer units running the way the chain does, and the chain's closing line in the same units.
// False when the clipper cannot take the chain or refuses.
bool UniteOffsetChain(const CDPoint2DArray& aOffset, int w, CContours& contours,
                      CDLine2D& closingLine)
{
    ClipperLib::Path polygon;
    if (!ToClipperPolygon(aOffset, polygon, true, true, kDecimals) || polygon.empty()) return false;
    closingLine = CDLine2D(
        CDPoint2D(static_cast<double>(polygon.back().X), static_cast<double>(polygon.back().Y)),
        CDPoint2D(static_cast<double>(polygon.front().X), static_cast<double>(polygon.front().Y)));
    ClipperLib::Paths solution;
    if (!UnionOfOne(polygon, w == 1 ? ClipperLib::pftPositive : ClipperLib::pftNegative, false,
                    solution, CLIP_FAILURE_OFFSET)) {
        return false;
    }

    // The clipper turns every outer ring counter-clockwise; a clockwise chain's rings are turned
    // back so that they run the way the chain does and the closing edge is found in its
    // direction.
    contours.reserve(solution.size());
    for (const ClipperLib::Path& path : solution) {
        contours.push_back(ToDoubles(path));
        if (w == 0) contours.back().Reverse();
    }
    return true;
}

void ScaleDownAll(CContours& contours)
{
    for (CDPoint2DArray& contour : contours)
        contour.ScaleDown(kDecimals);
}

// Of the united rings, the one that is the offset chain: the only ring, else the only ring that
// runs like the chain (winding w), else the one holding the closing line. The other rings go to
// sameContours and otherContours by their winding, turned back to the clipper's orientation for a
// clockwise chain. False, with the other rings scaled down, when no ring runs like the chain.
bool PickOffsetChain(CContours contours, int w, const CDLine2D& closingLine, CDPoint2DArray& chain,
                     CContours& sameContours, CContours& otherContours)
{
    if (contours.size() == 1) {
        chain = std::move(contours.front());
        return true;
    }
    for (CDPoint2DArray& contour : contours) {
        CContours& target = GetSequenceWinding(contour) == w ? sameContours : otherContours;
        target.push_back(std::move(contour));
    }
    if (sameContours.empty()) {
        ScaleDownAll(otherContours);
        return false;
    }
    if (sameContours.size() == 1) {
        chain = std::move(sameContours.front());
        sameContours.clear();
        otherContours.clear();
    } else {
        std::size_t k = 0;
        std::size_t i = 0;
        if (!FindClosingEdge(sameContours, closingLine, kClipperEndSquared, k, i)) k = 0;
        chain = std::move(sameContours[k]);
        sameContours.erase(sameContours.begin() + static_cast<std::ptrdiff_t>(k));
    }
    if (w == 0) {
        for (CDPoint2DArray& contour : sameContours)
            contour.Reverse();
        for (CDPoint2DArray& contour : otherContours)
            contour.Reverse();
    }
    return true;
}

// The chain turned to start after the closing edge: at the offset of the polyline's first point.
void StartAfterClosingEdge(CDPoint2DArray& chain, const CDLine2D& closingLine)
{
    std::size_t i = 0;
    const bool found = FindNearEdge(chain, closingLine, kClipperEndSquared, i) ||
                       FindOverlappingEdge(chain, closingLine, i);
    if (found && i + 1 < chain.size()) {
        chain = RotatedToStartAt(chain, i + 1);
    }
}

bool OffsetPolylineAtDepth(const CDPoint2DArray& points, CDPoint2DArray& out,
                           CContours& sameContours, CContours& otherContours, double distance,
                           bool right, double tolerance, int depth)
{
    assert(distance >= 0.0 && "negative offset distance");
    out.clear();
    sameContours.clear();
    otherContours.clear();
    if (points.size() < 2) return false;
    if (!AreOffsetArgumentsUsable(distance, tolerance) || !AllFinite(points)) return false;

    const double d = distance > 0.0 ? distance : 0.0;
    const double t = tolerance / 10.0;
    const bool left = !right;
    std::size_t n = 0;
    const CDPoint2DArray pointsClean = MakeCleanCopy(points, t, n);
    if (n < 2) return false;
    if (d < OFFSET_MIN_DISTANCE) {
        out = pointsClean;
        return true;
    }

    if (n == 2) {
        const CDPoint2D& a = pointsClean[0];
        const CDPoint2D& b = pointsClean[1];
        const CDPoint2D s = a == b ? CDPoint2D() : SideShift(a, b, d, left);
        out = {a + s, b + s};
        return true;
    }

    // A polyline that crosses itself once closed: its loops are offset on their own.
    CContours parts;
    if (pointsClean.SplitIntoSimplePolygons(parts, false, 0)) {
        if (depth >= OFFSET_POLYLINE_MAX_DEPTH) return false;
        return OffsetSplitPolyline(pointsClean, std::move(parts), out, sameContours, otherContours,
                                   d, right, tolerance, depth);
    }

    const int w = GetSequenceWinding(pointsClean);
    CDPoint2DArray aOffset = BuildOffsetChain(pointsClean, n, d, t, left, tolerance);
    if (aOffset.size() < 3) return false;

    // Collinear points enclose nothing once closed, so the union would answer nothing at all;
    // such a chain has no loops to remove and is its own offset.
    if (w == kWindingUndetermined) {
        out = std::move(aOffset);
        return true;
    }

    CContours contours;
    CDLine2D closingLine;
    if (!UniteOffsetChain(aOffset, w, contours, closingLine)) return false;
    CDPoint2DArray chain;
    if (!PickOffsetChain(std::move(contours), w, closingLine, chain, sameContours, otherContours))
        return false;
    StartAfterClosingEdge(chain, closingLine);

    out = std::move(chain);
    out.ScaleDown(kDecimals);
    ScaleDownAll(sameContours);
    ScaleDownAll(otherContours);
    return !out.empty();
}

}  // namespace

bool CDPoint2DArray::OffsetRaw(CDPoint2DArray& out, double distance, bool left, double tolerance,
                               int orientation, CCancelToken cancel) const
{
    assert(distance >= 0.0 && "negative offset distance");
    assert(orientation >= 0 && orientation <= 2 && "orientation must be 0, 1 or 2");
    if (size() < 3 || !AreOffsetArgumentsUsable(distance, tolerance) || !AllFinite(*this) ||
        cancel.IsCancelled()) {
        out.clear();
        return false;
    }
    if (orientation == 2) orientation = GetSequenceWinding(*this);

    // Toward the inside the ring can only take an offset that fits across it.
    if ((left && orientation == 1) || (!left && orientation == 0)) {
        CDPoint2DArray corners;
        CDBoundingRect(*this).GetCorners(corners);
        const double shorterSide =
            std::min(corners[0].GetDistance(corners[3]), corners[0].GetDistance(corners[1]));
        if (2.0 * distance > shorterSide) {
            out.clear();
            return false;
        }
    }

    const double d = distance > 0.0 ? distance : 0.0;
    const double t = tolerance / 10.0;
    std::size_t n = 0;
    CDPoint2DArray pointsClean = MakeCleanCopy(*this, t, n);
    out.clear();
    if (n < 3) return false;
    if (d < OFFSET_MIN_DISTANCE) {
        out = std::move(pointsClean);
        return true;
    }

    out.reserve(2 * n);
    COffsetBuilder builder(out, d, t, left, MaxJoinAngle(tolerance, d));
    for (std::size_t j = 0; j < n && !cancel.IsCancelled(); ++j) {
        // Neighbours wrap without a division: the loop runs for every vertex of every offset.
        const CDPoint2D& prev = pointsClean[j == 0 ? n - 1 : j - 1];
        const CDPoint2D& cur = pointsClean[j];
        const CDPoint2D& next = pointsClean[j + 1 == n ? 0 : j + 1];
        builder.AddCorner(prev, cur, next, builder.Shifts(prev, cur, next));
    }
    // A flag set at any time, even after the last vertex, ends in failure.
    if (cancel.IsCancelled()) return false;
    if (out.size() > 2) return true;
    out.clear();
    return false;
}

bool CDPoint2DArray::OffsetPolygon(std::vector<CDPoint2DArray>& out, double distance, bool left,
                                   double tolerance, CCancelToken cancel) const
{
    out.clear();
    const int w = GetSequenceWinding(*this);
    CDPoint2DArray aOffset;
    if (!OffsetRaw(aOffset, distance, left, tolerance, w, cancel) || aOffset.size() <= 2 ||
        cancel.IsCancelled()) {
        return false;
    }

    ClipperLib::Path polygon;
    if (!ToClipperPolygon(aOffset, polygon, true, true, kDecimals)) return false;
    ClipperLib::Paths solution;
    if (!UnionOfOne(polygon, w == 1 ? ClipperLib::pftPositive : ClipperLib::pftNegative, false,
                    solution, CLIP_FAILURE_OFFSET) ||
        cancel.IsCancelled()) {
        return false;
    }

    out.reserve(solution.size());
    for (const ClipperLib::Path& path : solution) {
        CDPoint2DArray& ring = out.emplace_back();
        FromClipperPolygon(ring, path, kDecimals);
        // The clipper turns every outer ring counter-clockwise; a clockwise ring's pieces are
        // turned back so that they keep its orientation.
        if (w == 0) ring.Reverse();
    }
    return !out.empty();
}

bool CDPoint2DArray::OffsetPolyline(CDPoint2DArray& out, std::vector<CDPoint2DArray>& sameContours,
                                    std::vector<CDPoint2DArray>& otherContours, double distance,
                                    bool right, double tolerance) const
{
    return OffsetPolylineAtDepth(*this, out, sameContours, otherContours, distance, right,
                                 tolerance, 0);
}

bool CDPoint2DArray::SplitIntoSimplePolygons(std::vector<CDPoint2DArray>& out,
                                             bool forceOrientation, int orientation) const
{
    assert((!forceOrientation || orientation == 0 || orientation == 1) &&
           "a forced orientation must be 0 or 1");
    out.clear();
    if (size() < 3) {
        out.push_back(*this);
        return false;
    }
    CDPoint2DArray copy;
    copy.reserve(size());
    for (const CDPoint2D& p : *this) {
        if (copy.empty() || !p.IsNear(copy.back(), SPLIT_MERGE_TOLERANCE)) copy.push_back(p);
    }
    if (copy.size() < 2) {
        out.push_back(std::move(copy));
        return false;
    }
    if (copy.back().IsNear(copy.front(), SPLIT_MERGE_TOLERANCE)) copy.pop_back();
    if (copy.size() < 3) {
        out.push_back(std::move(copy));
        return false;
    }

    const auto orient = [forceOrientation, orientation](CDPoint2DArray& ring) {
        if (forceOrientation && GetSequenceWinding(ring) != orientation) ring.Reverse();
    };
    if (IsSimplePolygon(copy)) {
        orient(copy);
        out.push_back(std::move(copy));
        return false;
    }

    ClipperLib::Path polygon;
    if (!ToClipperPolygon(copy, polygon, false, false, kDecimals)) return false;
    ClipperLib::Paths solution;
    // Strictly simple: pieces that only touch at a point come back apart.
    if (!UnionOfOne(polygon, ClipperLib::pftEvenOdd, true, solution, CLIP_FAILURE_SPLIT))
        return false;
    out.reserve(solution.size());
    for (const ClipperLib::Path& path : solution) {
        CDPoint2DArray& ring = out.emplace_back();
        FromClipperPolygon(ring, path, kDecimals);
        orient(ring);
    }
    return out.size() > 1;
}
