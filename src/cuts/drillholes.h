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
//   origin + (column * columnSpacing - half.x, row * rowSpacing - half.y), turned about the origin
//   by the grid's angle when it is turned: exactly the numbers the layout's own list gives. A grid
//   has at least one column and one row: fewer is a programming error that stops the program.
// - GetHole with an index past the count is a programming error.
// - Equality compares the defining numbers exactly. A plain value; one thread at a time.
#pragma once

#include "geometry/matrix3dslow.h"
#include "geometry/point2d.h"
#include "geometry/point2darray.h"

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
        // Half the extent of the unturned grid's centres: the first hole lies this far down and
        // to the left of the origin.
        CDPoint2D half;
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
    // Moves every hole by delta.
    void Translate(const CDDelta2D& delta);

    [[nodiscard]] bool operator==(const CDrillHoles& other) const;

  private:
    // A grid with the rotation about its origin it is turned by.
    struct CTurnedGrid
    {
        CGrid grid;
        CMatrix3DSlow turn;
    };

    [[nodiscard]] static CDPoint2D GridHole(const CTurnedGrid& grid, std::size_t index);

    std::variant<CDPoint2DArray, CTurnedGrid> m_holes;
};
