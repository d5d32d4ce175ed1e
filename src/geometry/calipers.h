// The convex hull of a point set and its minimum-area enclosing rectangle (rotating calipers).
//
// Contract:
// - Point sets are arrays of pointers to the caller's points; the hull is returned as pointers
//   to those same points, nothing is copied or owned. Null pointers and points with a
//   coordinate that is not finite have no place in the plane and are left out.
// - Points within 0.001 of a point kept before them (in x-then-y order) are duplicates.
// - The hull runs counter-clockwise (y up), starts at the lowest of the points with the smallest
//   x, has no repeated closing point, and points on a hull edge are not vertices.
// - O(n log n) for the sort, O(h) for the caliper sweep over a hull of h points.
#pragma once

#include "geometry/boundingrect.h"
#include "geometry/point2darray.h"

#include <vector>

class CDPoint2D;

// Sort order of points: by x, then by y; −1, 0 or 1.
[[nodiscard]] int ComparePointsXY(const CDPoint2D& a, const CDPoint2D& b);

// Sorts the points by ComparePointsXY and drops each point within 0.001 of the last point kept
// (compared with the last kept point, not the sorted neighbour), in place. Null pointers and
// points that are not finite are dropped too.
void SortPointsRemoveDuplicates(CADPoint2DPointers& points);

// The convex hull of in into out (which may be in itself); answers the number of hull points.
// After duplicates are removed: no points give an empty hull, one or two points are the hull
// themselves, points that all share one x give the lowest and the highest of them.
int ConvexHull(const CADPoint2DPointers& in, CADPoint2DPointers& out);

// The search for the enclosing rectangle of least area.
class CRotatingCalipers
{
  public:
    // The only sweep mode: the rectangle of least area.
    static constexpr int MODE_MINIMUM_AREA = 1;

    CRotatingCalipers() = delete;

    // The enclosing rectangle of least area. No points: the empty rectangle. One point, or two
    // within 0.0001 of each other: the axis-aligned square of half-size h around the (first) point.
    // Two points, or points whose hull is one or two points: the axis-aligned rectangle centred on
    // their midpoint, |dx| + h wide and |dy| + h high. Otherwise the caliper sweep over the hull.
    [[nodiscard]] static CDBoundingRect GetMinimumAreaRect(const CADPoint2DPointers& points,
                                                           double h);
    [[nodiscard]] static CDBoundingRect GetMinimumAreaRect(const CDPoint2DArray& points, double h);

    // The caliper sweep over a counter-clockwise convex hull of at least two points into out:
    // the rectangle of least area, corner 1 at the smallest coordinates of its own frame and the
    // corners clockwise in that frame. Fewer than two points, a null out or a mode other than
    // MODE_MINIMUM_AREA are programming errors that leave out unchanged.
    static void RunCalipers(const CADPoint2DPointers& hull, int mode, CDBoundingRect* out);

  private:
    // GetMinimumAreaRect on pointers to points it only reads.
    [[nodiscard]] static CDBoundingRect MinimumAreaRect(std::vector<const CDPoint2D*> points,
                                                        double h);
};
