// Polyline offsets and the simple split: the CDPoint2DArray operations that place a tool beside
// an outline (declared with the point array, defined in polylineoffset.cpp).
//
//   OffsetRaw               raw one-sided offset of a closed polygon with round outer joins
//   OffsetPolygon           the same with its loops removed by a clipper union
//   OffsetPolyline          one-sided offset of an open polyline (line cuts)
//   SplitIntoSimplePolygons a self-crossing closed polyline as simple polygons (even-odd)
//
// Contract:
// - Coordinates in the part's length unit, y up. Results come back in contour lists
//   (std::vector<CDPoint2DArray>); closed results never repeat their first point.
// - Side: for an edge a → b of length L the left shift is distance/L · (−(b.y − a.y), b.x − a.x),
//   the right shift its negation. For a counter-clockwise polygon left is inside.
// - distance must not be negative (values at or below 0 act as 0); an infinite distance fails.
//   Below OFFSET_MIN_DISTANCE the offsets hand back the cleaned input instead.
// - tolerance is the chord tolerance of the round joins: the angle between join points is
//   asin(tolerance / distance), at most OFFSET_MAX_JOIN_ANGLE. One tenth of it is the distance
//   within which input points are merged. A tolerance that is not a positive number fails
//   (false, outputs empty) instead of producing an endless join; a join never has more than
//   OFFSET_MAX_JOIN_POINTS points however small the tolerance.
// - At an inner corner the raw offset runs through the vertex itself, a loop the union removes,
//   unless the corner is shallow (its shifted ends within the chord tolerance and a quarter of the
//   distance of each other, both edges longer than that): there the shifted edges just cross.
// - Orientation codes are those of GetSequenceWinding: 1 counter-clockwise, 0 clockwise, 2
//   undetermined (or, as an argument, "compute it").
// - OffsetPolygon's rings keep the orientation of the input: the outer pieces of a clockwise
//   ring run clockwise, the pieces it encloses counter-clockwise (and the reverse for a
//   counter-clockwise ring).
// - An inward offset (left of a counter-clockwise ring, right of a clockwise one) wider than
//   half the shorter side of the ring's minimum-area rectangle fails before any work.
// - OffsetPolyline: out is an open chain from the offset of the first point to the offset of the
//   last. The polyline is closed by the line from its last point to its first; when that closed
//   form crosses itself it is split into simple parts, each turned to run the way the polyline
//   runs round it: the part holding the closing line is offset as the polyline and every other
//   part (a loop) as a closed polygon on the same side, into sameContours (or otherContours for
//   pieces of the other orientation). Otherwise the raw chain, closed the same way, loses its
//   loops in a clipper union; when several outer pieces result, out is the one holding the
//   closing line and the others go to sameContours (counter-clockwise) with any holes in
//   otherContours (clockwise). Collinear points enclose nothing and give the shifted chain.
// - cancel may be set to non-zero by another thread; it is read once per vertex and once after
//   every stage. Once it is seen set the operation fails (false), whatever it had done; a raw
//   offset keeps the points it had made. A null pointer means never cancelled.
// - Coordinates that are not finite, or that leave the clipper's range at 6 decimals, make the
//   operation fail; no clipper exception leaves these operations. The clipper failing of its
//   own accord in the union of OffsetPolygon, OffsetPolyline or the split throws CClipFailure
//   (geometry/clipfailure.h) naming the offset or the split, since their false means that
//   nothing remains; memory running out in it throws std::bad_alloc.
// The operations keep no state; they may run at the same time on different arrays.
#pragma once

#include "geometry/point2darray.h"

// Offsets narrower than this return the cleaned input.
inline constexpr double OFFSET_MIN_DISTANCE = 0.0001;
// The widest angle between two points of a round join: π/6 in single precision.
inline constexpr double OFFSET_MAX_JOIN_ANGLE = 0.5235987901687622;
// A join point this close to the point before it is left out.
inline constexpr double OFFSET_JOIN_POINT_TOLERANCE = 0.001;
// The most interior points of one round join (a chord error of about 10^-8 of the distance):
// a tolerance far too small for the distance still gives a bounded ring.
inline constexpr int OFFSET_MAX_JOIN_POINTS = 10000;
// The simple split merges points closer than this.
inline constexpr double SPLIT_MERGE_TOLERANCE = 0.00001;
// How often OffsetPolyline may hand the piece holding the closing line back to itself; a piece
// that keeps splitting fails instead of recursing without end.
inline constexpr int OFFSET_POLYLINE_MAX_DEPTH = 8;
