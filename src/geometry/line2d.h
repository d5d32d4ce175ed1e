// CDLine2D: the straight segment from start to end, the straight element of line-cut contours,
// the edge of polylines, polygon tests and offsets, and the carrier of the corner-arc generator
// (GetJoinArcPoints) that rounded and offset outlines are built with.
//
// Contract:
// - Coordinates in the part's length unit, y up, angles in radians (range of atan2). The
//   segment is directed from start to end; ends that coincide are a legal, degenerate segment
//   and every operation says what it does with one.
// - Points are compared exactly (operator==) or within a distance (CDPoint2D::IsNear, squared
//   distance ≤ d²). Tolerances are absolute, in model units: POINT_TOLERANCE (0.001) for points
//   that count as one when flattening, joining and finding directions; END_TOLERANCE (0.00001)
//   at the ends of a path; SHARED_END_TOLERANCE (0.0001 in single precision) for segments that
//   meet at an end.
// - Intersect answers one of the INTERSECT_ codes; callers compare against these numbers.
// - Queries that cannot be answered (a distance outside the segment, a degenerate direction,
//   input that is not a number) answer false and leave their outputs unchanged unless stated.
// - Join arcs never produce more than MAX_JOIN_ARC_POINTS interior points, and a step that is
//   not a positive number gives none, so a broken tolerance cannot make them run without bound.
// A plain value used by one thread at a time.
#pragma once

#include "geometry/axisalignedrect.h"
#include "geometry/boundingrect.h"
#include "geometry/point2d.h"
#include "geometry/point2darray.h"
#include "geometry/primative2d.h"

#include <memory>
#include <vector>

class CDLine2D final : public CDPath2D
{
  public:
    // The run-time class name, under which files and the factory know a segment, and the XML
    // element that holds one.
    static constexpr const char* CLASS_NAME = "CDLine2D";
    static constexpr const char* DATA_TAG = "CDLine2DData";

    // Points within this distance count as one when flattening, joining and finding directions.
    static constexpr double POINT_TOLERANCE = 0.001;
    // Distances at the ends of a path: a point at distance below this is the end.
    static constexpr double END_TOLERANCE = 0.00001;
    // Two segments whose ends lie this close meet there: 0.0001 in single precision.
    static constexpr double SHARED_END_TOLERANCE = static_cast<double>(0.0001F);
    // A tangent is still given this far beyond the end.
    static constexpr double TANGENT_LENGTH_TOLERANCE = 0.0001;
    // The most interior points one join arc produces (16 MB of points): a step far too small
    // for the arc still gives a bounded answer.
    static constexpr int MAX_JOIN_ARC_POINTS = 1000000;

    // Intersect's answers.
    static constexpr int INTERSECT_NONE = 0;     // parallel apart, or on one line without overlap
    static constexpr int INTERSECT_OVERLAP = 1;  // on one line and overlapping: at = a shared point
    static constexpr int INTERSECT_OUTSIDE = 2;  // the lines cross outside a segment
    static constexpr int INTERSECT_POINT = 3;    // the segments meet in one point: at = it

    // --- construction and access --------------------------------------------------------------
    CDLine2D() = default;
    CDLine2D(const CDPoint2D& startPoint, const CDPoint2D& endPoint)
        : start(startPoint),
          end(endPoint)
    {}
    // A copy of other when it is a segment; from any other kind both ends are (0, 0).
    explicit CDLine2D(const CDPrimative2D& other);
    CDLine2D(const CDLine2D&) = default;
    CDLine2D& operator=(const CDLine2D&) = default;
    ~CDLine2D() override = default;

    [[nodiscard]] const CDPoint2D& GetStart() const { return start; }
    [[nodiscard]] const CDPoint2D& GetEnd() const { return end; }
    void SetStart(const CDPoint2D& p) { start = p; }
    void SetEnd(const CDPoint2D& p) { end = p; }
    void Set(const CDPoint2D& startPoint, const CDPoint2D& endPoint)
    {
        start = startPoint;
        end = endPoint;
    }
    // Moves both ends back by d.
    CDLine2D& operator-=(const CDDelta2D& d);

    // --- directions ---------------------------------------------------------------------------
    // out = end − start and true; ends within POINT_TOLERANCE of each other give (0, 0) and
    // false.
    bool GetDirection(CDPoint2D& out) const;
    // The unit normal: the direction turned by −90° when right, by +90° otherwise (the left
    // normal of a counter-clockwise polygon's edge points inside). A degenerate segment gives
    // (0, 0) and false.
    bool GetNormal(CDPoint2D& out, bool right) const;

    // --- intersection -------------------------------------------------------------------------
    // For a point already known to lie on the segment's line: true when p lies between the ends,
    // bounds included. Compares x coordinates, or y when the segment is exactly vertical.
    [[nodiscard]] bool ContainsCollinearPoint(const CDPoint2D& p) const;
    // Segment against segment; one of the INTERSECT_ codes. Ends within SHARED_END_TOLERANCE
    // count as meeting there (at = other's end). Input that is not a number answers
    // INTERSECT_OUTSIDE or INTERSECT_NONE, never a point.
    int Intersect(const CDLine2D& other, CDPoint2D& at) const;
    // The parallel case of Intersect: INTERSECT_NONE or INTERSECT_OVERLAP.
    int IntersectCollinear(const CDLine2D& other, CDPoint2D& at) const;

    // --- join arcs ----------------------------------------------------------------------------
    // Replaces out by the points of the shorter circular arc around centre from this segment's
    // end A to next's start B, about step apart along the arc: A when withEnds, the interior
    // points in equal angular steps (an arc of length L gets ⌊L/step + 0.99⌋ − 1 of them), then
    // B when withEnds. B within POINT_TOLERANCE of A gives A alone (withEnds) or nothing; a
    // radius below END_TOLERANCE gives only A; a sweep below 0.001 radians gives the chord's
    // midpoint between A and B. The caller places B at A's distance from the centre.
    void GetJoinArcPoints(const CDLine2D& next, CDPoint2DArray& out, const CDPoint2D& centre,
                          double step, bool withEnds) const;
    // The same for two edges offset by one distance from a corner the caller does not pass: the
    // centre is where the edges' normals at A and B cross. When the two edges do not tell one
    // turning side, or the normals do not cross, the centre is the midpoint of A and B.
    void GetJoinArcPoints(const CDLine2D& next, CDPoint2DArray& out, double step,
                          bool withEnds) const;
    // The join as a chain of segments from this end over the interior arc points to next's
    // start; out is emptied first and stays empty when B lies within POINT_TOLERANCE of A.
    void GetJoinArcSegments(const CDLine2D& next, std::vector<CDLine2D>& out, double step) const;
    void GetJoinArcSegments(const CDLine2D& next, std::vector<CDLine2D>& out,
                            const CDPoint2D& centre, double step) const;

    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }

    // --- the primitive interface --------------------------------------------------------------
    // Copies another segment; any other kind leaves this segment unchanged.
    void Copy(const CDPrimative2D& other) override;
    [[nodiscard]] std::unique_ptr<CDPrimative2D> Clone() const override;
    // One straight spline: control points at the thirds, no smooth joints.
    void ToCubicSplines(std::vector<CDCubicSpline>& splines) const override;
    // One line between the ends mapped through view, truncated toward zero; answers true.
    bool Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const override;
    // Both ends through m.
    void Rotate(const CMatrix3DSlow& m) override;
    void Transform(const CMatrix3DSlow& m) override;
    void Mirror(EMirrorAxis axis, const CDPoint2D& about) override;
    // Appends start, unless append continues an array whose last point lies within
    // POINT_TOLERANCE of it, then end, unless it lies within POINT_TOLERANCE of start.
    // toleranceKind and units do not matter for a straight segment.
    void GetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind, ELengthUnit units,
                    bool append) const override;
    // The box of the two ends.
    [[nodiscard]] CDAxisAlignedRect GetAxisAlignedRect() const override;
    // The oriented rectangle around the two ends.
    [[nodiscard]] CDBoundingRect GetBoundingRect() const override;
    // True for this very object or another segment with exactly the same start and end.
    [[nodiscard]] bool IsEqual(const CDPrimative2D& other) const override;
    CDLine2D& Translate(const CDDelta2D& d) override;

    // The element "CDLine2DData" with the children "Start" and "End", each holding a point's
    // element. LoadXML looks for it after the navigator's current child; a missing element, end
    // or unreadable point makes the result an error (missing ends without a message) and keeps
    // what could not be read, while the other end is still read.
    CResultWMessages LoadXML(CXmlMarkup& xml) override;
    CResultWMessages SaveXML(CXmlMarkup& xml) const override;
    [[nodiscard]] bool IsWithinFileLimits() const override;

    // --- the path interface -------------------------------------------------------------------
    // Splits at the projection of at onto the segment when it lies strictly between the ends.
    bool Split(const CDPoint2D& at, std::vector<std::shared_ptr<CDPath2D>>& pieces) const override;
    // The segment's direction (reversed from the end), whatever the distance within
    // [0, length + TANGENT_LENGTH_TOLERANCE]; false for a segment whose ends are equal.
    bool GetTangentAngle(double distance, bool fromEnd, double& angle) const override;
    // To the nearest point of the segment; a degenerate segment measures to its start.
    [[nodiscard]] double GetDistanceSquared(const CDPoint2D& p) const override;
    [[nodiscard]] bool IsWithinDistance(const CDPoint2D& p, double distance) const override;
    [[nodiscard]] double GetLength() const override;
    void Reverse() override;
    // A distance below END_TOLERANCE gives the start (the end with fromEnd), one within
    // END_TOLERANCE of the length the other end.
    bool GetPointAtDistance(double distance, bool fromEnd, CDPoint2D& at) const override;

  private:
    CDPoint2D start;
    CDPoint2D end;
};
