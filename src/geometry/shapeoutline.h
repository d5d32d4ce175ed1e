// Helpers shared by the closed shapes (circle, rectangle, ellipse, oval, rounded rectangle,
// regular polygon): the append rule of their flattened outlines, the bound on their point
// counts, and the quarter arcs that are computed once and mirrored into a whole outline.
//
// Contract:
// - Flattened outlines of closed shapes run counter-clockwise and end with a copy of their
//   start. Appended to a non-empty array, the first point is left out when it lies within
//   CLOSED_SHAPE_JOIN_TOLERANCE (0.001) of the array's last point, so outlines of several pieces
//   chain without duplicate joints.
// - No shape puts out more than MAX_OUTLINE_STEPS_PER_QUARTER steps for a quarter turn of its
//   outline, whatever its size or tolerance: a huge radius, a vanishing tolerance or a value that
//   is not a number gives a bounded answer.
#pragma once

#include "geometry/point2darray.h"

// Points this close count as one where outlines chain.
inline constexpr double CLOSED_SHAPE_JOIN_TOLERANCE = 0.001;

// The most steps a quarter turn of an outline is flattened into (400,001 points for a whole
// circle, 6.4 MB). At this count the chord of a circle of radius r lies within r · 1.3e-10 of the
// curve, so the cap never shows on a machine: it only stops a broken size or tolerance from
// asking for billions of points.
inline constexpr int MAX_OUTLINE_STEPS_PER_QUARTER = 100000;

// A computed step count truncated toward zero and held to [0, MAX_OUTLINE_STEPS_PER_QUARTER];
// a value that is not a number gives 0.
[[nodiscard]] int TruncateStepCount(double steps);

// Appends outline to points by the closed shapes' rule: without append every point is added
// (points must be empty: programming error otherwise, the points are added all the same); with
// append the first point is left out when points is not empty and its last point lies within
// CLOSED_SHAPE_JOIN_TOLERANCE of it. The array grows geometrically, so appending many outlines one
// by one costs time and copies linear in the points.
void AppendClosedOutline(CDPoint2DArray& points, const CDPoint2DArray& outline, bool append);

// The first quarter of the ellipse of semi-axes a and b about the origin, in n steps (n + 1
// points, n ≥ 1): step i at the angle i · kHalfPi / n rounded to single precision, the point
// (a · c, b · s) with the angle's cosine c and sine s rounded to single precision. Circles pass
// a = b = radius. The single-precision values are what the outlines have always been cut with.
[[nodiscard]] CDPoint2DArray SinglePrecisionQuarter(double a, double b, int n);

// The whole outline from its first quarter q (n + 1 points from the positive x axis to the
// positive y axis): q, then the mirror images (−x, y) of q[n − 1] … q[0], then the mirror images
// (x, −y) of the points so far from the next-to-last back to index 1, and with
// withClosingMirror also index 0 (the mirror of the start, which closes the outline as 4n + 1
// points). Without it the result has 4n points and the caller closes it.
[[nodiscard]] CDPoint2DArray MirrorQuarter(const CDPoint2DArray& q, bool withClosingMirror);
