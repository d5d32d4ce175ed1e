// The judge of rapid moves: a record of the stock that a machine program's feed moves have cut
// away, built from the moves rs274 made of the program (rs274judge.h), and the check that no
// rapid move puts the cutter into stock that is still there. A rapid is the one move a
// controller makes at full speed without cutting: into solid stock it breaks the tool or throws
// the part.
//
// Model: the stock is solid below `top` (the program height of the stock's top face, which the
// test may put at a start depth it treats as faced) until a feed or arc move sweeps a cutter
// through it. A cutter is a flat, ball or V end of a radius, in the program's length unit; the
// moves name the tool in the spindle, and the test tells which cutter each tool number is.
// Removed stock is known exactly at any place (the lowest cutter surface swept over it), not on
// a grid, so a rapid that returns to a point already cut is never flagged by rounding of the map.
//
// A rapid is clear when, at every point of its path below the top, the cutter's tip and its
// footprint (rings out to just inside the cutter's radius, the margin allowing for the printed
// digits and the simplification of contours) lie no lower than the stock left there, within
// `tolerance` (program unit): a pin of stock left standing under the cutter counts as much as
// stock at its rim.
#pragma once

#include "support/rs274judge.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

struct CCutterShape
{
    enum class EEnd
    {
        Flat,
        Ball,
        V,
    };
    EEnd end = EEnd::Flat;
    double radius = 0.0;
    // Half the included angle of a V end, in radians.
    double halfAngle = 0.0;

    // How far above the tip the cutter's surface lies at `distance` from its axis (for
    // distance within the radius).
    [[nodiscard]] double HeightAt(double distance) const;
};

// The cutter of each tool number the program uses.
using CCutterTable = std::map<int, CCutterShape>;

// Success when no rapid move of the program runs into stock that no earlier feed move removed;
// otherwise a failure naming the first such rapid (its index, end point, and how far it reaches
// into the stock).
[[nodiscard]] ::testing::AssertionResult
RapidsStayInClearedStock(const std::vector<CRs274Move>& moves, const CCutterTable& cutters,
                         double top, double tolerance);
