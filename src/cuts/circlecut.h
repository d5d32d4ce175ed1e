// CCircleCut: the cut kind of a circle given by its centre and radius. It is the one shape the
// tool-path generator receives as an exact circle (CCutCircleRep) and cuts with arcs; with
// holding tabs it is handed over as a polygon instead, and a circle too small for the tool
// becomes a single plunge point.
//
// Contract:
// - Lengths in the part's length unit, y up. The radius is never negative. The centre is
//   undefined while it lies within SENTINEL_TOLERANCE of (SENTINEL, SENTINEL); setting it there
//   also sets the radius to 0.
// - Definition states: STATE_NO_CENTRE while the centre is undefined; STATE_TOO_SMALL while the
//   radius is at most MIN_RADIUS; STATE_DEFINED otherwise. Only a defined circle has an outline,
//   representations and conversion geometry; a too small one is named empty and its tool-path
//   representation says so with its radius (CShapeCut).
// - Representations (tool cut width w and configuration Offset o; T is PLUNGE_LIMIT_INCHES in
//   the part's unit): on the line or inside, a circle whose tool path radius (the radius, less
//   w/2 + o inside) falls below T is one plunge point at the centre, and below −FIT_TOLERANCE
//   nothing (the tool does not fit); outside, a path radius below T gives nothing. Otherwise an
//   exact circle at the path radius, or its polygon when the configuration uses holding tabs
//   or raw geometry is asked for (raw: nothing below T). Offset geometry carries the location
//   type on the line.
// - The circle has no rotation: Scale and Rotate take the new radius from the image of the
//   vertical radius.
// Editors are not part of the cut: the user interface opens the circle editor by class name and
// chooses its cursors.
#pragma once

#include "cuts/shapecut.h"
#include "geometry/circle.h"

#include <memory>
#include <string>
#include <vector>

class CCircleCut : public CShapeCut
{
  public:
    static constexpr const char* CLASS_NAME = "CCircleCut";
    // The element that holds the circle inside the cut's data element.
    static constexpr const char* SHAPE_ELEMENT = "Circle";
    // Both coordinates of the undefined centre.
    static constexpr double SENTINEL = 999989.0;
    // Radii up to this leave the circle too small to be defined, machined or named without the
    // empty mark.
    static constexpr double MIN_RADIUS = 0.01;
    // Tool-path radii below this (in inches, converted to the part's unit) are plunged, not cut.
    static constexpr double PLUNGE_LIMIT_INCHES = 0.01;
    // A tool whose path radius falls this far below zero does not fit into the circle.
    static constexpr double FIT_TOLERANCE = 0.00001;
    // The string naming the help page, "circle_cut.htm".
    static constexpr int HELP_TOPIC_ID = 362;

    // --- life ---------------------------------------------------------------------------------
    // Undefined centre, radius 0, named "Circle", not filled.
    CCircleCut();
    // As a new circle, then Copy(other).
    CCircleCut(const CCircleCut& other);
    CCircleCut& operator=(const CCircleCut&) = delete;
    ~CCircleCut() override;

    // --- geometry -----------------------------------------------------------------------------
    [[nodiscard]] const CDPoint2D& GetCenter() const override { return m_circle.GetOrigin(); }
    [[nodiscard]] double GetRadius() const { return m_circle.GetRadius(); }
    // Whether the centre is placed; a radius needs it first.
    [[nodiscard]] bool IsCenterDefined() const;
    [[nodiscard]] int GetDefinitionState() const override;
    // Invalidates and stores the centre; the undefined centre also sets the radius to 0.
    void SetCenter(const CDPoint2D& centre);
    // Invalidates and stores the radius (not above 0: 0). A radius without a centre, or a
    // negative one, is a programming error.
    void SetRadius(double radius);

    // --- the cut interface --------------------------------------------------------------------
    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }
    // "Circle".
    [[nodiscard]] std::string GetDefaultName() const override;
    // "its radius is <radius>".
    [[nodiscard]] std::string DescribeTooSmallSize() const override;

    // Copies another circle's centre and radius, then the base part; another kind is a
    // programming error and only the base part is copied.
    void Copy(const CBaseCut& source) override;
    [[nodiscard]] std::unique_ptr<CBaseCut> Clone() const override;

    // See the contract.
    void GetRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                            bool forceFilled, bool raw) const override;
    // One copy: a circle of radius − distance (inward) or + distance (outward), or an empty one
    // (radius 0) when this circle is not defined; it carries the configuration, the offset name
    // and the current layer. An inward offset that leaves less than MIN_RADIUS appends nothing
    // and answers false.
    bool Offset(CCutArray& out, double distance, bool inward) const override;
    // Hit test, outline, conversion (a closed line cut of the four quarter-circle splines) and
    // Transform, Mirror and Translate (the centre moves, the radius is kept) come from CShapeCut.
    // Only when defined: the centre and the top of the circle go through the matrix and the
    // radius becomes their distance; then the base step.
    void Rotate(const CMatrix3DSlow& matrix, double angle) override;
    void Scale(const CMatrix3DSlow& matrix, const CDScale2D& factors) override;

    // --- interactive definition ---------------------------------------------------------------
    // Clicks (CShapeCut): first the centre, then a point on the circle; taking the second back
    // answers (centre x + radius, centre y) and sets the radius back to 0.

    // The circle inscribed in the largest square centred in the box.
    bool SetTwoDefiningPoints(const CDPoint2D& corner1, const CDPoint2D& corner2) override;
    void ClearDefiningPoints() override;
    // Without a centre nothing; defined the circle; otherwise the circle laid out in the box
    // from the centre to the cursor.
    bool DrawCreationPreview(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                             const CDPoint2D& cursor) const override;
    bool DrawCreationPreviewBox(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                                const CDPoint2D& corner1, const CDPoint2D& corner2) const override;
    [[nodiscard]] CDAxisAlignedRect GetCreationPreviewRect(const CDPoint2D& cursor) const override;
    [[nodiscard]] CDAxisAlignedRect
    GetCreationPreviewBoxRect(const CDPoint2D& corner1, const CDPoint2D& corner2) const override;
    // Handle 0 at the centre (primary), handle 1 at (centre x + radius, centre y) (secondary).
    void GetControlPoints(std::vector<PRIMATIVE_CUT::CControlPoint>& out) const override;
    // Handle 0 moves the centre; any other handle sets the radius to the distance from the
    // centre.
    void MoveControlPoint(const PRIMATIVE_CUT::CControlPoint& handle, const CDPoint2D& to) override;
    [[nodiscard]] int GetHelpTopicId() const override { return HELP_TOPIC_ID; }

    // --- persistence --------------------------------------------------------------------------
    // "NewCut" (Class "CCircleCut") holding "CCircleCutData" (Version 1) with "Circle" (the
    // circle's "CDCircleData") and the base cut's element.
    CResultWMessages WriteXML(CXmlMarkup& markup) const override;
    // Reads "CCircleCutData" among the current element's children (the caller has found
    // "NewCut"); a missing data element or "Circle" is an error without a message, and then the
    // base part is not read. A negative radius becomes 0 with a warning.
    CResultWMessages ReadXML(CXmlMarkup& markup) override;

  private:
    // A radius above MIN_RADIUS.
    [[nodiscard]] bool AreSizesLargeEnough() const override;
    [[nodiscard]] const CDPrimative2D& GetShape() const override { return m_circle; }
    [[nodiscard]] CDPrimative2D& EditShape() override { return m_circle; }
    void PlaceFirstPoint(const CDPoint2D& point) override;
    void PlaceSecondPoint(const CDPoint2D& point) override;
    [[nodiscard]] CDPoint2D TakeBackSecondPoint() override;
    void ForgetCentre() override;

    // The circle SetTwoDefiningPoints makes from the corners.
    [[nodiscard]] static CDCircle CircleInBox(const CDPoint2D& corner1, const CDPoint2D& corner2);

    CDCircle m_circle;
};
