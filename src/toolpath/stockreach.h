// How far a cut's tool paths reach beyond the edge of the stock, seen from above: a cut placed
// off the part (a hole grid laid out past its edge, a shape dragged over it) still makes a
// program, and the job tells the user which cuts do so.
//
// Contract:
// - Coordinates are those of CToolPathPoint: the part's length unit, origin at the part's centre,
//   y up, z a depth below the stock top. The stock is CPartStock's solid seen from above: the
//   rectangle of Width by Height, or the stadium of the same extents, centred on the origin.
// - The tool is a disc of toolRadius round its path (0 for a point, e.g. a drag tool). Only moves
//   that cut count: every move but a rapid, and of each only the part below the stock top
//   (z > 0). A full circle (CIRCLE_CW or CIRCLE_CCW and its CENTRE point) sweeps the disc round
//   its centre. The first point of a run counts too: the tool plunges onto it.
// - Both footprints are convex, so a straight move reaches farthest at one of its ends.
// - The regular and final runs are measured (what the program writes); a roughing tool's runs
//   are not.
// - The answer is the largest distance by which the tool's disc passes the stock's edge; zero or
//   less when it stays inside everywhere, and -infinity when no move cuts at all.
#pragma once

#include "cuts/parts/partstock.h"
#include "toolpath/toolpathgroup.h"

[[nodiscard]] double MeasureReachBeyondStock(const CToolPathGroupArray& groups,
                                             const CPartStock& stock, double toolRadius);
