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
// - Drawing within a visible box (DrawVisible) draws only the holes whose circles may meet it: a
//   grid works out its columns and rows in view. Where a hole would be drawn less than
//   MIN_HOLE_PIXELS across its radius and neighbours less than MIN_PITCH_PIXELS apart (dots that
//   run together), or more than MAX_DRAWN_HOLES holes are in view (an unset box: the pattern's
//   holes), a grid of several holes is drawn as the rectangle round its holes' circles, and a
//   ring (given at construction) as the annulus between the two circles that bound its holes,
//   with a centre hole drawn as ever: each area shaded in the pen's colour, a third of its
//   strength, under its outline in the pen, so that it reads as an area of holes and not as a
//   profile. A few calls whatever the pattern's size: the shade's contour is the outline's
//   corners, or a circle's chords as many as its size on the screen asks (a quarter pixel).
// - Only moves are supported: rotations, mirrors, transforms, a spline form, reading and writing
//   are programming errors that stop the program (the cut builds its outline anew after a
//   change of its layout and stores the layout). Never stored.
// A plain value used by one thread at a time; worker threads use clones.
#pragma once

#include "core/units.h"
#include "cuts/drillholes.h"
#include "geometry/primative2d.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class CDCircle;
class CDLine2D;

class CDrillHolesOutline final : public CDPrimative2D
{
  public:
    // The circle the holes of a ring stand on.
    struct CRing
    {
        CDPoint2D centre;
        double radius = 0.0;

        [[nodiscard]] bool operator==(const CRing&) const = default;
    };

    // Below this radius on the screen (pixels) a hole is a dot.
    static constexpr double MIN_HOLE_PIXELS = 2.0;
    // Below this pitch on the screen (pixels) neighbouring holes that small run together.
    static constexpr double MIN_PITCH_PIXELS = 4.0;
    // The most holes drawn one by one in a drawing (three calls each).
    static constexpr std::size_t MAX_DRAWN_HOLES = 20000;

    CDrillHolesOutline(CDrillHoles holes, double radius, ELengthUnit units,
                       std::optional<CRing> ring = std::nullopt);

    // Draws what of the holes may meet visible (an unset box limits nothing), as the contract
    // says.
    bool DrawVisible(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                     const CDAxisAlignedRect& visible) const;
    // Appends points whose convex hull is that of the holes' circles flattened with
    // toleranceKind in units: of the circles of the holes on the hull, the points facing out
    // (CHullHoleDirections), a ring's five thousand holes an arc each.
    void AppendHullPoints(CDPoint2DArray& points, EToleranceKind toleranceKind,
                          ELengthUnit units) const;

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
    // A hole's circle and cross.
    bool DrawHole(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                  const CDPoint2D& hole) const;
    // The area the pattern covers, in a few calls; false when the pattern has no such drawing (a
    // list that is no ring, a grid of one hole).
    [[nodiscard]] bool CanDrawArea() const;
    // The least distance between neighbouring holes of a grid or ring; infinity otherwise.
    [[nodiscard]] double Pitch() const;
    bool DrawArea(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const;

    CDrillHoles m_holes;
    double m_radius = 0.0;
    ELengthUnit m_units = ELengthUnit::Inches;
    std::optional<CRing> m_ring;
};
