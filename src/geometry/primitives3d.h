// C3DPrimatives: outlines of simple solids for the stock simulation and the parts. Its one
// outline is the stadium: a rectangle whose two short ends are half circles, the outline of the
// round part.
//
// Contract:
// - The stadium is centred on the origin and spans -width/2..width/2 along x and
//   -height/2..height/2 along y (y up); the half circles sit at the ends of the longer side, a
//   square gives a circle.
// - It has 2n + 3 points for n segments per half circle: the straight sides are the edges that
//   join the two arcs, and the first point coincides with the last (ends left and right) or
//   with the second (ends at the top and bottom).
// - With keepOrder the outline runs counter-clockwise, otherwise clockwise (the same points
//   reversed).
// - Angles are stepped with the single-precision values of pi/180 and pi/2, so the points are
//   the ones the stock simulation has always used.
#pragma once

#include "geometry/point2darray.h"

class C3DPrimatives
{
  public:
    // The fewest segments per half circle.
    static constexpr int MIN_STADIUM_SEGMENTS = 2;

    // Replaces points by the stadium outline with `segments` segments per half circle (fewer
    // than 2 is a programming error and counts as 2).
    static void GetStadiumOutline(int segments, double width, double height, CDPoint2DArray& points,
                                  bool keepOrder);
};
