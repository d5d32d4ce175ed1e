// The 3D view's direction symbols, measured: where they sit along a strip, which way their tips
// point, how many vertices the joined strip takes, and the rotation they are turned by.
#include "document/view3dsymbols.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using CVector = std::array<float, 3>;

// Checks the placing and building of direction symbols by measuring the resulting points, without
// drawing anything. Strips() wraps plain vertex lists into the form that
// Build3DViewDirectionSymbols() takes, while the placement tests hand one list straight to
// PlaceDirectionSymbols(). Distance() and AlongStrip() turn points back into lengths, which are
// compared with the spacing, 1 divided by the frequency. The last test checks GetRotationBetween()
// by itself on random pairs of directions.
C3DViewLineStrips Strips(std::vector<std::vector<C3DViewLineVertex>> strips)
{
    C3DViewLineStrips lines;
    // Sized before the move below, because strips can no longer be counted on for its size once it
    // has been moved from.
    lines.cutNumbers.assign(strips.size(), 1);
    lines.strips = std::move(strips);
    return lines;
}

float Distance(const CVector& a, const CVector& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// The distance along the strip to the point nearest p.
float AlongStrip(const std::vector<C3DViewLineVertex>& strip, const CVector& p)
{
    float travelled = 0.0f;
    float best = 1e9f;
    float along = 0.0f;
    for (std::size_t i = 0; i + 1 < strip.size(); ++i) {
        const CVector a{strip[i].x, strip[i].y, strip[i].z};
        const CVector b{strip[i + 1].x, strip[i + 1].y, strip[i + 1].z};
        const float length = Distance(a, b);
        // Each segment is tried at 1001 evenly spaced points, so on a leg of length 0.5 the result
        // is off by no more than about 0.0005, well inside the 2e-3 that the spacing test allows.
        for (int k = 0; k <= 1000; ++k) {
            const float t = k / 1000.0f;
            const CVector q{a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]),
                            a[2] + t * (b[2] - a[2])};
            if (const float d = Distance(p, q); d < best) {
                best = d;
                along = travelled + t * length;
            }
        }
        travelled += length;
    }
    return along;
}

TEST(DirectionSymbols, SitEverySpacingAlongTheStripAcrossSegmentEnds)
{
    // An L of lengths 0.5 and 0.45: at frequency 5 the symbols sit at 0.2, 0.4, 0.6 and 0.8.
    const std::vector<C3DViewLineVertex> strip{{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0.45f, 0}};
    std::vector<CDirectionSymbolPlacement> placements;
    // The spacing runs on past the corner at 0.5, so the third symbol lies 0.1 up the second leg.
    // Starting afresh at the corner would give 0.2, 0.4, 0.7 and 0.9, again four symbols, which is
    // why the positions are checked as well as the count.
    PlaceDirectionSymbols(placements, 5, strip);
    ASSERT_EQ(placements.size(), 4U);
    for (std::size_t i = 0; i < placements.size(); ++i)
        EXPECT_NEAR(AlongStrip(strip, placements[i].position), 0.2f * (i + 1), 2e-3f) << i;
}

// symbols is the expected total over all strips of the case: 2 means 10 + 11 = 21 vertices. Zero
// is handled apart because the type is unsigned and symbols - 1 would wrap around.
struct CCountCase
{
    const char* name;
    std::vector<std::vector<C3DViewLineVertex>> strips;
    int frequency;
    std::size_t symbols;
};

TEST(DirectionSymbols, CountsOfTheStripsThatGetNone)
{
    const CCountCase cases[] = {
        {"one vertex", {{{0, 0, 0}}}, 5, 0},
        {"shorter than the spacing", {{{0, 0, 0}, {0.19f, 0, 0}}}, 5, 0},
        {"a tiny segment adds nothing", {{{0, 0, 0}, {0.0000005f, 0, 0}, {0.3f, 0, 0}}}, 5, 1},
        {"frequency below 1 counts as 1", {{{0, 0, 0}, {2.5f, 0, 0}}}, 0, 2},
        {"two strips each from their start",
         {{{0, 0, 0}, {0.3f, 0, 0}}, {{0, 1, 0}, {0, 1.3f, 0}}},
         5,
         2},
    };
    for (const CCountCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<C3DViewSymbolVertex> vertices =
            Build3DViewDirectionSymbols(Strips(c.strips), c.frequency, 3);
        // The first symbol takes 10 vertices, each further one 11.
        EXPECT_EQ(vertices.size(), c.symbols == 0 ? 0 : 10 + 11 * (c.symbols - 1));
    }
}

TEST(DirectionSymbols, AtMostAThousandOnOneSegment)
{
    const std::vector<C3DViewLineVertex> strip{{0, 0, 0}, {300, 0, 0}};
    std::vector<CDirectionSymbolPlacement> placements;
    // At frequency 10 the spacing is 0.1, so 300 units would hold about 3000 symbols without a
    // limit.
    PlaceDirectionSymbols(placements, 10, strip);
    EXPECT_EQ(placements.size(), 1000U);
}

TEST(DirectionSymbols, TheTipPointsTheWayTheToolTravels)
{
    // Each direction has length 1, so the dot product below is a plain distance along d.
    const CVector directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0.6f, -0.8f, 0}};
    for (const CVector& d : directions) {
        SCOPED_TRACE(testing::Message() << d[0] << ", " << d[1]);
        // At frequency 2 a strip of length 1 gets its one symbol at 0.5 and none at its very end.
        const std::vector<C3DViewSymbolVertex> v =
            Build3DViewDirectionSymbols(Strips({{{0, 0, 0}, {d[0], d[1], d[2]}}}), 2, 5);
        ASSERT_EQ(v.size(), 10U);
        // The tip is vertex 0; the base corners 1, 2, 3 and 5 lie behind it along d.
        const CVector tip{v[0].x, v[0].y, v[0].z};
        EXPECT_NEAR(Distance(tip, {0.5f * d[0], 0.5f * d[1], 0.5f * d[2]}), 0.04f, 1e-5f);
        for (const std::size_t corner : {1U, 2U, 3U, 5U}) {
            const CVector back{tip[0] - v[corner].x, tip[1] - v[corner].y, tip[2] - v[corner].z};
            const float ahead = back[0] * d[0] + back[1] * d[1] + back[2] * d[2];
            EXPECT_NEAR(ahead, 0.08f, 1e-5f) << corner;
        }
    }
}

TEST(DirectionSymbols, AVerticalSegmentStillGetsAWellFormedSymbol)
{
    for (const float dz : {1.0f, -1.0f}) {
        const std::vector<C3DViewSymbolVertex> v =
            Build3DViewDirectionSymbols(Strips({{{0, 0, 0}, {0, 0, dz}}}), 2, 5);
        ASSERT_EQ(v.size(), 10U);
        // The base stays a square of side 0.016 about the strip.
        EXPECT_NEAR(std::hypot(v[1].x - v[2].x, v[1].y - v[2].y, v[1].z - v[2].z), 0.016f, 1e-5f);
        for (const C3DViewSymbolVertex& p : v)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.nx));
    }
}

TEST(RotationBetween, TurnsOneDirectionIntoTheOther)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    for (int i = 0; i < 200; ++i) {
        const CVector from{coordinate(random), coordinate(random), coordinate(random)};
        const CVector to{coordinate(random), coordinate(random), coordinate(random)};
        CQuaternionF q;
        if (!GetRotationBetween(q, from, to)) continue;
        const CVector turned = q.Rotate(from);
        // A rotation keeps the length of from, so to is first brought to that length: with lengths
        // 1 and 0.5 the scale is 2.
        const float scale = std::hypot(from[0], from[1], from[2]) / std::hypot(to[0], to[1], to[2]);
        EXPECT_NEAR(Distance(turned, {to[0] * scale, to[1] * scale, to[2] * scale}), 0.0f, 1e-4f);
    }
}

}  // namespace
