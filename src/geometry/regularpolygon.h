// CDRegularPolygon: the regular polygon with optionally rounded corners, the geometry of
// regular-polygon cuts.
//
// Contract:
// - A centre, the circumradius R (centre to vertex), the number of sides n, a rotation (radians,
//   counter-clockwise) and a corner radius c (0 for sharp corners); lengths in the part's unit.
//   Vertex j lies at the angle step/2 + 3π/2 + rotation + j·step from the centre, step = 2π/n
//   (the program's single-precision turn constants), so with rotation 0 the polygon stands on a
//   horizontal bottom side: a triangle points up, a square is axis-aligned.
// - n is always MIN_SIDES to MAX_SIDES: constructors and SetSides clamp, and LoadXML refuses a
//   side count outside that range with a message and keeps the one it had.
// - Corners are rounded when c > SHARP_CORNER_LIMIT: arcs of radius c tangent to both adjacent
//   sides, centred on the line from the centre to the vertex. A rounding fits while c is at most
//   the inradius R·cos(π/n); one that does not fit (or c ≥ R) makes the shape the circumcircle of
//   radius R in every form: flattening, drawing, bounds, hit test and the spline form alike.
// - Flattened outlines run counter-clockwise from vertex 0 (or the start of corner 0's arc) and,
//   when closed, end with a copy of their first point. Corner arcs step 0.02 model units for
//   tolerance kind Coarse, 0.01 for Fine and the machine's curve approximation for Machine, with at
//   most MAX_OUTLINE_STEPS_PER_QUARTER steps for each quarter turn of arc (geometry/
//   shapeoutline.h), so no tolerance and no size makes an outline endless or enormous. A
//   circumradius below MIN_OUTLINE_RADIUS (or not finite) has no outline.
// - Drawing, hit test and bounds use tolerance kind Coarse with the active document's length unit.
// A plain value used by one thread at a time; every point-based operation regenerates the
// outline, nothing is cached.
#pragma once

#include "geometry/axisalignedrect.h"
#include "geometry/boundingrect.h"
#include "geometry/point2d.h"
#include "geometry/point2darray.h"

#include <memory>
#include <vector>

class CDLine2D;

class CDRegularPolygon final : public CDPrimative2D
{
  public:
    // The run-time class name and the XML element of the class.
    static constexpr const char* CLASS_NAME = "CDRegularPolygon";
    static constexpr const char* DATA_TAG = "CDRegularPolygonData";
    // Its size fields, which the cuts' readers also name in a warning about a size out of range.
    static constexpr const char* RADIUS_TAG = "Radius";
    static constexpr const char* CORNER_RADIUS_TAG = "CornerRadius";

    // The side counts a polygon can have: the range regular-polygon cuts offer.
    static constexpr int MIN_SIDES = 3;
    static constexpr int MAX_SIDES = 50;
    // Corner radii up to this give sharp corners.
    static constexpr double SHARP_CORNER_LIMIT = 0.02;
    // Below this circumradius the outline generator yields nothing.
    static constexpr double MIN_OUTLINE_RADIUS = 0.0001;
    // Below this circumradius nothing is drawn or flattened.
    static constexpr double MIN_DRAWN_RADIUS = 0.02;

    // --- construction and access --------------------------------------------------------------
    // Centre (0, 0), radius 0, 3 sides, rotation 0, sharp corners.
    CDRegularPolygon() = default;
    // Rotation 0 and sharp corners. A negative radius is a programming error and becomes 0; a
    // side count below MIN_SIDES is a programming error and becomes MIN_SIDES; one above
    // MAX_SIDES becomes MAX_SIDES.
    CDRegularPolygon(const CDPoint2D& origin, double radius, int sides);
    CDRegularPolygon(const CDRegularPolygon&) = default;
    CDRegularPolygon& operator=(const CDRegularPolygon&) = default;
    ~CDRegularPolygon() override = default;

    [[nodiscard]] CDPoint2D& GetOrigin() { return m_origin; }
    [[nodiscard]] const CDPoint2D& GetOrigin() const { return m_origin; }
    [[nodiscard]] double GetRadius() const { return m_radius; }
    [[nodiscard]] int GetSides() const { return m_sides; }
    [[nodiscard]] double GetRotation() const { return m_rotation; }
    [[nodiscard]] double GetCornerRadius() const { return m_cornerRadius; }

    // The centre, and the radius as SetRadius.
    void Set(const CDPoint2D& origin, double radius);
    void SetOrigin(const CDPoint2D& origin) { m_origin = origin; }
    // A negative value is a programming error and becomes 0.
    void SetRadius(double radius);
    void SetCornerRadius(double cornerRadius);
    // Clamped to MIN_SIDES … MAX_SIDES; a value below MIN_SIDES is a programming error.
    void SetSides(int sides);
    // Stores fmod(radians, 2π) with the program's single-precision 2π: the sign is kept.
    void SetRotation(double radians);

    // --- outlines -----------------------------------------------------------------------------
    // Replaces out by the outline: the n vertices when sharp is set or the corners are sharp,
    // otherwise the rounded outline (or the circumcircle when the rounding does not fit); with
    // closed, a copy of the first point ends it. Empty for a circumradius below
    // MIN_OUTLINE_RADIUS.
    void GeneratePoints(CDPoint2DArray& out, EToleranceKind toleranceKind, ELengthUnit units,
                        bool sharp, bool closed) const;
    // Vertex 0 of the sharp polygon, also for a rounded one; the centre itself for a polygon
    // without extent.
    [[nodiscard]] CDPoint2D GetFirstVertex() const;
    // The outline with its sides moved out (inward false) or in by sharpOffset + roundOffset
    // (neither negative: programming error, counted as 0): the corner radius grows or shrinks
    // by the same amount, at least 0, about the unchanged arc centres, so an outward offset of a
    // sharp polygon gets corners of radius sharpOffset + roundOffset. Offsets that are not finite
    // give nothing. Appended as GetPolygon does.
    void GetOffsetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind, ELengthUnit units,
                          bool inward, double sharpOffset, double roundOffset, bool append) const;
    // The length unit the drawing, hit test and bounds flatten in: the active document's.
    [[nodiscard]] static ELengthUnit GetDocumentUnits();

    // --- the primitive interface --------------------------------------------------------------
    // Copies another regular polygon; any other kind leaves this one unchanged.
    void Copy(const CDPrimative2D& other) override;
    [[nodiscard]] std::unique_ptr<CDPrimative2D> Clone() const override;
    // Sharp corners: n straight splines from vertex to vertex (control points at the thirds, no
    // smooth joints). Rounded: one cubic arc per corner (two for a triangle, whose corner turns
    // more than a quarter) joined by straight splines, every joint smooth, counter-clockwise
    // from corner 0's arc: 2n splines (3n for a triangle). Where the rounding does not fit, the
    // four quarters of the circumcircle. splines is expected to be empty (programming error
    // otherwise; the splines are appended all the same). No radius, no splines.
    void ToCubicSplines(std::vector<CDCubicSpline>& splines) const override;
    // The Coarse outline through view, rounded half away from zero, stroked closed; nothing
    // below MIN_DRAWN_RADIUS (answer true). Otherwise the canvas's answer.
    bool Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const override;
    // A rigid turn: the centre goes through m and the rotation follows the turned direction of
    // the polygon's own x axis; radius, sides and corner radius stay.
    void Rotate(const CMatrix3DSlow& m) override;
    // Vertical (x reflected) negates the rotation, Horizontal turns it into π − rotation; another
    // axis is a programming error and only the centre's own check applies.
    void Mirror(EMirrorAxis axis, const CDPoint2D& about) override;
    // Nothing below MIN_DRAWN_RADIUS; otherwise the closed outline, appended: with append the
    // first point is left out when points ends within 0.001 of it; without append points must
    // be empty (programming error otherwise; the points are appended all the same).
    void GetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind, ELengthUnit units,
                    bool append) const override;
    // The box of the Coarse outline; the unset box at the origin when there is none.
    [[nodiscard]] CDAxisAlignedRect GetAxisAlignedRect() const override;
    // The minimum-area rectangle of the Coarse outline.
    [[nodiscard]] CDBoundingRect GetBoundingRect() const override;
    // Inside the circumcircle and inside the Coarse outline (even-odd crossing rule).
    [[nodiscard]] bool HitTest(const CDPoint2D& p) const override;
    // The centre and the point R above it go through m; the radius becomes their distance.
    // Rotation, sides and corner radius stay (a scale does not scale the corners).
    void Transform(const CMatrix3DSlow& m) override;
    // True for this object, or another regular polygon with exactly equal centre, radius,
    // sides, rotation and corner radius.
    [[nodiscard]] bool IsEqual(const CDPrimative2D& other) const override;
    CDRegularPolygon& Translate(const CDDelta2D& d) override;

    // The element "CDRegularPolygonData" with "Radius", "Sides", "CornerRadius", "Rotation" and
    // "Origin" (holding the centre's point element). LoadXML looks for it after the navigator's
    // current child; a missing field gives an error result without a message and keeps its
    // value while the others are still read; values are taken as read, except a "Sides" that is
    // not a count from MIN_SIDES to MAX_SIDES: it is refused with an error message naming the
    // field and the side count stays.
    CResultWMessages LoadXML(CXmlMarkup& xml) override;
    CResultWMessages SaveXML(CXmlMarkup& xml) const override;
    [[nodiscard]] bool IsWithinFileLimits() const override;

  private:
    // The step between vertices and the angle of vertex 0.
    [[nodiscard]] double VertexStep() const;
    [[nodiscard]] double FirstVertexAngle() const;
    // Vertex at angle, relative to the centre.
    [[nodiscard]] CDPoint2D PointAtAngle(double angle) const;
    // True when the corners are rounded and the rounding fits. arcCentre gets the centre of
    // corner 0's arc and previous and next the two sides of vertex 0 cut to their tangent
    // points (previous ends, next starts there), all relative to the polygon's centre.
    [[nodiscard]] bool FindCornerArc(CDPoint2D& arcCentre, CDLine2D& previous,
                                     CDLine2D& next) const;
    // Corners rounded by arcs: a corner radius above SHARP_CORNER_LIMIT.
    [[nodiscard]] bool HasRoundedCorners() const { return m_cornerRadius > SHARP_CORNER_LIMIT; }

    CDPoint2D m_origin;
    double m_radius = 0.0;
    int m_sides = MIN_SIDES;
    double m_rotation = 0.0;
    double m_cornerRadius = 0.0;
};
