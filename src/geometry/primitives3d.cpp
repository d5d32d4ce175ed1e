#include "geometry/primitives3d.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

namespace {

// pi/180 and pi/2 as single-precision values, written out as the doubles they are.
constexpr double kDegreeInRadians = 0.017453293005625408;
constexpr double kQuarterTurn = static_cast<double>(1.5707964F);

}  // namespace

void C3DPrimatives::GetStadiumOutline(int segments, double width, double height,
                                      CDPoint2DArray& points, bool keepOrder)
{
    assert(segments >= MIN_STADIUM_SEGMENTS && "a half circle needs at least two segments");
    const int c = std::max(segments, MIN_STADIUM_SEGMENTS);
    const auto count = static_cast<std::size_t>(2 * c + 3);
    points.assign(count, CDPoint2D());
    const double step = (180.0 / c) * kDegreeInRadians;
    const auto last = count - 1;  // index 2c + 2

    if (height <= width) {
        // Ends left and right: the left arc from the top of the left end downwards, mirrored
        // into the right arc.
        const double f = (width - height) / 2.0;
        const double r = height / 2.0;
        points[0] = CDPoint2D(f, r);
        for (int i = 0; i <= c; ++i) {
            const double a = i * step + kQuarterTurn;
            const double x = r * std::cos(a) - f;
            const double y = r * std::sin(a);
            const auto k = static_cast<std::size_t>(i);
            points[k + 1] = CDPoint2D(x, y);
            points[last - k] = CDPoint2D(-x, y);
        }
    } else {
        // Ends at the top and bottom: the upper arc from the right counter-clockwise, mirrored
        // into the lower arc.
        const double f = (height - width) / 2.0;
        const double r = width / 2.0;
        points[0] = CDPoint2D(r, f);
        for (int i = 0; i <= c; ++i) {
            const double a = i * step;
            const double x = r * std::cos(a);
            const double y = r * std::sin(a) + f;
            const auto k = static_cast<std::size_t>(i);
            points[k + 1] = CDPoint2D(x, y);
            points[last - k] = CDPoint2D(x, -y);
        }
    }

    if (!keepOrder) std::reverse(points.begin(), points.end());
}
