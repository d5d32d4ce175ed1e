// CRegularPolygonCut: the cut kind of a regular polygon with 3 to 50 sides, given by its centre,
// circumradius, number of sides, rotation and an optional corner radius (geometry/
// regularpolygon.h gives the shape: with rotation 0 it stands on a horizontal bottom side).
//
// Contract:
// - Lengths in the part's length unit, y up; the rotation in radians, counter-clockwise. The
//   radius and corner radius are never negative and the side count stays within 3 to 50
//   (setters clamp; a file's count outside that range is refused with a message). The centre is
//   undefined while it lies within SENTINEL_TOLERANCE of (SENTINEL, SENTINEL); setting it there
//   also sets the radius to 0.
// - Definition states: STATE_NO_CENTRE while the centre is undefined; STATE_DEFINED once the
//   radius exceeds MIN_RADIUS; STATE_TOO_SMALL otherwise, and then the polygon is named empty and
//   its tool-path representation says so with its radius (CShapeCut).
// - Representations: one closed polygon, counter-clockwise. On the line (or raw) the outline;
//   inside or outside every side moved by half the tool cut width plus the configuration's
//   Offset, the corner radius changed by the same amount (at least 0), carrying the location
//   type on the line. Inside, nothing is handed out when the circumradius less that amount is
//   below MIN_RADIUS, nor when the sides meet before the polygon keeps any area.
// - Sizes given as an apothem (offsets) are converted with the single-precision cosine of half
//   the centre angle of a side, as the primitive does.
// Editors are not part of the cut: the user interface opens the polygon editor by class name,
// gives a new polygon its side preset and chooses the cursors.
#pragma once

#include "cuts/shapecut.h"
#include "geometry/regularpolygon.h"

#include <memory>
#include <string>
#include <vector>

class CRegularPolygonCut : public CShapeCut, public CRotatableCut
{
  public:
    static constexpr const char* CLASS_NAME = "CRegularPolygonCut";
    // The element that holds the polygon inside the cut's data element.
    static constexpr const char* SHAPE_ELEMENT = "Polygon";
    // Both coordinates of the undefined centre.
    static constexpr double SENTINEL = 9999456.0;
    // Radii up to this leave the polygon too small to be defined, machined or named without the
    // empty mark.
    static constexpr double MIN_RADIUS = 0.02;
    // The side counts the cut offers.
    static constexpr int MIN_SIDES = CDRegularPolygon::MIN_SIDES;
    static constexpr int MAX_SIDES = CDRegularPolygon::MAX_SIDES;
    // The string naming the help page, "regular_polygon_cut.htm".
    static constexpr int HELP_TOPIC_ID = 376;

    // --- life ---------------------------------------------------------------------------------
    // 3 sides, undefined centre, radius, rotation and corner radius 0, named "Polygon", not
    // filled.
    CRegularPolygonCut();
    // As a new polygon, then Copy(other).
    CRegularPolygonCut(const CRegularPolygonCut& other);
    CRegularPolygonCut& operator=(const CRegularPolygonCut&) = delete;
    ~CRegularPolygonCut() override;

    // --- geometry -----------------------------------------------------------------------------
    [[nodiscard]] const CDPoint2D& GetCenter() const override { return m_polygon.GetOrigin(); }
    [[nodiscard]] double GetRadius() const { return m_polygon.GetRadius(); }
    // Whether the centre is placed; a radius needs it first.
    [[nodiscard]] bool IsCenterDefined() const;
    [[nodiscard]] int GetSides() const { return m_polygon.GetSides(); }
    [[nodiscard]] double GetCornerRadius() const { return m_polygon.GetCornerRadius(); }
    [[nodiscard]] double GetRotation() const override { return m_polygon.GetRotation(); }
    [[nodiscard]] int GetDefinitionState() const override;
    // Invalidates and stores the centre; the undefined centre also sets the radius to 0 (sides,
    // rotation and corner radius stay).
    void SetCenter(const CDPoint2D& centre);
    // Invalidates and stores the circumradius (not above 0: 0). A radius without a centre, or a
    // negative one, is a programming error.
    void SetRadius(double radius);
    // Invalidates and stores the count clamped to MIN_SIDES … MAX_SIDES.
    void SetSides(int sides);
    // Invalidates and stores the corner radius (a negative one is a programming error and
    // becomes 0); it is not limited by the radius.
    void SetCornerRadius(double cornerRadius);
    // Invalidates and stores the angle wrapped into one turn (sign kept).
    void SetRotation(double radians);

    // --- the cut interface --------------------------------------------------------------------
    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }
    // "Polygon".
    [[nodiscard]] std::string GetDefaultName() const override;
    // "its radius is <circumradius>".
    [[nodiscard]] std::string DescribeTooSmallSize() const override;

    // Copies another polygon's centre, radius, sides, rotation and corner radius, then the base
    // part; another kind is a programming error and only the base part is copied.
    void Copy(const CBaseCut& source) override;
    [[nodiscard]] std::unique_ptr<CBaseCut> Clone() const override;

    // See the contract.
    void GetRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                            bool forceFilled, bool raw) const override;
    // One polygon with the configuration (holding tabs included), the offset name and the
    // current layer: every side moved out (or in) by distance and the corner radius grown (or
    // shrunk) by it (at least 0); an undefined polygon is copied unchanged. An inward offset that
    // leaves a circumradius below MIN_RADIUS appends nothing and answers false.
    bool Offset(CCutArray& out, double distance, bool inward) const override;
    // Hit test (inside the circumcircle and inside the outline), outline, conversion (a closed
    // line cut of the polygon's splines) and Transform, Mirror and Translate (the polygon placed
    // rigidly) come from CShapeCut.
    // Only when defined: the rotation grows by angle and the centre goes through the matrix;
    // then the base step.
    void Rotate(const CMatrix3DSlow& matrix, double angle) override;
    // Only when defined: the centre and the point above it at the radius go through the matrix
    // and the radius becomes their distance (so unequal factors follow the vertical one); sides,
    // rotation and corner radius stay. Then the base step.
    void Scale(const CMatrix3DSlow& matrix, const CDScale2D& factors) override;

    // --- interactive definition ---------------------------------------------------------------
    // Clicks (CShapeCut): first the centre, then a point at the circumradius; taking the second
    // back answers (centre x + radius, centre y) and sets the radius back to 0.

    // The polygon inscribed in the largest square centred in the box; sides, rotation and
    // corner radius stay.
    bool SetTwoDefiningPoints(const CDPoint2D& corner1, const CDPoint2D& corner2) override;
    // Centre undefined, radius and rotation 0; sides and corner radius stay.
    void ClearDefiningPoints() override;
    // Without a centre nothing; defined the polygon; otherwise the polygon laid out in the box
    // from the centre to the cursor.
    bool DrawCreationPreview(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                             const CDPoint2D& cursor) const override;
    bool DrawCreationPreviewBox(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                                const CDPoint2D& corner1, const CDPoint2D& corner2) const override;
    [[nodiscard]] CDAxisAlignedRect GetCreationPreviewRect(const CDPoint2D& cursor) const override;
    [[nodiscard]] CDAxisAlignedRect
    GetCreationPreviewBoxRect(const CDPoint2D& corner1, const CDPoint2D& corner2) const override;
    // Handle 0 at the centre (primary), handle 1 at the first vertex of the sharp polygon
    // (secondary).
    void GetControlPoints(std::vector<PRIMATIVE_CUT::CControlPoint>& out) const override;
    // Handle 0 moves the centre; handle 1 sets the radius to the distance from the centre (the
    // rotation does not follow the handle).
    void MoveControlPoint(const PRIMATIVE_CUT::CControlPoint& handle, const CDPoint2D& to) override;
    [[nodiscard]] int GetHelpTopicId() const override { return HELP_TOPIC_ID; }

    // --- persistence --------------------------------------------------------------------------
    // "NewCut" (Class "CRegularPolygonCut") holding "CRegularPolygonCutData" (Version 1) with
    // "Polygon" (the primitive's "CDRegularPolygonData") and the base cut's element.
    CResultWMessages WriteXML(CXmlMarkup& markup) const override;
    // Reads "CRegularPolygonCutData" among the current element's children (the caller has found
    // "NewCut"); a missing data element or "Polygon", or a polygon that fails to read (a side
    // count outside 3 to 50 is refused with a message), is an error, and then the base part is
    // not read. A negative radius or corner radius becomes 0 with a warning.
    CResultWMessages ReadXML(CXmlMarkup& markup) override;

  private:
    // A circumradius above MIN_RADIUS.
    [[nodiscard]] bool AreSizesLargeEnough() const override;
    [[nodiscard]] const CDPrimative2D& GetShape() const override { return m_polygon; }
    [[nodiscard]] CDPrimative2D& EditShape() override { return m_polygon; }
    void PlaceFirstPoint(const CDPoint2D& point) override;
    void PlaceSecondPoint(const CDPoint2D& point) override;
    [[nodiscard]] CDPoint2D TakeBackSecondPoint() override;
    void ForgetCentre() override;

    // A copy of the polygon laid out in the box of the two corners.
    [[nodiscard]] CDRegularPolygon PolygonInBox(const CDPoint2D& corner1,
                                                const CDPoint2D& corner2) const;

    CDRegularPolygon m_polygon;
};
