// Hand-made zig-zag pocket runs for the stock simulation's tests and benchmarks: the tool centre
// sweeps a rectangle row by row, rows alternating in direction and joined along the sides, so a
// tool of radius r with a stepover of at most 2r clears the rectangle grown by r.
#pragma once

#include "toolpath/toolpathpoint.h"

#include <algorithm>
#include <cmath>
#include <vector>

// One run over the tool-centre rectangle (x0, y0)..(x1, y1) at the depth, rows `stepover` apart
// from y0, the last row on y1.
[[nodiscard]] inline std::vector<CToolPathPoint> ZigZagRun(double x0, double y0, double x1,
                                                           double y1, double stepover, double depth)
{
    std::vector<CToolPathPoint> run;
    const auto rows = static_cast<int>(std::ceil((y1 - y0) / stepover - 1e-9));
    for (int i = 0; i <= rows; ++i) {
        const double y = std::min(y0 + i * stepover, y1);
        const double from = i % 2 == 0 ? x0 : x1;
        const double to = i % 2 == 0 ? x1 : x0;
        run.emplace_back(from, y, depth, CToolPathPoint::FEED);
        run.emplace_back(to, y, depth, CToolPathPoint::FEED);
    }
    return run;
}
