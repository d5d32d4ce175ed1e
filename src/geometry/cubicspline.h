// CDCubicSpline: one cubic Bezier segment, the curved element of line-cut contours and glyph
// outlines and the common spline form every other primitive converts itself into.
//
// Contract:
// - Four control points P0 (start), P1 (control one, the handle leaving the start), P2 (control
//   two, the handle entering the end) and P3 (end), in the part's length unit, y up. The curve is
//   B(t) = (1−t)³P0 + 3t(1−t)²P1 + 3t²(1−t)P2 + t³P3 for t in [0, 1], directed from P0 to P3.
//   Nothing is enforced on the points: coincident points and zero-length handles are legal.
// - Two smooth flags, one per end, tell the line-cut editing code to keep the tangent continuous
//   across the joint with the neighbouring spline. They change no geometry by themselves; they
//   are swapped by Reverse, copied by Copy and assignment, persisted, and handed to the pieces of
//   Split. IsEqual ignores them.
// - Flattening is adaptive subdivision (squared distance tolerance 0.0001, 2.5e-05 and 4e-06
//   for tolerance kinds Coarse, Fine and Machine, in the coordinates' unit); Machine then thins the
//   points to the machine's curve approximation. The result always starts with P0 and ends with P3.
//   Control points that are not finite flatten to just P0 and P3, and no input makes the
//   subdivision run unbounded.
// - Lengths, points and tangents at a distance walk the Coarse flattening; the nearest point is
//   the exact root of the distance condition (a degree-5 polynomial) to the root finder's
//   precision. Nothing is cached: each query flattens or searches afresh.
// A plain value used by one thread at a time.
#pragma once

#include "geometry/axisalignedrect.h"
#include "geometry/boundingrect.h"
#include "geometry/point2d.h"
#include "geometry/point2darray.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

class CDCubicSpline final : public CDPath2D
{
  public:
    // The factory and "Class" name of the class, and its XML element.
    static constexpr const char* CLASS_NAME = "CDCubicSpline";
    static constexpr const char* DATA_TAG = "CDCubicSplineData";

    // Flattenings are built in arrays that grow by this many points at a time.
    static constexpr int FLATTEN_GROW_STEP = 1024;

    // --- construction -------------------------------------------------------------------------
    // Four points at the origin, both flags false.
    CDCubicSpline() = default;
    CDCubicSpline(const CDPoint2D& start, const CDPoint2D& controlOne, const CDPoint2D& controlTwo,
                  const CDPoint2D& end, bool smoothStart = false, bool smoothEnd = false);
    // A copy of other when it is a spline; from any other kind the points stay at the origin.
    explicit CDCubicSpline(const CDPrimative2D& other);
    CDCubicSpline(const CDCubicSpline&) = default;
    CDCubicSpline& operator=(const CDCubicSpline&) = default;
    ~CDCubicSpline() override = default;

    // --- points and flags ---------------------------------------------------------------------
    // The four control points, index 0 to 3; callers may write through the span.
    [[nodiscard]] std::span<CDPoint2D, 4> GetPoints() { return m_points; }
    [[nodiscard]] std::span<const CDPoint2D, 4> GetPoints() const { return m_points; }
    // Assigns the four points in order; the flags stay.
    void SetPoints(const CDPoint2D& start, const CDPoint2D& controlOne, const CDPoint2D& controlTwo,
                   const CDPoint2D& end);

    void ClearSmooth();
    // Index 0 sets the start flag, index 3 the end flag; any other index is a programming error
    // and sets the end flag.
    void SetSmoothAt(int index, bool smooth);
    // Index 0 gives the start flag, any other index the end flag.
    [[nodiscard]] bool IsSmoothAt(int index) const;

    // --- editing the joints -------------------------------------------------------------------
    // Moves an end point and drags its handle along: atStart moves P0 (and P1 by the same
    // amount), otherwise P3 (and P2).
    void MoveEndPoint(const CDPoint2D& to, bool atStart);
    // Turns this spline's handle at the joint so that its tangent continues other's, keeping
    // the handle's length. atEnd: other follows this spline (this P3 is other's P0) and P2
    // turns; otherwise other precedes it (other's P3 is this P0) and P1 turns. Only this spline
    // changes.
    void AlignToNeighbour(const CDCubicSpline& other, bool atEnd);
    // Makes the joint between this spline's end and next's start tangent-continuous by turning
    // handles about the midpoint of the two end points; each handle keeps its length and the end
    // points do not move. Mode 0: this spline leads (next's P1 turns); mode 1: next leads (this
    // P2 turns); mode 2: both turn to their mean direction. Another mode is a programming error
    // and acts as 2. A handle lying within 0.001 of the joint has no direction to give.
    void SmoothJoin(CDCubicSpline& next, int mode);

    // --- curve queries ------------------------------------------------------------------------
    // The parameter t in [0, 1] of the curve point nearest to p. Ties keep the earlier candidate
    // (the start, then the interior roots by increasing t, the end last). Non-finite input
    // gives 0.
    [[nodiscard]] double GetClosestParameter(const CDPoint2D& p) const;
    // Appends the adaptive flattening to out: P0, the subdivision points in curve order, P3.
    // toleranceKind 0, 1 or 2 (another value is a programming error and flattens as 0).
    void Flatten(CDPoint2DArray& out, EToleranceKind toleranceKind) const;

    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }

    // --- the primitive interface --------------------------------------------------------------
    // Copies points and flags of another spline; any other kind leaves this spline unchanged.
    void Copy(const CDPrimative2D& other) override;
    [[nodiscard]] std::unique_ptr<CDPrimative2D> Clone() const override;
    // Appends a copy of this spline; the array is expected to be empty (programming error
    // otherwise, the copy is appended all the same).
    void ToCubicSplines(std::vector<CDCubicSpline>& splines) const override;
    // One Bezier through the four points mapped by view, each coordinate truncated toward zero.
    bool Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const override;
    void Rotate(const CMatrix3DSlow& m) override;
    void Transform(const CMatrix3DSlow& m) override;
    // Mirrors the four points; the flags and the direction P0 → P3 stay. An axis outside the
    // enumeration is a programming error and changes nothing.
    void Mirror(EMirrorAxis axis, const CDPoint2D& about) override;
    CDPrimative2D& Translate(const CDDelta2D& d) override;
    // True for this object, or another spline with exactly equal points (flags not compared).
    [[nodiscard]] bool IsEqual(const CDPrimative2D& other) const override;

    // The flattening appended to out (see the contract above). toleranceKind Machine reads
    // the machine's curve approximation in units and thins the points to it; Coarse and Fine do
    // not read units. append: continue the polyline in out, leaving out the first point when it
    // lies within 0.001 of out's last point; without append out is expected to be empty
    // (programming error otherwise; it is then emptied).
    void GetPolygon(CDPoint2DArray& out, EToleranceKind toleranceKind, ELengthUnit units,
                    bool append) const override;
    // The box of the four control points: it holds the curve but is not its tight box.
    [[nodiscard]] CDAxisAlignedRect GetAxisAlignedRect() const override;
    // The minimum-area rectangle of the four control points.
    [[nodiscard]] CDBoundingRect GetBoundingRect() const override;

    // The element "CDCubicSplineData" with the attributes "Version", "SmoothStart" and
    // "SmoothEnd" and the children "Start", "ControlOne", "ControlTwo" and "End", each holding
    // a point's element. LoadXML looks for it after the navigator's current child; a missing
    // attribute reads as false, a missing point gives an error result without a message and
    // keeps that point, and the other points are still read.
    CResultWMessages LoadXML(CXmlMarkup& xml) override;
    CResultWMessages SaveXML(CXmlMarkup& xml) const override;
    [[nodiscard]] bool IsWithinFileLimits() const override;

    // --- the path interface -------------------------------------------------------------------
    // Splits at the curve point nearest to p (not at p itself): appends the piece before it
    // (smooth end) and the piece after it (smooth start). False, pieces unchanged, when that
    // point is the start or the end.
    bool Split(const CDPoint2D& p, std::vector<std::shared_ptr<CDPath2D>>& pieces) const override;
    // The direction of travel at distance along the curve, from the mean of the directions just
    // before and just after that point. False when a point 0.001 beyond it lies past the curve,
    // and when the curve has no direction at all (all four points coincide).
    bool GetTangentAngle(double distance, bool fromEnd, double& angle) const override;
    [[nodiscard]] double GetDistanceSquared(const CDPoint2D& p) const override;
    [[nodiscard]] bool IsWithinDistance(const CDPoint2D& p, double distance) const override;
    // The length of the Coarse flattening.
    [[nodiscard]] double GetLength() const override;
    // Swaps the ends, the handles and the two flags.
    void Reverse() override;
    // The point at distance along the Coarse flattening. A distance below 0.00001 gives the
    // start (the end when fromEnd). A distance past the end by 0.00001 or more answers false
    // with at set to the far end; a negative distance answers false with at unchanged.
    bool GetPointAtDistance(double distance, bool fromEnd, CDPoint2D& at) const override;

  private:
    // The curve point B(t).
    [[nodiscard]] CDPoint2D PointAt(double t) const;
    // Flattening into any point vector (the body of Flatten).
    void FlattenInto(std::vector<CDPoint2D>& out, EToleranceKind toleranceKind) const;
    [[nodiscard]] bool HasFinitePoints() const;

    std::array<CDPoint2D, 4> m_points{};
    bool m_smoothStart = false;
    bool m_smoothEnd = false;
};
