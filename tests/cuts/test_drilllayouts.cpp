/*
 * Tests the three layouts that give a drill cut its hole centres: a single hole, a grid and a
 * ring. A layout stores an origin, which is the centre of its pattern, and grids and rings derive
 * a movable reference point from it through an anchor. The tests place layouts by that point, then
 * compare the holes with coordinates worked out by hand, before and after setters, mirrors and
 * transforms. The last part writes layouts to XML and reads them back, also from text altered to
 * be incomplete or out of range. Layouts take their default lengths from the document unit held by
 * the fixture's services.
 */
#include "core/xmlmarkup.h"
#include "cuts/drilllayouts.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2darray.h"
#include "geometry/primative2d.h"
#include "geometry/transforms.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using DrillCutData::CGridLayout;
using DrillCutData::CLayoutAbstract;
using DrillCutData::CRadialLayout;
using DrillCutData::CSingleLayout;

constexpr double kTolerance = 1e-9;

// Starting from an array that is not empty makes each caller check the clearing too: a left-over
// entry would give an unplaced layout a hole and shift the index of the others.
std::vector<CDPoint2D> Holes(const CLayoutAbstract& layout)
{
    CDPoint2DArray holes;
    holes.emplace_back(99, 99);  // the layout empties the array first
    layout.GetHolePositions(holes);
    return {holes.begin(), holes.end()};
}

// Each failure message adds the other coordinate, so one failing line is enough to see the whole
// point.
void ExpectNear(const CDPoint2D& actual, const CDPoint2D& expected, double tolerance = kTolerance)
{
    EXPECT_NEAR(actual.GetX(), expected.GetX(), tolerance) << "y " << actual.GetY();
    EXPECT_NEAR(actual.GetY(), expected.GetY(), tolerance) << "x " << actual.GetX();
}

void ExpectHoles(const CLayoutAbstract& layout, const std::vector<CDPoint2D>& expected,
                 double tolerance = kTolerance)
{
    const std::vector<CDPoint2D> holes = Holes(layout);
    // A failed assertion leaves just this helper, not the calling test, but it keeps the loop from
    // indexing past the shorter list.
    ASSERT_EQ(holes.size(), expected.size());
    for (std::size_t i = 0; i < holes.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "hole " << i);
        ExpectNear(holes[i], expected[i], tolerance);
    }
}

// The reference point goes in last. Until then the grid is unplaced and the setters just store
// their values; set earlier, it would be moved away by SetLocation, which keeps the origin
// instead.
CGridLayout MakeGrid(int columns, int rows, double columnSpacing, double rowSpacing,
                     EDrillAnchor anchor, double angle, const CDPoint2D& reference)
{
    CGridLayout grid;
    grid.SetColumnCount(columns);
    grid.SetRowCount(rows);
    grid.SetColumnSpacing(columnSpacing);
    grid.SetRowSpacing(rowSpacing);
    grid.SetLocation(anchor);
    grid.SetAngle(angle);
    grid.SetReferencePoint(reference);
    return grid;
}

// With the centre anchor the reference point and the origin coincide, so the point passed in is
// the middle of the ring.
CRadialLayout MakeRadial(int count, double radius, bool centre, double angle,
                         const CDPoint2D& origin)
{
    CRadialLayout radial;
    radial.SetCount(count);
    radial.SetRadius(radius);
    radial.SetIncludeCenter(centre);
    radial.SetAngle(angle);
    radial.SetLocation(EDrillAnchor::Centre);
    radial.SetReferencePoint(origin);
    return radial;
}

// Each test gets services of its own, so a document unit changed in one test does not reach the
// next.
class DrillLayout : public testing::Test
{
  protected:
    CScopedTestServices m_services;
};

TEST_F(DrillLayout, NewLayoutsAreUnplacedWithTheirDefaultsInTheDocumentsUnit)
{
    const struct
    {
        ELengthUnit units;
        double inch;
    } cases[] = {{ELengthUnit::Inches, 1.0}, {ELengthUnit::Millimetres, 25.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inch);
        // Has to be set before the layouts are constructed, because they take their default
        // lengths from it: one inch, or 25.4 in a millimetre document.
        m_services->documentUnits = c.units;
        const CSingleLayout single;
        const CGridLayout grid;
        const CRadialLayout radial;
        // The casts give the list one element type; pointers to three different classes would not
        // let the compiler deduce it.
        for (const CLayoutAbstract* layout : {static_cast<const CLayoutAbstract*>(&single),
                                              static_cast<const CLayoutAbstract*>(&grid),
                                              static_cast<const CLayoutAbstract*>(&radial)}) {
            EXPECT_FALSE(layout->IsPositionSet());
            EXPECT_TRUE(Holes(*layout).empty());
        }
        EXPECT_EQ(grid.GetLocation(), EDrillAnchor::TopLeft);
        EXPECT_EQ(grid.GetColumnCount(), 2);
        EXPECT_EQ(grid.GetRowCount(), 2);
        EXPECT_EQ(grid.GetColumnSpacing(), c.inch);
        EXPECT_EQ(grid.GetRowSpacing(), c.inch);
        EXPECT_EQ(grid.GetAngle(), 0.0);
        EXPECT_EQ(radial.GetLocation(), EDrillAnchor::Centre);
        EXPECT_EQ(radial.GetCount(), 4);
        EXPECT_FALSE(radial.GetIncludeCenter());
        EXPECT_EQ(radial.GetRadius(), c.inch);
        EXPECT_EQ(radial.GetAngle(), 0.0);
    }
}

// Every pattern against the coordinates its rules give, in the order the holes are made.
TEST_F(DrillLayout, PatternsLayTheirHolesWhereTheRulesPutThem)
{
    // The sine and cosine place a hole one unit from the origin after a turn of 0.002. The third
    // constant is the sine of 60 degrees, the sideways reach of two holes in a ring of three.
    const double s = std::sin(0.002);
    const double c2 = std::cos(0.002);
    const double h = std::sqrt(3.0) / 2.0;
    const struct
    {
        const char* name;
        // A factory for each row, because the layouts are handled through their abstract base and
        // differ in how they are set up.
        std::function<std::unique_ptr<CLayoutAbstract>()> make;
        std::vector<CDPoint2D> holes;
        CDPoint2D origin;
    } cases[] = {
        {"single",
         [] {
             auto single = std::make_unique<CSingleLayout>();
             single->SetReferencePoint({2, -3});
             return single;
         },
         {{2, -3}},
         {2, -3}},
        {"new grid placed by its top-left corner",
         [] {
             // The default grid is 2 by 2 with spacing 1. Its top-left hole is put at (0, 0), so
             // the centre lies half a spacing right and down, at (0.5, -0.5).
             auto grid = std::make_unique<CGridLayout>();
             grid->SetReferencePoint({0, 0});
             return grid;
         },
         {{0, -1}, {0, 0}, {1, -1}, {1, 0}},
         {0.5, -0.5}},
        {"3 by 2 grid, centre anchor: up each column, then right",
         [] {
             // Three columns 2 apart span 4, so they stand at 8, 10 and 12. Two rows 0.5 apart lie
             // 0.25 below and above 10.
             return std::make_unique<CGridLayout>(
                 MakeGrid(3, 2, 2, 0.5, EDrillAnchor::Centre, 0, {10, 10}));
         },
         {{8, 9.75}, {8, 10.25}, {10, 9.75}, {10, 10.25}, {12, 9.75}, {12, 10.25}},
         {10, 10}},
        {"bottom-right anchor",
         [] {
             // The grid is 1 wide and 2 high. With its bottom-right hole at (0, 0), the centre is
             // half of that to the left and up, at (-0.5, 1).
             return std::make_unique<CGridLayout>(
                 MakeGrid(2, 3, 1, 1, EDrillAnchor::BottomRight, 0, {0, 0}));
         },
         {{-1, 0}, {-1, 1}, {-1, 2}, {0, 0}, {0, 1}, {0, 2}},
         {-0.5, 1}},
        {"middle-right anchor",
         [] {
             return std::make_unique<CGridLayout>(
                 MakeGrid(3, 1, 1, 1, EDrillAnchor::MiddleRight, 0, {0, 0}));
         },
         {{-2, 0}, {-1, 0}, {0, 0}},
         {-1, 0}},
        {"1 by 1 grid is its origin whatever the anchor",
         [] {
             // A single hole has no width or height, so the anchor adds no offset and the angle
             // has nothing to turn.
             return std::make_unique<CGridLayout>(
                 MakeGrid(1, 1, 3, 3, EDrillAnchor::TopRight, 0.7, {4, 5}));
         },
         {{4, 5}},
         {4, 5}},
        {"grid at 0.0005 rad is laid out upright",
         [] {
             // Turning by this angle would lift the right hole by 0.0005, far more than the 1e-6
             // allowed below, so the row does prove that the angle is ignored.
             return std::make_unique<CGridLayout>(
                 MakeGrid(2, 1, 2, 1, EDrillAnchor::Centre, 0.0005, {0, 0}));
         },
         {{-1, 0}, {1, 0}},
         {0, 0}},
        {"grid at 0.002 rad is turned about its origin",
         [] {
             return std::make_unique<CGridLayout>(
                 MakeGrid(2, 1, 2, 1, EDrillAnchor::Centre, 0.002, {0, 0}));
         },
         {{-c2, -s}, {c2, s}},
         {0, 0}},
        {"grid turned a quarter about its top-left anchor",
         [] {
             // Unturned, the first hole lies at (0, -1) from the anchor. A quarter turn
             // counter-clockwise takes it to (1, 0), and the centre from (0.5, -0.5) to (0.5,
             // 0.5).
             return std::make_unique<CGridLayout>(
                 MakeGrid(2, 2, 1, 1, EDrillAnchor::TopLeft, std::numbers::pi / 2, {0, 0}));
         },
         {{1, 0}, {0, 0}, {1, 1}, {0, 1}},
         {0.5, 0.5}},
        {"ring of four from straight above, counter-clockwise",
         [] {
             return std::make_unique<CRadialLayout>(MakeRadial(4, 1, false, 0, {0, 0}));
         },
         {{0, 1}, {-1, 0}, {0, -1}, {1, 0}},
         {0, 0}},
        {"ring of four with the centre hole counted",
         [] {
             // The count covers the centre hole, which comes first. The other three share the
             // circle, 120 degrees apart.
             return std::make_unique<CRadialLayout>(MakeRadial(4, 1, true, 0, {0, 0}));
         },
         {{0, 0}, {0, 1}, {-h, -0.5}, {h, -0.5}},
         {0, 0}},
        {"ring turned a quarter, the centre stays",
         [] {
             // Two holes remain for the circle. The first turns from straight above to the left of
             // (1, 1), at (-1, 1), and the second lies opposite at (3, 1).
             return std::make_unique<CRadialLayout>(
                 MakeRadial(3, 2, true, std::numbers::pi / 2, {1, 1}));
         },
         {{1, 1}, {-1, 1}, {3, 1}},
         {1, 1}},
        {"ring of one ignores the angle",
         [] {
             // Turned by 1.0, the hole would leave the spot straight above the centre. It stays at
             // 4 + 2 = 6.
             return std::make_unique<CRadialLayout>(MakeRadial(1, 2, false, 1.0, {3, 4}));
         },
         {{3, 6}},
         {3, 4}},
        {"centre hole alone",
         [] {
             // The centre hole uses up the count of one, so nothing is left for the circle and the
             // radius has no effect.
             return std::make_unique<CRadialLayout>(MakeRadial(1, 2, true, 1.0, {3, 4}));
         },
         {{3, 4}},
         {3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CLayoutAbstract> layout = c.make();
        ExpectHoles(*layout, c.holes, 1e-6);
        ExpectNear(layout->GetOrigin(), c.origin, 1e-9);
    }
}

// The reference point is a corner or edge midpoint of the (turned) grid of hole centres, and
// placing by it is its exact inverse, for every anchor.
TEST_F(DrillLayout, PlacingByTheReferencePointIsTheInverseOfReadingIt)
{
    // Anchor codes run from left to right and then down: 0 is top left, 2 top right, 5 middle
    // right and 8 bottom right.
    for (int code = 0; code <= 8; ++code) {
        // 0.0005 is small enough for the grid to be laid out upright, so reading and placing have
        // to agree on that as well.
        for (const double angle : {0.0, 0.0005, 0.4, -2.5}) {
            SCOPED_TRACE(testing::Message() << "anchor " << code << ", angle " << angle);
            const auto anchor = static_cast<EDrillAnchor>(code);
            const CGridLayout grid = MakeGrid(4, 3, 1.5, 0.5, anchor, angle, {2, -1});
            ExpectNear(grid.GetReferencePoint(), {2, -1});

            // The anchor lies on the hole it names: corners and edge midpoints of the grid.
            const std::vector<CDPoint2D> holes = Holes(grid);
            const int column = code % 3;
            const int row = code / 3;
            // Just the corners are compared with holes. With four columns, the middle of the top
            // or bottom edge falls between two holes.
            if (column != 1 && row != 1) {
                const int i = column == 0 ? 0 : 3;
                // Row 0 of the anchors is the top, while holes are made from the bottom up, three
                // to a column. Top right is therefore column 3, hole 2: index 3 * 3 + 2 = 11, the
                // last one.
                const int j = row == 0 ? 2 : 0;
                ExpectNear(holes[static_cast<std::size_t>(i * 3 + j)], {2, -1});
            }

            const CRadialLayout radial = [&] {
                CRadialLayout ring = MakeRadial(6, 2, false, angle, {0, 0});
                // The new anchor leaves the origin at (0, 0). It is the reference point set after
                // it that moves the ring.
                ring.SetLocation(anchor);
                ring.SetReferencePoint({5, 5});
                return ring;
            }();
            ExpectNear(radial.GetReferencePoint(), {5, 5});
            // The square around the circle, whatever the angle.
            ExpectNear(radial.GetOrigin(), {5 - (column - 1) * 2.0, 5 - (1 - row) * 2.0});
        }
    }
}

TEST_F(DrillLayout, SettersKeepTheReferencePointWhereTheRulesSaySo)
{
    // A placed grid anchored top left grows to the right when columns are added.
    CGridLayout grid = MakeGrid(2, 2, 1, 1, EDrillAnchor::TopLeft, 0, {0, 0});
    // The width grows from 1 to 3 while the top-left hole stays put, so the origin has to move
    // from x 0.5 to 1.5.
    grid.SetColumnCount(4);
    ExpectHoles(grid, {{0, -1}, {0, 0}, {1, -1}, {1, 0}, {2, -1}, {2, 0}, {3, -1}, {3, 0}});
    grid.SetRowSpacing(2);
    grid.SetAngle(0.3);
    ExpectNear(grid.GetReferencePoint(), {0, 0});
    // The location setter keeps the origin, so the reference point moves.
    const CDPoint2D origin = grid.GetOrigin();
    // At the centre anchor the reference point is the origin, hence the exact comparisons that
    // follow.
    grid.SetLocation(EDrillAnchor::Centre);
    EXPECT_EQ(grid.GetOrigin(), origin);
    EXPECT_EQ(grid.GetReferencePoint(), origin);

    // The radial radius setter keeps the reference point; the count setter keeps the origin.
    CRadialLayout radial = MakeRadial(4, 1, false, 0, {0, 0});
    // The origin stays at (0, 0), so the reference point becomes the top-left corner of the square
    // around a circle of radius 1.
    radial.SetLocation(EDrillAnchor::TopLeft);
    ExpectNear(radial.GetReferencePoint(), {-1, 1});
    radial.SetAngle(1.2);
    // The angle does not turn the anchor.
    ExpectNear(radial.GetReferencePoint(), {-1, 1});
    // The corner stays at (-1, 1), so the centre moves to one new radius right of it and one
    // below: (-1 + 3, 1 - 3).
    radial.SetRadius(3);
    ExpectNear(radial.GetReferencePoint(), {-1, 1});
    ExpectNear(radial.GetOrigin(), {2, -2});
    // The number of holes does not change the square around the circle, so neither the origin nor
    // the reference point has a reason to move.
    radial.SetCount(9);
    ExpectNear(radial.GetOrigin(), {2, -2});

    // Unplaced layouts only take the value.
    CGridLayout unplaced;
    // Changing the count must not place the grid by accident, as a computed origin would make
    // holes appear.
    unplaced.SetColumnCount(5);
    EXPECT_FALSE(unplaced.IsPositionSet());
}

TEST_F(DrillLayout, SettersClampCountsSpacingsAndTheRadius)
{
    const struct
    {
        // Counts are held between 1 and 5000, so a layout that is placed has at least one hole.
        int count;
        int storedCount;
    } counts[] = {{0, 1}, {-7, 1}, {1, 1}, {5000, 5000}, {9000, 5000}, {1000000000, 5000}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.count);
        CGridLayout grid;
        grid.SetColumnCount(c.count);
        grid.SetRowCount(c.count);
        EXPECT_EQ(grid.GetColumnCount(), c.storedCount);
        EXPECT_EQ(grid.GetRowCount(), c.storedCount);
        CRadialLayout radial;
        radial.SetCount(c.count);
        EXPECT_EQ(radial.GetCount(), c.storedCount);
    }
    const struct
    {
        // Lengths are held between 0.001 and 10000, and infinity becomes the upper limit. NaN
        // needs care: it is neither below nor above a limit, so plain comparisons would let it
        // through. It has to end up as 0.001.
        double length;
        double stored;
    } lengths[] = {{0, 0.001},     {-3, 0.001},    {0.0005, 0.001},
                   {NAN, 0.001},   {0.25, 0.25},   {9999.5, 9999.5},
                   {10000, 10000}, {20000, 10000}, {INFINITY, 10000}};
    for (const auto& c : lengths) {
        SCOPED_TRACE(c.length);
        CGridLayout grid;
        grid.SetColumnSpacing(c.length);
        grid.SetRowSpacing(c.length);
        EXPECT_EQ(grid.GetColumnSpacing(), c.stored);
        EXPECT_EQ(grid.GetRowSpacing(), c.stored);
        CRadialLayout radial;
        radial.SetRadius(c.length);
        EXPECT_EQ(radial.GetRadius(), c.stored);
    }
    CGridLayout grid;
    // Three quarters of a turn is the same direction as a quarter turn backwards, so the stored
    // angle differs from the given one by a full turn.
    grid.SetAngle(3 * std::numbers::pi / 2);
    EXPECT_NEAR(grid.GetAngle(), -std::numbers::pi / 2, 1e-6) << "angles are folded";
}

TEST_F(DrillLayout, AnOriginWithinOneOfTheSentinelIsUnset)
{
    const struct
    {
        // One unset coordinate is enough to make the whole position unset. The limit lies between
        // -999998.5 and -999997.9, and ordinary places such as (0, 0) are far from it.
        CDPoint2D origin;
        bool set;
    } cases[] = {
        {{-999998.5, 12}, false}, {{-999997.9, 12}, true}, {{12, -1000000}, false},
        {{12, -999997.5}, true},  {{0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.origin.GetX() << ", " << c.origin.GetY());
        CSingleLayout single;
        single.SetReferencePoint(c.origin);
        EXPECT_EQ(single.IsPositionSet(), c.set);
        EXPECT_EQ(Holes(single).size(), c.set ? 1U : 0U);
    }
    // Placing a grid or a ring at an unset x clears it.
    CGridLayout grid = MakeGrid(2, 2, 1, 1, EDrillAnchor::TopLeft, 0, {0, 0});
    // The anchor shifts the origin half a spacing away from the given point, and the result still
    // has to count as unset.
    grid.SetReferencePoint({CLayoutAbstract::UNSET, 5});
    EXPECT_FALSE(grid.IsPositionSet());
    CRadialLayout radial = MakeRadial(3, 1, false, 0, {0, 0});
    radial.SetReferencePoint({CLayoutAbstract::UNSET + 0.5, 5});
    EXPECT_FALSE(radial.IsPositionSet());
    // Places the ring again first, so that ClearPosition has a position to remove.
    radial.SetReferencePoint({1, 1});
    radial.ClearPosition();
    EXPECT_FALSE(radial.IsPositionSet());
}

TEST_F(DrillLayout, MirrorsSwapTheAnchorAndKeepTheMirroredReferencePoint)
{
    const struct
    {
        // A vertical axis swaps left and right, a horizontal one top and bottom. Anchors on the
        // middle line of the swapped direction map to themselves.
        EMirrorAxis axis;
        EDrillAnchor from, to;
    } anchors[] = {
        {EMirrorAxis::Vertical, EDrillAnchor::TopLeft, EDrillAnchor::TopRight},
        {EMirrorAxis::Vertical, EDrillAnchor::MiddleRight, EDrillAnchor::MiddleLeft},
        {EMirrorAxis::Vertical, EDrillAnchor::BottomCentre, EDrillAnchor::BottomCentre},
        {EMirrorAxis::Horizontal, EDrillAnchor::TopLeft, EDrillAnchor::BottomLeft},
        {EMirrorAxis::Horizontal, EDrillAnchor::TopCentre, EDrillAnchor::BottomCentre},
        {EMirrorAxis::Horizontal, EDrillAnchor::MiddleRight, EDrillAnchor::MiddleRight},
        {EMirrorAxis::Horizontal, EDrillAnchor::BottomRight, EDrillAnchor::TopRight},
    };
    for (const auto& c : anchors)
        EXPECT_EQ(MirrorAnchor(c.from, c.axis), c.to);

    // The mirrored pattern's holes are the mirror images of the original's.
    for (const EMirrorAxis axis : {EMirrorAxis::Vertical, EMirrorAxis::Horizontal}) {
        SCOPED_TRACE(static_cast<int>(axis));
        CGridLayout grid = MakeGrid(3, 2, 1, 0.5, EDrillAnchor::TopLeft, 0.3, {1, 2});
        std::vector<CDPoint2D> expected = Holes(grid);
        // Reflects each hole by itself to get the expected places, independently of how the grid
        // mirrors its own parameters.
        for (CDPoint2D& hole : expected)
            hole.Mirror(axis, {-1, 0.5});
        CDPoint2D reference = grid.GetReferencePoint();
        reference.Mirror(axis, {-1, 0.5});
        grid.Mirror(axis, {-1, 0.5});
        // A reflection reverses the sense of rotation, so the angle changes sign.
        EXPECT_NEAR(grid.GetAngle(), -0.3, 1e-12);
        EXPECT_EQ(grid.GetLocation(), MirrorAnchor(EDrillAnchor::TopLeft, axis));
        ExpectNear(grid.GetReferencePoint(), reference);
        std::vector<CDPoint2D> holes = Holes(grid);
        ASSERT_EQ(holes.size(), expected.size());
        // Matched in any order: the mirrored grid still makes its holes column by column from the
        // left and upwards, so a hole and its image have different indices.
        for (const CDPoint2D& hole : expected) {
            const bool found = std::any_of(holes.begin(), holes.end(), [&](const CDPoint2D& p) {
                return p.IsNear(hole, 1e-9);
            });
            EXPECT_TRUE(found) << hole.GetX() << ", " << hole.GetY();
        }

        CSingleLayout single;
        single.SetReferencePoint({2, 3});
        single.Mirror(axis, {0, 0});
        EXPECT_EQ(single.GetOrigin(),
                  axis == EMirrorAxis::Vertical ? CDPoint2D(-2, 3) : CDPoint2D(2, -3));
    }
}

TEST_F(DrillLayout, TransformsMoveTheCentreAndTurnTheAngle)
{
    CGridLayout grid = MakeGrid(2, 3, 1, 1, EDrillAnchor::BottomLeft, 0, {0, 0});
    const CDPoint2D origin = grid.GetOrigin();
    // The origin is what gets transformed: it starts at (0.5, 1) and ends at (2.5, 0). The anchor
    // becomes the centre, so the reference point is no longer the corner it was placed by.
    grid.Transform(TranslationMatrix2D(CDDelta2D(2, -1)));
    EXPECT_EQ(grid.GetLocation(), EDrillAnchor::Centre);
    ExpectNear(grid.GetOrigin(), origin + CDPoint2D(2, -1));
    EXPECT_EQ(grid.GetColumnCount(), 2);

    CRadialLayout radial = MakeRadial(5, 1, false, 0.25, {1, 0});
    radial.SetLocation(EDrillAnchor::TopLeft);
    // Rotating about (0, 0) adds 0.5 to the angle of 0.25 and carries the centre along a circle
    // from (1, 0). The radius stays as it was.
    radial.Transform(RotationMatrix(0.5, {0, 0}));
    EXPECT_EQ(radial.GetLocation(), EDrillAnchor::Centre);
    EXPECT_NEAR(radial.GetAngle(), 0.75, 1e-12);
    ExpectNear(radial.GetOrigin(), {std::cos(0.5), std::sin(0.5)});
    EXPECT_EQ(radial.GetRadius(), 1.0);

    CSingleLayout single;
    single.SetReferencePoint({1, 1});
    single.Transform(TranslationMatrix2D(CDDelta2D(-1, 2)));
    EXPECT_EQ(single.GetOrigin(), CDPoint2D(0, 3));
}

// ---------------------------------------------------------------------------------------------
// Files

std::string WriteLayout(const CLayoutAbstract& layout)
{
    // The layout writes its element into the current one, so a parent element is added and entered
    // first. ReadLayout looks for that same parent.
    CXmlMarkup markup;
    EXPECT_TRUE(markup.AddElement("LayoutData") && markup.EnterElement());
    EXPECT_TRUE(layout.WriteXML(markup).Succeeded());
    return markup.GetDocument();
}

// The messages go back to the test unchecked, since several tests expect a warning or an error
// here.
CResultWMessages ReadLayout(CLayoutAbstract& layout, const std::string& text)
{
    CXmlMarkup markup;
    EXPECT_TRUE(markup.SetDocument(text)) << text;
    // The layout's element is found among the current element's children.
    EXPECT_TRUE(markup.FindElement("LayoutData"));
    return layout.ReadXML(markup);
}

// Changes the first match and fails the test when there is none; otherwise a mistyped pattern
// would leave the text as it was and the test would read back a good file.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from << " in " << text;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(DrillLayout, EveryLayoutReadsBackByteForByte)
{
    CSingleLayout single;
    single.SetReferencePoint({0.1, -2.75});
    // Values such as 0.3, 0.7 and one third have no exact binary form, so reading them back
    // unchanged requires enough digits in the text.
    const CGridLayout grid =
        MakeGrid(7, 3, 0.3, 1.0 / 3.0, EDrillAnchor::BottomCentre, 0.7, {1.5, 2.5});
    const CRadialLayout radial = [] {
        CRadialLayout ring = MakeRadial(12, 2.25, true, -1.1, {-4, 4});
        ring.SetLocation(EDrillAnchor::MiddleRight);
        return ring;
    }();
    // Each pair borrows the layout that was written and owns a new one to read into. The lambda
    // fills the vector step by step because an initializer list would have to copy the owning
    // pointers.
    const std::vector<std::pair<const CLayoutAbstract*, std::unique_ptr<CLayoutAbstract>>> cases =
        [&] {
            std::vector<std::pair<const CLayoutAbstract*, std::unique_ptr<CLayoutAbstract>>> all;
            all.emplace_back(&single, std::make_unique<CSingleLayout>());
            all.emplace_back(&grid, std::make_unique<CGridLayout>());
            all.emplace_back(&radial, std::make_unique<CRadialLayout>());
            return all;
        }();
    for (const auto& [written, read] : cases) {
        const std::string text = WriteLayout(*written);
        SCOPED_TRACE(text);
        const CResultWMessages result = ReadLayout(*read, text);
        EXPECT_EQ(result.GetState(), CResult::OK);
        // Writing the layout that was read compares all stored values at once; the holes and the
        // reference point are then compared exactly, without a tolerance.
        EXPECT_EQ(WriteLayout(*read), text);
        EXPECT_EQ(Holes(*read), Holes(*written));
        EXPECT_EQ(read->GetReferencePoint(), written->GetReferencePoint());
    }

    // The element layout: the anchor is an attribute of "Origin"; the ring's "Spacing" holds the
    // centre-hole flag.
    const std::string gridText = WriteLayout(grid);
    EXPECT_NE(gridText.find("<CGridLayoutData Version=\"1\">"), std::string::npos) << gridText;
    EXPECT_NE(gridText.find("<Origin Location=\"7\">"), std::string::npos) << gridText;
    EXPECT_NE(gridText.find("<Column>"), std::string::npos) << gridText;
    EXPECT_NE(gridText.find("<Count>7</Count>"), std::string::npos) << gridText;
    const std::string radialText = WriteLayout(radial);
    EXPECT_NE(radialText.find("<Spacing>1</Spacing>"), std::string::npos) << radialText;
    EXPECT_NE(radialText.find("<Origin Location=\"5\">"), std::string::npos) << radialText;
}

TEST_F(DrillLayout, ReadingStopsAtAMissingElementAndTakesAnyFlagButZero)
{
    const CRadialLayout radial = MakeRadial(3, 1, false, 0, {0, 0});
    CRadialLayout read;
    // The writer puts 0 or 1 here. A 7 must count as true, so readers may not compare the value
    // with 1.
    const CResultWMessages flagged = ReadLayout(
        read, Replace(WriteLayout(radial), "<Spacing>0</Spacing>", "<Spacing>7</Spacing>"));
    EXPECT_EQ(flagged.GetState(), CResult::OK);
    EXPECT_TRUE(read.GetIncludeCenter());

    // An origin without its anchor keeps the anchor the layout had.
    CGridLayout anchored;
    // The file's grid was placed by its bottom-right hole, code 8. Without the attribute the new
    // grid keeps its default top-left anchor but still takes the origin.
    const CResultWMessages noAnchor = ReadLayout(
        anchored, Replace(WriteLayout(MakeGrid(2, 2, 1, 1, EDrillAnchor::BottomRight, 0, {3, 4})),
                          " Location=\"8\"", ""));
    EXPECT_EQ(noAnchor.GetState(), CResult::OK);
    EXPECT_EQ(anchored.GetLocation(), EDrillAnchor::TopLeft);
    EXPECT_TRUE(anchored.IsPositionSet());

    // Without "Row", the row values and the angle keep what they had.
    const CGridLayout grid = MakeGrid(4, 5, 2, 3, EDrillAnchor::Centre, 0.5, {1, 1});
    std::string text = WriteLayout(grid);
    const auto rowStart = text.find("<Row>");
    const auto rowEnd = text.find("</Row>");
    ASSERT_NE(rowStart, std::string::npos);
    // The 6 is the length of the closing tag, so the whole element goes, including its end.
    text.erase(rowStart, rowEnd + 6 - rowStart);
    CGridLayout partial;
    const CResultWMessages result = ReadLayout(partial, text);
    // A failed read is not rolled back: the column values, which come before the gap, are already
    // the file's 4 and 2. The rows keep their defaults, and so does the angle, although the file
    // does hold one.
    EXPECT_EQ(result.GetState(), CResult::Error);
    EXPECT_TRUE(result.GetErrors().empty()) << "the caller reports it";
    EXPECT_EQ(partial.GetColumnCount(), 4);
    EXPECT_EQ(partial.GetColumnSpacing(), 2.0);
    EXPECT_EQ(partial.GetRowCount(), 2);
    EXPECT_EQ(partial.GetRowSpacing(), 1.0);
    EXPECT_EQ(partial.GetAngle(), 0.0);

    CSingleLayout single;
    // The parent element is found but holds no layout element, which is an error even for the
    // simplest layout.
    EXPECT_EQ(ReadLayout(single, "<LayoutData/>").GetState(), CResult::Error);
}

// A file may hold anything: counts of a billion or below one, lengths of nothing, an anchor
// outside the nine. Each becomes the nearest value the setters allow, with a warning naming the
// element, before any hole is laid out.
TEST_F(DrillLayout, ValuesOutOfRangeInAFileAreLimitedWithAWarning)
{
    // The counts 2 and 3 and the spacings 0.5 and 0.25 differ on purpose, since Replace changes
    // the first match and each row must hit one particular element.
    const CGridLayout grid = MakeGrid(2, 3, 0.5, 0.25, EDrillAnchor::TopLeft, 0, {0, 0});
    const CRadialLayout radial = MakeRadial(4, 1.5, false, 0, {0, 0});
    const struct
    {
        const char* name;
        bool isGrid;
        std::string from, to;
        const char* warning;
        // Grid and ring rows share this signature, so each check is handed both layouts and
        // ignores the one that was not read.
        std::function<bool(const CGridLayout&, const CRadialLayout&)> check;
    } cases[] = {
        {"a billion columns", true, "<Count>2</Count>", "<Count>1000000000</Count>",
         "CGridLayoutData Column Count",
         [](const CGridLayout& g, const CRadialLayout&) { return g.GetColumnCount() == 5000; }},
        {"negative rows", true, "<Count>3</Count>", "<Count>-4</Count>",
         "CGridLayoutData Row Count",
         [](const CGridLayout& g, const CRadialLayout&) { return g.GetRowCount() == 1; }},
        {"zero column spacing", true, "<Spacing>0.5</Spacing>", "<Spacing>0</Spacing>",
         "CGridLayoutData Column Spacing",
         [](const CGridLayout& g, const CRadialLayout&) { return g.GetColumnSpacing() == 0.001; }},
        {"huge row spacing", true, "<Spacing>0.25</Spacing>", "<Spacing>1e300</Spacing>",
         "CGridLayoutData Row Spacing",
         [](const CGridLayout& g, const CRadialLayout&) { return g.GetRowSpacing() == 10000; }},
        {"anchor outside the nine", true, "Location=\"0\"", "Location=\"12\"",
         "CGridLayoutData Location",
         [](const CGridLayout& g, const CRadialLayout&) {
             // Anchors have no order to limit by, so 12 becomes the centre and not the highest
             // code, 8.
             return g.GetLocation() == EDrillAnchor::Centre;
         }},
        {"a billion holes on a ring", false, "<Count>4</Count>", "<Count>1000000000</Count>",
         "CRadialLayoutData Count",
         [](const CGridLayout&, const CRadialLayout& r) { return r.GetCount() == 5000; }},
        {"negative ring count", false, "<Count>4</Count>", "<Count>-1</Count>",
         "CRadialLayoutData Count",
         [](const CGridLayout&, const CRadialLayout& r) { return r.GetCount() == 1; }},
        {"negative radius", false, "<Radius>1.5</Radius>", "<Radius>-2</Radius>",
         "CRadialLayoutData Radius",
         [](const CGridLayout&, const CRadialLayout& r) { return r.GetRadius() == 0.001; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGridLayout readGrid;
        CRadialLayout readRadial;
        // The cast gives both branches the base type, so the reference binds to the layout itself
        // and the checks below see what was read.
        CLayoutAbstract& read = c.isGrid ? static_cast<CLayoutAbstract&>(readGrid) : readRadial;
        const std::string text =
            Replace(WriteLayout(c.isGrid ? static_cast<const CLayoutAbstract&>(grid) : radial),
                    c.from, c.to);
        const CResultWMessages result = ReadLayout(read, text);
        // A limited value does not stop the read; it is a warning, whereas a missing element is an
        // error.
        EXPECT_EQ(result.GetState(), CResult::Warning);
        // Exactly one warning shows that the untouched values passed without complaint, and the
        // assertion protects the index used next.
        ASSERT_EQ(result.GetWarnings().size(), 1U);
        EXPECT_NE(result.GetWarnings()[0].find(c.warning), std::string::npos)
            << result.GetWarnings()[0];
        EXPECT_TRUE(c.check(readGrid, readRadial));
        // With both counts at their limit a grid has 25 million holes. The largest row here has
        // far fewer: 5000 columns of 3.
        EXPECT_LE(Holes(read).size(), 5000U * 5000U);
    }
}

}  // namespace
