// Thinning a flattened polyline or ring to the points its shape needs, by the algorithm of
// Douglas and Peucker (1973): the ends are kept (for a ring, its first point and the point
// farthest from it), then between two kept points the point farthest from the edge joining them,
// until every point between two kept points lies within the tolerance of the edge joining them.
//
// Contract:
// - Coordinates in any length unit. A ring does not repeat its first point at its end (a last
//   point equal to the first lies on the closing edge and is dropped like any other).
// - Every point dropped lies within tolerance of the edge between the kept points on either side
//   of it, measured to the edge itself, not to its line: a spike is kept. No point is moved, the
//   kept points keep their order, and so the orientation of a ring is kept.
// - The first point is always kept, and the last of an open polyline. A ring of three or more
//   points keeps at least three, so that a ring narrower than the tolerance stays a ring (a ring
//   whose points all coincide is its first point).
// - A tolerance that is not a positive number, fewer than three points, or a point that is not
//   finite give the points unchanged.
// - Time about n log n for points along a smooth curve, n² at worst (every split peeling off a
//   single point); the pending stretches are an explicit list, never the call stack.
// The functions keep no state; they may run at the same time on different arrays.
#pragma once

#include "geometry/point2darray.h"

// The points kept from points, in order, as the contract says.
[[nodiscard]] CDPoint2DArray SimplifyPolyline(const CDPoint2DArray& points, double tolerance,
                                              bool closed);

// How much of the half tolerance a flattened contour leaves one thinning takes: all of it where
// the contour is thinned once (the offset ring of a flattened contour), half of it where a contour
// is thinned before it is offset and its offset rings again after: an offset moves no edge
// farther from the true offset than it lay from the true contour, so the two thinnings add up to
// the half.
enum class EThinningShare
{
    Once,
    EachSideOfAnOffset,
};

// A contour flattened at the machine's curve approximation (steps of at most tolerance along a
// curve, within half the tolerance of a curve of any radius above a quarter of it), or offset
// from one, thinned within the other half (or the share of it given): its edges stay within
// tolerance of the true curve or offset, and a small circle is a few dozen points instead of one
// every tolerance length. An edge longer than four tolerances is no step along a curve but a
// straight piece of the outline: its ends are kept, so that straight sides stay exactly where
// they were.
[[nodiscard]] CDPoint2DArray ThinFlattenedContour(const CDPoint2DArray& points, double tolerance,
                                                  bool closed,
                                                  EThinningShare share = EThinningShare::Once);
