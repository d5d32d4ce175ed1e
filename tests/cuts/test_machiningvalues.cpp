/*
 * Checks the machining values a CCutToolPathConfig works out from three sources: its own settings,
 * the tool in the library and the part the cut belongs to. The configuration holds a tool ID, or
 * none to follow the part's default tool, and looks up the rest when it is asked. The tests
 * therefore change the shared library or part after a configuration exists and ask it again. Many
 * getters return a bool and write the value through a reference, so both are checked, often from a
 * start value that no correct answer has.
 */
#include "core/stringtable.h"
#include "core/utilities.h"
#include "cuts/cuttoolpathconfig.h"
#include "machine/toollibrary.h"
#include "support/testservices.h"
#include "support/toolpathconfigsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enum TOOL_CONSTANTS::STYLE_TYPE;
using enum TOOL_CONSTANTS::DIRECTION_TYPE;

using CTexts = std::vector<std::string>;

// Settings for one material with the edge depth of cut (per cent of the diameter) that tells
// them apart.
CMillToolConfigurationGeneric Settings(int material, bool useDefault, double edgeDOC)
{
    // The depth is a percentage of the diameter: 50 on the 0.25 inch tool gives 0.125 inch. With
    // useDefault set, the material-0 value is expected in place of edgeDOC.
    CMillToolConfigurationGeneric settings;
    settings.SetMaterial(material);
    settings.SetUseDefault(useDefault);
    settings.SetDOC(edgeDOC, EDGE, true);
    return settings;
}

// A flat 0.25 inch tool "F": its material-0 settings have an edge DOC of 150, a regular feed of
// 60 in/min, plunge 12 in/min, 18000 rpm and no finish pass; material 5 defers to them, material
// 6 has its own (DOC 50).
CMillToolConfiguration FlatTool()
{
    CMillToolConfiguration tool = MakeTestTool("F", CMillToolGeometry::END_FLAT, 0.25);
    // Without this the part's material would not matter: a tool with one set for all materials
    // answers from its material-0 settings.
    tool.SetAllSame(false);
    // This reference is used up before AddConfiguration grows the list, which could move the
    // element it refers to.
    CMillToolConfigurationGeneric& defaults = tool.GetConfigurations().at(0);
    defaults.SetDOC(150.0, EDGE, true);
    defaults.SetWOC(40.0, EDGE, true);
    // In the setters true stands for the regular pass and false for the finish pass, while
    // GetDepthOfCut takes true for the finish pass. So this is the finish depth, 20 per cent of
    // 0.25 or 0.05 inch, and it stays unused until a test turns the finish pass on.
    defaults.SetDOC(20.0, EDGE, false);
    defaults.SetFeedRate(60.0, EDGE, true);
    defaults.SetPlungeRate(12.0, EDGE, true);
    defaults.SetSpindleRPM(18000, EDGE, true);
    defaults.SetUseFinish(false, EDGE);
    defaults.SetBoundaryDirection(CONVENTIONAL);
    defaults.SetInteriorDirection(CLIMB);
    // The 999 must never come out: it would give about 2.5 inches and show that the settings did
    // not defer.
    tool.AddConfiguration(Settings(5, true, 999.0));
    tool.AddConfiguration(Settings(6, false, 50.0));
    return tool;
}

// A drag tool "D": 0.05 inch deep in three passes for material 0, and 0.3 inch for material 5,
// whose settings defer to material 0 for everything else.
CMillToolConfiguration DragTool()
{
    CMillToolConfiguration tool = MakeTestTool("D", CMillToolGeometry::END_DRAG, 0.1);
    tool.GetGeometry().SetStepover(0.02);
    tool.SetAllSame(false);
    CMillToolConfigurationGeneric& defaults = tool.GetConfigurations().at(0);
    defaults.SetDragDepth(0.05);
    defaults.SetDragPasses(3);
    // The 9 passes must be ignored because these settings defer, while the depth of 0.3 is
    // expected to count all the same.
    CMillToolConfigurationGeneric deferring = Settings(5, true, 100.0);
    deferring.SetDragDepth(0.3);
    deferring.SetDragPasses(9);
    tool.AddConfiguration(deferring);
    return tool;
}

class MachiningValues : public testing::Test
{
  protected:
    // The order of the tools matters: tests reach the flat tool "F" as GetTools().at(0). The 0.2
    // is the part's default cut depth, which a configuration without a depth of its own falls back
    // on.
    MachiningValues()
    {
        m_part = MakeTestPartContainer(ELengthUnit::Inches, 0, "F", 0.2);
        m_services->partContainer = m_part;
        m_services->toolLibrary.AddTool(FlatTool());
        m_services->toolLibrary.AddTool(DragTool());
        m_services->toolLibrary.AddTool(MakeTestTool("B", CMillToolGeometry::END_BALL, 0.125));
    }

    // A configuration using the tool (empty: the part's default tool).
    static CCutToolPathConfig Config(const std::string& toolID = {})
    {
        CCutToolPathConfig config;
        config.SetLibraryToolToUse(toolID);
        return config;
    }

    void SetPart(ELengthUnit units, int material, const std::string& defaultTool = "F")
    {
        // Changes the contents of the container in place, so the pointer held by the services
        // stays the same.
        ReplaceTestPart(*m_part, units, material, defaultTool, 0.2);
    }

    CScopedTestServices m_services;
    // Held here as well as in the services, so a test can unlink the part there and link the same
    // one again.
    std::shared_ptr<CBasePartContainer> m_part;
};

TEST_F(MachiningValues, AnEmptyToolFollowsThePartsDefaultTool)
{
    const CCutToolPathConfig config = Config();
    EXPECT_EQ(config.GetEffectiveToolID(), "F");
    EXPECT_EQ(config.GetToolEndType(), CMillToolGeometry::END_FLAT);
    EXPECT_EQ(config.GetToolDiameter(), 0.25);

    SetPart(ELengthUnit::Inches, 0, "B");
    EXPECT_EQ(config.GetEffectiveToolID(), "B");
    EXPECT_EQ(config.GetToolEndType(), CMillToolGeometry::END_BALL);
    EXPECT_EQ(config.GetToolDiameter(), 0.125);
    EXPECT_EQ(config.GetLibraryToolToUse(), "") << "the configuration itself is untouched";

    // The copy carries the tool ID found through the part, so it no longer depends on the part's
    // default. An ID that is already set is copied unchanged.
    CCutToolPathConfig resolved;
    config.GetResolvedCopy(resolved);
    EXPECT_EQ(resolved.GetLibraryToolToUse(), "B");
    Config("D").GetResolvedCopy(resolved);
    EXPECT_EQ(resolved.GetLibraryToolToUse(), "D");
}

struct CMaterialCase
{
    const char* name;
    int material;
    bool allSame;
    double expectedDOC;
    // The getter's return value. It can be false although a depth is written: material 7 has no
    // settings and gets the material-0 depth with false.
    bool expectedFound;
};

TEST_F(MachiningValues, SettingsForThePartsMaterialFallBackOnTheDefaultMaterial)
{
    // 150 per cent of 0.25 is 0.375 and 50 per cent is 0.125. Only material 6 reaches its own 50,
    // and the last case shows that one set for all materials overrides even that.
    const CMaterialCase cases[] = {
        {"the default material", 0, false, 0.375, true},
        {"settings that defer to the default", 5, false, 0.375, true},
        {"settings of its own", 6, false, 0.125, true},
        {"no settings for the material", 7, false, 0.375, false},
        {"one set for all materials", 6, true, 0.375, true},
    };
    for (const CMaterialCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_services->toolLibrary.GetTools().at(0).SetAllSame(c.allSame);
        SetPart(ELengthUnit::Inches, c.material);
        double depth = -1.0;
        EXPECT_EQ(Config("F").GetDepthOfCut(depth, EDGE, false), c.expectedFound);
        EXPECT_DOUBLE_EQ(depth, c.expectedDOC);
    }
}

TEST_F(MachiningValues, LengthsComeInThePartsUnit)
{
    double depth = 0.0;
    EXPECT_TRUE(Config("F").GetDepthOfCut(depth, EDGE, false));
    EXPECT_DOUBLE_EQ(depth, 0.375);
    // The tool stays defined in inches and only the answers change: 0.25 inch is 6.35 mm, and 150
    // per cent of that is 9.525 mm.
    SetPart(ELengthUnit::Millimetres, 0);
    EXPECT_TRUE(Config("F").GetDepthOfCut(depth, EDGE, false));
    EXPECT_DOUBLE_EQ(depth, 9.525);
    EXPECT_DOUBLE_EQ(Config("F").GetToolDiameter(), 6.35);

    double width = 0.0;
    EXPECT_TRUE(Config("F").GetWidthOfCut(width, EDGE, false));
    EXPECT_DOUBLE_EQ(width, 0.4 * 6.35);
    EXPECT_TRUE(Config("F").GetWidthOfCut(width, SCRATCH, false));
    EXPECT_DOUBLE_EQ(width, 6.35) << "a drag pass is as wide as the tool";
}

TEST_F(MachiningValues, FinishValuesOnlyWhenTheStyleUsesAFinishPass)
{
    double depth = 0.0;
    bool useFinish = true;
    EXPECT_TRUE(Config("F").GetUseFinishPass(useFinish, EDGE));
    EXPECT_FALSE(useFinish);
    EXPECT_TRUE(Config("F").GetDepthOfCut(depth, EDGE, true));
    EXPECT_DOUBLE_EQ(depth, 0.375) << "no finish pass: the regular values";

    // Set in the library's own tool, so the configurations built below see it. The finish depth of
    // 0.05 now applies, but only when it is asked for.
    m_services->toolLibrary.GetTools().at(0).GetConfigurations().at(0).SetUseFinish(true, EDGE);
    EXPECT_TRUE(Config("F").GetUseFinishPass(useFinish, EDGE));
    EXPECT_TRUE(useFinish);
    EXPECT_TRUE(Config("F").GetDepthOfCut(depth, EDGE, true));
    EXPECT_DOUBLE_EQ(depth, 0.05);
    EXPECT_TRUE(Config("F").GetDepthOfCut(depth, EDGE, false));
    EXPECT_DOUBLE_EQ(depth, 0.375);
}

TEST_F(MachiningValues, RatesAreConvertedIntoTheUnitAskedFor)
{
    double feed = 0.0;
    double plunge = 0.0;
    EXPECT_TRUE(Config("F").GetFeedRate(feed, EDGE, false, ERateUnit::InchesPerMinute));
    EXPECT_DOUBLE_EQ(feed, 60.0);
    EXPECT_TRUE(Config("F").GetFeedRate(feed, EDGE, false, ERateUnit::MillimetresPerSecond));
    EXPECT_DOUBLE_EQ(feed, 25.4) << "60 in/min is 25.4 mm/s";
    // 12 in/min divided by 60 is 0.2 in/s.
    EXPECT_TRUE(Config("F").GetPlungeRate(plunge, EDGE, false, ERateUnit::InchesPerSecond));
    EXPECT_DOUBLE_EQ(plunge, 0.2);

    int rpm = -1;
    EXPECT_TRUE(Config("F").GetSpindleRPM(rpm, EDGE, false));
    EXPECT_EQ(rpm, 18000);
    // Set back because the call above left 18000 here, which would hide whether the failed call
    // writes anything.
    rpm = -1;
    EXPECT_FALSE(Config("F").GetSpindleRPM(rpm, SCRATCH, false));
    EXPECT_EQ(rpm, -1) << "a drag style gives no speed";

    TOOL_CONSTANTS::DIRECTION_TYPE direction = static_cast<TOOL_CONSTANTS::DIRECTION_TYPE>(-1);
    EXPECT_TRUE(Config("F").GetBoundaryDirection(direction));
    EXPECT_EQ(direction, CONVENTIONAL);
    EXPECT_TRUE(Config("F").GetInteriorDirection(direction));
    EXPECT_EQ(direction, CLIMB);
}

TEST_F(MachiningValues, DragToolsUseTheirOwnDepthPlungeRampAndDirections)
{
    CCutToolPathConfig config = Config("D");
    // Stored but without effect: a drag tool answers PLUNGE_SIMPLE whether its own or the
    // effective type is asked for.
    config.SetPlungeType(3);
    EXPECT_TRUE(config.IsDragTool());
    EXPECT_DOUBLE_EQ(config.GetFinishDepth(true), 0.05);
    // With false the getter gives the configuration's own depth, still 0; with true it gives the
    // depth that applies, here the tool's.
    EXPECT_EQ(config.GetFinishDepth(false), 0.0);
    EXPECT_EQ(config.GetPlungeType(false), CMillToolGeometry::PLUNGE_SIMPLE);
    EXPECT_EQ(config.GetPlungeType(true), CMillToolGeometry::PLUNGE_SIMPLE);
    EXPECT_EQ(config.GetRampAngle(true), 90);
    EXPECT_DOUBLE_EQ(config.GetRampAngleRadians(), DegreesToRadians(90.0, false));

    TOOL_CONSTANTS::DIRECTION_TYPE direction = static_cast<TOOL_CONSTANTS::DIRECTION_TYPE>(-1);
    EXPECT_TRUE(config.GetBoundaryDirection(direction));
    EXPECT_EQ(direction, EITHER);
    EXPECT_TRUE(config.GetInteriorDirection(direction));
    EXPECT_EQ(direction, EITHER);

    int passes = 0;
    EXPECT_TRUE(config.GetDragPasses(passes));
    EXPECT_EQ(passes, 3);
    double stepover = 0.0;
    EXPECT_TRUE(config.GetDragStepover(stepover));
    EXPECT_DOUBLE_EQ(stepover, 0.02);
    // The configuration's own stepover counts only with this switch on; before it, the tool's 0.02
    // is the answer.
    config.SetUseStepover(true);
    config.SetStepover(0.01);
    EXPECT_TRUE(config.GetDragStepover(stepover));
    EXPECT_EQ(stepover, 0.01);

    config.SetOverrideDefault(true);
    config.SetFinishDepth(0.07);
    EXPECT_EQ(config.GetFinishDepth(true), 0.07);

    // The drag depth takes the material's settings as they are; the passes defer.
    SetPart(ELengthUnit::Millimetres, 5, "F");
    // The 0.07 set above plays no part, since GetDragDepth asks the tool: 0.3 inch becomes 7.62
    // mm.
    double depth = 0.0;
    EXPECT_TRUE(config.GetDragDepth(depth));
    EXPECT_DOUBLE_EQ(depth, 0.3 * 25.4);
    EXPECT_TRUE(config.GetDragPasses(passes));
    EXPECT_EQ(passes, 3);
}

TEST_F(MachiningValues, OtherToolsAnswerTheDragQueriesWithFalse)
{
    // Although the drag queries return false, they still write a value: depth 0, one pass, and the
    // configuration's own stepover.
    CCutToolPathConfig config = Config("F");
    config.SetStepover(0.3);
    double depth = -1.0;
    EXPECT_FALSE(config.GetDragDepth(depth));
    EXPECT_EQ(depth, 0.0);
    int passes = 0;
    EXPECT_FALSE(config.GetDragPasses(passes));
    EXPECT_EQ(passes, 1);
    double stepover = 0.0;
    EXPECT_FALSE(config.GetDragStepover(stepover));
    EXPECT_EQ(stepover, 0.3);
    EXPECT_FALSE(config.IsDragTool());
    EXPECT_EQ(config.GetFinishDepth(true), 0.2) << "the part's default cut depth";
}

TEST_F(MachiningValues, PlungeTypeAndRampAngleDeferToTheTool)
{
    CMillToolGeometry& geometry = m_services->toolLibrary.GetTools().at(0).GetGeometry();
    geometry.SetPlungeType(CMillToolGeometry::PLUNGE_RAMP);
    geometry.SetRampAngle(20);

    CCutToolPathConfig config = Config("F");
    // The flags of the two getters run opposite ways. GetPlungeType(true) gives the stored type
    // and false the one that applies, while GetRampAngle(true) gives the angle that applies and
    // false the stored one, where -1 means that it follows the tool.
    EXPECT_EQ(config.GetPlungeType(false), CMillToolGeometry::PLUNGE_RAMP);
    EXPECT_EQ(config.GetPlungeType(true), CMillToolGeometry::PLUNGE_DEFAULT);
    config.SetPlungeType(CMillToolGeometry::PLUNGE_CHIP_CLEAR);
    EXPECT_EQ(config.GetPlungeType(false), CMillToolGeometry::PLUNGE_CHIP_CLEAR);

    EXPECT_EQ(config.GetRampAngle(true), 20);
    EXPECT_EQ(config.GetRampAngle(false), -1);
    EXPECT_DOUBLE_EQ(config.GetRampAngleRadians(), 20.0 * kDegreesToRadians);
    config.SetRampAngle(false, 20);
    EXPECT_EQ(config.GetRampAngle(false), -1) << "the tool's own angle keeps following it";
    config.SetRampAngle(false, 35);
    EXPECT_EQ(config.GetRampAngle(true), 35);
}

TEST_F(MachiningValues, CutWidthIsTakenAtTheDepthBelowTheStart)
{
    CCutToolPathConfig config = Config("F");
    EXPECT_DOUBLE_EQ(config.GetToolCutWidth(), 0.25);
    // The start depth now equals the part's cut depth of 0.2, so 0.2 - 0.2 leaves nothing to cut.
    config.SetStartDepth(0.2);
    EXPECT_EQ(config.GetToolCutWidth(), 0.0) << "no depth left to cut";

    CCutToolPathConfig ball = Config("B");
    // Needed for the depth below to count; the part's 0.2 would lie deeper than the ball's radius
    // of 0.0625. At 0.03125, half the radius, the ball is narrower than its full diameter.
    ball.SetOverrideDefault(true);
    ball.SetFinishDepth(0.03125);
    EXPECT_GT(ball.GetToolCutWidth(), 0.0);
    EXPECT_LT(ball.GetToolCutWidth(), 0.125) << "a ball cuts narrower near its tip";
}

TEST_F(MachiningValues, DescriptionsAndNumbers)
{
    EXPECT_EQ(Config().GetToolDescription(false), "Part default tool");
    EXPECT_EQ(Config().GetToolDescription(true), "Tool F");
    EXPECT_EQ(Config("B").GetToolDescription(false), "Tool B");
    EXPECT_EQ(Config("B").GetToolNumber(), "TB");
}

struct CCheckCase
{
    const char* name;
    const char* toolID;
    // False unlinks the part. The check then fails even for "B", which is in the library.
    bool part;
    const char* partDefaultTool;
    CTexts errors;
};

TEST_F(MachiningValues, CheckToolTellsWhyACutCannotBeMachined)
{
    const CCheckCase cases[] = {
        {"a library tool", "B", true, "F", {}},
        {"the part's default tool", "", true, "F", {}},
        {"a tool gone from the library",
         "Q",
         true,
         "F",
         {"The tool this cut uses is not in the tool library: Q"}},
        {"a default tool gone from the library",
         "",
         true,
         "Z",
         {"The tool this cut uses is not in the tool library: Z"}},
        {"no default tool chosen", "", true, "", {GetResourceString(634)}},
        {"no part", "B", false, "F", {"The cut is not linked to a part."}},
    };
    for (const CCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetPart(ELengthUnit::Inches, 0, c.partDefaultTool);
        // Set on every pass, so the case without a part does not affect a case placed after it.
        m_services->partContainer = c.part ? m_part : nullptr;
        const CCutToolPathConfig config = Config(c.toolID);
        const CResultWMessages result = config.CheckTool();
        EXPECT_EQ(result.GetErrors(), c.errors);
        EXPECT_EQ(result.Succeeded(), c.errors.empty());
        EXPECT_EQ(config.HasTool(), c.errors.empty());
    }
}

TEST_F(MachiningValues, AMissingToolAnswersSafelyButIsNoBallEndSubstitute)
{
    const CCutToolPathConfig config = Config("Q");
    EXPECT_EQ(config.GetToolDiameter(), 0.0);
    EXPECT_EQ(config.GetToolCutWidth(), 0.0);
    EXPECT_EQ(config.GetToolEndType(), CMillToolGeometry::END_FLAT);
    CCutToolPathConfig ballEnd = Config("B");
    // The end type above reads as flat for a missing tool, but that does not make it a flat tool
    // to find a ball for: the answer is false and ballEnd keeps its own ID.
    EXPECT_FALSE(config.GetBallEndConfig(ballEnd));
    EXPECT_EQ(ballEnd.GetLibraryToolToUse(), "B");
}

struct CBallCase
{
    const char* name;
    std::vector<double> balls;  // inches; a negative size is a metric tool of that many mm
    const char* expected;       // null: no substitute
};

TEST_F(MachiningValues, BallEndSubstituteIsTheClosestBallNotLargerThanTheFlatTool)
{
    // The flat tool measures 0.25 inch. A ball of 0.255 is within the 0.01 allowed above it and
    // closer than 0.2, so it wins; 0.27 is too large. In the last case 6.35 mm equals 0.25 inch,
    // so it beats 0.1 once both are in one unit.
    const CBallCase cases[] = {
        {"one within 0.01", {0.125, 0.2, 0.255}, "ball2"},
        {"the largest not above", {0.125, 0.2}, "ball1"},
        {"a later equal one does not replace", {0.2, 0.2}, "ball0"},
        {"only larger ones", {0.27, 0.3}, nullptr},
        {"measured in the flat tool's unit", {0.1, -6.35}, "ball1"},
    };
    for (const CBallCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty library, because the fixture's own ball tool "B" would compete with
        // the sizes of the case.
        m_services->toolLibrary = CMillToolLibrary();
        m_services->toolLibrary.AddTool(FlatTool());
        for (std::size_t i = 0; i < c.balls.size(); ++i) {
            const double size = c.balls[i];
            m_services->toolLibrary.AddTool(MakeTestTool("ball" + std::to_string(i),
                                                         CMillToolGeometry::END_BALL,
                                                         size < 0.0 ? -size : size, size < 0.0));
        }
        CCutToolPathConfig config = Config("F");
        config.SetFilled(true);
        CCutToolPathConfig ballEnd = Config("untouched");
        EXPECT_EQ(config.GetBallEndConfig(ballEnd), c.expected != nullptr);
        if (c.expected != nullptr) {
            EXPECT_EQ(ballEnd.GetLibraryToolToUse(), c.expected);
            EXPECT_TRUE(ballEnd.GetFilled()) << "a copy of the configuration";
        } else {
            EXPECT_EQ(ballEnd.GetLibraryToolToUse(), "untouched");
        }
    }
}

TEST_F(MachiningValues, BallEndSearchSkipsToolsThatCannotBeUsed)
{
    // Both tools match the flat tool's 0.25 exactly and would beat the smaller "B" if they were
    // not skipped: one is marked unavailable, the other has settings for material 9 only while the
    // part is of material 0.
    CMillToolConfiguration unavailable = MakeTestTool("off", CMillToolGeometry::END_BALL, 0.25);
    unavailable.GetGeneralInfo().SetAvailable(false);
    CMillToolConfiguration otherMaterial = MakeTestTool("wood", CMillToolGeometry::END_BALL, 0.25);
    otherMaterial.SetAllSame(false);
    otherMaterial.GetConfigurations().at(0).SetMaterial(9);
    m_services->toolLibrary.AddTool(unavailable);
    m_services->toolLibrary.AddTool(otherMaterial);

    CCutToolPathConfig ballEnd;
    EXPECT_TRUE(Config().GetBallEndConfig(ballEnd));
    EXPECT_EQ(ballEnd.GetLibraryToolToUse(), "B");

    // A ball tool stands in for itself, named explicitly.
    SetPart(ELengthUnit::Inches, 0, "B");
    EXPECT_TRUE(Config().GetBallEndConfig(ballEnd));
    EXPECT_EQ(ballEnd.GetLibraryToolToUse(), "B");

    EXPECT_FALSE(Config("D").GetBallEndConfig(ballEnd)) << "a drag tool has no substitute";
}

}  // namespace
