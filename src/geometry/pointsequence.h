// CDPointSequence: the polyline primitive — an ordered list of points, open or closed, that is
// either a line or the boundary of a filled area. It is the outline and hole type of polygons
// with holes, the flattened form of a path sequence, and the contour along which tabs and text
// are placed (closest point, distance along, point at a distance).
//
// Contract:
// - Coordinates in the part's length unit, y up. A closed sequence does not repeat its first
//   point at the end as a rule: its edges are (points[i], points[i + 1]) for i = 0 … count − 2
//   plus the closing edge (points[count − 1], points[0]). Each operation says how it treats a
//   closing duplicate.
// - Filled requires Closed; the setters assert it and store the pair unchanged either way.
// - Walks: fromEnd false starts at points[0] and runs along the sequence; fromEnd true walks
//   backwards from the end. The end of an open sequence is its last point; the end of a closed
//   one is points[0] reached through the closing edge, so a backward walk on a closed sequence
//   starts at points[0] and takes the closing edge first.
// - On a closed sequence a distance beyond the perimeter goes on round the loop (a text laid
//   along a closed contour wraps); the answer is found directly, without walking lap after lap.
// - Tolerances in model units: POINT_TOLERANCE (0.001) for points that count as one,
//   END_TOLERANCE (0.00001) for distances at the ends of a walk. Points compare exactly.
// - HitTest (the path default, within kPathHitTolerance) is a point-in-area test for a filled
//   sequence and a nearness test against the edges otherwise.
// - The element "CDPointSequenceData" carries "Version", "Closed", "Filled" and "Count" and a
//   child "Points" (attribute "Count") holding one "CDPoint2DData" per point. The reader takes
//   the points that are there and never sizes anything from a count in the file.
// A value object used by one thread at a time; it holds no caches (CDPointSequenceWalk measures
// a sequence once for many distances along it).
#pragma once

#include "geometry/axisalignedrect.h"
#include "geometry/boundingrect.h"
#include "geometry/point2d.h"
#include "geometry/point2darray.h"
#include "geometry/primative2d.h"

#include <cmath>
#include <memory>
#include <vector>

class CDPointSequenceWalk;

class CDPointSequence : public CDPath2D
{
  public:
    // The run-time class name and the XML element of a sequence.
    static constexpr const char* CLASS_NAME = "CDPointSequence";
    static constexpr const char* DATA_TAG = "CDPointSequenceData";

    // Points within this distance count as one (joining, neighbours, short edges).
    static constexpr double POINT_TOLERANCE = 0.001;
    // A distance within this of an end of the walk is that end.
    static constexpr double END_TOLERANCE = 0.00001;
    // A filled sequence whose last point lies this close to its first is taken as closed by it.
    static constexpr double CLOSING_DUPLICATE_TOLERANCE = 0.0001;

    // One run of consecutive points fitted by cubic segments; defined with the fitting.
    struct CCurveSegment;

    // --- construction and access --------------------------------------------------------------
    // No points, closed, not filled.
    CDPointSequence() = default;
    // The pointed-to points in order, then the flags (as Set).
    CDPointSequence(const CADPoint2DPointers& points, bool closed, bool filled);
    // A copy of the points, then the flags (as Set).
    CDPointSequence(const std::vector<CDPoint2D>& points, bool closed, bool filled);
    // Empty, then Copy(other): a copy of other when it is a point sequence.
    explicit CDPointSequence(const CDPrimative2D& other);
    CDPointSequence(const CDPointSequence&) = default;
    CDPointSequence(CDPointSequence&&) noexcept = default;
    CDPointSequence& operator=(const CDPointSequence&) = default;
    CDPointSequence& operator=(CDPointSequence&&) noexcept = default;
    ~CDPointSequence() override = default;

    [[nodiscard]] CDPoint2DArray& GetPoints() { return points; }
    [[nodiscard]] const CDPoint2DArray& GetPoints() const { return points; }
    [[nodiscard]] bool IsClosed() const { return Closed; }
    [[nodiscard]] bool IsFilled() const { return Filled; }
    // Sets both flags; filled without closed is a programming error (stored as given).
    void SetClosedFilled(bool closed, bool filled);
    // Replaces the points (by the pointed-to points, null pointers being programming errors that
    // are skipped, or by a copy), then sets both flags as SetClosedFilled.
    void Set(const CADPoint2DPointers& newPoints, bool closed, bool filled);
    void Set(const std::vector<CDPoint2D>& newPoints, bool closed, bool filled);
    // Appends more; its first point is left out when it lies within POINT_TOLERANCE of this
    // sequence's last point, so pieces chain without a doubled joint.
    void Append(const std::vector<CDPoint2D>& more);

    // --- measuring along the sequence ---------------------------------------------------------
    // The point of the sequence nearest to p; the first of equally near edges wins, and an edge
    // shorter than POINT_TOLERANCE gives its start. An empty sequence is a programming error
    // and gives (0, 0).
    [[nodiscard]] CDPoint2D GetClosestPoint(const CDPoint2D& p) const;
    // The length of the walk (from the start, or backwards from the end) to GetClosestPoint(p).
    // An empty sequence is a programming error and gives 0.
    [[nodiscard]] double GetDistanceAlong(const CDPoint2D& p, bool fromEnd) const;
    // The index of the point that begins the edge of the walk holding distance, with distance
    // reduced to the remainder inside that edge; −1 when the distance cannot be placed (fewer
    // than 2 points, beyond the end of an open sequence, a closed perimeter below
    // POINT_TOLERANCE, a distance that is not a number).
    [[nodiscard]] int GetSegmentAtDistance(double& distance, bool fromEnd) const;
    // The next index in the walking direction whose point lies farther than POINT_TOLERANCE
    // from points[index] (a closed sequence wraps round). On an open sequence with none ahead
    // the search turns round and swapped is set. −1 when no point qualifies.
    [[nodiscard]] int GetNeighbourIndex(int index, bool backward, bool& swapped) const;
    // The point at distance when GetPointAtDistance finds one, otherwise the start of the walk
    // (the last point when fromEnd, else the first); (0, 0) for an empty sequence.
    void GetPointAtDistanceOrStart(double distance, bool fromEnd, CDPoint2D& at) const;

    // --- the primitive interface --------------------------------------------------------------
    // Copies another sequence's points and flags; any other kind is a programming error and
    // leaves this sequence unchanged.
    void Copy(const CDPrimative2D& other) override;
    [[nodiscard]] std::unique_ptr<CDPrimative2D> Clone() const override;
    // A polyline has no direct spline form (FitBezierCurves is the way to splines): programming
    // error, splines unchanged.
    void ToCubicSplines(std::vector<CDCubicSpline>& splines) const override;
    // One polyline through the points mapped through view and rounded half away from zero to
    // pixels, back to the first point when closed. Nothing is drawn for an empty sequence
    // (true); otherwise the canvas's answer.
    bool Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const override;
    void Rotate(const CMatrix3DSlow& m) override;
    void Mirror(EMirrorAxis axis, const CDPoint2D& about) override;
    // The points (toleranceKind and units do not matter). Without append out is replaced by
    // them; with append the first is left out when out ends within POINT_TOLERANCE of it. A
    // closed sequence then comes back to points[0] unless it already ends exactly there.
    void GetPolygon(CDPoint2DArray& out, EToleranceKind toleranceKind, ELengthUnit units,
                    bool append) const override;
    // The box of the points (the unset box for no points).
    [[nodiscard]] CDAxisAlignedRect GetAxisAlignedRect() const override;
    // The minimum-area rectangle of the points.
    [[nodiscard]] CDBoundingRect GetBoundingRect() const override;
    // Measured along the flattened line, joined back to its start only when closed.
    [[nodiscard]] bool IsNearEdges(const CDPoint2D& p, double within,
                                   ELengthUnit units) const override;
    void Transform(const CMatrix3DSlow& m) override;
    // True for this very object, or a sequence with the same flags and exactly the same points
    // in the same order.
    [[nodiscard]] bool IsEqual(const CDPrimative2D& other) const override;
    CDPointSequence& Translate(const CDDelta2D& d) override;

    // Reads the next "CDPointSequenceData" after the navigator's current child. Each flag is
    // set from its attribute (absent: kept); filled without closed is read as an open line and
    // is an error. The points present are read up to the count of "Points"; fewer points than
    // that count, a count that is absent, negative or not a number, an unreadable point or a
    // missing element give an error without a message, keeping the points read before it.
    CResultWMessages LoadXML(CXmlMarkup& xml) override;
    CResultWMessages SaveXML(CXmlMarkup& xml) const override;
    [[nodiscard]] bool IsWithinFileLimits() const override;

    // --- the path interface -------------------------------------------------------------------
    // A polyline is not split: programming error, false, pieces unchanged.
    bool Split(const CDPoint2D& at, std::vector<std::shared_ptr<CDPath2D>>& pieces) const override;
    // The direction of the walk at distance (toward the next distinct point); false when the
    // distance cannot be placed (angle unchanged).
    bool GetTangentAngle(double distance, bool fromEnd, double& angle) const override;
    // To the nearest edge; the largest double for an empty sequence.
    [[nodiscard]] double GetDistanceSquared(const CDPoint2D& p) const override;
    // Filled: p inside (even-odd), distance not used. Otherwise some edge nearer than distance
    // (strictly). One point: p equal to it. Empty: false.
    [[nodiscard]] bool IsWithinDistance(const CDPoint2D& p, double distance) const override;
    // The sum of the edge lengths, the closing edge included when closed.
    [[nodiscard]] double GetLength() const override;
    // The points in reverse order; the flags stay.
    void Reverse() override;
    // at becomes (0, 0) first; then the point distance along the walk and true, or false when
    // the distance cannot be placed.
    bool GetPointAtDistance(double distance, bool fromEnd, CDPoint2D& at) const override;

    // --- cubic splines ------------------------------------------------------------------------
    // Fits cubic Bezier segments to the points, cut at corners into runs (windowed chooses the
    // corner search; maxEdge is the longest edge that may lie inside a smooth run), and puts the
    // new splines into out in order along the sequence. out must be empty (a programming error
    // otherwise; it is emptied first). The sequence is not changed.
    void FitBezierCurves(std::vector<std::unique_ptr<CDPath2D>>& out, bool windowed,
                         double maxEdge) const;

  private:
    // The walk answers as the sequence does, from the same rules: it places distances through
    // PlaceOnWalk and points through PointOnEdge.
    friend class CDPointSequenceWalk;

    // GetSegmentAtDistance around an edge search: the ends of the walk and their tolerances,
    // and the laps round a closed sequence. findEdge(remaining, total) answers the edge of the
    // walk that holds remaining, with remaining reduced to the remainder in it, or −1 with total
    // set to the length of the whole walk; it is called only with a finite remaining, on a
    // sequence of at least two points.
    template <class FindEdge>
    int PlaceOnWalk(double& distance, bool fromEnd, const FindEdge& findEdge) const;
    // GetPointAtDistance once the edge is found: the point remaining along the walk from
    // points[i] (i and remaining as GetSegmentAtDistance answers them); false when no point
    // ahead of or behind points[i] lies apart from it.
    bool PointOnEdge(int i, double remaining, bool fromEnd, CDPoint2D& at) const;
    // The number of edges: count − 1 when open, count when closed (0 for no points).
    [[nodiscard]] int GetEdgeCount() const;
    // The edge i of the forward walk, from points[i] to points[(i + 1) mod count].
    [[nodiscard]] double GetEdgeLength(int i) const;
    // The first nearest edge to p (see GetClosestPoint) and the point of it nearest to p.
    [[nodiscard]] int FindClosestEdge(const CDPoint2D& p, CDPoint2D& closest) const;

    CDPoint2DArray points;
    bool Closed = true;
    bool Filled = false;
};

template <class FindEdge>
int CDPointSequence::PlaceOnWalk(double& distance, bool fromEnd, const FindEdge& findEdge) const
{
    const int count = static_cast<int>(points.size());
    if (count < 2) return -1;
    if (distance < END_TOLERANCE) {
        distance = 0.0;
        return fromEnd && !Closed ? count - 1 : 0;
    }
    if (!std::isfinite(distance)) return -1;

    double total = 0.0;
    const int found = findEdge(distance, total);
    if (found >= 0) return found;

    if (!Closed) {
        // The end of an open walk: a distance just past it is the end.
        if (!(std::fabs(total - distance) < END_TOLERANCE)) return -1;
        distance = 0.0;
        return fromEnd ? 0 : count - 1;
    }
    // Round a closed sequence the walk goes on lap after lap; whole laps change nothing, so
    // they are taken off at once and the rest is searched once more.
    if (!(total >= POINT_TOLERANCE)) return -1;
    distance = std::fmod(distance, total);
    return findEdge(distance, total);
}
