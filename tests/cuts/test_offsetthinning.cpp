// Offset copies hold what their outlines need: a curve flattened at the machine's approximation
// and offset keeps a few dozen points round a small circle, not one every tolerance length, and
// every point of it, corners and the middles of its edges, lies within that approximation of the
// true offset, on the side asked.
#include "../geometry/curvesampling.h"
#include "cuts/combinedcut.h"
#include "cuts/drillcut.h"
#include "cuts/linecut.h"
#include "cuts/textcut.h"
#include "geometry/axisalignedrect.h"
#include "linecutfixtures.h"
#include "parentcutfixtures.h"
#include "support/patterncuts.h"
#include "support/toolpathconfigsupport.h"
#include "textcutfixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace PARENT_CUT_TEST;
using LINE_CUT_TEST::CSegmentRecord;
using LINE_CUT_TEST::Records;

// The holes are drilled with a tool of 1/8 in, narrower than they are.
class OffsetThinning : public CParentCutTest
{
  protected:
    OffsetThinning()
    {
        m_services->toolLibrary.AddTool(MakeTestTool("E", CMillToolGeometry::END_FLAT, 0.125));
    }
};

// The machine's curve approximation of the test services, in inches.
constexpr double kTolerance = 0.001;
constexpr double kDistance = 0.1;
constexpr double kHoleRadius = 0.125;

// The corners of a closed line cut of straight lines, in order, without the first again.
std::vector<CDPoint2D> Vertices(const CLineCut& line)
{
    std::vector<CDPoint2D> vertices;
    for (const CSegmentRecord& record : Records(line)) {
        EXPECT_EQ(record.kind, 'L');
        vertices.push_back(record.start);
    }
    if (!vertices.empty()) vertices.push_back(Records(line).back().end);
    if (vertices.size() > 1 && vertices.front().IsNear(vertices.back(), 1e-12)) vertices.pop_back();
    return vertices;
}

// The largest |error(p)| over the corners of the closed contour and points along its edges.
template <typename TError>
double LargestError(const std::vector<CDPoint2D>& contour, TError error)
{
    double largest = 0.0;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const CDPoint2D& a = contour[i];
        const CDPoint2D& b = contour[(i + 1) % contour.size()];
        for (const double along : {0.0, 0.25, 0.5, 0.75})
            largest = std::max(largest, std::fabs(error(a + (b - a) * along)));
    }
    return largest;
}

// The signed distance from p to the boundary of the axis-aligned rectangle of half sizes hx, hy
// about the origin: positive outside, negative inside.
double SignedDistanceToRectangle(const CDPoint2D& p, double hx, double hy)
{
    const double dx = std::fabs(p.x) - hx;
    const double dy = std::fabs(p.y) - hy;
    if (dx > 0.0 || dy > 0.0) return std::hypot(std::max(dx, 0.0), std::max(dy, 0.0));
    return std::max(dx, dy);
}

const CLineCut& LineOf(const CSharedPointerWContainer& cut)
{
    const auto* line = dynamic_cast<const CLineCut*>(cut->GetCut());
    EXPECT_NE(line, nullptr);
    return *line;
}

struct CSideCase
{
    std::string name;
    bool inward;
    // The radius of a hole's offset ring and the most segments it may have: thinned within a
    // quarter of the tolerance before the offset and again after it, a circle keeps at most about
    // twice the fewest chords that stay within that quarter (22 and 67 for these radii).
    double ringRadius;
    int mostSegments;
};

// Outside, the area grows and its holes shrink; inside, the reverse.
const CSideCase kSides[] = {
    {"outside", false, kHoleRadius - kDistance, 44},
    {"inside", true, kHoleRadius + kDistance, 140},
};

// A 6 x 6 rectangle minus a 3 x 3 grid of holes of 0.25, offset either way: the outline's ring
// lies at the distance from the rectangle, each hole's ring on the circle of the hole's radius
// less or more the distance, in a few dozen segments or a little more (the flattening gave a hole
// about 790).
TEST_F(OffsetThinning, ACombinationsRingsLieWithinTheApproximationOfTheTrueOffset)
{
    for (const CSideCase& side : kSides) {
        SCOPED_TRACE(side.name);
        const CSharedPointerWContainer grid =
            MakePatternGrid({3, 3, 1.25, 2.0 * kHoleRadius, true, "Grid"});
        ConfigureTestCut(*grid->GetCut(), "Grid", "E", CCutToolPathConfig::LOCATION_ON_LINE, 0.25);
        const auto& drill = dynamic_cast<const CDrillCut&>(*grid->GetCut());
        std::vector<CDPoint2D> centres;
        for (std::size_t i = 0; i < drill.GetHoles().GetCount(); ++i)
            centres.push_back(drill.GetHoles().GetHole(i));
        const CSharedPointerWContainer holder = MakeCombination(
            {MakeRectangle({0, 0}, 6.0, 6.0)}, {grid}, CBooleanOps::OPERATION_SUBTRACT);

        CCutArray out;
        ASSERT_TRUE(holder->GetCut()->Offset(out, kDistance, side.inward));
        ASSERT_EQ(out.size(), 1U);
        const CCombinedCut& offset = CombinationOf(out.front());
        ASSERT_EQ(offset.GetTargets().size(), 1U);
        ASSERT_EQ(offset.GetClips().size(), centres.size());

        const double shift = side.inward ? -kDistance : kDistance;
        const std::vector<CDPoint2D> outline = Vertices(LineOf(offset.GetTargets().front()));
        EXPECT_LE(LargestError(outline,
                               [&](const CDPoint2D& p) {
                                   return SignedDistanceToRectangle(p, 3.0, 3.0) - shift;
                               }),
                  kTolerance);

        for (const CSharedPointerWContainer& clip : offset.GetClips()) {
            const CLineCut& ring = LineOf(clip);
            const std::vector<CDPoint2D> points = Vertices(ring);
            ASSERT_FALSE(points.empty());
            const CDPoint2D centre = *std::min_element(
                centres.begin(), centres.end(), [&](const CDPoint2D& a, const CDPoint2D& b) {
                    return a.GetDistance(points.front()) < b.GetDistance(points.front());
                });
            EXPECT_LE(ring.GetSegmentCount(), side.mostSegments);
            EXPECT_LE(LargestError(points,
                                   [&](const CDPoint2D& p) {
                                       return p.GetDistance(centre) - side.ringRadius;
                                   }),
                      kTolerance);
        }

        // The area lies on the side asked: the rim's square less the holes' circles, within
        // the approximation along every edge.
        const double side2 = 6.0 + 2.0 * shift;
        const double corners = side.inward ? 0.0 : (4.0 - std::numbers::pi) * kDistance * kDistance;
        const double holes = static_cast<double>(centres.size()) * std::numbers::pi *
                             side.ringRadius * side.ringRadius;
        const double perimeter = 4.0 * side2 + static_cast<double>(centres.size()) * 2.0 *
                                                   std::numbers::pi * side.ringRadius;
        EXPECT_NEAR(offset.GetArea(), side2 * side2 - corners - holes, perimeter * kTolerance);
    }
}

// The distance from p to the nearest edge of the closed contours.
double DistanceToContours(const CDPoint2D& p, const std::vector<std::vector<CDPoint2D>>& contours)
{
    double nearest = std::numeric_limits<double>::infinity();
    for (const std::vector<CDPoint2D>& contour : contours)
        for (std::size_t i = 0; i < contour.size(); ++i)
            nearest = std::min(nearest, curvesampling::DistanceToSegment(
                                            p, contour[i], contour[(i + 1) % contour.size()]));
    return nearest;
}

// The line cuts of an offset: the one line, or the members of the combination.
std::vector<const CLineCut*> LinesOf(const CCutArray& out)
{
    std::vector<const CLineCut*> lines;
    for (const CSharedPointerWContainer& cut : out) {
        if (const auto* line = dynamic_cast<const CLineCut*>(cut->GetCut())) lines.push_back(line);
        if (const auto* combination = dynamic_cast<const CCombinedCut*>(cut->GetCut()))
            for (const CSharedPointerWContainer& member : combination->GetMembers())
                lines.push_back(&LineOf(member));
    }
    return lines;
}

// An L of line cuts offset either way: its round joins, a point every tolerance along them as
// they were made (about 390 a quarter turn at 0.25), are a dozen or two, and every point of the
// ring lies at the distance from the L.
TEST_F(OffsetThinning, ALineCutsRoundCornersHoldWithinTheApproximation)
{
    const std::vector<std::vector<CDPoint2D>> shape{
        {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}};
    const double distance = 0.25;
    // Outside, five corners are rounded; inside, the one that turns the other way.
    for (const auto& [inward, mostSegments] : {std::pair{false, 150}, std::pair{true, 40}}) {
        SCOPED_TRACE(inward ? "inside" : "outside");
        const std::unique_ptr<CLineCut> l =
            LINE_CUT_TEST::MakePolyline({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, true);
        CCutArray out;
        // A line cut's side flag asks for the left: inside for this counter-clockwise L.
        ASSERT_TRUE(l->Offset(out, distance, inward));
        const std::vector<const CLineCut*> lines = LinesOf(out);
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_LE(lines.front()->GetSegmentCount(), mostSegments);
        EXPECT_LE(LargestError(
                      Vertices(*lines.front()),
                      [&](const CDPoint2D& p) { return DistanceToContours(p, shape) - distance; }),
                  kTolerance);
        // Straight sides stay exactly where they are.
        const CDAxisAlignedRect& box = lines.front()->GetAxisAlignedRect();
        const double reach = inward ? -distance : distance;
        EXPECT_NEAR(box.GetWidth(), 3.0 + 2.0 * reach, 1e-9);
        EXPECT_NEAR(box.GetHeight(), 3.0 + 2.0 * reach, 1e-9);
    }
}

// A letter offset either way: every point of its rings lies at the distance from the letter's
// outline (flattened at the same approximation), and the round joins at its corners hold a few
// points each where they were made with one every tolerance along them.
TEST_F(OffsetThinning, ALettersRingsLieAtTheDistanceFromItsOutline)
{
    const CSharedPointerWContainer text = TEXT_CUT_TEST::MakeText("L");
    std::vector<CCutPolygonRep> representations;
    text->GetCut()->GetPolygonRepresentations(representations, EToleranceKind::Machine, true);
    std::vector<std::vector<CDPoint2D>> outline;
    for (const CCutPolygonRep& representation : representations) {
        for (const CDPolygonWithHoles& polygon : representation.Polygons) {
            const CDPoint2DArray& outer = polygon.GetOuter().GetPoints();
            outline.emplace_back(outer.begin(), outer.end());
            for (int i = 0; i < polygon.GetHoleCount(); ++i) {
                const CDPoint2DArray& hole = polygon.GetHole(i).GetPoints();
                outline.emplace_back(hole.begin(), hole.end());
            }
        }
    }
    ASSERT_EQ(outline.size(), 1U) << "the letter's one edge";
    ASSERT_LE(outline.front().size(), 10U) << "straight edges";

    const double distance = 0.02;
    // Outside, five corners are rounded; inside, the one that turns the other way.
    for (const auto& [inward, mostSegments] : {std::pair{false, 40}, std::pair{true, 15}}) {
        SCOPED_TRACE(inward ? "inward" : "outward");
        CCutArray out;
        ASSERT_TRUE(text->GetCut()->Offset(out, distance, inward));
        const std::vector<const CLineCut*> lines = LinesOf(out);
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_LE(lines.front()->GetSegmentCount(), mostSegments);
        EXPECT_LE(LargestError(Vertices(*lines.front()),
                               [&](const CDPoint2D& p) {
                                   return DistanceToContours(p, outline) - distance;
                               }),
                  kTolerance);
    }
}

}  // namespace
