/*
 * Checks a milling tool as a whole: its general information, the choice of a configuration by
 * material, the units shared by its parts, its validation, and the XML it writes and reads back.
 * MakeTool and ConfigurationFor supply starting objects that the tests then alter. WriteToText and
 * ReadFrom carry a tool through markup text, and Replace and Remove damage that text in between,
 * to show what a read reports and what it still keeps.
 */
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "machine/toolconfig.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enum TOOL_CONSTANTS::STYLE_TYPE;
using enum TOOL_CONSTANTS::DIRECTION_TYPE;

// Looks up messages by resource number in the order given, so expectations fix which messages
// appear and in what order without repeating their wording.
std::vector<std::string> Texts(std::initializer_list<unsigned> ids)
{
    std::vector<std::string> texts;
    for (const unsigned id : ids)
        texts.push_back(GetResourceString(id));
    return texts;
}

CMillToolConfigurationGeneric ConfigurationFor(int material)
{
    CMillToolConfigurationGeneric configuration;
    configuration.SetMaterial(material);
    configuration.SetUseDefault(false);
    return configuration;
}

// A tool that validates without messages.
CMillToolConfiguration MakeTool(const std::string& description = "Quarter inch flat")
{
    // A bare tool fails validation with five errors; the description, the ID and the three
    // dimensions set here are enough to clear them all. The tool stays all-same with its single
    // material-0 configuration.
    CMillToolConfiguration tool;
    CToolGeneralInfo& info = tool.GetGeneralInfo();
    info.SetDescription(description);
    info.SetToolID("7");
    CMillToolGeometry& geometry = tool.GetGeometry();
    geometry.SetMainDiameter(0.25);
    geometry.SetFreeLength(1.5);
    geometry.SetCuttingLength(0.75);
    return tool;
}

std::string WriteToText(const CMillToolConfiguration& tool)
{
    CXmlMarkup markup;
    // The tool writes its parts as children of the current element, so MillTool must be entered
    // before WriteXML and left afterwards. EnterElement runs only if the element was added.
    EXPECT_TRUE(markup.AddElement("MillTool") && markup.EnterElement());
    EXPECT_EQ(tool.WriteXML(markup).GetState(), CResult::OK);
    EXPECT_TRUE(markup.LeaveElement());
    return markup.GetDocument();
}

CResultWMessages ReadFrom(const std::string& text, CMillToolConfiguration& tool)
{
    CXmlMarkup markup;
    EXPECT_TRUE(markup.SetDocument(text));
    // Only positions the markup on the root element. Unlike writing, reading starts outside the
    // element, so it is not entered here.
    EXPECT_TRUE(markup.FindElement());
    return tool.ReadXML(markup);
}

int CountOf(const std::string& text, const std::string& fragment)
{
    int count = 0;
    // The search resumes one character after each hit, so overlapping occurrences would count too:
    // "aa" is found twice in "aaa".
    for (std::size_t at = text.find(fragment); at != std::string::npos;
         at = text.find(fragment, at + 1))
        ++count;
    return count;
}

// Replaces the first occurrence of `from` in text by `to`.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    // A missing fragment fails the test and leaves the text as it was; without the check below,
    // std::string::replace would throw on npos.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Removes the element that starts with `start` up to and including `end`.
std::string Remove(std::string text, const std::string& start, const std::string& end)
{
    const std::size_t from = text.find(start);
    // The end is searched from the start onwards, so an equal closing tag earlier in the text is
    // not taken. For "<ToolID>7</ToolID>" at position 0, to is 9 and the end has 9 characters, so
    // 18 characters go.
    const std::size_t to = text.find(end, from);
    EXPECT_NE(from, std::string::npos) << start;
    EXPECT_NE(to, std::string::npos) << end;
    if (from != std::string::npos && to != std::string::npos)
        text.erase(from, to + end.size() - from);
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// General information

TEST(ToolGeneralInfo, DefaultsTrimmingAndValidation)
{
    CToolGeneralInfo info;
    EXPECT_EQ(info.GetToolNumber(), "1");
    EXPECT_TRUE(info.GetAvailable());
    EXPECT_EQ(info.GetUnits(), ERateUnit::InchesPerMinute);
    // Both the description and the tool ID are empty here, and the tool number has its default, so
    // two errors are expected.
    EXPECT_EQ(info.Validate().GetErrors(), Texts({918, 924}));

    info.SetToolID(" \t 12 \n");
    EXPECT_EQ(info.GetToolID(), "12");
    // Only the blanks at both ends are trimmed; the one inside stays.
    info.SetToolID("A B");
    EXPECT_EQ(info.GetToolID(), "A B");
    // An ID of nothing but blanks becomes empty, which is why 924 is still reported below.
    info.SetToolID("   ");
    EXPECT_EQ(info.GetToolID(), "");

    info.SetToolNumber("");
    // With a description set, 918 disappears, while the number emptied above adds 931, ahead of
    // the ID's 924.
    info.SetDescription("x");
    EXPECT_EQ(info.Validate().GetErrors(), Texts({931, 924}));
}

// ---------------------------------------------------------------------------------------------
// The tool

TEST(ToolConfiguration, NewToolHasOneDefaultConfigurationForAllMaterials)
{
    const CMillToolConfiguration tool;
    EXPECT_TRUE(tool.GetAllSame());
    // ASSERT rather than EXPECT: the test must stop here if the list is empty, because the next
    // check indexes it.
    ASSERT_EQ(tool.GetConfigurations().size(), 1u);
    EXPECT_EQ(tool.GetConfigurations()[0].GetMaterial(), 0);
    EXPECT_EQ(tool.GetUnits(), ERateUnit::InchesPerMinute);
    EXPECT_FALSE(tool.IsMetric());
    EXPECT_EQ(tool.GetGeneralInfo().GetToolNumber(), "1");
    const CResultWMessages result = tool.Validate();
    // The last two errors are those an empty CToolGeneralInfo gives on its own; the other three
    // come before them.
    EXPECT_EQ(result.GetErrors(), Texts({919, 926, 914, 918, 924}));
    EXPECT_TRUE(result.GetWarnings().empty());
    EXPECT_EQ(MakeTool().Validate().GetState(), CResult::OK);
}

TEST(ToolConfiguration, ConfigurationForMaterial)
{
    CMillToolConfiguration tool = MakeTool();
    tool.SetAllSame(false);
    tool.AddConfiguration(ConfigurationFor(3));
    struct CCase
    {
        bool allSame;
        int material;
        int expectedMaterial;
        bool found;
    };
    // The tool has configurations for 0 and 3. Material 7 falls back to the one for 0 and reports
    // found as false. Once all are the same, 0 serves every material and counts as found, even for
    // 3, which has a configuration of its own.
    const CCase cases[] = {
        {false, 7, 0, false}, {false, 3, 3, true}, {false, 0, 0, true},
        {true, 3, 0, true},   {true, 7, 0, true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.allSame) + " " + std::to_string(c.material));
        tool.SetAllSame(c.allSame);
        // Starts as the opposite of the expected value, so a lookup that leaves it untouched fails
        // the case.
        bool found = !c.found;
        const CMillToolConfigurationGeneric& configuration =
            std::as_const(tool).GetConfigurationForMaterial(found, c.material);
        EXPECT_EQ(configuration.GetMaterial(), c.expectedMaterial);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(tool.SupportsMaterial(c.material), c.allSame || c.found);
    }

    // Without a material-0 configuration the first one serves.
    CMillToolConfiguration noDefault = MakeTool();
    // Assigning through the reference replaces the whole list, including the initial material-0
    // configuration. MakeTool leaves the tool all-same, so the lookup below reports found although
    // neither entry is for 0.
    noDefault.GetConfigurations() = {ConfigurationFor(5), ConfigurationFor(6)};
    bool found = false;
    EXPECT_EQ(noDefault.GetConfigurationForMaterial(found, 0).GetMaterial(), 5);
    EXPECT_TRUE(found);
}

TEST(ToolConfiguration, UnitsRelabelEverythingAndConvertNothing)
{
    CMillToolConfiguration tool = MakeTool();
    tool.AddConfiguration(ConfigurationFor(2));
    // The returned 2 matches the two configurations held, for materials 0 and 2.
    EXPECT_EQ(tool.SetUnits(ERateUnit::MillimetresPerMinute), 2);
    EXPECT_TRUE(tool.IsMetric());
    EXPECT_EQ(tool.GetGeneralInfo().GetUnits(), ERateUnit::MillimetresPerMinute);
    EXPECT_EQ(tool.GetGeometry().GetUnits(), ELengthUnit::Millimetres);
    // The number stays 0.25 although its unit is now millimetres: a caller that wants the same
    // physical size must convert the values itself.
    EXPECT_EQ(tool.GetGeometry().GetMainDiameter(), 0.25);
    for (const CMillToolConfigurationGeneric& configuration : tool.GetConfigurations()) {
        EXPECT_EQ(configuration.GetUnits(), ERateUnit::MillimetresPerMinute);
        EXPECT_EQ(configuration.GetFeedRate(EDGE, true), 15.0);
    }
    // The geometry knows only a length unit, so a per-second rate leaves it with plain inches.
    tool.SetUnits(ERateUnit::InchesPerSecond);
    EXPECT_FALSE(tool.IsMetric());
    EXPECT_EQ(tool.GetGeometry().GetUnits(), ELengthUnit::Inches);
}

TEST(ToolConfiguration, ValidationWarnsAboutMaterialsFinishAndSpeeds)
{
    CScopedTestServices services;
    // This name is what the messages about material 3 show in place of its number.
    services->materialNames[3] = "Brass";
    const std::string finish = GetResourceString(1150);
    const std::string speeds = GetResourceString(1151);

    // Not the same for all materials and only the material-0 configuration.
    CMillToolConfiguration lonely = MakeTool("T");
    lonely.SetAllSame(false);
    EXPECT_EQ(lonely.Validate().GetWarnings(),
              std::vector<std::string>{"T: Tool is not associated with any materials."});
    // An all-same tool needs no material of its own, so the warning goes away with nothing else
    // changed.
    lonely.SetAllSame(true);
    EXPECT_FALSE(lonely.Validate().HasMessages());

    // Slot uses finish, edge does not; the speeds differ.
    CMillToolConfiguration tool = MakeTool("T");
    tool.SetAllSame(false);
    CMillToolConfigurationGeneric brass = ConfigurationFor(3);
    brass.SetUseFinish(true, SLOT);
    // The last argument picks the standard value (true) or the finish value (false). Changing only
    // the standard speed makes it differ from the finish speed, which counts because the slot now
    // uses finish.
    brass.SetSpindleRPM(12000, SLOT, true);
    tool.AddConfiguration(brass);

    // With a speed changer, differing speeds are no problem and only the finish warning remains;
    // without one, the speed warning follows it.
    services->usesSpeedChanger = true;
    EXPECT_EQ(tool.Validate().GetWarnings(),
              std::vector<std::string>{"T (Material: Brass): " + finish});
    services->usesSpeedChanger = false;
    const CResultWMessages result = tool.Validate();
    EXPECT_EQ(result.GetState(), CResult::Warning);
    EXPECT_EQ(result.GetWarnings(), (std::vector<std::string>{"T (Material: Brass): " + finish,
                                                              "T (Material: Brass): " + speeds}));

    // The finish speed of a style without finish is its regular speed: equal speeds pass.
    CMillToolConfiguration even = MakeTool("E");
    // Sets only the finish speed, which has no effect until SetUseFinish below turns finish on for
    // the edge; then the same 12000 differs from the standard speed and both warnings appear.
    even.GetConfigurations()[0].SetSpindleRPM(12000, EDGE, false);
    EXPECT_FALSE(even.Validate().HasMessages());
    even.GetConfigurations()[0].SetUseFinish(true, EDGE);
    EXPECT_EQ(even.Validate().GetWarnings(),
              (std::vector<std::string>{"E (Material: Default): " + finish,
                                        "E (Material: Default): " + speeds}));
}

TEST(ToolConfiguration, ValidationExaminesOnlyTheConfigurationsInUse)
{
    CScopedTestServices services;
    services->materialNames[3] = "Brass";
    CMillToolConfiguration tool = MakeTool("T");
    CMillToolConfigurationGeneric brass = ConfigurationFor(3);
    // A zero feed is an error, placed in a style and a material that the tool does not use at
    // first.
    brass.SetFeedRate(0.0, SCRATCH, true);
    tool.AddConfiguration(brass);
    // All the same: the brass settings are not used.
    EXPECT_EQ(tool.Validate().GetState(), CResult::OK);
    // Clearing the flag brings the brass settings into use, so the same tool turns from OK to
    // failing. The error starts with the material's name alone, while the warnings of the previous
    // test start with the tool's name.
    tool.SetAllSame(false);
    // Every style is validated, whatever the end type.
    EXPECT_EQ(tool.Validate().GetErrors(),
              std::vector<std::string>{"Brass: Standard feed rate must be larger than 0."});
}

// ---------------------------------------------------------------------------------------------
// XML

TEST(ToolConfigurationXml, RoundTripLosesNothing)
{
    CScopedTestServices services;
    // Angle brackets, an ampersand and quotes have a meaning in XML, so they come back intact only
    // if writing escapes them and reading undoes it. The line break in the comments has to survive
    // as well.
    CMillToolConfiguration tool = MakeTool("6 mm <up-cut> & \"spiral\"");
    tool.GetGeneralInfo().SetComments("Line one\nLine two");
    tool.GetGeneralInfo().SetToolNumber("12");
    tool.GetGeneralInfo().SetAvailable(false);
    tool.GetGeometry().SetEndType(CMillToolGeometry::END_VBIT_FLAT_TIP);
    tool.GetGeometry().SetAngle(30.0);
    tool.GetGeometry().SetTipDiameter(0.3);
    tool.GetGeometry().SetMainDiameter(6.0);
    tool.SetAllSame(false);
    CMillToolConfigurationGeneric second = ConfigurationFor(104);
    second.SetUseFinish(true, EDGE);
    // Four decimals show that the text form does not round the value.
    second.SetFeedRate(1234.5678, EDGE, true);
    tool.AddConfiguration(second);
    tool.AddConfiguration(ConfigurationFor(2));
    // Set last, after all configurations are in the tool, so that it reaches each of them.
    tool.SetUnits(ERateUnit::MillimetresPerMinute);

    CMillToolConfiguration read;
    const CResultWMessages result = ReadFrom(WriteToText(tool), read);
    EXPECT_EQ(result.GetState(), CResult::OK);
    EXPECT_FALSE(result.HasMessages());
    EXPECT_EQ(read, tool);
    // The units of the parts are checked by themselves, in addition to the comparison of the whole
    // tool.
    EXPECT_EQ(read.GetGeometry().GetUnits(), ELengthUnit::Millimetres);
    EXPECT_EQ(read.GetConfigurations()[1].GetUnits(), ERateUnit::MillimetresPerMinute);
}

TEST(ToolConfigurationXml, AllSameWritesOnlyTheConfigurationThatServes)
{
    CMillToolConfiguration tool = MakeTool();
    // The tool is all-same, so this configuration exists in memory but is left out of the text:
    // writing and reading such a tool back loses it.
    tool.AddConfiguration(ConfigurationFor(4));
    const std::string text = WriteToText(tool);
    EXPECT_NE(text.find("<Configs AllSame=\"1\" Count=\"1\">"), std::string::npos);
    EXPECT_EQ(CountOf(text, "<ConfigByMaterial>"), 1);
    CMillToolConfiguration read;
    EXPECT_EQ(ReadFrom(text, read).GetState(), CResult::OK);
    ASSERT_EQ(read.GetConfigurations().size(), 1u);
    EXPECT_EQ(read.GetConfigurations()[0].GetMaterial(), 0);
    EXPECT_TRUE(read.GetAllSame());

    // Without a material-0 configuration the first one is written, so the count always holds.
    tool.GetConfigurations() = {ConfigurationFor(8), ConfigurationFor(9)};
    // Reads into the tool filled above. Its earlier material-0 configuration must be gone
    // afterwards, so a read replaces the list and does not append to it.
    EXPECT_EQ(ReadFrom(WriteToText(tool), read).GetState(), CResult::OK);
    ASSERT_EQ(read.GetConfigurations().size(), 1u);
    EXPECT_EQ(read.GetConfigurations()[0].GetMaterial(), 8);
}

TEST(ToolConfigurationXml, CountMismatchIsAnErrorButKeepsWhatWasRead)
{
    CMillToolConfiguration tool = MakeTool();
    tool.SetAllSame(false);
    tool.AddConfiguration(ConfigurationFor(3));
    // The attribute promises three configurations while two follow.
    const std::string text = Replace(WriteToText(tool), "Count=\"2\"", "Count=\"3\"");
    CMillToolConfiguration read;
    const CResultWMessages result = ReadFrom(text, read);
    // The failure shows only in the state; there is no message, so a caller that looks at the
    // messages alone would miss it.
    EXPECT_TRUE(result.Failed());
    EXPECT_FALSE(result.HasMessages());
    EXPECT_EQ(read.GetConfigurations().size(), 2u);
}

TEST(ToolConfigurationXml, DamagedPartsAreReportedAndEverythingElseIsRead)
{
    CMillToolConfiguration tool = MakeTool("Kept");
    tool.SetAllSame(false);
    tool.AddConfiguration(ConfigurationFor(3));
    tool.GetGeometry().SetMainDiameter(0.5);
    // Differs from the default unit, so the checks below can tell a unit that was read from one
    // that merely stayed.
    tool.SetUnits(ERateUnit::MillimetresPerMinute);
    const std::string text = WriteToText(tool);

    // Without "General": the geometry and the configurations are still read; the unit stays.
    CMillToolConfiguration noGeneral;
    // The tool's unit is stored in the general information, so without that element the tool keeps
    // its inches per minute, although the text came from a metric tool.
    CResultWMessages result = ReadFrom(Remove(text, "<General>", "</General>"), noGeneral);
    EXPECT_EQ(result.GetErrors(),
              std::vector<std::string>{"Missing tag: CMillToolConfigurationData General"});
    EXPECT_EQ(noGeneral.GetGeometry().GetMainDiameter(), 0.5);
    EXPECT_EQ(noGeneral.GetConfigurations().size(), 2u);
    EXPECT_EQ(noGeneral.GetUnits(), ERateUnit::InchesPerMinute);

    // A damaged general information (no tool ID): an error without text of its own.
    CMillToolConfiguration noID;
    // The rest of the general information is still taken over, as the description shows, and
    // reading goes on with the parts after it.
    result = ReadFrom(Remove(text, "<ToolID>", "</ToolID>"), noID);
    EXPECT_TRUE(result.Failed());
    EXPECT_EQ(noID.GetGeneralInfo().GetDescription(), "Kept");
    EXPECT_EQ(noID.GetConfigurations().size(), 2u);

    // Without "Geometry" and without "Configs".
    CMillToolConfiguration noGeometry;
    result = ReadFrom(Remove(text, "<Geometry>", "</Geometry>"), noGeometry);
    EXPECT_EQ(result.GetErrors(),
              std::vector<std::string>{"Missing tag: CMillToolConfigurationData Geometry"});
    EXPECT_EQ(noGeometry.GetGeneralInfo().GetDescription(), "Kept");
    // The diameter is the default and not the 0.5 of the written tool, yet the geometry gets
    // millimetres: the unit from the general information is applied to parts that were not in the
    // text too.
    EXPECT_EQ(noGeometry.GetGeometry().GetMainDiameter(), 0.0);
    EXPECT_EQ(noGeometry.GetGeometry().GetUnits(), ELengthUnit::Millimetres);

    CMillToolConfiguration noConfigs;
    // The start has no closing bracket because this element carries attributes.
    result = ReadFrom(Remove(text, "<Configs", "</Configs>"), noConfigs);
    EXPECT_EQ(result.GetErrors(),
              std::vector<std::string>{"Missing tag: CMillToolConfigurationData Configs"});
    // The initial configuration remains in place of the missing ones and is relabelled with the
    // unit that was read.
    ASSERT_EQ(noConfigs.GetConfigurations().size(), 1u);
    EXPECT_EQ(noConfigs.GetConfigurations()[0].GetUnits(), ERateUnit::MillimetresPerMinute);

    // Nothing at all.
    CMillToolConfiguration nothing;
    // An empty element gives one error for the whole tool rather than one for each missing part,
    // and leaves the tool equal to a new one.
    EXPECT_EQ(ReadFrom("<MillTool/>", nothing).GetErrors(),
              std::vector<std::string>{"Missing tag: CMillToolConfigurationData"});
    EXPECT_EQ(nothing, CMillToolConfiguration());
}

TEST(ToolConfigurationXml, ToolWithoutConfigurationsGetsTheDefaultOne)
{
    // The count goes to 0 together with the element removed below, so the two agree and the
    // missing configuration is the only error.
    const std::string text = Replace(WriteToText(MakeTool()), "Count=\"1\"", "Count=\"0\"");
    const std::string empty = Remove(text, "<ConfigByMaterial>", "</ConfigByMaterial>");
    CMillToolConfiguration read;
    const CResultWMessages result = ReadFrom(empty, read);
    EXPECT_EQ(result.GetErrors(),
              std::vector<std::string>{"Missing tag: CMillToolConfigurationData ConfigByMaterial"});
    ASSERT_EQ(read.GetConfigurations().size(), 1u);
    EXPECT_EQ(read.GetConfigurations()[0], CMillToolConfigurationGeneric());
    bool found = false;
    // The lookup returns a reference and needs at least one configuration to refer to; the default
    // one provides it even after a failed read.
    EXPECT_EQ(read.GetConfigurationForMaterial(found, 0).GetMaterial(), 0);
}

TEST(ToolConfigurationXml, EachConfigurationStartsFromDefaultsAndMaterialsStayUnique)
{
    CMillToolConfiguration tool = MakeTool();
    tool.SetAllSame(false);
    CMillToolConfigurationGeneric first = ConfigurationFor(0);
    first.SetDragDepth(0.5);
    // Two entries share material 3; assigning the list directly makes this possible, and reading
    // must keep only the first of them.
    tool.GetConfigurations() = {first, ConfigurationFor(3), ConfigurationFor(3)};
    // The second configuration lacks its drag settings: it gets the defaults, never the first
    // configuration's values.
    std::string text = WriteToText(tool);
    // The inner find gives the first configuration; starting one character later yields the
    // second.
    const std::size_t second = text.find("<ConfigByMaterial>", text.find("<ConfigByMaterial>") + 1);
    const std::size_t scratch = text.find("<Style Type=\"SCRATCH\">", second);
    // Erases from the start of the style through its closing tag. The 8 is the length of
    // "</Style>": with the style at 100 and its closing tag at 150, 58 characters go.
    text.erase(scratch, text.find("</Style>", scratch) + 8 - scratch);

    CMillToolConfiguration read;
    const CResultWMessages result = ReadFrom(text, read);
    // Dropping the duplicate is only a warning: three configurations were written and two are
    // kept, but this does not count as a count mismatch.
    EXPECT_EQ(result.GetState(), CResult::Warning);
    EXPECT_EQ(
        result.GetWarnings(),
        std::vector<std::string>{"Invalid value: CMillToolConfigurationGenericData Material"});
    ASSERT_EQ(read.GetConfigurations().size(), 2u);
    EXPECT_EQ(read.GetConfigurations()[0].GetDragDepth(), 0.5);
    // 0.2 is the default; 0.5 here would mean that the first configuration's value had carried
    // over into the second.
    EXPECT_EQ(read.GetConfigurations()[1].GetDragDepth(), 0.2);
}

TEST(ToolConfigurationXml, RateUnitOutOfRangeIsReplaced)
{
    // Inches per minute is written as 0, and 17 names no rate unit. The read goes on with 0 and
    // the warning gives both numbers.
    const std::string text =
        Replace(WriteToText(MakeTool()), "<Units>0</Units>", "<Units>17</Units>");
    CMillToolConfiguration read;
    const CResultWMessages result = ReadFrom(text, read);
    EXPECT_EQ(result.GetWarnings(),
              std::vector<std::string>{"CToolGeneralInfoData Units: 17 read, 0 used"});
    EXPECT_EQ(read.GetUnits(), ERateUnit::InchesPerMinute);
}
