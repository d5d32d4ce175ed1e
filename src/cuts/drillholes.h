// CDrillHoles: the centres of a drill pattern's holes (cuts/drilllayouts.h), in the pattern's
// order, as a value that works each centre out when it is asked for rather than holding them all: a
// grid of 5,000 by 5,000 holes is a few numbers here, where its centres would take 600 MB. The
// cut's outline, its tool-path representation and the generator read the holes through it, one at a
// time.
//
// Contract:
// - Lengths in the part's length unit, y up.
// - Two kinds: a list of centres (one hole, a ring: a few thousand at most) and a grid of columns
//   and rows. A grid's hole k is column k / rows, row k % rows, at
//   origin + (column * columnSpacing - half.x, row * rowSpacing - half.y), half being half the
//   extent of the columns and rows ((columns - 1) * columnSpacing / 2 ...), turned about the origin
//   by the grid's angle when it is turned: exactly the numbers the layout's own list gives. A grid
//   has at least one column and one row: fewer is a programming error that stops the program.
// - GetHole with an index past the count is a programming error.
// - AnyHoleNear finds the holes near a point without walking the pattern: a grid turns the point
//   back into its own frame and reads the columns and rows off it, so a pick on a grid of
//   millions of holes tests a handful.
// - ForEachHoleNear and CountHolesNear walk the same holes as AnyHoleNear, so that a drawing of
//   the holes in view works out a grid's columns and rows in view instead of walking the pattern.
// - Equality compares the defining numbers exactly. A plain value; one thread at a time.
#pragma once

#include "geometry/matrix3dslow.h"
#include "geometry/point2d.h"
#include "geometry/point2darray.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <variant>

class CDDelta2D;

class CDrillHoles
{
  public:
    // A grid as the layout defines it.
    struct CGrid
    {
        CDPoint2D origin;
        int columns = 1;
        int rows = 1;
        double columnSpacing = 0.0;
        double rowSpacing = 0.0;
        // The turn about the origin, radians; none for an upright grid.
        std::optional<double> angle;

        [[nodiscard]] bool operator==(const CGrid&) const = default;
    };

    // No holes.
    CDrillHoles() = default;
    // The centres given, in their order.
    explicit CDrillHoles(CDPoint2DArray centres);
    // The holes of the grid (at least one column and one row).
    explicit CDrillHoles(const CGrid& grid);

    [[nodiscard]] std::size_t GetCount() const;
    [[nodiscard]] bool IsEmpty() const { return GetCount() == 0; }
    // The centre of hole index (< GetCount()).
    [[nodiscard]] CDPoint2D GetHole(std::size_t index) const;
    // Empties out, then appends every centre in order.
    void GetAll(CDPoint2DArray& out) const;
    // Empties out, then appends holes whose convex hull is that of every hole: the corners of a
    // grid, every hole of a list. Bounds, guides and hit boxes need no more.
    void GetOutermost(CDPoint2DArray& out) const;
    // Whether test(hole centre) answers true for some hole whose centre lies within reach (>= 0)
    // of p. Each hole that near is tested at most once, with perhaps a few more beside it (a
    // grid's neighbouring columns and rows, a list's holes within reach along both axes), in no
    // promised order; the search stops at the first true.
    template <class Test>
    [[nodiscard]] bool AnyHoleNear(const CDPoint2D& p, double reach, Test&& test) const;
    // Empties out, then appends the outermost holes that lie on their convex hull, in the hull's
    // order (geometry/calipers.h: holes within 0.001 of another count once).
    void GetHull(CDPoint2DArray& out) const;
    // Calls visit(hole centre) for every hole AnyHoleNear would test for p and reach.
    template <class Visit>
    void ForEachHoleNear(const CDPoint2D& p, double reach, Visit&& visit) const;
    // How many holes ForEachHoleNear would visit, counted without visiting a grid's holes.
    [[nodiscard]] std::size_t CountHolesNear(const CDPoint2D& p, double reach) const;
    // Empties out, then appends the four corners, counter-clockwise, of the rectangle round a
    // grid's centres grown by margin on every side, turned with the grid; false (out empty) for
    // a list of centres.
    bool GetGridCorners(double margin, CDPoint2DArray& out) const;
    // The least spacing of a grid along an axis of several holes; infinity for a list of centres
    // and a grid of one hole.
    [[nodiscard]] double GetGridPitch() const;
    // Moves every hole by delta.
    void Translate(const CDDelta2D& delta);

    [[nodiscard]] bool operator==(const CDrillHoles& other) const;

  private:
    // A grid with the rotation about its origin it is turned by.
    struct CTurnedGrid
    {
        CGrid grid;
        CMatrix3DSlow turn;
        // Half the extent of the unturned grid's centres: the first hole lies this far down and
        // to the left of the origin.
        CDPoint2D half;
    };

    // The columns first..last and rows first..last of a grid's holes that may lie within reach
    // of a point; empty when first > last on either axis.
    struct CGridWindow
    {
        std::size_t firstColumn = 1;
        std::size_t lastColumn = 0;
        std::size_t firstRow = 1;
        std::size_t lastRow = 0;
    };

    [[nodiscard]] static CDPoint2D GridHole(const CTurnedGrid& grid, std::size_t index);
    [[nodiscard]] static CGridWindow GridWindowNear(const CTurnedGrid& grid, const CDPoint2D& p,
                                                    double reach);

    std::variant<CDPoint2DArray, CTurnedGrid> m_holes;
};

// The directions from a hole of a pattern's hull (CDrillHoles::GetHull, counter-clockwise) in
// which that hole lies outermost: between the outward normals of the hull's two edges at it (a
// half-plane for a hull of two holes), widened by a hair for the rounding of the points. Of one
// outline drawn round every hole, only the points of the hull holes' outlines in these directions
// can lie on the hull of them all: a ring's holes each give an arc rather than a whole circle.
// A hull of at most WHOLE_OUTLINE_HOLES holes takes every direction, so that the hull and the
// smallest rectangle of its whole outlines come out point for point as those of every hole's
// (the hull merges points within 0.001 of the point before them, and the rectangle of a round
// hull turns on a hair).
class CHullHoleDirections
{
  public:
    static constexpr std::size_t WHOLE_OUTLINE_HOLES = 64;

    // index < hull.size().
    CHullHoleDirections(const CDPoint2DArray& hull, std::size_t index);
    // Whether the direction of offset (from the hole) is among them.
    [[nodiscard]] bool Contains(const CDPoint2D& offset) const;

  private:
    bool m_all = false;
    CDPoint2D m_from;
    CDPoint2D m_to;
};

// Appends, for each hole of a pattern's hull (CDrillHoles::GetHull), the points of outline (a
// hole's outline about the origin) that lie in the hole's outermost directions, moved onto the
// hole: the points of every hole's outline that its hull can be made of.
void AppendHullOutlinePoints(CDPoint2DArray& out, const CDPoint2DArray& hull,
                             const CDPoint2DArray& outline);

template <class Test>
bool CDrillHoles::AnyHoleNear(const CDPoint2D& p, double reach, Test&& test) const
{
    if (const auto* listed = std::get_if<CDPoint2DArray>(&m_holes)) {
        for (const CDPoint2D& hole : *listed) {
            // Written so that a point or reach that is not a number finds nothing.
            if (!(std::fabs(p.x - hole.x) <= reach && std::fabs(p.y - hole.y) <= reach)) continue;
            if (test(hole)) return true;
        }
        return false;
    }
    const auto& grid = std::get<CTurnedGrid>(m_holes);
    const CGridWindow window = GridWindowNear(grid, p, reach);
    const auto rows = static_cast<std::size_t>(grid.grid.rows);
    for (std::size_t column = window.firstColumn; column <= window.lastColumn; ++column) {
        for (std::size_t row = window.firstRow; row <= window.lastRow; ++row) {
            if (test(GridHole(grid, column * rows + row))) return true;
        }
    }
    return false;
}

template <class Visit>
void CDrillHoles::ForEachHoleNear(const CDPoint2D& p, double reach, Visit&& visit) const
{
    // Every hole tested is visited; answering false keeps the search going.
    (void)AnyHoleNear(p, reach, [&visit](const CDPoint2D& hole) {
        visit(hole);
        return false;
    });
}
