/*
 * Exercises tab holders: positions in percent along the contours of a cut, together with the
 * height, length and type of the tabs. Positions sit in levels, polygon then contour, and are
 * reached as (polygon, contour). The position tests start from known values, change them through a
 * method and compare the whole contour, so a lost, extra or misplaced entry shows. Sizes and type
 * set on one object become the starting values of the next one constructed, so the size tests
 * depend on the order in which objects are made and parts opened. The XML tests go through small
 * text helpers and check both the object and the exact messages.
 */
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "cuts/toolpathtabholders.h"
#include "geometry/pointsequence.h"
#include "geometry/polygonwithholes.h"
#include "support/testservices.h"
#include "support/toolpathconfigsupport.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

using CPositions = std::vector<double>;

// googletest builds a new fixture for each test, so m_services starts afresh. Tests that expect
// the first defaults of 0.25 and 0.5 need this, as a size remembered from an earlier test would
// change what a new object starts with.
class ToolPathTabHolders : public testing::Test
{
  protected:
    // Replaces any part already open, so one test can go from millimetres to inches and back.
    // Objects built afterwards take their sizes in the new unit.
    void OpenPart(ELengthUnit units) { m_services->partContainer = MakeTestPartContainer(units); }
    // With no part open, sizes count as inches.
    void CloseDocument() { m_services->partContainer.reset(); }

    CScopedTestServices m_services;
};

// Puts the values on contour 0 of polygon 0 through SetPositionArrays, which sorts, limits and
// thins them. A case that must start from exactly these values has to give them in rising order,
// within 0 to 100 and not closer than 0.1.
CToolPathTabHolders WithPositions(const CPositions& positions)
{
    CToolPathTabHolders tabs;
    CToolPathTabHolders::CAAAToolPathTabPositions arrays;
    arrays[0][0] = positions;
    tabs.SetPositionArrays(arrays);
    return tabs;
}

// The tab holders' element written inside a "Root" element.
std::string WriteTabs(const CToolPathTabHolders& tabs)
{
    CXmlMarkup markup;
    EXPECT_TRUE(markup.AddElement("Root"));
    // Root has to be entered first, so that WriteXML adds its element below Root and not beside
    // it.
    EXPECT_TRUE(markup.EnterElement());
    // EXPECT and not ASSERT, since the ASSERT macros need a function that returns void. After a
    // failure the text is still returned and the caller goes on with it.
    EXPECT_TRUE(tabs.WriteXML(markup).GetState() == CResult::OK);
    return markup.GetDocument();
}

CResultWMessages ReadTabs(const std::string& text, CToolPathTabHolders& tabs)
{
    CXmlMarkup markup;
    EXPECT_TRUE(markup.SetDocument(text));
    // Root is found but not entered, as ReadXML itself looks for its element below the current
    // one.
    EXPECT_TRUE(markup.FindElement("Root"));
    return tabs.ReadXML(markup);
}

// The height is text so that a test can pass a value outside the limits, such as -1. Type is 1,
// unlike the first default of 0, so a type that was read can be told from an untouched one.
std::string TabsDocument(const std::string& positionArrays, const std::string& height = "0.25")
{
    return "<Root><CToolPathTabHoldersData Version=\"1\"><Height>" + height +
           "</Height><Length>0.5</Length><Type>1</Type>" + positionArrays +
           "</CToolPathTabHoldersData></Root>";
}

// The text is the same for a mismatch at whichever level, so tests can compare the whole error
// list with this one entry and notice duplicates.
std::string CountMismatchError()
{
    return GetResourceString(482) + ": CToolPathTabHoldersData";
}

// --- Positions ---------------------------------------------------------------------------------

struct CAddCase
{
    const char* name;
    CPositions before;
    double added;
    // Index of the new position in the sorted contour, or -1 when it was refused.
    int expectedIndex;
    CPositions after;
};

// 50.05 lies 0.05 from 50.0, less than 0.1, so it is refused with -1 and the contour stays as it
// was. NaN needs its own case because it compares false with every number: it has to end as 0 and
// not as an entry that breaks the sorted order.
TEST_F(ToolPathTabHolders, AddPositionLimitsRefusesCloseOnesAndKeepsOrder)
{
    const CAddCase cases[] = {
        {"above 100 becomes 100", {}, 150.0, 0, {100.0}},
        {"below 0 becomes 0", {}, -3.0, 0, {0.0}},
        {"not a number becomes 0", {}, std::nan(""), 0, {0.0}},
        {"into an empty contour", {}, 50.0, 0, {50.0}},
        {"closer than 0.1 is refused", {50.0}, 50.05, -1, {50.0}},
        {"exactly 0.1 apart is kept", {50.0}, 50.25, 1, {50.0, 50.25}},
        {"between two", {10.0, 50.0}, 30.0, 1, {10.0, 30.0, 50.0}},
        {"before all", {10.0, 50.0}, 5.0, 0, {5.0, 10.0, 50.0}},
        {"after all", {10.0, 50.0}, 90.0, 2, {10.0, 50.0, 90.0}},
    };
    for (const CAddCase& c : cases) {
        SCOPED_TRACE(c.name);
        CToolPathTabHolders tabs = WithPositions(c.before);
        EXPECT_EQ(tabs.AddPosition(0, 0, c.added), c.expectedIndex);
        EXPECT_EQ(tabs.GetPositions(0, 0), c.after);
    }
}

// A moved tab that lands closer than 0.1 to another one is dropped, and the standing one keeps its
// value: 10.0 moved to 50.05 leaves 50.0, and the result is the survivor's index, 0.
TEST_F(ToolPathTabHolders, MovePositionMergesIntoANeighbourItComesTooCloseTo)
{
    CToolPathTabHolders tabs = WithPositions({10.0, 50.0});
    EXPECT_EQ(tabs.MovePosition(0, 0, 0, 50.05), 0);
    EXPECT_EQ(tabs.GetPositions(0, 0), (CPositions{50.0}));

    CToolPathTabHolders moved = WithPositions({10.0, 50.0, 70.0});
    // The tab passes 50.0 and so goes from index 0 to 1. A caller has to go on with the returned
    // index, not with the one it passed in.
    EXPECT_EQ(moved.MovePosition(0, 0, 0, 60.0), 1);
    EXPECT_EQ(moved.GetPositions(0, 0), (CPositions{50.0, 60.0, 70.0}));
}

// In a set given as a whole the highest of a close run stays, whereas AddPosition keeps the
// position that is already there.
TEST_F(ToolPathTabHolders, SetPositionArraysSortsAndKeepsTheHighestOfCloseRuns)
{
    CToolPathTabHolders tabs = WithPositions({50.0, 10.0, 50.05, 10.02});
    EXPECT_EQ(tabs.GetPositions(0, 0), (CPositions{10.02, 50.05}));

    // The gap is measured to the last position kept, going down from the top: 20.14 stays, 20.1
    // and 20.05 lie 0.04 and 0.09 below it and go, 20.0 lies 0.14 below and stays. Comparing
    // direct neighbours would drop 20.0 too.
    CToolPathTabHolders run = WithPositions({20.0, 20.05, 20.1, 20.14, 130.0, -5.0});
    EXPECT_EQ(run.GetPositions(0, 0), (CPositions{0.0, 20.0, 20.14, 100.0}));
}

// Callers can reach [0][0] without asking for a size first, because the polygon and contour levels
// hold at least one element. IsEmpty therefore asks about positions, not about elements.
TEST_F(ToolPathTabHolders, EmptyLevelsAlwaysKeepOneElement)
{
    CToolPathTabHolders::CAAAToolPathTabPositions positions;
    EXPECT_EQ(positions.GetSize(), 1);
    EXPECT_EQ(positions[0].GetSize(), 1);
    EXPECT_TRUE(positions.IsEmpty());

    positions.SetSize(3);
    positions[2].SetSize(2);
    positions[2][1].push_back(40.0);
    EXPECT_FALSE(positions.IsEmpty());
    // Takes out the two leading polygons, so the one with 40.0 moves from index 2 to 0 along with
    // its contours.
    positions.RemoveAt(0, 2);
    EXPECT_EQ(positions.GetSize(), 1);
    EXPECT_EQ(positions[0][1], (CPositions{40.0}));
    // A count past the end removes what there is, and one fresh element takes its place.
    positions.RemoveAt(0, 5);
    EXPECT_EQ(positions.GetSize(), 1);
    EXPECT_TRUE(positions.IsEmpty());
    positions.SetSize(0);
    EXPECT_EQ(positions.GetSize(), 1);
}

// A level that holds nothing but its fresh element is the same level however it came to be:
// new, reached through a changing path without a change, emptied, or cut back to one element.
TEST_F(ToolPathTabHolders, FreshLevelsAreEqualHoweverTheyCameToBe)
{
    using CLevels = CToolPathTabHolders::CAAAToolPathTabPositions;
    const CLevels fresh;
    EXPECT_EQ(std::distance(fresh.begin(), fresh.end()), 1);
    EXPECT_EQ(std::distance(fresh[0].begin(), fresh[0].end()), 1);
    EXPECT_TRUE(fresh[0][0].empty());

    CLevels reached;
    EXPECT_TRUE(reached[0][0].empty());
    CLevels emptied;
    emptied[0][0].push_back(40.0);
    emptied.Reset();
    CLevels cutBack;
    cutBack.SetSize(3);
    cutBack[0].SetSize(2);
    cutBack[0].SetSize(1);
    cutBack.SetSize(1);
    // Compared in both directions, so that equality stays symmetric between a level never touched
    // and one that was changed and cut back.
    for (const CLevels* levels : {&reached, &emptied, &cutBack}) {
        EXPECT_EQ(*levels, fresh);
        EXPECT_EQ(fresh, *levels);
        EXPECT_EQ(levels->GetSize(), 1);
        EXPECT_TRUE(levels->IsEmpty());
    }

    CLevels changed;
    changed[0][0].push_back(40.0);
    EXPECT_NE(changed, fresh);
    EXPECT_NE(fresh, changed);
    // The number of elements counts in a comparison even when none of them holds a position.
    CLevels longer;
    longer.SetSize(2);
    EXPECT_NE(longer, fresh);
}

struct CLayoutCase
{
    const char* name;
    int count;
    bool fromZero;
    CPositions expected;
};

// From zero, tab i of n sits at i * 100 / n, so none lands on 100, which on a closed contour is
// the same place as 0. Along an open path the tabs run from 5 to 95 in steps of 90 / (n - 1): four
// give a step of 30. A single tab has no step and sits at 5.
TEST_F(ToolPathTabHolders, DefaultLayoutsSpreadTabsEvenly)
{
    const CLayoutCase cases[] = {
        {"four round a closed contour", 4, true, {0.0, 25.0, 50.0, 75.0}},
        {"four along an open path", 4, false, {5.0, 35.0, 65.0, 95.0}},
        {"one along an open path", 1, false, {5.0}},
        {"none asked for gives one", 0, true, {0.0}},
        {"negative count gives one", -7, false, {5.0}},
    };
    for (const CLayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Old contents that must be gone afterwards, as the contour is filled anew and not added
        // to.
        CPositions positions{1.0, 2.0};
        MakeDefaultTabPositions(positions, c.count, c.fromZero);
        EXPECT_EQ(positions, c.expected);
    }

    // The count is capped at 1000. That gives a step of 0.1, so even the densest layout does not
    // fall below the gap that contours keep.
    CPositions many;
    MakeDefaultTabPositions(many, 5000, true);
    ASSERT_EQ(many.size(), 1000U);
    for (const double position : many) {
        EXPECT_GE(position, 0.0);
        EXPECT_LE(position, 100.0);
    }

    CToolPathTabHolders::CAAToolPathTabPositions polygon;
    // Two tabs on each of three contours; the result is the number of contours made, which is 1
    // even when 0 are asked for.
    EXPECT_EQ(MakeDefaultTabPositionArrays(polygon, 2, 3), 3);
    ASSERT_EQ(polygon.GetSize(), 3);
    for (const CPositions& contour : polygon)
        EXPECT_EQ(contour, (CPositions{0.0, 50.0}));
    EXPECT_EQ(MakeDefaultTabPositionArrays(polygon, 2, 0), 1);
    EXPECT_EQ(polygon.GetSize(), 1);

    EXPECT_EQ(CompareTabPositions(2.0, 1.0), 1);
    EXPECT_EQ(CompareTabPositions(1.0, 2.0), -1);
    EXPECT_EQ(CompareTabPositions(1.0, 1.0), 0);
}

// Built tabs keep off the corners of a closed contour: the evenly spread set is turned along the
// contour when a tab of the set from zero comes nearer a corner than the clearance. Positions
// are measured back as distances along the contour, so the expectations read as places.
TEST(TabLayout, BuiltTabsKeepOffCorners)
{
    // The closing side is not listed but counts in the length of a closed sequence, which makes
    // the rectangle 4 + 3 + 4 + 3 = 14 long.
    const auto sequence = [](std::vector<CDPoint2D> points, bool closed = true) {
        return CDPointSequence(points, closed, false);
    };
    // 4 x 3 from its lower left corner, counter-clockwise: corners at 0, 4, 7 and 11 of 14.
    const CDPointSequence rectangle = sequence({{1, 1}, {5, 1}, {5, 4}, {1, 4}});
    // The direction changes by one degree at each of the 360 points. If these counted as corners,
    // no place would be 0.5 clear of them, as they lie about 0.017 apart.
    std::vector<CDPoint2D> round;
    for (int i = 0; i < 360; ++i)
        round.emplace_back(std::cos(i * std::numbers::pi / 180),
                           std::sin(i * std::numbers::pi / 180));
    struct CCase
    {
        const char* name;
        CDPointSequence contour;
        int count;
        double clearance;
        std::vector<double> along;  // where the tabs are, as lengths along the contour
    };
    // For four tabs on the rectangle the step is 14 / 4 = 3.5, so the set from zero is 0, 3.5, 7
    // and 10.5. Turned by 2 it becomes 2, 5.5, 9 and 12.5, with each tab at least 1.5 from a
    // corner and the spacing unchanged.
    const CCase cases[] = {
        // From zero, two tabs would sit on corners (0 and 7): the set turns to the sides'
        // middles.
        {"four on a rectangle", rectangle, 4, 0.5, {2.0, 5.5, 9.0, 12.5}},
        {"one on a rectangle", rectangle, 1, 0.5, {2.0}},
        {"four on a square",
         sequence({{0, 0}, {4, 0}, {4, 4}, {0, 4}}),
         4,
         0.5,
         {2.0, 6.0, 10.0, 14.0}},
        // Already clear of every corner: the set from zero stays.
        {"a square starting mid-side",
         sequence({{2, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}),
         4,
         0.5,
         {0.0, 4.0, 8.0, 12.0}},
        {"a circle has no corners",
         CDPointSequence(round, true, false),
         4,
         0.5,
         {0.0, 0.25 * 2 * std::numbers::pi, 0.5 * 2 * std::numbers::pi,
          0.75 * 2 * std::numbers::pi}},
        {"an open path is not turned",
         sequence({{0, 0}, {4, 0}, {4, 4}}, false),
         2,
         0.5,
         {0.0, 4.0}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> positions{42.0};
        MakeTabPositionsOffCorners(positions, c.count, c.contour, c.clearance);
        // ASSERT, because the loop below indexes c.along by the size of positions.
        ASSERT_EQ(positions.size(), c.along.size());
        const double length = c.contour.GetLength();
        for (std::size_t i = 0; i < positions.size(); ++i)
            EXPECT_NEAR(positions[i] * length / 100.0, c.along[i], 1e-3) << "tab " << i;
        // Turning the set must not leave a tab out of order, since contours are kept sorted.
        EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    }
}

// A polygon has its outline even without holes, so the tests expect holes + 1 contours for it.
CDPolygonWithHoles PolygonWithHoles(int holes)
{
    CDPolygonWithHoles polygon;
    for (int i = 0; i < holes; ++i)
        polygon.GetSequences().emplace_back();
    return polygon;
}

// As the checks pin it, MatchPolygons gives true when the levels already fitted the cut and a
// position exists. It gives false when it had to resize something, or when a cut that has polygons
// carries no position.
TEST_F(ToolPathTabHolders, MatchPolygonsResizesToTheCutAndKeepsSurvivingPositions)
{
    const std::vector<CDPolygonWithHoles> twoPolygons{PolygonWithHoles(0), PolygonWithHoles(1)};
    CToolPathTabHolders tabs;
    EXPECT_FALSE(tabs.MatchPolygons(twoPolygons));
    ASSERT_EQ(tabs.GetPositionArrays().GetSize(), 2);
    EXPECT_EQ(tabs.GetPolygonPositions(0).GetSize(), 1);
    EXPECT_EQ(tabs.GetPolygonPositions(1).GetSize(), 2);
    EXPECT_FALSE(tabs.MatchPolygons(twoPolygons)) << "still no positions";

    EXPECT_EQ(tabs.AddPosition(1, 1, 40.0), 0);
    EXPECT_TRUE(tabs.MatchPolygons(twoPolygons));

    // The second polygon loses its hole: the outline's (empty) contour stays, the hole's goes.
    EXPECT_FALSE(tabs.MatchPolygons({PolygonWithHoles(0), PolygonWithHoles(0)}));
    EXPECT_TRUE(tabs.IsEmpty());

    EXPECT_EQ(tabs.AddPosition(0, 0, 10.0), 0);
    EXPECT_FALSE(
        tabs.MatchPolygons({PolygonWithHoles(0), PolygonWithHoles(0), PolygonWithHoles(2)}));
    EXPECT_EQ(tabs.GetPositions(0, 0), (CPositions{10.0}));
    EXPECT_EQ(tabs.GetPolygonPositions(2).GetSize(), 3);

    // Without polygons the one level that remains is cleared as well, so 10.0 goes although index
    // 0 still exists. The second call finds nothing to change and gives true, even with no
    // positions.
    EXPECT_FALSE(tabs.MatchPolygons({}));
    EXPECT_EQ(tabs.GetPositionArrays().GetSize(), 1);
    EXPECT_TRUE(tabs.IsEmpty());
    EXPECT_TRUE(tabs.MatchPolygons({}));
}

// Unlike MatchPolygons, these two drop the positions as they resize. Asking for 0 still leaves one
// element.
TEST_F(ToolPathTabHolders, ResetPolygonAndPolygonsGiveEmptyContours)
{
    CToolPathTabHolders tabs = WithPositions({10.0});
    tabs.ResetPolygons(3);
    EXPECT_EQ(tabs.GetPositionArrays().GetSize(), 3);
    EXPECT_TRUE(tabs.IsEmpty());
    tabs.ResetPolygon(1, 4);
    EXPECT_EQ(tabs.GetPolygonPositions(1).GetSize(), 4);
    tabs.ResetPolygon(1, 0);
    EXPECT_EQ(tabs.GetPolygonPositions(1).GetSize(), 1);
    tabs.ResetPolygons(0);
    EXPECT_EQ(tabs.GetPositionArrays().GetSize(), 1);
}

TEST_F(ToolPathTabHolders, EqualityIsExactAndCopiesAreDeep)
{
    const CToolPathTabHolders a = WithPositions({10.0, 60.0});
    // Equality has no tolerance: 10.000001 differs from 10.0, although one contour could not hold
    // both.
    CToolPathTabHolders b = WithPositions({10.000001, 60.0});
    EXPECT_NE(a, b);
    b = a;
    EXPECT_EQ(a, b);
    // A change to b after the assignment must leave a alone; with shared arrays 30.0 would show up
    // in both.
    b.AddPosition(0, 0, 30.0);
    EXPECT_EQ(a.GetPositions(0, 0), (CPositions{10.0, 60.0}));
    EXPECT_NE(a, b);

    const std::unique_ptr<CToolPathTabHolders> clone = a.Clone();
    EXPECT_EQ(*clone, a);
    EXPECT_EQ(*CToolPathTabHolders::Create(), CToolPathTabHolders());

    // Both objects are without positions after the reset, so comparing positions alone would call
    // them equal.
    CToolPathTabHolders polygons = a;
    polygons.ResetPolygons(2);
    CToolPathTabHolders other = a;
    other.ResetPolygons(1);
    EXPECT_NE(polygons, other) << "polygon counts differ";
}

// --- Sizes and remembered defaults
// ----------------------------------------------------------------

TEST_F(ToolPathTabHolders, FirstDefaultsFollowThePartUnit)
{
    // 6.35 and 12.7 mm are 0.25 and 0.5 inch. The metric object comes first, so the later ones
    // also show that its numbers are not taken over as inches.
    OpenPart(ELengthUnit::Millimetres);
    const CToolPathTabHolders metric;
    EXPECT_DOUBLE_EQ(metric.GetHeight(), 6.35);
    EXPECT_DOUBLE_EQ(metric.GetLength(), 12.7);
    EXPECT_EQ(metric.GetType(), 0);
    EXPECT_EQ(metric.GetPositionArrays().GetSize(), 1);
    EXPECT_TRUE(metric.IsEmpty());

    // Remembered sizes keep their unit: on an inch part they are inches again.
    OpenPart(ELengthUnit::Inches);
    const CToolPathTabHolders inches;
    EXPECT_DOUBLE_EQ(inches.GetHeight(), 0.25);
    EXPECT_DOUBLE_EQ(inches.GetLength(), 0.5);

    CloseDocument();
    const CToolPathTabHolders noPart;
    EXPECT_DOUBLE_EQ(noPart.GetHeight(), 0.25);
    EXPECT_DOUBLE_EQ(noPart.GetLength(), 0.5);
}

// Sizes are in the part's unit, or in inches when there is no document.
struct CSizeCase
{
    const char* name;
    std::optional<ELengthUnit> partUnits;  // none: no document
    double height;
    double expectedHeight;
    double length;
    double expectedLength;
};

// The minimum is 0.01 inch for the height and 0.05 inch for the length, which is 0.254 and 1.27 on
// a millimetre part. NaN has to end at the minimum too.
TEST_F(ToolPathTabHolders, SizesKeepTheirMinimumInThePartUnitAndAreRemembered)
{
    const CSizeCase cases[] = {
        {"inch part, too small", ELengthUnit::Inches, 0.005, 0.01, 0.01, 0.05},
        {"millimetre part, too small", ELengthUnit::Millimetres, 0.2, 0.254, 1.0, 1.27},
        {"no document, too small", std::nullopt, 0.005, 0.01, -1.0, 0.05},
        {"inch part, at the minimum", ELengthUnit::Inches, 0.01, 0.01, 0.05, 0.05},
        {"millimetre part, large enough", ELengthUnit::Millimetres, 3.0, 3.0, 20.0, 20.0},
        {"not a number", ELengthUnit::Inches, std::nan(""), 0.01, std::nan(""), 0.05},
    };
    for (const CSizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.partUnits.has_value())
            OpenPart(*c.partUnits);
        else
            CloseDocument();
        CToolPathTabHolders tabs;
        tabs.SetHeight(c.height);
        tabs.SetLength(c.length);
        EXPECT_DOUBLE_EQ(tabs.GetHeight(), c.expectedHeight);
        EXPECT_DOUBLE_EQ(tabs.GetLength(), c.expectedLength);

        // What is remembered is the limited size, not the one asked for. Each case sets both
        // sizes, so values left by an earlier case do not reach its expectations.
        const CToolPathTabHolders next;
        EXPECT_DOUBLE_EQ(next.GetHeight(), c.expectedHeight);
        EXPECT_DOUBLE_EQ(next.GetLength(), c.expectedLength);
    }
}

TEST_F(ToolPathTabHolders, RememberedSizesAndTypeConvertToALaterPartsUnit)
{
    OpenPart(ELengthUnit::Millimetres);
    CToolPathTabHolders tabs;
    tabs.SetHeight(3.0);
    tabs.SetLength(25.4);
    tabs.SetType(1);

    OpenPart(ELengthUnit::Inches);
    const CToolPathTabHolders inches;
    EXPECT_DOUBLE_EQ(inches.GetHeight(), 3.0 / 25.4);
    EXPECT_DOUBLE_EQ(inches.GetLength(), 1.0);
    EXPECT_EQ(inches.GetType(), 1);

    OpenPart(ELengthUnit::Millimetres);
    // Making the inch object must not rewrite the remembered values. The exact EXPECT_EQ matters,
    // since dividing and multiplying by 25.4 could change the last digits.
    const CToolPathTabHolders back;
    EXPECT_EQ(back.GetHeight(), 3.0) << "the same unit gives the value back exactly";
    EXPECT_EQ(back.GetLength(), 25.4);
}

// --- XML --------------------------------------------------------------------------------------

TEST_F(ToolPathTabHolders, WritesNoPositionsAsCountZeroAndReadsThemBack)
{
    // A single fresh polygon is written as no polygon at all, and reading that gives the fresh
    // level back.
    const std::string text = WriteTabs(CToolPathTabHolders());
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(text.c_str()));
    const pugi::xml_node data = document.child("Root").child("CToolPathTabHoldersData");
    ASSERT_TRUE(data);
    EXPECT_STREQ(data.attribute("Version").value(), "1");
    // Sizes are padded to three decimals and positions to two, as 12.50 in the next test shows.
    // Values that need more digits get them, or one third would not read back equal.
    EXPECT_STREQ(data.child_value("Height"), "0.250");
    EXPECT_STREQ(data.child_value("Length"), "0.500");
    EXPECT_STREQ(data.child_value("Type"), "0");
    const pugi::xml_node arrays = data.child("PositionArrays");
    EXPECT_STREQ(arrays.attribute("Count").value(), "0");
    EXPECT_FALSE(arrays.first_child());

    // Starts with three polygons, to show that reading replaces the levels and does not add to
    // them.
    CToolPathTabHolders read = WithPositions({20.0});
    read.ResetPolygons(3);
    const CResultWMessages result = ReadTabs(text, read);
    EXPECT_EQ(result.GetState(), CResult::OK);
    EXPECT_EQ(read, CToolPathTabHolders());
    EXPECT_EQ(read.GetPositionArrays().GetSize(), 1);
}

TEST_F(ToolPathTabHolders, PositionsAndSizesReadBackExactly)
{
    CToolPathTabHolders tabs;
    tabs.SetHeight(0.0625);
    tabs.SetLength(1.0 / 3.0);
    tabs.SetType(1);
    // Leaves contour 0 of polygon 0 and the whole of polygon 1 empty, so that an empty level is
    // written at both depths.
    tabs.ResetPolygons(3);
    tabs.ResetPolygon(0, 2);
    tabs.AddPosition(0, 1, 33.333333333333336);
    tabs.AddPosition(0, 1, 50.0);
    tabs.AddPosition(2, 0, 12.5);

    const std::string text = WriteTabs(tabs);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(text.c_str()));
    const pugi::xml_node arrays =
        document.child("Root").child("CToolPathTabHoldersData").child("PositionArrays");
    EXPECT_STREQ(arrays.attribute("Count").value(), "3");
    const pugi::xml_node first = arrays.child("PolygonLevel");
    EXPECT_STREQ(first.attribute("Count").value(), "2");
    EXPECT_STREQ(first.child("ContourLevel").attribute("Count").value(), "0");
    const pugi::xml_node second = first.next_sibling("PolygonLevel");
    // The count is 0 although the polygon holds one fresh contour. Reading makes that contour
    // again, which is why the objects compare equal at the end.
    EXPECT_STREQ(second.attribute("Count").value(), "0") << "a polygon without positions";
    EXPECT_FALSE(second.first_child());
    const pugi::xml_node third = second.next_sibling("PolygonLevel");
    EXPECT_STREQ(third.child("ContourLevel").child_value("Position"), "12.50");

    CToolPathTabHolders read;
    EXPECT_EQ(ReadTabs(text, read).GetState(), CResult::OK);
    EXPECT_EQ(read, tabs);
}

// The elements found decide what is kept; the announced count is merely compared with them.
TEST_F(ToolPathTabHolders, CountMismatchesGiveOneErrorAndKeepWhatWasRead)
{
    CToolPathTabHolders tabs;
    const CResultWMessages result = ReadTabs(
        TabsDocument("<PositionArrays Count=\"1\"><PolygonLevel Count=\"1\">"
                     "<ContourLevel Count=\"3\"><Position>20</Position><Position>70</Position>"
                     "</ContourLevel></PolygonLevel></PositionArrays>"),
        tabs);
    EXPECT_EQ(result.GetState(), CResult::Error);
    EXPECT_EQ(result.GetErrors(), std::vector<std::string>{CountMismatchError()});
    EXPECT_EQ(tabs.GetPositions(0, 0), (CPositions{20.0, 70.0}));
    EXPECT_EQ(tabs.GetType(), 1);

    // More elements than announced are all kept; several mismatches still give one error.
    CToolPathTabHolders more;
    // The outer count says 1 for two polygons, and the second polygon, which has no count, holds a
    // contour that announces 1 for two positions.
    const CResultWMessages extra = ReadTabs(
        TabsDocument("<PositionArrays Count=\"1\"><PolygonLevel Count=\"1\">"
                     "<ContourLevel Count=\"1\"><Position>20</Position></ContourLevel>"
                     "</PolygonLevel><PolygonLevel><ContourLevel Count=\"1\">"
                     "<Position>5</Position><Position>6</Position></ContourLevel></PolygonLevel>"
                     "</PositionArrays>"),
        more);
    EXPECT_EQ(extra.GetErrors(), std::vector<std::string>{CountMismatchError()});
    ASSERT_EQ(more.GetPositionArrays().GetSize(), 2);
    EXPECT_EQ(more.GetPositions(1, 0), (CPositions{5.0, 6.0}));
}

// The levels have to grow with the elements found. Sizing them from the counts would ask for
// gigabytes here, and a negative count or one beyond 32 bits must do no harm either.
TEST_F(ToolPathTabHolders, HugeAnnouncedCountsAllocateNothing)
{
    CToolPathTabHolders tabs;
    const CResultWMessages result = ReadTabs(
        TabsDocument("<PositionArrays Count=\"2147483647\"><PolygonLevel Count=\"-5\">"
                     "<ContourLevel Count=\"99999999999\"><Position>20</Position></ContourLevel>"
                     "</PolygonLevel></PositionArrays>"),
        tabs);
    EXPECT_EQ(result.GetErrors(), std::vector<std::string>{CountMismatchError()});
    EXPECT_EQ(tabs.GetPositionArrays().GetSize(), 1);
    EXPECT_EQ(tabs.GetPositions(0, 0), (CPositions{20.0}));
}

// Count matches the six elements, so there is no count error and the state is Warning. 150 ends at
// 100, -2 at 0, and of 40 and 40.05 the higher stays. Several invalid positions share one warning.
TEST_F(ToolPathTabHolders, ValuesFromFilesPassTheSettersLimitsWithAWarning)
{
    CToolPathTabHolders tabs;
    const CResultWMessages result = ReadTabs(
        TabsDocument("<PositionArrays Count=\"1\"><PolygonLevel Count=\"1\">"
                     "<ContourLevel Count=\"6\"><Position>150</Position><Position>40</Position>"
                     "<Position>-2</Position><Position>40.05</Position><Position>nan</Position>"
                     "<Position>1e999</Position></ContourLevel></PolygonLevel></PositionArrays>",
                     "-1"),
        tabs);
    EXPECT_EQ(result.GetState(), CResult::Warning);
    EXPECT_EQ(result.GetWarnings(),
              (std::vector<std::string>{"Invalid value: CToolPathTabHoldersData Position",
                                        "Invalid value: CToolPathTabHoldersData Height"}));
    EXPECT_EQ(tabs.GetPositions(0, 0), (CPositions{0.0, 40.05, 100.0}));
    EXPECT_DOUBLE_EQ(tabs.GetHeight(), 0.01);

    CToolPathTabHolders badType;
    const std::string text =
        "<Root><CToolPathTabHoldersData><Height>0.1</Height><Length>0.2</Length>"
        "<Type>7</Type><PositionArrays Count=\"0\"/></CToolPathTabHoldersData>"
        "</Root>";
    EXPECT_EQ(ReadTabs(text, badType).GetWarnings(),
              std::vector<std::string>{"CToolPathTabHoldersData Type: 7 read, 0 used"});
    EXPECT_EQ(badType.GetType(), 0);
}

// Text that cannot be read is an error and leaves the member as it was, unlike a readable height
// outside the limits, which is adjusted with a warning. Reading goes on after an error, so the
// Type behind the bad Height is still taken.
TEST_F(ToolPathTabHolders, ReadsAreReportedAndDoNotChangeTheRememberedDefaults)
{
    CToolPathTabHolders tabs;
    tabs.SetType(1);
    tabs.SetHeight(0.3);
    const CResultWMessages result =
        ReadTabs("<Root><CToolPathTabHoldersData><Height>inf</Height><Type>0</Type>"
                 "</CToolPathTabHoldersData></Root>",
                 tabs);
    EXPECT_EQ(result.GetErrors(),
              (std::vector<std::string>{"CToolPathTabHoldersData Height: \"inf\" cannot be read",
                                        "Missing tag: CToolPathTabHoldersData Length",
                                        "Missing tag: CToolPathTabHoldersData PositionArrays"}));
    EXPECT_DOUBLE_EQ(tabs.GetHeight(), 0.3) << "the remembered default stays";
    EXPECT_EQ(tabs.GetType(), 0);
    // SetType(1) was remembered, while the 0 from the text reached just the object. Otherwise
    // opening a document would change what new tabs start with.
    EXPECT_EQ(CToolPathTabHolders().GetType(), 1) << "reading does not remember";

    CToolPathTabHolders missing;
    // An absent element gives the Error state without a message, so a caller has to look at the
    // state and not at the messages.
    const CResultWMessages none = ReadTabs("<Root><Other/></Root>", missing);
    EXPECT_EQ(none.GetState(), CResult::Error);
    EXPECT_FALSE(none.HasMessages());
}

}  // namespace
