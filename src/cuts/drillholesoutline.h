// CDrillHolesOutline: the drawn shape of a drill cut's holes as one outline primitive — per hole a
// circle of the hole radius with a small cross at its centre, half the radius each way — holding
// the pattern (cuts/drillholes.h) rather than three primitives a hole, so that a grid of millions
// of holes is drawn, bounded and hit-tested without a shape of its own per hole.
//
// Contract:
// - Coordinates in the part's length unit, y up. Each hole reads as the circle and the two lines
//   it stands for (geometry/circle.h, line2d.h): drawn, flattened and measured as those three,
//   hole after hole in the pattern's order; hit within its circle, which holds the cross. A hit
//   or a nearness test looks only at the holes near the point (CDrillHoles::AnyHoleNear).
// - Bounds: those of the circles of the outermost holes flattened coarsely in the part's unit
//   given at construction, which are those of every circle (the crosses lie inside them).
// - Only moves are supported: rotations, mirrors, transforms, a spline form, reading and writing
//   are programming errors that stop the program (the cut builds its outline anew after a
//   change of its layout and stores the layout). Never stored.
// A plain value used by one thread at a time; worker threads use clones.
#pragma once

#include "core/units.h"
#include "cuts/drillholes.h"
#include "geometry/primative2d.h"

#include <memory>
#include <vector>

class CDCircle;
class CDLine2D;

class CDrillHolesOutline final : public CDPrimative2D
{
  public:
    CDrillHolesOutline(CDrillHoles holes, double radius, ELengthUnit units);

    // --- the primitive interface --------------------------------------------------------------
    void Copy(const CDPrimative2D& other) override;
    [[nodiscard]] std::unique_ptr<CDPrimative2D> Clone() const override;
    void ToCubicSplines(std::vector<CDCubicSpline>& splines) const override;
    // Per hole the circle's ellipse call and the cross's two line calls.
    bool Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const override;
    void Rotate(const CMatrix3DSlow& m) override;
    void Mirror(EMirrorAxis axis, const CDPoint2D& about) override;
    void Transform(const CMatrix3DSlow& m) override;
    // Per hole the circle's outline and the two lines', appended by the primitives' rule.
    void GetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind, ELengthUnit units,
                    bool append) const override;
    [[nodiscard]] CDAxisAlignedRect GetAxisAlignedRect() const override;
    [[nodiscard]] CDBoundingRect GetBoundingRect() const override;
    CDPrimative2D& Translate(const CDDelta2D& d) override;
    // Within some hole's circle (its cross lies inside it).
    [[nodiscard]] bool HitTest(const CDPoint2D& p) const override;
    [[nodiscard]] bool IsNearEdges(const CDPoint2D& p, double within,
                                   ELengthUnit units) const override;
    [[nodiscard]] bool IsEqual(const CDPrimative2D& other) const override;
    CResultWMessages LoadXML(CXmlMarkup& xml) override;
    CResultWMessages SaveXML(CXmlMarkup& xml) const override;
    [[nodiscard]] bool IsWithinFileLimits() const override { return true; }

  private:
    // The three shapes a hole reads as.
    [[nodiscard]] CDCircle HoleCircle(const CDPoint2D& hole) const;
    [[nodiscard]] CDLine2D HoleAcross(const CDPoint2D& hole) const;
    [[nodiscard]] CDLine2D HoleUp(const CDPoint2D& hole) const;
    // The flattened circles of the outermost holes.
    [[nodiscard]] CDPoint2DArray OutermostCirclePoints() const;

    CDrillHoles m_holes;
    double m_radius = 0.0;
    ELengthUnit m_units = ELengthUnit::Inches;
};
