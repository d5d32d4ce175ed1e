// CDCircle: the full circle, a centre and a radius — the geometry of circle cuts, of the hole
// circles of drill cuts, and the corner shape of rounded outlines.
//
// Contract:
// - Coordinates in the part's length unit, y up. The radius is never negative when set through
//   the constructors and setters (a negative radius is a programming error and becomes 0);
//   LoadXML stores the value as read.
// - Outlines run counter-clockwise from (x + r, y) and end with a copy of their start
//   (geometry/shapeoutline.h). Each quarter turn is flattened in n steps: 130 for tolerance
//   kind Coarse; for Fine 130, 260 or 390 as the radius is below 0.125, below 0.5 or larger; for
//   Machine one step for about every tolerance length of the arc, at least 130. No kind puts
//   out more than MAX_OUTLINE_STEPS_PER_QUARTER steps a quarter.
// - A circle below MIN_RADIUS (0.02), or one whose centre or radius is not a finite number, is
//   neither drawn (answering true) nor flattened.
// - A circle stays a circle under every transform: Transform takes the new radius from the
//   image of the vertical radius, so the horizontal scale of a non-uniform scale is ignored.
// A plain value used by one thread at a time.
#pragma once

#include "geometry/axisalignedrect.h"
#include "geometry/boundingrect.h"
#include "geometry/point2d.h"
#include "geometry/point2darray.h"
#include "geometry/primative2d.h"

#include <memory>
#include <vector>

class CDCircle final : public CDPrimative2D
{
  public:
    // The run-time class name and the XML element of a circle.
    static constexpr const char* CLASS_NAME = "CDCircle";
    static constexpr const char* DATA_TAG = "CDCircleData";
    // Its size field, which the cuts' readers also name in a warning about a size out of range.
    static constexpr const char* RADIUS_TAG = "Radius";

    // Circles below this radius are not drawn or flattened.
    static constexpr double MIN_RADIUS = 0.02;
    // Handle length of a Bezier quarter circle as a fraction of the radius.
    static constexpr double QUARTER_HANDLE = 0.55228475;
    // The fewest steps a quarter turn is flattened into, and the steps of tolerance kind Fine for
    // radii from FINE_MEDIUM_RADIUS and from FINE_LARGE_RADIUS.
    static constexpr int MIN_STEPS_PER_QUARTER = 130;
    static constexpr int FINE_MEDIUM_STEPS = 260;
    static constexpr int FINE_LARGE_STEPS = 390;
    static constexpr double FINE_MEDIUM_RADIUS = 0.125;
    static constexpr double FINE_LARGE_RADIUS = 0.5;

    // --- construction and access --------------------------------------------------------------
    // Centre (0, 0), radius 0.
    CDCircle() = default;
    // A copy of other when it is a circle; from any other kind centre (0, 0) and radius 0.
    explicit CDCircle(const CDPrimative2D& other);
    // A negative radius is a programming error and becomes 0.
    CDCircle(const CDPoint2D& origin, double radius);
    CDCircle(const CDCircle&) = default;
    CDCircle& operator=(const CDCircle&) = default;
    ~CDCircle() override = default;

    [[nodiscard]] CDPoint2D& GetOrigin() { return m_origin; }
    [[nodiscard]] const CDPoint2D& GetOrigin() const { return m_origin; }
    [[nodiscard]] double GetRadius() const { return m_radius; }
    // A negative radius is a programming error and becomes 0.
    void Set(const CDPoint2D& origin, double radius);
    void SetOrigin(const CDPoint2D& origin) { m_origin = origin; }
    void SetOrigin(double x, double y) { m_origin.Set(x, y); }
    void SetRadius(double radius);

    // --- the primitive interface --------------------------------------------------------------
    // Copies another circle; any other kind changes nothing.
    void Copy(const CDPrimative2D& other) override;
    [[nodiscard]] std::unique_ptr<CDPrimative2D> Clone() const override;
    // Four Bezier quarter arcs counter-clockwise from (x + r, y), handles QUARTER_HANDLE · r
    // long, every joint smooth. splines must be empty on entry (programming error otherwise;
    // the splines are appended all the same). Radius 0 gives four segments at the centre.
    void ToCubicSplines(std::vector<CDCubicSpline>& splines) const override;
    // One ellipse call: the radius on screen is the distance from the mapped centre to the
    // mapped top of the circle; the box's left, top and side are truncated toward zero.
    bool Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const override;
    // The centre through m; the radius stays.
    void Rotate(const CMatrix3DSlow& m) override;
    // Mirrors the centre.
    void Mirror(EMirrorAxis axis, const CDPoint2D& about) override;
    // 4n + 1 points (n as in the contract above), counter-clockwise from (x + r, y), the last an
    // exact copy of the first. Only the first quarter is computed (at single precision, as the
    // machine outlines always were); the others are its mirror images.
    void GetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind, ELengthUnit units,
                    bool append) const override;
    // The square of side 2r about the centre.
    [[nodiscard]] CDAxisAlignedRect GetAxisAlignedRect() const override;
    [[nodiscard]] CDBoundingRect GetBoundingRect() const override;
    // The centre and the top of the circle through m; the radius is their new distance.
    void Transform(const CMatrix3DSlow& m) override;
    CDPrimative2D& Translate(const CDDelta2D& d) override;
    // Inside the disc or on the circle.
    [[nodiscard]] bool HitTest(const CDPoint2D& p) const override;
    // True for this object or a circle with exactly the same centre and radius.
    [[nodiscard]] bool IsEqual(const CDPrimative2D& other) const override;

    // The element "CDCircleData" with "Radius" and "Origin" (the centre's element). LoadXML
    // looks for it after the navigator's current child. "Radius" is optional (missing: the
    // radius keeps its value, the result stays OK); a missing "Origin" or an unreadable value
    // gives an error result without a message, the values read so far kept.
    CResultWMessages LoadXML(CXmlMarkup& xml) override;
    CResultWMessages SaveXML(CXmlMarkup& xml) const override;
    [[nodiscard]] bool IsWithinFileLimits() const override;

  private:
    // The number of steps a quarter turn is flattened into for toleranceKind in units.
    [[nodiscard]] int GetStepsPerQuarter(EToleranceKind toleranceKind, ELengthUnit units) const;

    CDPoint2D m_origin;
    double m_radius = 0.0;
};
