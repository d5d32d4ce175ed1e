/*
 * Pins down CMillToolGeometry through its public methods: what an end type allows, the cut width
 * at a depth, the tool-head height map, the setters, validation and the XML form. Tests build a
 * tool with MakeTool or MakeValidTool, or start from a new geometry, and compare the answers with
 * numbers worked out by hand. For reading, GeometryElement makes the text, Document wraps it and
 * ReadFrom parses it; WriteToText goes the other way. No state is shared between tests, but within
 * a tool the end type has to be set before the features that depend on it.
 */
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "machine/toolgeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using G = CMillToolGeometry;

// Widths involve tan of degrees times 0.017453293, which is not exactly 1 at 45 degrees.
constexpr double kWidthTolerance = 1e-6;

// The arguments go through the real setters, so a feature the end type lacks is dropped: END_BALL
// with a tip of 0.2 gets a tip of 0. Loops over the end types rely on this and pass one tip and
// angle to all of them. Free and cutting length keep their initial values, so the result answers
// questions about shape but does not validate.
G MakeTool(int endType, double diameter, double tip = 0.0, double angle = 0.0,
           ELengthUnit units = ELengthUnit::Inches)
{
    G geometry;
    // SetUnits relabels without converting, so the numbers set below are meant in this unit.
    geometry.SetUnits(units);
    // The end type goes before tip and angle because their setters store 0 when the current type
    // lacks the feature. A new geometry is flat, so an angle of 45 set before END_VBIT would be
    // lost.
    geometry.SetEndType(endType);
    geometry.SetMainDiameter(diameter);
    geometry.SetTipDiameter(tip);
    geometry.SetAngle(angle);
    return geometry;
}

// A tool that validates: lengths set for its kind.
G MakeValidTool(int endType)
{
    // Tip and angle are asked of the class itself, so an end type whose properties change still
    // gets a fitting tool. The tip of 0.1 has to stay below the diameter of 0.25, or validation
    // reports it.
    G geometry = MakeTool(endType, 0.25, G::HasTipDiameter(endType) ? 0.1 : 0.0,
                          G::HasAngle(endType) ? 45.0 : 0.0);
    geometry.SetFreeLength(1.5);
    // The cutting length must not exceed the free length of 1.5. A drag tool stores 0 here, which
    // is valid for it.
    geometry.SetCuttingLength(0.75);
    return geometry;
}

// Turns resource ids into the texts Validate reports, in the order given. Expectations name ids
// rather than wording, so rewording a string in the table does not break them, while a changed
// order of the checks does.
std::vector<std::string> Texts(std::initializer_list<unsigned> ids)
{
    std::vector<std::string> texts;
    for (const unsigned id : ids)
        texts.push_back(GetResourceString(id));
    return texts;
}

// The geometry's element as written, inside a parent element, ready for reading.
std::string Document(const std::string& geometryXml)
{
    // ReadXML looks for its own element below the current one, so the geometry's element cannot be
    // the root by itself.
    return "<Geometry>" + geometryXml + "</Geometry>";
}

// The markup is left standing on Geometry without entering it, which is where ReadXML is called.
// The checks are EXPECT because googletest allows the fatal ASSERT forms only in functions
// returning void; the tests judge the returned result themselves.
CResultWMessages ReadFrom(const std::string& text, G& geometry)
{
    CXmlMarkup markup;
    EXPECT_TRUE(markup.SetDocument(text));
    EXPECT_TRUE(markup.FindElement("Geometry"));
    return geometry.ReadXML(markup);
}

// Unlike reading, writing needs the parent entered first: WriteXML adds its element at the current
// level, and without EnterElement it would not end up inside Geometry. The text returned can be
// given to ReadFrom as it is.
std::string WriteToText(const G& geometry)
{
    CXmlMarkup markup;
    EXPECT_TRUE(markup.AddElement("Geometry"));
    EXPECT_TRUE(markup.EnterElement());
    EXPECT_TRUE(geometry.WriteXML(markup).Succeeded());
    EXPECT_TRUE(markup.LeaveElement());
    return markup.GetDocument();
}

// A complete geometry element with one child replaced (or removed, for an empty value).
std::string GeometryElement(const std::string& field = {}, const std::string& value = {},
                            bool remove = false)
{
    // The values describe a ball end mill of 0.25 that ramps at 30 degrees (end type 2, plunge 3).
    // They load without errors or warnings, so what a test sees reported comes from the one child
    // it changed.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"EndType", "2"},           {"FreeLength", "1.5000"},  {"CuttingLength", "0.7500"},
        {"MainDiameter", "0.2500"}, {"TipDiameter", "0.0000"}, {"Angle", "0.0"},
        {"Stepover", "0.0500"},     {"RampAngle", "30"},       {"Plunge", "3"}};
    std::string xml = "<CMillToolGeometryData Version=\"1\">";
    for (const auto& [name, text] : fields) {
        // The flag alone drops the child; an empty value without it would write an empty element.
        // With the default arguments no name matches and the complete element results.
        if (name == field && remove) continue;
        xml += "<" + name + ">" + (name == field ? value : text) + "</" + name + ">";
    }
    return xml + "</CMillToolGeometryData>";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// End types and lists

TEST(ToolGeometryEndTypes, PropertiesOfEverySevenEndTypes)
{
    // The flags stand in the order flutes, plunge, angle, tip, as the checks below read them. The
    // order matters because all four are plain bools and a swapped pair would still compile.
    struct CCase
    {
        int endType;
        bool flutes, plunge, angle, tip;
    };
    const CCase cases[] = {
        {G::END_FLAT, true, true, false, false},
        {G::END_BALL, true, true, false, false},
        {G::END_BALL_FLAT_TIP, true, true, false, true},
        {G::END_VBIT, true, true, true, false},
        {G::END_VBIT_FLAT_TIP, true, true, true, true},
        {G::END_VBIT_BALL_TIP, true, true, true, true},
        {G::END_DRAG, false, false, false, false},
    };
    for (const CCase& c : cases) {
        // The checks are shared by all rows, so a failure would not show which end type it
        // concerns without this trace.
        SCOPED_TRACE(c.endType);
        EXPECT_EQ(G::HasFlutes(c.endType), c.flutes);
        EXPECT_EQ(G::CanPlunge(c.endType), c.plunge);
        EXPECT_EQ(G::HasAngle(c.endType), c.angle);
        EXPECT_EQ(G::HasTipDiameter(c.endType), c.tip);
    }
}

TEST(ToolGeometryEndTypes, ListsNameEndAndPlungeTypesInOrder)
{
    // The list starts with three blank entries and must end with exactly seven: GetEndDescriptions
    // replaces what the caller passes in instead of appending to it.
    std::vector<G::CToolEndDescription> ends(3);
    G::GetEndDescriptions(ends);
    const std::vector<std::string> endNames = {"Flat",
                                               "Ball",
                                               "Ball with flat tip",
                                               "VBit",
                                               "VBit with flat tip",
                                               "VBit with ball tip",
                                               "Drag or Scratch"};
    // A wrong length stops the test here, before the loop would index past the end of endNames.
    ASSERT_EQ(ends.size(), endNames.size());
    for (std::size_t i = 0; i < ends.size(); ++i) {
        EXPECT_EQ(ends[i].name, endNames[i]);
        // End types count from 1, so the entry at index 0 is type 1. Code that picks from the list
        // must use endType, not the position.
        EXPECT_EQ(ends[i].endType, static_cast<int>(i) + 1);
    }

    // Seven blank entries against four expected covers the other direction: a list that is too
    // long has to shrink.
    std::vector<G::CPlungeDescription> plunges(7);
    G::GetPlungeDescriptions(plunges);
    const std::vector<std::string> plungeNames = {"Default", "Simple", "Chip Clear", "Ramp"};
    ASSERT_EQ(plunges.size(), plungeNames.size());
    for (std::size_t i = 0; i < plunges.size(); ++i) {
        EXPECT_EQ(plunges[i].name, plungeNames[i]);
        // Plunge types count from 0, unlike end types. Entry 0, "Default", can be listed but not
        // stored: SetPlungeType(0) leaves a tool with PLUNGE_SIMPLE.
        EXPECT_EQ(plunges[i].plungeType, static_cast<int>(i));
    }
}

// ---------------------------------------------------------------------------------------------
// Cut width at a depth

struct CWidthCase
{
    // Becomes part of the googletest name of the case, so it must be unique and made of letters
    // and digits only.
    const char* name;
    int endType;
    // All lengths, including the expected width, are in inches; the angle is in degrees and
    // measured from the horizontal, so a larger angle makes a narrower cut.
    double diameter, tip, angle, depth, width;
};

// Carries no state of its own; it only ties the rows of the table to the test body, which runs
// once per row.
class ToolGeometryCutWidth : public testing::TestWithParam<CWidthCase>
{};

TEST_P(ToolGeometryCutWidth, MatchesTheShapeOfTheTool)
{
    const CWidthCase& c = GetParam();
    const G tool = MakeTool(c.endType, c.diameter, c.tip, c.angle);
    EXPECT_NEAR(tool.GetCutWidthAtDepth(c.depth, ELengthUnit::Inches), c.width, kWidthTolerance);
}

// BallChord: radius 0.25 at depth 0.1 gives 2·√(0.25² − 0.15²) = 0.4. BallFlatTipChord: a tip
// radius of 0.1 cuts 0.0208712 off the ball, so depth 0.05 counts as 0.0708712 and the chord is
// 0.348786. VBitSixtyDegrees: 2 · 0.17320509 / tan 60° = 0.2. VBitFlatTip adds the tip to the
// flank: 0.2 + 2 · 0.1 = 0.4. At 2 degrees the flank formula would give about 0.57 for depth 0.01,
// but such an angle counts as the full diameter. At depth 0.0005 pointed and ball shapes cut
// nothing, while the flat tip already cuts its own width.
INSTANTIATE_TEST_SUITE_P(
    Table, ToolGeometryCutWidth,
    testing::Values(
        CWidthCase{"FlatAnyDepth", G::END_FLAT, 0.25, 0, 0, 0.3, 0.25},
        CWidthCase{"FlatZeroDepth", G::END_FLAT, 0.25, 0, 0, 0.0, 0.0},
        CWidthCase{"FlatNegativeDepth", G::END_FLAT, 0.25, 0, 0, -1.0, 0.0},
        CWidthCase{"BallBelowThreshold", G::END_BALL, 0.5, 0, 0, 0.0005, 0.0},
        CWidthCase{"BallChord", G::END_BALL, 0.5, 0, 0, 0.1, 0.4},
        CWidthCase{"BallAtRadius", G::END_BALL, 0.5, 0, 0, 0.25, 0.5},
        CWidthCase{"BallBelowRadius", G::END_BALL, 0.5, 0, 0, 2.0, 0.5},
        CWidthCase{"BallFlatTipShallow", G::END_BALL_FLAT_TIP, 0.5, 0.2, 0, 0.0005, 0.2},
        CWidthCase{"BallFlatTipChord", G::END_BALL_FLAT_TIP, 0.5, 0.2, 0, 0.05,
                   0.34878577078074274},
        CWidthCase{"BallFlatTipFull", G::END_BALL_FLAT_TIP, 0.5, 0.2, 0, 0.25, 0.5},
        CWidthCase{"VBitFlank", G::END_VBIT, 1.0, 0, 45, 0.1, 0.2},
        CWidthCase{"VBitFull", G::END_VBIT, 1.0, 0, 45, 0.6, 1.0},
        CWidthCase{"VBitSixtyDegrees", G::END_VBIT, 1.0, 0, 60, 0.17320509, 0.2},
        CWidthCase{"VBitSteepAngleCutsFullWidth", G::END_VBIT, 1.0, 0, 2, 0.01, 1.0},
        CWidthCase{"VBitFlatTip", G::END_VBIT_FLAT_TIP, 1.0, 0.2, 45, 0.1, 0.4},
        CWidthCase{"VBitFlatTipSteepAngle", G::END_VBIT_FLAT_TIP, 1.0, 0.2, 2, 0.1, 1.0},
        CWidthCase{"VBitBallTipInBall", G::END_VBIT_BALL_TIP, 1.0, 0.2, 45, 0.1, 0.2},
        CWidthCase{"VBitBallTipOnFlank", G::END_VBIT_BALL_TIP, 1.0, 0.2, 45, 0.11, 0.22},
        CWidthCase{"VBitBallTipShallow", G::END_VBIT_BALL_TIP, 1.0, 0.2, 45, 0.0005, 0.0},
        CWidthCase{"DragCutsNothing", G::END_DRAG, 0.1, 0, 0, 0.1, 0.0}),
    [](const testing::TestParamInfo<CWidthCase>& param) { return std::string(param.param.name); });

TEST(ToolGeometryCutWidthUnits, DepthIsConvertedBeforeTheThresholdAndWidthComesBack)
{
    // An inch ball of 0.5: 2.54 mm is 0.1 inch, cutting 0.4 inch = 10.16 mm.
    const G ball = MakeTool(G::END_BALL, 0.5);
    EXPECT_NEAR(ball.GetCutWidthAtDepth(2.54, ELengthUnit::Millimetres), 10.16, 1e-9);
    // 0.02 mm is above 0.001 as a number but below 0.001 inch: nothing is cut.
    EXPECT_EQ(ball.GetCutWidthAtDepth(0.02, ELengthUnit::Millimetres), 0.0);
    // The full-width answer of a steep V-bit is converted like every other.
    const G vbit = MakeTool(G::END_VBIT, 1.0, 0.0, 2.0);
    // 1 mm is about 0.039 inch deep; the answer is the whole diameter of 1 inch, in the caller's
    // unit.
    EXPECT_NEAR(vbit.GetCutWidthAtDepth(1.0, ELengthUnit::Millimetres), 25.4, 1e-9);
    // A millimetre tool asked in inches.
    const G metric = MakeTool(G::END_FLAT, 6.35, 0, 0, ELengthUnit::Millimetres);
    // The depth becomes 2.54 mm for the tool, and its width of 6.35 mm returns as 0.25 inch.
    EXPECT_NEAR(metric.GetCutWidthAtDepth(0.1, ELengthUnit::Inches), 0.25, 1e-12);
}

TEST(ToolGeometryCutWidthUnits, WidthGrowsWithDepthWithoutJumps)
{
    // Every end type: the width never shrinks with depth, never exceeds the diameter and never
    // jumps by more than the slope of a 45 degree flank allows between close depths.
    for (int endType = G::END_FLAT; endType <= G::END_VBIT_BALL_TIP; ++endType) {
        SCOPED_TRACE(endType);
        // Types without a tip or an angle drop those arguments in the setters, so one call fits
        // all. The drag tool is left out of the loop since it cuts nothing at all.
        const G tool = MakeTool(endType, 1.0, 0.2, 45.0);
        // Starts above the depth of 0.001 inch below which a ball or a point cuts nothing, so the
        // step from 0 to the first real width is not taken for a jump.
        double previous = tool.GetCutWidthAtDepth(0.002, ELengthUnit::Inches);
        for (double depth = 0.003; depth < 1.0; depth += 0.001) {
            const double width = tool.GetCutWidthAtDepth(depth, ELengthUnit::Inches);
            // The slack covers rounding alone; where the width stays level, at the full diameter
            // for instance, two results may differ in the last digits.
            EXPECT_GE(width, previous - 1e-12) << depth;
            EXPECT_LE(width, 1.0 + 1e-12) << depth;
            // The ball's chord grows fastest near the tip; beyond 0.01 deep a step of 0.001 adds
            // well under 0.1.
            if (depth > 0.01) {
                // A 45 degree flank adds 0.002 per step and the 1 inch ball about 0.01 at this
                // depth. A formula that fails to meet its neighbour, as where a ball tip passes
                // into the flank, would show as a larger step.
                EXPECT_LT(width - previous, 0.1) << depth;
            }
            previous = width;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Tool-head Z map

TEST(ToolGeometryZMap, BallOfQuarterInchAtTwentyCellsPerInch)
{
    // The spacing of the cells is not 1/20 inch: the radius of 0.125 is divided by the half size
    // of 2, which gives 0.0625 and puts the outermost cell exactly on the radius.
    const G ball = MakeTool(G::END_BALL, 0.25);
    G::CToolHeadZMap map;
    ASSERT_TRUE(ball.BuildToolHeadZMap(map, 20.0, ELengthUnit::Inches));
    // 0.25 · 20 + 0.5 = 5.5: side 5, h 2.
    ASSERT_EQ(map.GetSize(), 5);
    // Size and half size are fatal checks because the cell lookups below, which run from −2 to 2,
    // are only valid for this map.
    ASSERT_EQ(map.GetHalfSize(), 2);
    ASSERT_EQ(map.GetCells().size(), 25u);
    // The middle row lies at r = 0, 0.0625 and 0.125 (the last cell on the radius).
    EXPECT_EQ(map.GetCell(0, 0).height, 0.0);
    // √(0.125² − 0.0625²) − 0.125 = −0.0167468. Heights are measured from the lowest point of the
    // tool, which is 0, and grow more negative as the surface rises away from it.
    EXPECT_NEAR(map.GetCell(0, 1).height, -0.016746824526945175, 1e-12);
    EXPECT_NEAR(map.GetCell(0, -1).height, -0.016746824526945175, 1e-12);
    EXPECT_NEAR(map.GetCell(0, 2).height, -0.125, 1e-12);
    // Row and column are interchangeable because the tool is round.
    EXPECT_NEAR(map.GetCell(2, 0).height, -0.125, 1e-12);
    // Row i, column j is stored at (h + j) + (h + i)·N.
    EXPECT_EQ(&map.GetCell(1, -2), &map.GetCells()[0 + 3 * 5]);
    // Inside: m = i² + j² ≤ 4. The corners (m = 8) and (1, 2) (m = 5) are outside.
    EXPECT_TRUE(map.GetCell(0, 2).inside);
    EXPECT_TRUE(map.GetCell(1, 1).inside);
    EXPECT_FALSE(map.GetCell(1, 2).inside);
    EXPECT_FALSE(map.GetCell(-2, -2).inside);
    int inside = 0;
    for (const auto& cell : map.GetCells())
        inside += cell.inside ? 1 : 0;
    // One centre cell, then four each at m = 1, m = 2 and m = 4: 1 + 4 + 4 + 4 = 13.
    EXPECT_EQ(inside, 13);
}

TEST(ToolGeometryZMap, FlatIsLevelAndVBitFollowsItsFlank)
{
    // One map serves both tools, so each build must also replace what the previous one left.
    G::CToolHeadZMap map;
    ASSERT_TRUE(MakeTool(G::END_FLAT, 0.25).BuildToolHeadZMap(map, 20.0, ELengthUnit::Inches));
    // This includes the corner cells outside the circle, which carry the level height too.
    for (const auto& cell : map.GetCells())
        EXPECT_EQ(cell.height, 0.0);

    // A 45 degree V-bit of 1 inch at 4 cells per inch: side 5, cells 0.25 inch apart.
    ASSERT_TRUE(MakeTool(G::END_VBIT, 1.0, 0, 45).BuildToolHeadZMap(map, 4.0, ELengthUnit::Inches));
    ASSERT_EQ(map.GetSize(), 5);
    // The looser tolerance, here and for the other flank heights, allows for the rounded degree
    // factor in the tangent; ball heights need no angle and are held to 1e-12.
    EXPECT_NEAR(map.GetCell(0, 1).height, -0.25, 1e-6);
    EXPECT_NEAR(map.GetCell(0, 2).height, -0.5, 1e-6);
    // The diagonal neighbour lies at r = √2 · 0.25 ≈ 0.354, and at 45 degrees the height is −r.
    EXPECT_NEAR(map.GetCell(1, 1).height, -std::sqrt(2.0) * 0.25, 1e-6);
}

TEST(ToolGeometryZMap, TipsStayLevelAndBallTipsMeetTheirFlank)
{
    G::CToolHeadZMap map;
    // V-bit with a flat tip of 0.5 on 1 inch, 4 cells per inch: tip radius 1 cell.
    ASSERT_TRUE(MakeTool(G::END_VBIT_FLAT_TIP, 1.0, 0.5, 45)
                    .BuildToolHeadZMap(map, 4.0, ELengthUnit::Inches));
    // r = 0.25 is exactly the tip's radius, so the edge of the tip still counts as level.
    EXPECT_EQ(map.GetCell(0, 1).height, 0.0);
    // The flank begins at the edge of the tip: (0.5 − 0.25) · tan 45° = 0.25.
    EXPECT_NEAR(map.GetCell(0, 2).height, -0.25, 1e-6);

    // V-bit with a ball tip of 0.5: at r = 0.25 = rt the height is −rt; beyond, the flank.
    ASSERT_TRUE(MakeTool(G::END_VBIT_BALL_TIP, 1.0, 0.5, 45)
                    .BuildToolHeadZMap(map, 4.0, ELengthUnit::Inches));
    EXPECT_NEAR(map.GetCell(0, 1).height, -0.25, 1e-12);
    // The flank is that of a full V-bit with its point at height 0, so r = 0.5 gives −0.5, not a
    // value counted from the edge of the ball.
    EXPECT_NEAR(map.GetCell(0, 2).height, -0.5, 1e-6);

    // Ball with a flat tip: level on the tip, the ball shifted up by the cut-off beyond it.
    ASSERT_TRUE(MakeTool(G::END_BALL_FLAT_TIP, 1.0, 0.5, 0)
                    .BuildToolHeadZMap(map, 4.0, ELengthUnit::Inches));
    EXPECT_EQ(map.GetCell(0, 1).height, 0.0);
    // The part of the ball that the flat removes: 0.5 − √(0.5² − 0.25²) = 0.0670. The rim, 0.5
    // above the tip of a whole ball, thus lies 0.4330 above the flat.
    const double cutOff = 0.5 - std::sqrt(0.25 - 0.0625);
    EXPECT_NEAR(map.GetCell(0, 2).height, -0.5 + cutOff, 1e-12);
}

TEST(ToolGeometryZMap, SideIsOddAndAtLeastOne)
{
    G::CToolHeadZMap map;
    // 0.2 · 20 + 0.5 = 4.5 gives 4, made odd: 5.
    ASSERT_TRUE(MakeTool(G::END_BALL, 0.2).BuildToolHeadZMap(map, 20.0, ELengthUnit::Inches));
    EXPECT_EQ(map.GetSize(), 5);
    // 0.05 · 20 + 0.5 = 1.5: one inside cell at height 0.
    ASSERT_TRUE(MakeTool(G::END_BALL, 0.05).BuildToolHeadZMap(map, 20.0, ELengthUnit::Inches));
    // The half size is 0 here, so there is no spacing between cells to derive from the radius. The
    // single cell must still come out inside and with a height of 0.
    ASSERT_EQ(map.GetSize(), 1);
    ASSERT_EQ(map.GetCells().size(), 1u);
    EXPECT_TRUE(map.GetCell(0, 0).inside);
    EXPECT_EQ(map.GetCell(0, 0).height, 0.0);
    // An inch tool mapped in millimetres: 6.35 mm at one cell per millimetre is 6.85: 7.
    ASSERT_TRUE(MakeTool(G::END_BALL, 0.25).BuildToolHeadZMap(map, 1.0, ELengthUnit::Millimetres));
    // 6.85 is cut to 6 and then made odd. The half size is 3 and the outermost cell lies on the
    // radius of 3.175 mm, the heights being in the unit of the map.
    EXPECT_EQ(map.GetSize(), 7);
    EXPECT_NEAR(map.GetCell(0, 3).height, -3.175, 1e-12);
}

TEST(ToolGeometryZMap, DragToolGivesAnEmptyMap)
{
    G::CToolHeadZMap map;
    // The map is filled first, so the empty result below shows that it was cleared and not merely
    // left alone.
    ASSERT_TRUE(MakeTool(G::END_FLAT, 0.25).BuildToolHeadZMap(map, 20.0, ELengthUnit::Inches));
    // An empty map is a success: callers must not take size 0 for a refusal, which is reported by
    // the return value.
    EXPECT_TRUE(MakeTool(G::END_DRAG, 0.25).BuildToolHeadZMap(map, 20.0, ELengthUnit::Inches));
    EXPECT_EQ(map.GetSize(), 0);
    EXPECT_TRUE(map.GetCells().empty());
}

TEST(ToolGeometryZMap, RefusesMapsBeyondTheLimitInsteadOfExhaustingMemory)
{
    G::CToolHeadZMap map;
    // A diameter of 10000 at 1000 cells per inch would be ten million cells a side. The size has
    // to be judged before any memory is requested.
    const G huge = MakeTool(G::END_BALL, G::MAX_LENGTH);
    EXPECT_FALSE(huge.BuildToolHeadZMap(map, 1000.0, ELengthUnit::Inches));
    EXPECT_EQ(map.GetSize(), 0);
    EXPECT_TRUE(map.GetCells().empty());
    // Converting NaN or infinity to an integer is undefined in C++, so a resolution of that kind
    // must be refused while it is still a double.
    const G ball = MakeTool(G::END_BALL, 0.25);
    EXPECT_FALSE(
        ball.BuildToolHeadZMap(map, std::numeric_limits<double>::quiet_NaN(), ELengthUnit::Inches));
    EXPECT_FALSE(
        ball.BuildToolHeadZMap(map, std::numeric_limits<double>::infinity(), ELengthUnit::Inches));
    // The largest side allowed is still built.
    EXPECT_TRUE(MakeTool(G::END_FLAT, 1.0)
                    .BuildToolHeadZMap(map, G::MAX_ZMAP_SIDE - 0.5, ELengthUnit::Inches));
    // 1.0 · (MAX_ZMAP_SIDE − 0.5) + 0.5 is the limit itself, which shows that the bound is
    // inclusive.
    EXPECT_EQ(map.GetSize(), G::MAX_ZMAP_SIDE);
}

TEST(ToolGeometryZMap, HeightsAreFiniteAndNeverAboveTheTipEvenForInvalidShapes)
{
    // A tip larger than the diameter fails validation but must still give a usable map.
    for (int endType = G::END_FLAT; endType <= G::END_VBIT_BALL_TIP; ++endType) {
        SCOPED_TRACE(endType);
        // 0.1 is an ordinary tip. With 2.0 the tip radius of 1 exceeds the tool's radius of 0.5,
        // and the cut-off of a ball would take the root of 0.25 − 1.
        for (const double tip : {0.1, 2.0}) {
            G::CToolHeadZMap map;
            ASSERT_TRUE(
                MakeTool(endType, 1.0, tip, 30).BuildToolHeadZMap(map, 15.0, ELengthUnit::Inches));
            for (const auto& cell : map.GetCells()) {
                // A NaN height would slip through later comparisons unnoticed, because every
                // ordering test against it is false.
                EXPECT_TRUE(std::isfinite(cell.height));
                EXPECT_LE(cell.height, 0.0);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Setters

TEST(ToolGeometrySetters, ClampOrReplaceValuesOutOfRange)
{
    // SetRampAngle keeps the angle within 5 to 90, and lengths are kept within 0 to MAX_LENGTH.
    // The setters give no sign that a value was changed, so a caller who cares has to read it
    // back.
    G ball = MakeTool(G::END_BALL, 0.25);
    ball.SetRampAngle(3);
    EXPECT_EQ(ball.GetRampAngle(), 5);
    ball.SetRampAngle(120);
    EXPECT_EQ(ball.GetRampAngle(), 90);
    ball.SetRampAngle(-4);
    EXPECT_EQ(ball.GetRampAngle(), 5);
    ball.SetCuttingLength(-1.0);
    EXPECT_EQ(ball.GetCuttingLength(), 0.0);
    ball.SetMainDiameter(-1.0);
    EXPECT_EQ(ball.GetMainDiameter(), 0.0);
    ball.SetMainDiameter(1e300);
    EXPECT_EQ(ball.GetMainDiameter(), G::MAX_LENGTH);
    // NaN needs a case of its own: it is neither below 0 nor above the limit, so plain clamping
    // would store it.
    ball.SetMainDiameter(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(ball.GetMainDiameter(), 0.0);
    ball.SetStepover(-0.1);
    EXPECT_EQ(ball.GetStepover(), 0.0);
    // 0 is the list's "Default" entry, which a tool does not store.
    ball.SetPlungeType(0);
    EXPECT_EQ(ball.GetPlungeType(), G::PLUNGE_SIMPLE);
    ball.SetPlungeType(G::PLUNGE_CHIP_CLEAR);
    EXPECT_EQ(ball.GetPlungeType(), G::PLUNGE_CHIP_CLEAR);
    // Features the end type lacks are 0.
    ball.SetTipDiameter(0.1);
    EXPECT_EQ(ball.GetTipDiameter(), 0.0);
    ball.SetAngle(30.0);
    EXPECT_EQ(ball.GetAngle(), 0.0);

    // A V-bit has an angle, so values out of range are brought to the nearest end of 0 to 90
    // instead of being dropped as for the ball above.
    G vbit = MakeTool(G::END_VBIT, 1.0);
    vbit.SetAngle(95.0);
    EXPECT_EQ(vbit.GetAngle(), 90.0);
    vbit.SetAngle(-5.0);
    EXPECT_EQ(vbit.GetAngle(), 0.0);
    G tipped = MakeTool(G::END_VBIT_FLAT_TIP, 1.0);
    tipped.SetTipDiameter(-0.1);
    EXPECT_EQ(tipped.GetTipDiameter(), 0.0);
    tipped.SetTipDiameter(0.1);
    EXPECT_EQ(tipped.GetTipDiameter(), 0.1);

    G unknown;
    // A type beyond the known seven falls back to the flat end mill; it is not ignored, so an
    // earlier type would be lost.
    unknown.SetEndType(9);
    EXPECT_EQ(unknown.GetEndType(), G::END_FLAT);
}

TEST(ToolGeometrySetters, DragToolsNeitherPlungeNorHaveFlutes)
{
    G tool;
    tool.SetRampAngle(30);
    tool.SetPlungeType(G::PLUNGE_RAMP);
    // The change of type has to correct values that were valid before it: a ramp of 30 degrees
    // turns into 90 and the ramp plunge into a simple one.
    tool.SetEndType(G::END_DRAG);
    EXPECT_EQ(tool.GetRampAngle(), 90);
    EXPECT_EQ(tool.GetPlungeType(), G::PLUNGE_SIMPLE);
    // The same rule holds for setters called after the change, so no order of calls gives a drag
    // tool a ramp.
    tool.SetRampAngle(30);
    EXPECT_EQ(tool.GetRampAngle(), 90);
    tool.SetPlungeType(G::PLUNGE_RAMP);
    EXPECT_EQ(tool.GetPlungeType(), G::PLUNGE_SIMPLE);
    tool.SetCuttingLength(1.0);
    EXPECT_EQ(tool.GetCuttingLength(), 0.0);
}

TEST(ToolGeometrySetters, UnitsRelabelAndGettersConvert)
{
    G tool = MakeTool(G::END_FLAT, 0.25);
    tool.SetFreeLength(1.0);
    tool.SetCuttingLength(0.5);
    EXPECT_NEAR(tool.GetMainDiameterIn(ELengthUnit::Millimetres), 6.35, 1e-12);
    EXPECT_NEAR(tool.GetFreeLengthIn(ELengthUnit::Millimetres), 25.4, 1e-12);
    EXPECT_NEAR(tool.GetCuttingLengthIn(ELengthUnit::Millimetres), 12.7, 1e-12);
    // The stepover was not set: a new geometry has 0.05, which is 1.27 mm.
    EXPECT_NEAR(tool.GetStepoverIn(ELengthUnit::Millimetres), 1.27, 1e-12);
    EXPECT_EQ(tool.GetMainDiameterIn(ELengthUnit::Inches), 0.25);
    // The stored 0.25 stays and now means millimetres, hence 0.25 / 25.4 when asked in inches. To
    // keep the real size, a caller must convert the numbers itself.
    tool.SetUnits(ELengthUnit::Millimetres);
    EXPECT_EQ(tool.GetMainDiameter(), 0.25);
    EXPECT_NEAR(tool.GetMainDiameterIn(ELengthUnit::Inches), 0.25 / 25.4, 1e-15);
}

// ---------------------------------------------------------------------------------------------
// Validation

TEST(ToolGeometryValidation, ReportsEveryFailedCheckInOrder)
{
    struct CCase
    {
        const char* name;
        G geometry;
        std::vector<std::string> errors;
    };
    std::vector<CCase> cases;
    // A new geometry fails several checks at once, so this row also fixes the order in which they
    // are reported.
    cases.push_back({"NewGeometry", G(), Texts({919, 926, 914})});
    for (int endType = G::END_FLAT; endType <= G::END_DRAG; ++endType)
        cases.push_back({"ValidTool", MakeValidTool(endType), {}});

    G tooLong = MakeValidTool(G::END_FLAT);
    // 2.0 against a free length of 1.5.
    tooLong.SetCuttingLength(2.0);
    cases.push_back({"CuttingLongerThanFree", tooLong, Texts({927})});

    G bigTip = MakeValidTool(G::END_BALL_FLAT_TIP);
    bigTip.SetTipDiameter(0.3);
    cases.push_back({"TipLargerThanDiameter", bigTip, Texts({933})});

    G noLengthDrag = MakeValidTool(G::END_DRAG);
    // Two failures in one tool: Validate goes on after the first and collects the rest.
    noLengthDrag.SetFreeLength(0.0);
    noLengthDrag.SetStepover(0.0);
    cases.push_back({"DragWithoutStepover", noLengthDrag, Texts({926, 1155})});

    G flatNoStepover = MakeValidTool(G::END_FLAT);
    // The same stepover of 0 that fails the drag tool above passes here.
    flatNoStepover.SetStepover(0.0);
    cases.push_back({"StepoverOnlyMattersForDrag", flatNoStepover, {}});

    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CResultWMessages result = c.geometry.Validate();
        // Whole lists are compared, so an extra error, a missing one or a changed order all fail.
        EXPECT_EQ(result.GetErrors(), c.errors);
        EXPECT_TRUE(result.GetWarnings().empty());
        EXPECT_EQ(result.Succeeded(), c.errors.empty());
        EXPECT_TRUE(result.GetTitle().empty());
    }
}

TEST(ToolGeometryValidation, ValuesThatOnlyAFileCanHoldAreReported)
{
    // A drag tool whose file says it ramps, and a V-bit whose ramp angle is below the setter's 5.
    G drag;
    // Only the end type is replaced, so the ramp angle of 30 and plunge 3 of the ball stay in the
    // text. Reading succeeds without correcting the conflict, and Validate is what reports it.
    ASSERT_TRUE(ReadFrom(Document(GeometryElement("EndType", "7")), drag).Succeeded());
    EXPECT_EQ(drag.Validate().GetErrors(), Texts({830}));
    EXPECT_EQ(drag.GetPlungeType(), G::PLUNGE_SIMPLE);

    // Reading allows a wider range than SetRampAngle: 2 is kept, while 0 is replaced by 5.
    G shallowRamp;
    ASSERT_TRUE(ReadFrom(Document(GeometryElement("RampAngle", "2")), shallowRamp).Succeeded());
    EXPECT_EQ(shallowRamp.GetRampAngle(), 2);
    EXPECT_TRUE(shallowRamp.Validate().GetErrors().empty());
}

// ---------------------------------------------------------------------------------------------
// XML

TEST(ToolGeometryXml, WritesTheFieldsInOrderWithTheirDecimals)
{
    G tool = MakeTool(G::END_VBIT_FLAT_TIP, 0.5, 0.125, 30.0);
    tool.SetFreeLength(2.0);
    tool.SetCuttingLength(0.75);
    tool.SetRampAngle(45);
    tool.SetPlungeType(G::PLUNGE_RAMP);
    // Changes none of the numbers written below, since it only relabels them.
    tool.SetUnits(ELengthUnit::Millimetres);
    CXmlMarkup markup;
    // Order matters: the element must exist before it can be entered, and && stops at the first
    // step that fails.
    ASSERT_TRUE(markup.AddElement("Geometry") && markup.EnterElement());
    ASSERT_EQ(tool.WriteXML(markup).GetState(), CResult::OK);
    ASSERT_TRUE(markup.LeaveElement());
    // Units is not written: the tool's rate unit decides it.
    const std::string expected = "<Geometry>\n"
                                 "\t<CMillToolGeometryData Version=\"1\">\n"
                                 "\t\t<EndType>5</EndType>\n"
                                 "\t\t<FreeLength>2.0000</FreeLength>\n"
                                 "\t\t<CuttingLength>0.7500</CuttingLength>\n"
                                 "\t\t<MainDiameter>0.5000</MainDiameter>\n"
                                 "\t\t<TipDiameter>0.1250</TipDiameter>\n"
                                 "\t\t<Angle>30.0</Angle>\n"
                                 "\t\t<Stepover>0.0500</Stepover>\n"
                                 "\t\t<RampAngle>45</RampAngle>\n"
                                 "\t\t<Plunge>3</Plunge>\n"
                                 "\t</CMillToolGeometryData>\n"
                                 "</Geometry>\n";
    // The whole text is compared, so order, tabs and digits are all part of the format: four
    // decimals for lengths, one for the angle, none for whole numbers. The stepover is the initial
    // 0.05.
    EXPECT_EQ(markup.GetDocument(), expected);
}

TEST(ToolGeometryXml, RoundTripLosesNothing)
{
    // Values with more digits than the usual decimals are written exactly.
    G tool = MakeTool(G::END_VBIT_BALL_TIP, 1.0 / 3.0, 0.1, 22.5 + 1e-9);
    tool.SetFreeLength(2.0 / 7.0 + 1.0);
    tool.SetCuttingLength(0.123456789);
    tool.SetStepover(0.0125);
    tool.SetRampAngle(12);
    tool.SetPlungeType(G::PLUNGE_CHIP_CLEAR);
    const std::string text = WriteToText(tool);
    // 0.0125 fits in four decimals and keeps the usual form; extra digits appear only where a
    // value such as 1/3 would otherwise change.
    EXPECT_NE(text.find("<Stepover>0.0125</Stepover>"), std::string::npos);
    G read;
    const CResultWMessages result = ReadFrom(text, read);
    EXPECT_EQ(result.GetState(), CResult::OK);
    EXPECT_FALSE(result.HasMessages());
    // Compared without a tolerance: 1/3 written as 0.3333 would fail here.
    EXPECT_EQ(read, tool);
}

TEST(ToolGeometryXml, ChildOrderDoesNotMatterAndStepoverIsOptional)
{
    G read;
    // Differs from the initial 0.05, so the check at the end can tell a kept value from a reset
    // one.
    read.SetStepover(0.07);
    // The children stand in the reverse of the order in which they are written, with EndType last,
    // and a Version of 9 is accepted as well.
    const std::string text = "<Geometry><CMillToolGeometryData Version=\"9\"><Plunge>2</Plunge>"
                             "<RampAngle>20</RampAngle><Angle>0.0</Angle><TipDiameter>0</"
                             "TipDiameter><MainDiameter>0.375</MainDiameter><CuttingLength>1</"
                             "CuttingLength><FreeLength>2</FreeLength><EndType>1</EndType>"
                             "</CMillToolGeometryData></Geometry>";
    const CResultWMessages result = ReadFrom(text, read);
    EXPECT_EQ(result.GetState(), CResult::OK);
    EXPECT_EQ(read.GetMainDiameter(), 0.375);
    EXPECT_EQ(read.GetPlungeType(), G::PLUNGE_CHIP_CLEAR);
    EXPECT_EQ(read.GetStepover(), 0.07);
}

TEST(ToolGeometryXml, MissingValuesKeepTheirValueAndTheRestIsStillRead)
{
    G read;
    const CResultWMessages result =
        ReadFrom(Document(GeometryElement("MainDiameter", {}, true)), read);
    EXPECT_TRUE(result.Failed());
    // The value the object had before reading, which is 0 for a new geometry.
    EXPECT_EQ(read.GetMainDiameter(), 0.0);
    // Fields written before and after the gap are both read, so a missing child does not end the
    // reading.
    EXPECT_EQ(read.GetEndType(), G::END_BALL);
    EXPECT_EQ(read.GetPlungeType(), G::PLUNGE_RAMP);

    G missing;
    // Without the geometry's element nothing is read, and the object stays equal to a new one.
    EXPECT_TRUE(ReadFrom("<Geometry><Other/></Geometry>", missing).Failed());
    EXPECT_EQ(missing, G());
}

TEST(ToolGeometryXml, HostileValuesNeverReachTheTool)
{
    struct CCase
    {
        const char* field;
        const char* text;
        // Unreadable numbers are errors (null); values out of range are replaced with a warning
        // naming the value read and the value used.
        const char* replaced;
    };
    // 1e300 fits a double and is limited, but 1e400 does not and counts as unreadable, like nan.
    // The free length is limited to −10000 and not to 0, so a negative one survives reading and is
    // left to Validate.
    const CCase cases[] = {
        {"EndType", "42", "42 read, 1 used"},
        {"EndType", "-1", "-1 read, 1 used"},
        {"MainDiameter", "-1", "-1 read, 0 used"},
        {"MainDiameter", "1e300", "1e+300 read, 10000 used"},
        {"MainDiameter", "nan", nullptr},
        {"MainDiameter", "1e400", nullptr},
        {"FreeLength", "-1e308", "-1e+308 read, -10000 used"},
        {"CuttingLength", "-0.5", "-0.5 read, 0 used"},
        {"TipDiameter", "-0.5", "-0.5 read, 0 used"},
        {"Angle", "720", "720 read, 90 used"},
        {"Stepover", "-1", "-1 read, 0 used"},
        {"RampAngle", "0", "0 read, 5 used"},
        {"RampAngle", "500", "500 read, 90 used"},
        {"Plunge", "7", "7 read, 1 used"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.text);
        G read;
        const CResultWMessages result = ReadFrom(Document(GeometryElement(c.field, c.text)), read);
        // A replaced value is only a warning and the read still succeeds; an unreadable one fails
        // it.
        EXPECT_EQ(result.Failed(), c.replaced == nullptr);
        if (c.replaced != nullptr) {
            EXPECT_EQ(result.GetWarnings(),
                      std::vector<std::string>{"CMillToolGeometryData " + std::string(c.field) +
                                               ": " + c.replaced});
        }
        // These bounds hold for every row, including those whose number was refused, because code
        // using the tool does not check them again.
        EXPECT_GE(read.GetEndType(), G::END_FLAT);
        EXPECT_LE(read.GetEndType(), G::END_DRAG);
        for (const double length : {read.GetMainDiameter(), read.GetCuttingLength(),
                                    read.GetTipDiameter(), read.GetStepover()}) {
            EXPECT_GE(length, 0.0);
            EXPECT_LE(length, G::MAX_LENGTH);
        }
        // Checked apart from the other lengths because it may be negative, so only its size is
        // bounded.
        EXPECT_LE(std::abs(read.GetFreeLength()), G::MAX_LENGTH);
        EXPECT_GE(read.GetAngle(), 0.0);
        EXPECT_LE(read.GetAngle(), 90.0);
        EXPECT_GE(read.GetRampAngle(), 1);
        EXPECT_LE(read.GetRampAngle(), 90);
        EXPECT_GE(read.GetPlungeType(), G::PLUNGE_SIMPLE);
        EXPECT_LE(read.GetPlungeType(), G::PLUNGE_RAMP);
    }
}
