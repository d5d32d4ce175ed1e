// Thinning flattened polylines and rings, measured rather than listed: every point dropped lies
// within the tolerance of what is kept, every point kept is one given, and a circle flattened at
// the machine's approximation, offset and thinned stays within the tolerance of its true offset.
#include "core/libraryservices.h"
#include "curvesampling.h"
#include "geometry/circle.h"
#include "geometry/point2darray.h"
#include "geometry/polylineoffset.h"
#include "geometry/polylinesimplify.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kTolerance = 0.001;

// The fewest chords round a circle of that radius that stay within tolerance of it: each spans
// at most 2 acos(1 - tolerance / radius). Halving stretches, as the thinning does, keeps at most
// twice as many.
std::size_t FewestChords(double radius, double tolerance)
{
    return static_cast<std::size_t>(
        std::ceil(std::numbers::pi / std::acos(1.0 - tolerance / radius)));
}

// n points round the circle, counter-clockwise from angle 0, each moved out by wiggle(i).
template <typename TWiggle>
CDPoint2DArray CircleRing(double radius, int n, TWiggle wiggle)
{
    CDPoint2DArray ring;
    for (int i = 0; i < n; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / n;
        const double r = radius + wiggle(i);
        ring.emplace_back(r * std::cos(angle), r * std::sin(angle));
    }
    return ring;
}

CDPoint2DArray DenseCircle(double radius, int n)
{
    return CircleRing(radius, n, [](int) { return 0.0; });
}

// The points of the square of side 1 at steps of 1/perSide along its edges, counter-clockwise.
CDPoint2DArray DenseSquare(int perSide)
{
    CDPoint2DArray ring;
    const CDPoint2D corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int side = 0; side < 4; ++side) {
        const CDPoint2D& a = corners[side];
        const CDPoint2D& b = corners[(side + 1) % 4];
        for (int i = 0; i < perSide; ++i)
            ring.push_back(a + (b - a) * (static_cast<double>(i) / perSide));
    }
    return ring;
}

// n + 1 points along the line from (0, 0) to (1, 0), each moved up by wiggle(i).
template <typename TWiggle>
CDPoint2DArray DenseLine(int n, TWiggle wiggle)
{
    CDPoint2DArray line;
    for (int i = 0; i <= n; ++i)
        line.emplace_back(static_cast<double>(i) / n, wiggle(i));
    return line;
}

// The points as a polyline for the distance helpers: a ring with its first point again at the
// end.
std::vector<CDPoint2D> AsPolyline(const CDPoint2DArray& points, bool closed)
{
    std::vector<CDPoint2D> polyline(points.begin(), points.end());
    if (closed && !points.empty()) polyline.push_back(points.front());
    return polyline;
}

// Whether kept is given with points left out, starting at given's first point.
bool IsKeptFrom(const CDPoint2DArray& kept, const CDPoint2DArray& given)
{
    if (kept.empty() || given.empty() || !(kept.front() == given.front())) return false;
    std::size_t at = 0;
    for (const CDPoint2D& p : kept) {
        while (at < given.size() && !(given[at] == p))
            ++at;
        if (at == given.size()) return false;
        ++at;
    }
    return true;
}

void ExpectThinnedWithin(const CDPoint2DArray& given, const CDPoint2DArray& kept, double tolerance,
                         bool closed)
{
    EXPECT_TRUE(IsKeptFrom(kept, given));
    if (!closed) {
        EXPECT_TRUE(kept.back() == given.back()) << "the last point of a polyline is kept";
    } else {
        EXPECT_EQ(GetSequenceWinding(kept), GetSequenceWinding(given));
    }
    // A hair over the tolerance: the distances are measured in another way than the code's.
    EXPECT_LE(curvesampling::FarthestDistance(AsPolyline(given, closed), AsPolyline(kept, closed)),
              tolerance * (1.0 + 1e-9));
}

TEST(PolylineSimplify, KeepsWhatTheShapeNeedsAndNothingMore)
{
    const struct
    {
        std::string name;
        CDPoint2DArray points;
        bool closed;
        // The points kept: at least and at most.
        std::size_t fewest;
        std::size_t most;
    } cases[] = {
        {"circle of 0.125 at steps of 0.001", DenseCircle(0.125, 785), true,
         FewestChords(0.125, kTolerance), 2 * FewestChords(0.125, kTolerance)},
        {"circle of 5 at steps of 0.001", DenseCircle(5.0, 31416), true,
         FewestChords(5.0, kTolerance), 2 * FewestChords(5.0, kTolerance)},
        {"square sampled along its edges", DenseSquare(500), true, 4, 4},
        {"line wiggling within the tolerance",
         DenseLine(1000, [](int i) { return i % 2 == 0 ? 0.00045 : -0.00045; }), false, 2, 2},
        // The spike and its foot on either side.
        {"line with a spike", DenseLine(1000, [](int i) { return i == 400 ? 0.003 : 0.0; }), false,
         5, 5},
        // The turning point lies on the line of the ends but far from the edge between them.
        {"line that doubles back", CDPoint2DArray({{0, 0}, {1, 0}, {2, 0}, {1.5, 0}}), false, 3, 3},
        {"ring narrower than the tolerance",
         CDPoint2DArray({{0, 0}, {1, 0}, {2, 0.0004}, {1, 0.0008}}), true, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CDPoint2DArray kept = SimplifyPolyline(c.points, kTolerance, c.closed);
        EXPECT_GE(kept.size(), c.fewest);
        EXPECT_LE(kept.size(), c.most);
        ExpectThinnedWithin(c.points, kept, kTolerance, c.closed);
    }
}

// Wiggly rings of every scale: the property holds for points that lie on no simple curve.
TEST(PolylineSimplify, SeededWigglyRingsStayWithinTheTolerance)
{
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 40; ++round) {
        const double radius = 0.01 + 10.0 * unit(random);
        const double tolerance = radius * (0.0001 + 0.05 * unit(random));
        const int n = 3 + static_cast<int>(2000.0 * unit(random));
        const double amplitude = 3.0 * tolerance * unit(random);
        const CDPoint2DArray ring =
            CircleRing(radius, n, [&](int) { return amplitude * (unit(random) - 0.5); });
        const bool closed = round % 2 == 0;
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << n << " points");
        ExpectThinnedWithin(ring, SimplifyPolyline(ring, tolerance, closed), tolerance, closed);
    }
}

TEST(PolylineSimplify, UnusableArgumentsGiveThePointsUnchanged)
{
    const CDPoint2DArray circle = DenseCircle(1.0, 100);
    CDPoint2DArray notFinite = circle;
    notFinite[50].y = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        std::string name;
        CDPoint2DArray points;
        double tolerance;
    } cases[] = {
        {"zero tolerance", circle, 0.0},
        {"negative tolerance", circle, -1.0},
        {"tolerance not a number", circle, std::numeric_limits<double>::quiet_NaN()},
        {"a point not a number", notFinite, kTolerance},
        {"two points", CDPoint2DArray({{0, 0}, {1, 0}}), kTolerance},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool closed : {false, true}) {
            const CDPoint2DArray kept = SimplifyPolyline(c.points, c.tolerance, closed);
            ASSERT_EQ(kept.size(), c.points.size());
            for (std::size_t i = 0; i < kept.size(); ++i) {
                EXPECT_TRUE(kept[i] == c.points[i] ||
                            (std::isnan(kept[i].y) && std::isnan(c.points[i].y)));
            }
        }
    }
}

// The road of an offset copy: a circle flattened at the machine's approximation (one step per
// tolerance along it), offset and thinned. Every point of the ring, corners and the middles of
// its edges alike, lies within the tolerance of the true offset (the circle of radius r - d or
// r + d about the same centre), on the side asked, with a few dozen points where the flattening
// gave one per tolerance length.
TEST(ThinFlattenedContour, AnOffsetCircleStaysWithinTheToleranceOfItsTrueOffset)
{
    const struct
    {
        std::string name;
        double radius;
        double distance;
        // Toward the centre (left of the counter-clockwise flattening).
        bool inward;
    } cases[] = {
        {"hole of 0.125 shrunk by 0.1", 0.125, 0.1, true},
        {"hole of 0.125 grown by 0.1", 0.125, 0.1, false},
        {"circle of 5 grown by 0.1", 5.0, 0.1, false},
        {"circle of 5 shrunk by 0.1", 5.0, 0.1, true},
        {"hole of 0.125 grown by a hair", 0.125, 0.0005, false},
    };
    const CDPoint2D centre(3.0, -2.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDPoint2DArray flattened;
        CDCircle(centre, c.radius)
            .GetPolygon(flattened, EToleranceKind::Machine, ELengthUnit::Inches, false);
        std::vector<CDPoint2DArray> rings;
        ASSERT_TRUE(flattened.OffsetPolygon(rings, c.distance, c.inward, kTolerance));
        ASSERT_EQ(rings.size(), 1U);
        const CDPoint2DArray ring = ThinFlattenedContour(rings.front(), kTolerance, true);
        const double trueRadius = c.inward ? c.radius - c.distance : c.radius + c.distance;
        // Thinned within half the tolerance.
        EXPECT_LE(ring.size(), 2 * FewestChords(trueRadius, kTolerance / 2.0))
            << "from " << rings.front().size();
        EXPECT_EQ(GetSequenceWinding(ring), GetSequenceWinding(flattened));

        double farthest = 0.0;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const CDPoint2D& a = ring[i];
            const CDPoint2D& b = ring[(i + 1) % ring.size()];
            for (const double along : {0.0, 0.25, 0.5, 0.75})
                farthest = std::max(
                    farthest, std::fabs((a + (b - a) * along).GetDistance(centre) - trueRadius));
        }
        EXPECT_LE(farthest, kTolerance);
    }
}

}  // namespace
