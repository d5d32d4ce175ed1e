// CDBoundingRect: a rectangle in any orientation, given by its four corners — mostly the
// minimum-area rectangle around a point set (see geometry/calipers.h). Cut outlines cache
// one beside their axis-aligned box, drawing culls with it and hit tests use Contains as a quick
// first test.
//
// Contract:
// - Corners 0 to 3 run around the rectangle: consecutive corners are adjacent, 0 and 2 (and 1
//   and 3) are opposite. The edges corner 0 − corner 1 and corner 1 − corner 2 span it from
//   corner 1.
// - The turning sense depends on the maker: from a centre and size the corners run top-left,
//   bottom-left, bottom-right, top-right (counter-clockwise, y up); the four-corner constructor
//   expects counter-clockwise corners; the minimum-area rectangle runs clockwise in its own
//   frame. Every operation other than the four-corner constructor accepts either sense.
// - All four corners at the origin is the empty rectangle (the result for no points).
// - Containment and overlap include the border; a rectangle whose corner 1 coincides with
//   corner 0 or corner 2 contains nothing. Containment reaches CONTAINS_TOLERANCE of each edge's
//   length beyond the border, so the points a rectangle was made from (its own corners among
//   them, which rounding in the rectangle's frame can put just outside) are always inside.
// A plain value type.
#pragma once

#include "core/canvas.h"
#include "geometry/axisalignedrect.h"
#include "geometry/point2d.h"

#include <array>

class CADPoint2DPointers;
class CCanvas;
class CDDelta2D;
class CDPoint2DArray;
class CMatrix3DSlow;

class CDBoundingRect
{
  public:
    // The half-size of the square made around one point (and added around two): 0.05 in single
    // precision.
    static constexpr double POINT_HALF_SIZE = static_cast<double>(0.05F);
    // How far beyond the border Contains reaches, as a fraction of each edge's length: far
    // above the rounding of a corner (a few units in the last place), far below any distance
    // that matters.
    static constexpr double CONTAINS_TOLERANCE = 1e-9;

    // --- construction -------------------------------------------------------------------------
    // The empty rectangle.
    CDBoundingRect() = default;
    // The axis-aligned rectangle with corners (cx − w/2, cy + h/2), (cx − w/2, cy − h/2),
    // (cx + w/2, cy − h/2), (cx + w/2, cy + h/2); negative sizes are taken as they are.
    CDBoundingRect(const CDPoint2D& centre, double width, double height);
    // As SetFromPoints.
    explicit CDBoundingRect(const CADPoint2DPointers& points);
    explicit CDBoundingRect(const CDPoint2DArray& points);
    // The corners in the order passed. They must run counter-clockwise (the cross product of
    // c1 − c0 and c3 − c0 at least −0.00001) with c2 opposite c0; a breach is a programming
    // error and the corners are still taken as passed.
    CDBoundingRect(const CDPoint2D& c0, const CDPoint2D& c1, const CDPoint2D& c2,
                   const CDPoint2D& c3);

    // The minimum-area rectangle of the points with the half-size POINT_HALF_SIZE for one or two
    // points; no points give the empty rectangle. Points that are not finite are left out.
    void SetFromPoints(const CADPoint2DPointers& points);
    void SetFromPoints(const CDPoint2DArray& points);
    void Copy(const CDBoundingRect& other) { *this = other; }
    // All four corners to the origin.
    void SetEmpty();

    // --- measures -----------------------------------------------------------------------------
    // The box of the four corners.
    [[nodiscard]] CDAxisAlignedRect GetAxisAlignedRect() const;
    // The centre of that box (for a rectangle, where the diagonals cross).
    [[nodiscard]] CDPoint2D GetCenter() const;
    // Replaces out by corners 0 to 3.
    void GetCorners(CDPoint2DArray& out) const;

    // --- tests --------------------------------------------------------------------------------
    // Whether p lies inside or on the border (within CONTAINS_TOLERANCE).
    [[nodiscard]] bool Contains(const CDPoint2D& p) const;
    // Whether p lies inside or within distance of an edge; unlike Contains it also holds near a
    // rectangle without width (the box of a straight line).
    [[nodiscard]] bool IsWithinDistance(const CDPoint2D& p, double distance) const;
    // Whether the rectangle and the box overlap or touch (separating axes); a null box answers
    // true.
    [[nodiscard]] bool Intersects(const CDAxisAlignedRect* box) const;
    // Whether the two rectangles overlap or touch (separating axes).
    [[nodiscard]] bool Intersects(const CDBoundingRect& other) const;

    // --- changes and drawing ------------------------------------------------------------------
    // Moves all four corners.
    CDBoundingRect& operator+=(const CDDelta2D& d);
    // The outline in black, one pixel wide: the corners mapped through view, truncated to
    // pixels and closed with the first corner again. Answers true; a null canvas is a
    // programming error that draws nothing and answers false.
    bool Draw(CCanvas* canvas, const CMatrix3DSlow& view) const;

  private:
    friend class CRotatingCalipers;

    std::array<CDPoint2D, 4> m_corners{};
};
