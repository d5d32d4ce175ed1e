// CDArc2D: the curved segment of line-cut contours, given by its two end points and its height
// over the chord.
//
// Contract:
// - Coordinates in the part's length unit, y up, angles in radians. The arc runs from start to
//   end. mag is the signed height of the apex over the chord's midpoint, positive when the apex
//   lies left of the direction start → end (along the chord's left normal).
// - The curve is half of an ellipse whose semi-axes are half the chord and |mag|: equal values
//   give a semicircle. Every curve operation works on its exact form as two cubic Bezier
//   quarters (start → apex, apex → end), built afresh for each call; nothing is cached.
// - The length is the ellipse's half perimeter by a classic closed-form approximation; walks
//   along the arc (points and tangents at a distance) use the flattened quarters, so a walk of
//   the full length can end slightly short of the end point.
// - Bounds hold the whole curve, whatever the direction of the chord.
// A plain value used by one thread at a time.
#pragma once

#include "geometry/axisalignedrect.h"
#include "geometry/boundingrect.h"
#include "geometry/cubicspline.h"
#include "geometry/point2d.h"
#include "geometry/point2darray.h"

#include <array>
#include <memory>
#include <vector>

class CDArc2D final : public CDPath2D
{
  public:
    // The factory and "Class" name of the class, and its XML element.
    static constexpr const char* CLASS_NAME = "CDArc2D";
    static constexpr const char* DATA_TAG = "CDArc2DData";

    // --- construction and access --------------------------------------------------------------
    // Both ends at the origin, height 0.
    CDArc2D() = default;
    CDArc2D(const CDPoint2D& start, const CDPoint2D& end, double mag);
    // A copy of other when it is an arc; from any other kind the defaults stay.
    explicit CDArc2D(const CDPrimative2D& other);
    CDArc2D(const CDArc2D&) = default;
    CDArc2D& operator=(const CDArc2D&) = default;
    ~CDArc2D() override = default;

    [[nodiscard]] const CDPoint2D& GetStart() const { return m_start; }
    [[nodiscard]] const CDPoint2D& GetEnd() const { return m_end; }
    [[nodiscard]] double GetMag() const { return m_mag; }
    void Set(const CDPoint2D& start, const CDPoint2D& end, double mag);
    void SetStart(const CDPoint2D& start) { m_start = start; }
    void SetEnd(const CDPoint2D& end) { m_end = end; }
    void SetMag(double mag) { m_mag = mag; }

    // The apex: the chord's midpoint moved by mag along the chord's left normal.
    [[nodiscard]] CDPoint2D GetArcMidPoint() const;
    // Sets mag to the signed distance of p from the chord's line (positive to the left), so the
    // apex lies at p's height over the chord. A chord shorter than 0.001 gets mag 0.
    void SetMagFromPoint(const CDPoint2D& p);

    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }

    // --- the primitive interface --------------------------------------------------------------
    // Copies another arc; any other kind leaves this arc unchanged.
    void Copy(const CDPrimative2D& other) override;
    [[nodiscard]] std::unique_ptr<CDPrimative2D> Clone() const override;
    // Appends the two quarters: start → apex (smooth end), apex → end (smooth start).
    void ToCubicSplines(std::vector<CDCubicSpline>& splines) const override;
    // Draws both quarters as the spline draws itself.
    bool Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const override;
    // Both move the ends and the apex and take the new height from the moved apex, so a
    // reflection keeps the apex on its side of the curve.
    void Rotate(const CMatrix3DSlow& m) override;
    void Transform(const CMatrix3DSlow& m) override;
    // Mirrors both ends and changes the sign of mag: the mirror image. An axis outside the
    // enumeration is a programming error and changes nothing.
    void Mirror(EMirrorAxis axis, const CDPoint2D& about) override;
    // Moves both ends; mag stays.
    CDPrimative2D& Translate(const CDDelta2D& d) override;
    // True for this object, or another arc with exactly equal ends and mag.
    [[nodiscard]] bool IsEqual(const CDPrimative2D& other) const override;

    // The two quarters flattened one after the other, by the spline's rules.
    void GetPolygon(CDPoint2DArray& out, EToleranceKind toleranceKind, ELengthUnit units,
                    bool append) const override;
    // The tight box of the curve.
    [[nodiscard]] CDAxisAlignedRect GetAxisAlignedRect() const override;
    // The minimum-area rectangle of the quarters' control points, which holds the curve.
    [[nodiscard]] CDBoundingRect GetBoundingRect() const override;

    // The element "CDArc2DData" with the children "Mag", "Start" and "End" (each end holding a
    // point's element). LoadXML looks for it after the navigator's current child; a missing
    // field gives an error result without a message and keeps its value, and the other fields
    // are still read.
    CResultWMessages LoadXML(CXmlMarkup& xml) override;
    CResultWMessages SaveXML(CXmlMarkup& xml) const override;
    [[nodiscard]] bool IsWithinFileLimits() const override;

    // --- the path interface -------------------------------------------------------------------
    // Splits the quarter nearest to p at its point nearest to p, or at the apex when that is the
    // nearest point: appends two or three cubic splines (not arcs) that chain from start to end.
    // False, pieces unchanged, when p or the place to cut lies within 0.05 of an end, or p's
    // nearest curve point is an end.
    bool Split(const CDPoint2D& p, std::vector<std::shared_ptr<CDPath2D>>& pieces) const override;
    // Delegated to the quarter that holds the distance (measured against half the length).
    bool GetTangentAngle(double distance, bool fromEnd, double& angle) const override;
    [[nodiscard]] double GetDistanceSquared(const CDPoint2D& p) const override;
    [[nodiscard]] bool IsWithinDistance(const CDPoint2D& p, double distance) const override;
    // The half perimeter of the ellipse; the chord length when |mag| is below 0.02.
    [[nodiscard]] double GetLength() const override;
    // Swaps the ends and changes the sign of mag: the same curve walked the other way.
    void Reverse() override;
    // Delegated like GetTangentAngle.
    bool GetPointAtDistance(double distance, bool fromEnd, CDPoint2D& at) const override;

  private:
    // The two Bezier quarters of the curve, in path order.
    [[nodiscard]] std::array<CDCubicSpline, 2> GetQuarters() const;

    CDPoint2D m_start;
    CDPoint2D m_end;
    double m_mag = 0.0;
};
