#include "geometry/booleanops.h"
#include "geometry/clipperbridge.h"
#include "geometry/polygonfixtures.h"
#include "toolpath/allocationcount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace polygonfixtures;

constexpr int kSubtract = CBooleanOps::OPERATION_SUBTRACT;
constexpr int kIntersection = CBooleanOps::OPERATION_INTERSECTION;
constexpr int kAdd = CBooleanOps::OPERATION_ADD;

CPolygonObjectsArray Operand(std::vector<CDPolygonWithHoles> polygons)
{
    return CPolygonObjectsArray(polygons.begin(), polygons.end());
}

CPolygonObjectsArray Apply(int operation, const CPolygonObjectsArray& first,
                           const CPolygonObjectsArray& second, bool filled = true)
{
    CPolygonObjectsArray result;
    EXPECT_TRUE(CBooleanOps().Execute(operation, first, second, result, filled));
    return result;
}

// The area an operand covers, overlaps counted once.
double RegionArea(const CPolygonObjectsArray& operand)
{
    return TotalArea(Apply(kAdd, operand, {}));
}

// ---- worked cases ---------------------------------------------------------------------------

TEST(BooleanOps, WorkedCases)
{
    const CPolygonObjectsArray square = Operand({Polygon(Square(0, 0, 10))});
    const CPolygonObjectsArray shifted = Operand({Polygon(Square(5, 0, 10))});
    const CPolygonObjectsArray middle = Operand({Polygon(Square(4, 4, 2))});
    const CPolygonObjectsArray outside = Operand({Polygon(Square(20, 20, 3))});
    const CPolygonObjectsArray none;

    const struct
    {
        std::string name;
        int operation;
        CPolygonObjectsArray first;
        CPolygonObjectsArray second;
        std::vector<int> holesPerPolygon;
        double area;
    } cases[] = {
        {"AddOverlapping", kAdd, square, shifted, {0}, 150},
        {"IntersectOverlapping", kIntersection, square, shifted, {0}, 50},
        {"SubtractOverlapping", kSubtract, square, shifted, {0}, 50},
        {"SubtractMiddleLeavesHole", kSubtract, square, middle, {1}, 96},
        {"SubtractOutsideLeavesSquare", kSubtract, square, outside, {0}, 100},
        {"AddDisjointKeepsBoth", kAdd, square, outside, {0, 0}, 109},
        {"SubtractFromNothing", kSubtract, none, square, {}, 0},
        {"SubtractNothing", kSubtract, square, none, {0}, 100},
        {"IntersectWithNothing", kIntersection, square, none, {}, 0},
        {"IntersectNothingWith", kIntersection, none, square, {}, 0},
        {"IntersectDisjoint", kIntersection, square, outside, {}, 0},
        {"SubtractItself", kSubtract, square, square, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CPolygonObjectsArray result = Apply(c.operation, c.first, c.second);
        ASSERT_EQ(result.size(), c.holesPerPolygon.size());
        std::vector<int> holes;
        for (const CDPolygonWithHoles& polygon : result)
            holes.push_back(polygon.GetHoleCount());
        std::sort(holes.begin(), holes.end());
        EXPECT_EQ(holes, c.holesPerPolygon);
        EXPECT_NEAR(TotalArea(result), c.area, 1e-9);
        ExpectNormalised(result, true);
    }
}

TEST(BooleanOps, SubtractNothingReorientsAndCleansTheFirstOperand)
{
    // Outline clockwise and hole counter-clockwise (opposite to each other, so the hole still
    // cuts), closing points repeated, coordinates off the grid.
    CDPoint2DArray outline = Reversed(Rectangle(0.1234567, 0, 10, 10));
    outline.push_back(outline.front());
    CDPoint2DArray hole = Rectangle(2, 2, 3.0000004, 3);
    hole.push_back(hole.front());
    const CPolygonObjectsArray result =
        Apply(kSubtract, Operand({Polygon(outline, {hole})}), {}, false);

    ASSERT_EQ(result.size(), 1U);
    ASSERT_EQ(result[0].GetHoleCount(), 1);
    ExpectNormalised(result, false);
    const auto expectSameCorners = [](const CDPoint2DArray& got, const CDPoint2DArray& wanted) {
        ASSERT_EQ(got.size(), wanted.size());
        for (const CDPoint2D& p : wanted) {
            const bool found = std::any_of(got.begin(), got.end(),
                                           [&](const CDPoint2D& q) { return q.IsNear(p, 1e-6); });
            EXPECT_TRUE(found) << p.x << ", " << p.y;
        }
    };
    expectSameCorners(result[0].GetOuter().GetPoints(), Rectangle(0.123457, 0, 10, 10));
    expectSameCorners(result[0].GetHole(0).GetPoints(), Rectangle(2, 2, 3, 3));
}

TEST(BooleanOps, FilledArgumentAloneSetsTheFlag)
{
    CDPolygonWithHoles unfilled = Polygon(Square(0, 0, 10));
    unfilled.SetClosedFilled(true, false);
    const CPolygonObjectsArray first = Operand({unfilled});
    const CPolygonObjectsArray second = Operand({Polygon(Square(4, 4, 2))});
    for (const bool filled : {true, false}) {
        SCOPED_TRACE(filled);
        CPolygonObjectsArray result;
        ASSERT_TRUE(CBooleanOps().Execute(kSubtract, first, second, result, filled));
        ASSERT_EQ(result.size(), 1U);
        ExpectNormalised(result, filled);
    }
}

TEST(BooleanOps, NonZeroRuleWithinOneOperand)
{
    // Overlapping contours of one operand merge; a hole only cuts when it runs opposite to its
    // outline; an island inside a hole comes back as a polygon of its own.
    const struct
    {
        std::string name;
        CPolygonObjectsArray operand;
        std::vector<int> holesPerPolygon;
        double area;
    } cases[] = {
        {"OverlappingContoursMerge",
         Operand({Polygon(Square(0, 0, 10)), Polygon(Square(5, 0, 10))}),
         {0},
         150},
        {"HoleRunningWithItsOutlineCutsNothing",
         Operand({Polygon(Square(0, 0, 10), {Square(4, 4, 2)})}),
         {0},
         100},
        {"IslandInAHole",
         Operand(
             {Polygon(Square(0, 0, 10), {Reversed(Square(2, 2, 6))}), Polygon(Square(4, 4, 2))}),
         {0, 1},
         68},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CPolygonObjectsArray result = Apply(kAdd, c.operand, {});
        std::vector<int> holes;
        for (const CDPolygonWithHoles& polygon : result)
            holes.push_back(polygon.GetHoleCount());
        std::sort(holes.begin(), holes.end());
        EXPECT_EQ(holes, c.holesPerPolygon);
        EXPECT_NEAR(TotalArea(result), c.area, 1e-9);
        ExpectNormalised(result, true);
    }
}

TEST(BooleanOps, ResultMayBeAnOperand)
{
    CPolygonObjectsArray first = Operand({Polygon(Square(0, 0, 10))});
    CPolygonObjectsArray second = Operand({Polygon(Square(5, 0, 10))});
    ASSERT_TRUE(CBooleanOps().Execute(kAdd, first, second, first, true));
    EXPECT_NEAR(TotalArea(first), 150, 1e-9);
    ASSERT_TRUE(CBooleanOps().Execute(kSubtract, first, second, second, true));
    EXPECT_NEAR(TotalArea(second), 50, 1e-9);
}

TEST(BooleanOps, UnconvertibleCoordinatesFail)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const CPolygonObjectsArray square = Operand({Polygon(Square(0, 0, 10))});
    const struct
    {
        std::string name;
        CDPoint2DArray ring;
    } cases[] = {
        {"NotANumber", CDPoint2DArray(std::vector<CDPoint2D>{{0, 0}, {nan, 0}, {1, 1}})},
        {"Infinite", CDPoint2DArray(std::vector<CDPoint2D>{{0, 0}, {1, inf}, {1, 1}})},
        // Scaled by 10^6 this passes the clipper's range of about 4.6e18.
        {"OutOfRange", Square(0, 0, 1e13)},
        {"HugeNegative", Square(-1e300, -1e300, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int operation : {kSubtract, kIntersection, kAdd}) {
            CPolygonObjectsArray result = square;
            EXPECT_FALSE(
                CBooleanOps().Execute(operation, square, Operand({Polygon(c.ring)}), result, true));
            EXPECT_TRUE(result.empty());
            result = square;
            EXPECT_FALSE(
                CBooleanOps().Execute(operation, Operand({Polygon(c.ring)}), square, result, true));
            EXPECT_TRUE(result.empty());
        }
    }
}

TEST(BooleanOps, DegenerateRingsEncloseNothing)
{
    const CPolygonObjectsArray degenerate = Operand({
        Polygon(CDPoint2DArray()),
        Polygon(CDPoint2DArray(std::vector<CDPoint2D>{{0, 0}, {5, 5}})),
        Polygon(CDPoint2DArray(std::vector<CDPoint2D>{{0, 0}, {5, 5}, {10, 10}})),
        Polygon(CDPoint2DArray(std::vector<CDPoint2D>{{1, 1}, {1, 1}, {1, 1}, {1, 1}})),
    });
    const CPolygonObjectsArray square = Operand({Polygon(Square(0, 0, 10))});
    EXPECT_TRUE(Apply(kAdd, degenerate, {}).empty());
    EXPECT_NEAR(TotalArea(Apply(kSubtract, square, degenerate)), 100, 1e-9);
    EXPECT_TRUE(Apply(kIntersection, square, degenerate).empty());
}

#ifdef NDEBUG
TEST(BooleanOps, UnknownCodeRunsAsIntersection)
{
    const CPolygonObjectsArray square = Operand({Polygon(Square(0, 0, 10))});
    const CPolygonObjectsArray shifted = Operand({Polygon(Square(5, 0, 10))});
    for (const int code : {3, -1, 100}) {
        SCOPED_TRACE(code);
        EXPECT_NEAR(TotalArea(Apply(code, square, shifted)), 50, 1e-9);
    }
}
#endif

// ---- properties on seeded random polygons with holes ----------------------------------------

class BooleanOpsProperties : public testing::TestWithParam<unsigned>
{};

TEST_P(BooleanOpsProperties, AreasAddUp)
{
    std::mt19937 rng(GetParam());
    const CPolygonObjectsArray a = RandomOperand(rng, 50.0);
    const CPolygonObjectsArray b = RandomOperand(rng, 50.0);
    const double areaA = RegionArea(a);
    const double areaB = RegionArea(b);
    ASSERT_GT(areaA, 0.0);
    ASSERT_GT(areaB, 0.0);
    const double tolerance = 1e-6 * (areaA + areaB);

    const CPolygonObjectsArray united = Apply(kAdd, a, b);
    const CPolygonObjectsArray common = Apply(kIntersection, a, b);
    const CPolygonObjectsArray difference = Apply(kSubtract, a, b);
    ExpectNormalised(united, true);
    ExpectNormalised(common, true);
    ExpectNormalised(difference, true);

    // Inclusion and exclusion.
    EXPECT_NEAR(TotalArea(united) + TotalArea(common), areaA + areaB, tolerance);
    // A − B and A ∩ B partition A.
    EXPECT_NEAR(TotalArea(difference) + TotalArea(common), areaA, tolerance);
    EXPECT_NEAR(TotalArea(Apply(kIntersection, difference, common)), 0.0, tolerance);
    // The union covers both operands, and adding is symmetric.
    EXPECT_NEAR(TotalArea(Apply(kSubtract, a, united)), 0.0, tolerance);
    EXPECT_NEAR(TotalArea(Apply(kSubtract, b, united)), 0.0, tolerance);
    EXPECT_NEAR(TotalArea(Apply(kAdd, b, a)), TotalArea(united), tolerance);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BooleanOpsProperties, testing::Range(1U, 61U));

// ---- many overlapping polygons --------------------------------------------------------------

// The operands combined by one pass of the clipper, as the program always combined them.
CPolygonObjectsArray OnePass(int operation, const CPolygonObjectsArray& first,
                             const CPolygonObjectsArray& second)
{
    const ClipperLib::ClipType type = operation == kAdd        ? ClipperLib::ctUnion
                                      : operation == kSubtract ? ClipperLib::ctDifference
                                                               : ClipperLib::ctIntersection;
    ClipperLib::Clipper clipper;
    for (const auto& [operand, role] :
         {std::pair{&first, ClipperLib::ptSubject}, std::pair{&second, ClipperLib::ptClip}}) {
        for (const CDPolygonWithHoles& polygon : *operand) {
            CClipperExPolygon rings;
            EXPECT_TRUE(ToClipper(polygon, rings, true, true, CDPoint2DArray::CLIPPER_DECIMALS));
            clipper.AddPath(rings.outer, role, true);
            clipper.AddPaths(rings.holes, role, true);
        }
    }
    ClipperLib::PolyTree tree;
    EXPECT_TRUE(clipper.Execute(type, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero));
    CClipperExPolygons records;
    PolyTreeToExPolygons(tree, records);
    CPolygonObjectsArray polygons;
    FromClipper(polygons, records, true, true, CDPoint2DArray::CLIPPER_DECIMALS);
    return polygons;
}

// Two operands combined.
struct CCrowdCase
{
    std::string name;
    int operation;
    const CPolygonObjectsArray& first;
    const CPolygonObjectsArray& second;
};

// The case combined by the operations under test, and by one pass.
std::pair<CPolygonObjectsArray, CPolygonObjectsArray> BothWays(const CCrowdCase& c)
{
    return {Apply(c.operation, c.first, c.second), OnePass(c.operation, c.first, c.second)};
}

double Perimeter(const CPolygonObjectsArray& polygons)
{
    double length = 0.0;
    for (const CDPolygonWithHoles& polygon : polygons) {
        for (const CDPointSequence& ring : polygon.GetSequences()) {
            const CDPoint2DArray& points = ring.GetPoints();
            for (std::size_t i = 0; i < points.size(); ++i)
                length += points[i].GetDistance(points[(i + 1) % points.size()]);
        }
    }
    return length;
}

// count random polygons with holes of size 1, crowded into a square where each overlaps about
// five others.
CPolygonObjectsArray Crowd(std::mt19937& rng, int count)
{
    std::uniform_real_distribution<double> place(0.0, 1.5 * std::sqrt(double(count)));
    CPolygonObjectsArray crowd;
    for (int i = 0; i < count; ++i)
        crowd.push_back(RandomPolygonWithHoles(rng, {place(rng), place(rng)}, 1.0));
    return crowd;
}

class BooleanOpsCrowds : public testing::TestWithParam<unsigned>
{};

// However a crowd of overlapping polygons is combined, the area is the one a single pass gives,
// up to the rounding of the crossings to the grid: no boundary point moves by more than about
// 10^-6, so the areas differ by less than that times the boundary's length.
TEST_P(BooleanOpsCrowds, AreasAreThoseOfOnePass)
{
    std::mt19937 rng(GetParam());
    std::uniform_int_distribution<int> count(64, 200);
    const CPolygonObjectsArray crowd = Crowd(rng, count(rng));
    const CBounds bounds = Bounds(crowd);
    // A sheet over the middle of the crowd: the crowd's edge crosses it.
    const double inset = (bounds.maxX - bounds.minX) / 4;
    const CPolygonObjectsArray sheet = Operand({Polygon(
        Rectangle(bounds.minX + inset, bounds.minY + inset, bounds.maxX - inset, bounds.maxY))});
    const CPolygonObjectsArray none;
    const CCrowdCase cases[] = {
        {"CrowdAlone", kAdd, crowd, none},
        {"SheetPlusCrowd", kAdd, sheet, crowd},
        {"SheetMinusCrowd", kSubtract, sheet, crowd},
        {"CrowdMinusSheet", kSubtract, crowd, sheet},
        {"SheetAndCrowd", kIntersection, sheet, crowd},
    };
    for (const CCrowdCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [combined, onePass] = BothWays(c);
        ASSERT_FALSE(onePass.empty());
        ExpectNormalised(combined, true);
        EXPECT_NEAR(TotalArea(combined), TotalArea(onePass), 1e-6 * Perimeter(onePass));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BooleanOpsCrowds, testing::Range(1U, 31U));

// Where one pass costs little — few polygons, or polygons that do not enclose their areas once —
// the answer is the one the program always gave, point for point. (Polygons apart from each other
// go round the sweep: see BooleanOpsApart.)
TEST(BooleanOpsCrowds, OnePassWhereItCostsLittle)
{
    std::mt19937 rng(7);
    const CPolygonObjectsArray few = Crowd(rng, 63);
    CPolygonObjectsArray turned = Crowd(rng, 100);
    turned[50].GetOuter().GetPoints().Reverse();
    const CPolygonObjectsArray none;
    const CCrowdCase cases[] = {
        {"FewOverlapping", kAdd, few, none},
        {"ManyOneTurned", kAdd, turned, none},
    };
    for (const CCrowdCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [combined, onePass] = BothWays(c);
        ASSERT_EQ(combined.size(), onePass.size());
        for (std::size_t i = 0; i < combined.size(); ++i) {
            ASSERT_EQ(combined[i].GetHoleCount(), onePass[i].GetHoleCount());
            for (int n = 0; n <= combined[i].GetHoleCount(); ++n)
                EXPECT_TRUE(combined[i].GetSequences()[n].GetPoints() ==
                            onePass[i].GetSequences()[n].GetPoints());
        }
    }
}

// A rectangle and a dense drill ring of 5,000 holes of 0.25 on a radius of 4, each hole
// overlapping about fifty others on either side, flattened as a drill pattern's holes are (520
// points): one pass holds every hole's edges at once, some hundreds of megabytes; in batches the
// work holds a few batches and the regions merged so far.
TEST(BooleanOpsCrowds, DenseDrillRingIsUnitedInBoundedMemory)
{
    CPolygonObjectsArray ring;
    for (int i = 0; i < 5000; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / 5000;
        ring.push_back(
            Polygon(Disk({7 + 4 * std::cos(angle), 7 + 4 * std::sin(angle)}, 0.125, 520)));
    }
    const CPolygonObjectsArray rectangle = Operand({Polygon(Rectangle(1, 1, 3, 2))});
    CPolygonObjectsArray united;
    std::size_t peak = 0;
    {
        const CAllocationCount count;
        ASSERT_TRUE(CBooleanOps().Execute(kAdd, rectangle, ring, united, true));
        peak = count.GetPeak();
    }
    EXPECT_LT(peak, std::size_t{32} << 20);
    // The rectangle, and the band of the ring: its outer edge with the inner as its hole.
    ASSERT_EQ(united.size(), 2U);
    const double band = std::numbers::pi * (4.125 * 4.125 - 3.875 * 3.875);
    EXPECT_NEAR(TotalArea(united), 2 + band, 0.01 * band);
}

// ---- polygons apart from the rest ----------------------------------------------------------

using CRingPoints = std::vector<std::pair<double, double>>;

// A polygon as the points of its outline and of its holes, the holes sorted.
struct CPolygonPoints
{
    CRingPoints outline;
    std::vector<CRingPoints> holes;

    auto operator<=>(const CPolygonPoints&) const = default;
};

CRingPoints PointsOf(const CDPointSequence& ring)
{
    CRingPoints points;
    for (const CDPoint2D& p : ring.GetPoints())
        points.emplace_back(p.x, p.y);
    return points;
}

// The polygons point for point, in an order of their own: an answer up to the order of its
// polygons and of the holes within one.
std::vector<CPolygonPoints> PointsOf(const CPolygonObjectsArray& polygons)
{
    std::vector<CPolygonPoints> all;
    for (const CDPolygonWithHoles& polygon : polygons) {
        CPolygonPoints& points = all.emplace_back();
        points.outline = PointsOf(polygon.GetOuter());
        for (int i = 0; i < polygon.GetHoleCount(); ++i)
            points.holes.push_back(PointsOf(polygon.GetHole(i)));
        std::sort(points.holes.begin(), points.holes.end());
    }
    std::sort(all.begin(), all.end());
    return all;
}

std::size_t PointCount(const CPolygonObjectsArray& polygons)
{
    std::size_t count = 0;
    for (const CDPolygonWithHoles& polygon : polygons)
        for (const CDPointSequence& ring : polygon.GetSequences())
            count += ring.GetPoints().size();
    return count;
}

// A star of the given points about centre, counter-clockwise: not convex.
CDPoint2DArray Star(const CDPoint2D& centre, double outer, double inner, int points)
{
    CDPoint2DArray ring;
    for (int i = 0; i < 2 * points; ++i) {
        const double angle = std::numbers::pi * i / points;
        const double r = i % 2 == 0 ? outer : inner;
        ring.emplace_back(centre.x + r * std::cos(angle), centre.y + r * std::sin(angle));
    }
    return ring;
}

// The operands combined, and the points the operation handed to the clipper's sweep.
std::pair<CPolygonObjectsArray, std::uint64_t>
Swept(int operation, const CPolygonObjectsArray& first, const CPolygonObjectsArray& second)
{
    const CClipperWork work;
    CPolygonObjectsArray combined = Apply(operation, first, second);
    return {std::move(combined), work.GetSweptPoints()};
}

// The answer is one pass's ring for ring and point for point, up to the order of the polygons and
// of the holes within one: the same area, and nothing in one that is not in the other.
void ExpectOnePassAnswer(int operation, const CPolygonObjectsArray& first,
                         const CPolygonObjectsArray& second, const CPolygonObjectsArray& combined)
{
    const CPolygonObjectsArray onePass = OnePass(operation, first, second);
    ExpectNormalised(combined, true);
    EXPECT_NEAR(TotalArea(combined), TotalArea(onePass), 1e-9 * (1 + TotalArea(onePass)));
    EXPECT_NEAR(TotalArea(OnePass(kSubtract, combined, onePass)) +
                    TotalArea(OnePass(kSubtract, onePass, combined)),
                0.0, 1e-9);
    EXPECT_TRUE(PointsOf(combined) == PointsOf(onePass));
}

// A convex polygon without holes that no other ring comes near — unless a ring around it keeps
// clear of it — is added, cut out or left out without the clipper's sweep: only the other rings'
// points are handed to it, and the answer is the one a single pass gives.
TEST(BooleanOpsApart, PolygonsApartGoRoundTheSweep)
{
    CPolygonObjectsArray grid;
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 20; ++j)
            grid.push_back(Polygon(Disk({3.0 * i, 3.0 * j}, 1, 32)));
    }
    const std::size_t gridPoints = PointCount(grid);
    const CPolygonObjectsArray sheet = Operand({Polygon(Square(-2, -2, 62))});
    const CPolygonObjectsArray far = Operand({Polygon(Square(100, 100, 5))});
    const CPolygonObjectsArray sheetWithHole =
        Operand({Polygon(Square(-2, -2, 62), {Reversed(Square(19.5, 19.5, 21))})});
    const CPolygonObjectsArray nested =
        Operand({Polygon(Disk({30, 30}, 5, 64)), Polygon(Disk({30, 30}, 1, 32))});
    const CPolygonObjectsArray touching =
        Operand({Polygon(Square(10, 10, 2)), Polygon(Square(12, 10, 2))});
    const CPolygonObjectsArray onTheEdge = Operand({Polygon(Disk({60, 30}, 1, 32))});
    // A hundredth of a thousandth of an inch inside the sheet's edge.
    const CPolygonObjectsArray nearTheEdge = Operand({Polygon(Square(58.99999, 30, 1))});
    const CPolygonObjectsArray star = Operand({Polygon(Star({30, 30}, 2, 0.8, 5))});
    const CPolygonObjectsArray none;
    const struct
    {
        std::string name;
        int operation;
        const CPolygonObjectsArray& first;
        const CPolygonObjectsArray& second;
        std::size_t swept;
    } cases[] = {
        {"SheetMinusHolesApart", kSubtract, sheet, grid, 4},
        {"DisksApartAdded", kAdd, grid, none, 0},
        {"SheetPlusDisksInside", kAdd, sheet, grid, 4},
        {"SheetAndDisksInside", kIntersection, sheet, grid, 4},
        {"SheetApartFromItsHoles", kSubtract, far, grid, 0},
        {"DisksInAHoleOfTheSheet", kSubtract, sheetWithHole, grid, 8},
        {"HoleInsideAHole", kSubtract, sheet, nested, 4 + 64},
        {"TouchingHoles", kSubtract, sheet, touching, 4 + 8},
        {"HoleOnTheEdge", kSubtract, sheet, onTheEdge, 4 + 32},
        {"HoleAHairFromTheEdge", kSubtract, sheet, nearTheEdge, 4 + 4},
        {"HoleNotConvex", kSubtract, sheet, star, 4 + PointCount(star)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [combined, swept] = Swept(c.operation, c.first, c.second);
        EXPECT_EQ(swept, c.swept) << "of " << PointCount(c.first) + PointCount(c.second);
        ExpectOnePassAnswer(c.operation, c.first, c.second, combined);
    }
    EXPECT_EQ(gridPoints, 400U * 32U);
}

// A sheet and a grid of 400 holes apart, flattened as a drill pattern's holes are (520 points),
// given up to the operation: the answer is the one kept operands give, point for point, and the
// operands are released before it is built, so that the operation never holds as much again as
// they took (holding them, their integer rings and the answer at once takes about one and two
// thirds as much).
TEST(BooleanOpsApart, OperandsGivenUpAreReleasedBeforeTheAnswer)
{
    const auto makeOperands = [] {
        std::pair<CPolygonObjectsArray, CPolygonObjectsArray> operands;
        operands.first = Operand({Polygon(Square(-2, -2, 62))});
        for (int i = 0; i < 20; ++i) {
            for (int j = 0; j < 20; ++j)
                operands.second.push_back(Polygon(Disk({3.0 * i, 3.0 * j}, 1, 520)));
        }
        return operands;
    };
    for (const int operation : {kSubtract, kIntersection, kAdd}) {
        SCOPED_TRACE(operation);
        const auto [first, second] = makeOperands();
        const CPolygonObjectsArray kept = Apply(operation, first, second);
        std::size_t operandBytes = 0;
        std::pair<CPolygonObjectsArray, CPolygonObjectsArray> givenUp;
        {
            const CAllocationCount count;
            givenUp = makeOperands();
            operandBytes = count.GetPeak();
        }
        CPolygonObjectsArray answer;
        std::size_t peak = 0;
        {
            const CAllocationCount count;
            ASSERT_TRUE(CBooleanOps().Execute(operation, std::move(givenUp.first),
                                              std::move(givenUp.second), answer, true));
            peak = count.GetPeak();
        }
        EXPECT_TRUE(givenUp.first.empty());
        EXPECT_TRUE(givenUp.second.empty());
        EXPECT_TRUE(PointsOf(answer) == PointsOf(kept));
        EXPECT_LT(peak, operandBytes);
    }
}

// A random layout about a sheet (with a hole at times): polygons apart from everything in zones of
// their own — in the sheet, in its hole and beyond it — and beside them a zone of polygons that
// touch, overlap, cross the sheet's edge and lie inside one another. The polygons apart are convex
// rings of every kind the clipper starts differently (flat bottoms and tops, points on a
// circle), either way round, from any point, some with a point repeated or one in the middle of
// an edge, in either operand.
struct CApartLayout
{
    CPolygonObjectsArray first;
    CPolygonObjectsArray second;
    // The points of the polygons placed apart.
    std::size_t apartPoints = 0;
};

CDPoint2DArray RandomConvexRing(std::mt19937& rng, const CDPoint2D& centre, double size)
{
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> pointCount(3, 40);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto part = [&] { return size * (0.3 + 0.7 * unit(rng)); };
    CDPoint2DArray ring;
    switch (kind(rng)) {
    case 0:
        ring = Disk(centre, size, pointCount(rng), 2 * std::numbers::pi * unit(rng));
        break;
    case 1:
        ring = Rectangle(centre.x - size, centre.y - part(), centre.x + part(), centre.y + size);
        // A point in the middle of its bottom edge, on the grid's line as the corners are.
        if (unit(rng) < 0.3)
            ring.insert(ring.begin() + 1, CDPoint2D((ring[0].x + ring[1].x) / 2, ring[0].y));
        break;
    case 2:
        ring = CDPoint2DArray(
            std::vector<CDPoint2D>{{centre.x - size, centre.y - size},
                                   {centre.x + size, centre.y - size},
                                   {centre.x + size * (unit(rng) - 0.5), centre.y + size}});
        break;
    default:
        ring = Disk(centre, size, 4, std::numbers::pi / 4 * unit(rng));
        break;
    }
    if (unit(rng) < 0.5) ring.Reverse();
    std::vector<CDPoint2D> points(ring.begin(), ring.end());
    std::rotate(points.begin(), points.begin() + static_cast<long>(rng() % points.size()),
                points.end());
    if (unit(rng) < 0.2) points.insert(points.begin() + 1, points.front());
    return CDPoint2DArray(points);
}

CApartLayout RandomApartLayout(std::mt19937& rng)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    CApartLayout layout;
    const bool holed = unit(rng) < 0.5;
    layout.first.push_back(holed
                               ? Polygon(Rectangle(0, 0, 20, 10), {Reversed(Rectangle(1, 1, 6, 9))})
                               : Polygon(Rectangle(0, 0, 20, 10)));
    const auto add = [&](const CDPoint2DArray& ring, bool apart) {
        (unit(rng) < 0.2 ? layout.first : layout.second).push_back(Polygon(ring));
        if (apart) layout.apartPoints += ring.size();
    };
    // Apart: cells of 1 in holding shapes of at most 0.35 in about their centres, in the sheet,
    // in its hole (or where it would be) and beyond the sheet.
    for (const auto& [x0, x1] : {std::pair{12, 19}, std::pair{2, 5}, std::pair{23, 27}}) {
        for (int x = x0; x < x1; ++x) {
            for (int y = 2; y < 8; ++y) {
                if (unit(rng) < 0.5)
                    add(RandomConvexRing(rng, {x + 0.5, y + 0.5}, 0.1 + 0.25 * unit(rng)), true);
            }
        }
    }
    // Together, between x = 7 and 11: shapes that overlap, touch, cross the sheet's edge or lie in
    // one another.
    for (int i = 0; i < 12; ++i) {
        const double r = 0.1 + 0.9 * unit(rng);
        add(RandomConvexRing(rng, {8 + 2 * unit(rng), 11 * unit(rng)}, r), false);
    }
    add(Square(8, 4, 1), false);
    add(Square(9, 4, 1), false);
    add(Disk({9, 1}, 1.5, 24), false);
    add(Disk({9, 1}, 0.5, 12), false);
    add(Disk({10, 10}, 0.5, 12), false);
    return layout;
}

class BooleanOpsApartProperties : public testing::TestWithParam<unsigned>
{};

TEST_P(BooleanOpsApartProperties, AnswersAreThoseOfOnePass)
{
    std::mt19937 rng(GetParam());
    const CApartLayout layout = RandomApartLayout(rng);
    const std::size_t all = PointCount(layout.first) + PointCount(layout.second);
    for (const int operation : {kSubtract, kIntersection, kAdd}) {
        SCOPED_TRACE(operation);
        const auto [combined, swept] = Swept(operation, layout.first, layout.second);
        EXPECT_LE(swept, all - layout.apartPoints);
        ExpectOnePassAnswer(operation, layout.first, layout.second, combined);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BooleanOpsApartProperties, testing::Range(1U, 61U));

}  // namespace
