/*
 * Checks the tool settings kept for one material: default values and setter limits, validation
 * messages, the XML form and the clipboard form. The XML tests send a configuration through text
 * and back, either text the class wrote itself or text put together by the small string builders
 * at the top, and then compare values and exact messages. The clipboard tests wrap that same XML
 * in a root element that names the kind of tool and the rate unit. Reading XML keeps whatever
 * could be read and reports the rest, while a paste that fails must leave the target untouched, so
 * most paste tests compare the target with a copy taken beforehand. Fixtures are read from the
 * test data folder, so those tests also depend on the exact bytes stored there.
 */
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "machine/toolmaterialsettings.h"
#include "support/tempfolder.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

using enum TOOL_CONSTANTS::STYLE_TYPE;
using enum TOOL_CONSTANTS::DIRECTION_TYPE;

using CConfig = CMillToolConfigurationGeneric;

// The data folder is a macro that the build must define as a string literal; the path is built
// once, before the tests run.
const std::filesystem::path kMachineFixtures =
    std::filesystem::path(MIRVEX_TEST_DATA_DIR) / "machine";

// Gives the XML text of a configuration inside a ConfigByMaterial element, the same wrapping
// ConfigText uses, so that ReadFrom can take the result of either.
std::string WriteToText(const CConfig& configuration)
{
    CXmlMarkup markup;
    // The element must be added and entered before WriteXML, which writes at the current position.
    // The checks here are EXPECT and not ASSERT because an ASSERT macro returns without a value
    // and so cannot stand in a function that returns a string.
    EXPECT_TRUE(markup.AddElement("ConfigByMaterial") && markup.EnterElement());
    EXPECT_EQ(configuration.WriteXML(markup).GetState(), CResult::OK);
    EXPECT_TRUE(markup.LeaveElement());
    return markup.GetDocument();
}

// Reads the configuration from the first top-level element of text.
CResultWMessages ReadFrom(const std::string& text, CConfig& configuration)
{
    // ReadXML is handed the markup standing on the outer element, not inside it, and looks for its
    // own data element below. That is why an empty ConfigByMaterial later gives a missing tag and
    // not a failed search here.
    CXmlMarkup markup;
    EXPECT_TRUE(markup.SetDocument(text));
    EXPECT_TRUE(markup.FindElement());
    return configuration.ReadXML(markup);
}

// A configuration element with the given material, flag and "Style" elements.
std::string ConfigText(const std::string& styles, const std::string& header = {})
{
    // An empty header stands for the usual one: material 3, own settings, boundary direction 1
    // (CONVENTIONAL) and interior direction 2 (EITHER). These all differ from the defaults 0, true
    // and CLIMB, so a test can tell a header that was read from one that was skipped. A header
    // passed in replaces all four elements, which lets a test leave some out.
    return "<ConfigByMaterial><CMillToolConfigurationGenericData Version=\"1\">" +
           (header.empty() ? std::string("<Material>3</Material><UseDefault>0</UseDefault>"
                                         "<BoundaryDirection>1</BoundaryDirection>"
                                         "<InteriorDirection>2</InteriorDirection>")
                           : header) +
           styles + "</CMillToolConfigurationGenericData></ConfigByMaterial>";
}

// Only the depth of cut and the feed rate vary; width 20, speed 12000 and plunge rate 7 are fixed.
// The arguments are text, not numbers, so that a test can pass values such as "1e308" exactly as
// they should appear in the file.
std::string BaseSettings(const std::string& doc, const std::string& feed)
{
    return "<CEndmillBaseSettingsData Version=\"1\"><DOC>" + doc +
           "</DOC><WOC>20.00</WOC><SpindleRPM>12000</SpindleRPM><FeedRate>" + feed +
           "</FeedRate><PlungeRate>7.0000</PlungeRate></CEndmillBaseSettingsData>";
}

// Despite its name this builds the element for whichever style is passed in type, including "SLOT"
// and names the reader must refuse. The regular set gets depth 50 and the finish set depth 10, so
// the two differ even when their feed rates are equal.
std::string EdgeStyle(const std::string& type, const std::string& useFinish,
                      const std::string& regularFeed, const std::string& finishFeed)
{
    return "<Style Type=\"" + type + "\"><CEndmillToolSettingsData Version=\"1\"><UseFinish>" +
           useFinish + "</UseFinish><Regular>" + BaseSettings("50.00", regularFeed) +
           "</Regular><Finish>" + BaseSettings("10.00", finishFeed) +
           "</Finish></CEndmillToolSettingsData></Style>";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Values

TEST(ToolMaterialSettingsValues, DefaultsOfEveryStyle)
{
    const CConfig configuration;
    struct CCase
    {
        TOOL_CONSTANTS::STYLE_TYPE style;
        double doc, woc;
        int rpm;
        double feed, plunge;
    };
    // Depth and width of cut are shares of the diameter in per cent, so EDGE cuts 150 deep and 10
    // wide, and SLOT 30 deep and 90 wide. The rates are in inches per minute, the default unit.
    for (const CCase& c : {CCase{EDGE, 150, 10, 10000, 15, 5}, CCase{SLOT, 30, 90, 10000, 15, 5}}) {
        SCOPED_TRACE(static_cast<int>(c.style));
        // Finish is off by default, so asking for the finish set (false) must give the same
        // figures as the regular one.
        for (const bool regular : {true, false}) {
            EXPECT_EQ(configuration.GetDOC(c.style, regular), c.doc);
            EXPECT_EQ(configuration.GetWOC(c.style, regular), c.woc);
            EXPECT_EQ(configuration.GetSpindleRPM(c.style, regular), c.rpm);
            EXPECT_EQ(configuration.GetFeedRate(c.style, regular), c.feed);
            EXPECT_EQ(configuration.GetPlungeRate(c.style, regular), c.plunge);
        }
        EXPECT_FALSE(configuration.GetUseFinish(c.style));
    }
    EXPECT_EQ(configuration.GetDragDepth(), 0.2);
    // A drag tool has its own defaults: feed 30 in place of 15, and a depth of 0.2 that is a
    // length and not a percentage.
    EXPECT_EQ(configuration.GetFeedRate(SCRATCH, true), 30.0);
    EXPECT_EQ(configuration.GetPlungeRate(SCRATCH, true), 5.0);
    EXPECT_EQ(configuration.GetDragPasses(), 1);
    EXPECT_EQ(configuration.GetMaterial(), 0);
    EXPECT_TRUE(configuration.GetUseDefault());
    EXPECT_EQ(configuration.GetBoundaryDirection(), CLIMB);
    EXPECT_EQ(configuration.GetInteriorDirection(), CLIMB);
    // An untouched configuration must validate for every style, otherwise the validation tests
    // below could not expect exactly the errors their one change causes.
    for (const TOOL_CONSTANTS::STYLE_TYPE style : {EDGE, SLOT, SCRATCH})
        EXPECT_EQ(configuration.Validate(style).GetState(), CResult::OK) << static_cast<int>(style);
}

// The defaults are defined in inches and converted when the settings are built for a metric unit.
// Feed 15 x 25.4 gives 381 and plunge 5 x 25.4 gives 127 mm/min, while the depth of cut stays 150
// because a percentage has no unit.
TEST(ToolMaterialSettingsValues, MetricDefaultsAreConvertedFromInches)
{
    const CEndmillToolSettings edge(EDGE, ERateUnit::MillimetresPerMinute);
    EXPECT_NEAR(edge.regular.FeedRate, 381.0, 1e-9);
    EXPECT_NEAR(edge.finish.PlungeRate, 127.0, 1e-9);
    EXPECT_EQ(edge.regular.DOC, 150.0);
    // Per second the rate is also divided by 60: 30 x 25.4 / 60 = 12.7. The depth is a plain
    // length, so only the factor 25.4 applies: 0.2 x 25.4 = 5.08.
    const CDragToolSettings drag(ERateUnit::MillimetresPerSecond);
    EXPECT_NEAR(drag.Depth, 5.08, 1e-12);
    EXPECT_NEAR(drag.FeedRate, 12.7, 1e-12);
}

// The setter stores a finish value whether or not finish is on, but the getter answers from the
// regular set until it is turned on. A value set early is therefore hidden, not lost.
TEST(ToolMaterialSettingsValues, FinishSetIsReadOnlyWhenUsedButAlwaysWritten)
{
    CConfig configuration;
    configuration.SetFeedRate(40.0, EDGE, false);
    EXPECT_EQ(configuration.GetFeedRate(EDGE, false), 15.0);
    // Looks at the stored set directly, since the getter would answer 15 from the regular set
    // while finish is off.
    EXPECT_EQ(configuration.GetEdgeSettings().finish.FeedRate, 40.0);
    configuration.SetUseFinish(true, EDGE);
    EXPECT_EQ(configuration.GetFeedRate(EDGE, false), 40.0);
    EXPECT_EQ(configuration.GetFeedRate(EDGE, true), 15.0);
    // The finish flag belongs to one style: turning it on for EDGE leaves SLOT answering from its
    // regular set.
    EXPECT_EQ(configuration.GetFeedRate(SLOT, false), 15.0);
}

// A drag tool has one set of rates, so the regular argument makes no difference for SCRATCH: the
// plunge rate is set with false and read back with true. Width and speed still have fixed answers,
// 100 and 0, so code that goes through all styles may ask for them, although setting them stops
// the program.
TEST(ToolMaterialSettingsValues, ScratchStyleHasFullWidthAndNoSpindle)
{
    CConfig configuration;
    configuration.SetFeedRate(12.0, SCRATCH, true);
    configuration.SetPlungeRate(3.0, SCRATCH, false);
    EXPECT_EQ(configuration.GetWOC(SCRATCH, true), 100.0);
    EXPECT_EQ(configuration.GetSpindleRPM(SCRATCH, true), 0);
    EXPECT_FALSE(configuration.GetUseFinish(SCRATCH));
    EXPECT_EQ(configuration.GetFeedRate(SCRATCH, false), 12.0);
    EXPECT_EQ(configuration.GetPlungeRate(SCRATCH, true), 3.0);
    EXPECT_EQ(configuration.GetFeedRate(EDGE, true), 15.0);
}

// The drag depth is a length, not a per-cent depth of cut, and a drag tool has no width of cut,
// spindle speed or finish pass: asking or setting them for the scratch style is a programming
// error that stops the program in every build, rather than a release build quietly taking a
// percentage for the drag depth.
TEST(ToolMaterialSettingsValuesDeathTest, ScratchStyleHasNoRotatingToolSettings)
{
    // EXPECT_DEATH runs its statement in a child process and matches the text against what that
    // process writes to standard error, so the configuration here outlives every line. The suite
    // name ends in DeathTest because GoogleTest runs such suites before the others.
    CConfig configuration;
    configuration.SetDragDepth(0.3);
    EXPECT_DEATH((void)configuration.GetDOC(SCRATCH, true), "drag depth asked through GetDOC");
    EXPECT_DEATH(configuration.SetDOC(0.1, SCRATCH, true), "drag depth set through SetDOC");
    EXPECT_DEATH(configuration.SetWOC(50.0, SCRATCH, true), "no width of cut");
    EXPECT_DEATH(configuration.SetSpindleRPM(9000, SCRATCH, true), "no spindle speed");
    EXPECT_DEATH(configuration.SetUseFinish(true, SCRATCH), "no finish pass");
}

// Two operations that are easily confused: a getter given a unit converts its answer and leaves
// the stored value alone, while SetUnits changes only the label and no number.
TEST(ToolMaterialSettingsValues, RatesAndDepthsConvertOnRequestButNeverOnRelabel)
{
    CConfig configuration;
    // 15 in/min x 25.4 / 60 = 6.35 mm/s. The comparison is approximate because the conversion
    // works in floating point.
    EXPECT_NEAR(configuration.GetFeedRate(EDGE, true, ERateUnit::MillimetresPerSecond), 6.35,
                1e-12);
    EXPECT_NEAR(configuration.GetPlungeRate(SLOT, true, ERateUnit::MillimetresPerMinute), 127.0,
                1e-12);
    EXPECT_NEAR(configuration.GetDragDepth(ELengthUnit::Millimetres), 5.08, 1e-12);
    // From here on the same stored 15 means 15 mm/min and the depth 0.2 means 0.2 mm. Code that
    // wants the tool to keep its real speed on a change of unit has to convert the values itself.
    configuration.SetUnits(ERateUnit::MillimetresPerMinute);
    EXPECT_EQ(configuration.GetUnits(), ERateUnit::MillimetresPerMinute);
    EXPECT_EQ(configuration.GetFeedRate(EDGE, true), 15.0);
    EXPECT_EQ(configuration.GetDragDepth(), 0.2);
    // Shows that the new label is what conversion starts from: 15 mm/min is about 0.59 in/min, and
    // not the 15 in/min it was before the relabelling.
    EXPECT_NEAR(configuration.GetFeedRate(EDGE, true, ERateUnit::InchesPerMinute), 15.0 / 25.4,
                1e-12);
    EXPECT_NEAR(configuration.GetDragDepth(ELengthUnit::Inches), 0.2 / 25.4, 1e-12);
}

// Setters never fail; they bring a value into range without a message. Negative depths, widths,
// speeds and rates become 0, which Validate then reports, so a bad entry is still found before
// use.
TEST(ToolMaterialSettingsValues, SettersReplaceValuesOutOfRange)
{
    CConfig configuration;
    configuration.SetDOC(-1.0, EDGE, true);
    configuration.SetWOC(-1.0, SLOT, true);
    configuration.SetSpindleRPM(-100, EDGE, false);
    configuration.SetFeedRate(-1.0, SLOT, true);
    configuration.SetPlungeRate(-1.0, SCRATCH, true);
    configuration.SetDragDepth(-0.1);
    EXPECT_EQ(configuration.GetDOC(EDGE, true), 0.0);
    EXPECT_EQ(configuration.GetWOC(SLOT, true), 0.0);
    // The finish speed is read from the stored set, because GetSpindleRPM with finish off would
    // answer 10000 from the regular set.
    EXPECT_EQ(configuration.GetEdgeSettings().finish.SpindleRPM, 0);
    EXPECT_EQ(configuration.GetFeedRate(SLOT, true), 0.0);
    EXPECT_EQ(configuration.GetPlungeRate(SCRATCH, true), 0.0);
    EXPECT_EQ(configuration.GetDragDepth(), 0.0);
    // Passes are limited at both ends, to at least 1 and at most MAX_DRAG_PASSES, unlike the
    // depths and rates, which are only limited from below.
    configuration.SetDragPasses(0);
    EXPECT_EQ(configuration.GetDragPasses(), 1);
    configuration.SetDragPasses(2'000'000'000);
    EXPECT_EQ(configuration.GetDragPasses(), CConfig::MAX_DRAG_PASSES);
    // 5 is outside the three directions 0 to 2 and falls back to CLIMB. The boundary direction is
    // CLIMB by default as well, so this shows that the odd value is not stored.
    configuration.SetBoundaryDirection(static_cast<TOOL_CONSTANTS::DIRECTION_TYPE>(5));
    EXPECT_EQ(configuration.GetBoundaryDirection(), CLIMB);
    configuration.SetInteriorDirection(EITHER);
    EXPECT_EQ(configuration.GetInteriorDirection(), EITHER);
}

// ---------------------------------------------------------------------------------------------
// Validation

TEST(ToolMaterialSettingsValidation, MessagesNameMaterialStyleAndValue)
{
    // Replaces the services the settings ask for material names. Only material 5 is given a name;
    // material 0 is called "Default" in the messages without an entry here, and the unlisted 77
    // comes out as an empty name.
    CScopedTestServices services;
    services->materialNames[5] = "Steel - Carbon";
    // The expected text for a regular feed rate of 0 is taken from the string table, to be
    // appended to the material and style prefix.
    const std::string feed = GetResourceString(716);

    struct CCase
    {
        const char* name;
        int material;
        // Matters only for materials other than 0: with the flag set, such a material borrows the
        // default settings, so its own values are not examined. Material 0 is the default itself
        // and is always examined.
        bool useDefault;
        TOOL_CONSTANTS::STYLE_TYPE style;
        // A plain function pointer, so the lambdas in the table cannot capture anything; each sets
        // its values only through the argument.
        void (*change)(CConfig&);
        // The complete list in the order expected; empty means that validation must succeed.
        std::vector<std::string> errors;
    };
    const CCase cases[] = {
        {"DefaultMaterialEdgeFeed",
         0,
         true,
         EDGE,
         [](CConfig& c) { c.SetFeedRate(0, EDGE, true); },
         {"Default: Edge Milling: Standard feed rate must be larger than 0."}},
        {"DefaultMaterialIgnoresUseDefault",
         0,
         true,
         SLOT,
         [](CConfig& c) { c.SetDOC(0, SLOT, true); },
         {"Default: Slot Milling: Standard Depth of Cut must be larger than 0."}},
        {"OtherMaterialUsingDefaultsIsNotExamined",
         5,
         true,
         EDGE,
         [](CConfig& c) { c.SetFeedRate(0, EDGE, true); },
         {}},
        {"OtherMaterialWithOwnSettings",
         5,
         false,
         EDGE,
         [](CConfig& c) { c.SetFeedRate(0, EDGE, true); },
         {"Steel - Carbon: Edge Milling: " + feed}},
        {"UnknownMaterialHasAnEmptyName",
         77,
         false,
         EDGE,
         [](CConfig& c) { c.SetFeedRate(0, EDGE, true); },
         {": Edge Milling: " + feed}},
        {"FinishCheckedOnlyWhenUsed",
         0,
         true,
         EDGE,
         [](CConfig& c) { c.SetWOC(0, EDGE, false); },
         {}},
        {"FinishWidth",
         0,
         true,
         EDGE,
         [](CConfig& c) {
             // Same zero width as in the case before, but with finish turned on, which is what
             // makes the finish set count in validation.
             c.SetUseFinish(true, EDGE);
             c.SetWOC(0, EDGE, false);
         },
         {"Default: Edge Milling: Finish Width of Cut must be larger than 0."}},
        {"RegularThenFinishInTableOrder",
         0,
         true,
         SLOT,
         [](CConfig& c) {
             c.SetUseFinish(true, SLOT);
             // Zeroes all ten values of the style. One error is expected for each: five for the
             // regular set, then five for the finish set, each time in the order depth, width,
             // speed, feed, plunge. Validation therefore does not stop at the first error.
             for (const bool regular : {true, false}) {
                 c.SetDOC(0, SLOT, regular);
                 c.SetWOC(0, SLOT, regular);
                 c.SetSpindleRPM(0, SLOT, regular);
                 c.SetFeedRate(0, SLOT, regular);
                 c.SetPlungeRate(0, SLOT, regular);
             }
         },
         {"Default: Slot Milling: Standard Depth of Cut must be larger than 0.",
          "Default: Slot Milling: Standard Width of Cut must be larger than 0.",
          "Default: Slot Milling: Standard spindle speed must be larger than 0.",
          "Default: Slot Milling: Standard feed rate must be larger than 0.",
          "Default: Slot Milling: Standard plunge rate must be larger than 0.",
          "Default: Slot Milling: Finish Depth of Cut must be larger than 0.",
          "Default: Slot Milling: Finish Width of Cut must be larger than 0.",
          "Default: Slot Milling: Finish spindle speed must be larger than 0.",
          "Default: Slot Milling: Finish feed rate must be larger than 0.",
          "Default: Slot Milling: Finish plunge rate must be larger than 0."}},
        {"OtherStyleNotExamined",
         0,
         true,
         SLOT,
         [](CConfig& c) { c.SetFeedRate(0, EDGE, true); },
         {}},
        {"Scratch",
         0,
         true,
         SCRATCH,
         [](CConfig& c) {
             // Messages for a drag tool carry the material but no style name, so they start with
             // "Default: " and go straight on to the value.
             c.SetDragDepth(0);
             c.SetFeedRate(0, SCRATCH, true);
             c.SetPlungeRate(0, SCRATCH, true);
         },
         {"Default: Drag tool depth must be greater than 0.",
          "Default: Standard feed rate must be larger than 0.",
          "Default: Standard plunge rate must be larger than 0."}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new configuration for each case, so that a change made by one case cannot cause errors
        // in the next.
        CConfig configuration;
        configuration.SetMaterial(c.material);
        configuration.SetUseDefault(c.useDefault);
        c.change(configuration);
        const CResultWMessages result = configuration.Validate(c.style);
        // Compares whole lists, so an extra message or a different order fails as well as a
        // missing one.
        EXPECT_EQ(result.GetErrors(), c.errors);
        EXPECT_EQ(result.Succeeded(), c.errors.empty());
    }
}

TEST(ToolMaterialSettingsValidation, DragPassesBelowOneAreReported)
{
    // Only a caller that bypasses the setter can hold no passes at all.
    CDragToolSettings drag;
    // The other members keep their valid defaults, so this is the one error expected. The prefix
    // "M: " is passed in by the caller and must stand unchanged in front of the message.
    drag.Passes = 0;
    EXPECT_EQ(drag.Validate("M: ", SCRATCH).GetErrors(),
              std::vector<std::string>{"M: Drag tool number of passes must be greater than 0."});
}

// ---------------------------------------------------------------------------------------------
// XML

TEST(ToolMaterialSettingsXml, WritesEveryElementInOrder)
{
    // Material, flag and interior direction are moved off their defaults so that the header shows
    // real values; the boundary direction stays at CLIMB, written as 0.
    CConfig configuration;
    configuration.SetMaterial(4);
    configuration.SetUseDefault(false);
    configuration.SetInteriorDirection(CONVENTIONAL);
    const std::string text = WriteToText(configuration);
    const char* inOrder[] = {
        "<CMillToolConfigurationGenericData Version=\"1\">",
        "<Material>4</Material>",
        "<UseDefault>0</UseDefault>",
        "<BoundaryDirection>0</BoundaryDirection>",
        "<InteriorDirection>1</InteriorDirection>",
        "<Style Type=\"EDGE\">",
        "<CEndmillToolSettingsData Version=\"1\">",
        "<UseFinish>0</UseFinish>",
        "<Regular>",
        "<CEndmillBaseSettingsData Version=\"1\">",
        "<DOC>150.00</DOC>",
        "<WOC>10.00</WOC>",
        "<SpindleRPM>10000</SpindleRPM>",
        "<FeedRate>15.0000</FeedRate>",
        "<PlungeRate>5.0000</PlungeRate>",
        "<Finish>",
        "<Style Type=\"SLOT\">",
        "<DOC>30.00</DOC>",
        "<Style Type=\"SCRATCH\">",
        "<CDragToolSettingsData Version=\"1\">",
        "<Depth>0.2000</Depth>",
        "<FeedRate>30.0000</FeedRate>",
        "<PlungeRate>5.0000</PlungeRate>",
        "<Passes>1</Passes>",
    };
    // Each search starts where the previous fragment was found, so the list proves order and not
    // just presence. That is how "<DOC>30.00</DOC>" is tied to SLOT and the second plunge rate to
    // SCRATCH. Elements between two fragments are not checked, and two equal fragments in a row
    // would match the same place, so neighbours in the list must differ.
    std::size_t at = 0;
    for (const char* fragment : inOrder) {
        const std::size_t found = text.find(fragment, at);
        ASSERT_NE(found, std::string::npos) << fragment << "\n" << text;
        at = found;
    }
}

TEST(ToolMaterialSettingsXml, RoundTripLosesNothing)
{
    CConfig configuration;
    configuration.SetMaterial(103);
    configuration.SetUseDefault(false);
    configuration.SetBoundaryDirection(EITHER);
    configuration.SetInteriorDirection(CONVENTIONAL);
    // Both styles use finish: an unused finish set reads back as a copy of the regular one.
    configuration.SetUseFinish(true, SLOT);
    // Without this the unequal EDGE values set below, width 12.5 and feed 1/3, would be copied
    // over the finish set on reading, and the final comparison would fail.
    configuration.SetUseFinish(true, EDGE);
    configuration.SetDOC(33.333333, SLOT, false);
    configuration.SetWOC(12.5, EDGE, true);
    configuration.SetSpindleRPM(18000, SLOT, true);
    configuration.SetFeedRate(1.0 / 3.0, EDGE, true);
    configuration.SetPlungeRate(2.125, SLOT, false);
    configuration.SetDragDepth(0.015625);
    configuration.SetDragPasses(3);
    CConfig read;
    const CResultWMessages result = ReadFrom(WriteToText(configuration), read);
    EXPECT_EQ(result.GetState(), CResult::OK);
    // OK alone is not enough: a value that had been clamped on the way would leave a message.
    EXPECT_FALSE(result.HasMessages());
    EXPECT_EQ(read, configuration);
}

// With UseFinish 0 the finish feed of 99 in the text is dropped and the finish set becomes a copy
// of the regular one, so turning finish on later starts from the regular values. With UseFinish 1
// the 99 is taken.
TEST(ToolMaterialSettingsXml, UnusedFinishFollowsTheRegularSet)
{
    CConfig read;
    const CResultWMessages result =
        ReadFrom(ConfigText(EdgeStyle("EDGE", "0", "20.0000", "99.0000")), read);
    EXPECT_EQ(result.GetState(), CResult::OK);
    EXPECT_EQ(read.GetEdgeSettings().finish, read.GetEdgeSettings().regular);
    EXPECT_EQ(read.GetFeedRate(EDGE, true), 20.0);
    // These four are the standard header of ConfigText, which shows how the numbers map: direction
    // 1 is CONVENTIONAL and 2 is EITHER.
    EXPECT_EQ(read.GetMaterial(), 3);
    EXPECT_FALSE(read.GetUseDefault());
    EXPECT_EQ(read.GetBoundaryDirection(), CONVENTIONAL);
    EXPECT_EQ(read.GetInteriorDirection(), EITHER);

    ASSERT_TRUE(
        ReadFrom(ConfigText(EdgeStyle("SLOT", "1", "20.0000", "99.0000")), read).Succeeded());
    EXPECT_EQ(read.GetFeedRate(SLOT, false), 99.0);
}

// Style names are matched by exact case, so "edge" is not "EDGE". The element is skipped as a
// whole and the result is a failure, yet what was read before it stays, so a failed ReadXML does
// not mean an unchanged configuration.
TEST(ToolMaterialSettingsXml, UnknownStyleTypesAreReportedAndChangeNothing)
{
    CConfig read;
    const CResultWMessages result =
        ReadFrom(ConfigText(EdgeStyle("edge", "0", "20.0000", "20.0000")), read);
    EXPECT_TRUE(result.Failed());
    EXPECT_EQ(result.GetErrors(),
              std::vector<std::string>{"CMillToolConfigurationGenericData Style: \"edge\" cannot "
                                       "be read, the element is left out"});
    EXPECT_EQ(read.GetEdgeSettings(), CConfig().GetEdgeSettings());
    // The header was still read.
    EXPECT_EQ(read.GetMaterial(), 3);
}

// The header passed here leaves out both directions. Only those two are reported: having no Style
// elements at all is not an error.
TEST(ToolMaterialSettingsXml, MissingElementsAreNamedAndTheirValuesKept)
{
    CConfig read;
    // Set to something other than the default CLIMB, so that the check below can tell a value that
    // was kept from one that was reset.
    read.SetBoundaryDirection(EITHER);
    const CResultWMessages result =
        ReadFrom(ConfigText({}, "<Material>8</Material><UseDefault>0</UseDefault>"), read);
    EXPECT_EQ(result.GetErrors(),
              (std::vector<std::string>{
                  "Missing tag: CMillToolConfigurationGenericData BoundaryDirection",
                  "Missing tag: CMillToolConfigurationGenericData InteriorDirection"}));
    EXPECT_EQ(read.GetMaterial(), 8);
    EXPECT_EQ(read.GetBoundaryDirection(), EITHER);

    CConfig none;
    // The outer element is there but holds no data element. One message names the missing element
    // itself, not each value it would have held, and the configuration stays at its defaults.
    EXPECT_EQ(ReadFrom("<ConfigByMaterial/>", none).GetErrors(),
              std::vector<std::string>{"Missing tag: CMillToolConfigurationGenericData"});
    EXPECT_EQ(none, CConfig());
}

// A style's value that is missing is named where it is missing, and one whose number is too
// large for it is called out of range; either keeps its value, and the others are read.
TEST(ToolMaterialSettingsXml, StyleValuesMissingOrOutOfRangeAreNamed)
{
    // The drag style comes after the slot style in the text, so reading its 2 passes shows that an
    // error in the slot did not end the reading. The data elements here have no Version attribute
    // and are still read.
    const std::string scratch = "<Style Type=\"SCRATCH\"><CDragToolSettingsData><Depth>0.01</Depth>"
                                "<FeedRate>30</FeedRate><PlungeRate>10</PlungeRate><Passes>2"
                                "</Passes></CDragToolSettingsData></Style>";
    const struct
    {
        const char* name;
        // The exact piece of text to look for; it must occur in the assembled styles, and each of
        // these occurs just once.
        const char* sound;
        // What takes its place. An empty string removes the element, which gives the missing-tag
        // cases.
        const char* damaged;
        const char* error;
    } cases[] = {
        {"DOC", "<DOC>40</DOC>", "", "Missing tag: CEndmillBaseSettingsData DOC"},
        {"SpindleRPM", "<SpindleRPM>9000</SpindleRPM>", "",
         "Missing tag: CEndmillBaseSettingsData SpindleRPM"},
        {"UseFinish", "<UseFinish>0</UseFinish>", "",
         "Missing tag: CEndmillToolSettingsData UseFinish"},
        {"Depth", "<Depth>0.01</Depth>", "", "Missing tag: CDragToolSettingsData Depth"},
        {"RpmOutOfRange", "<SpindleRPM>9000</SpindleRPM>", "<SpindleRPM>99999999999</SpindleRPM>",
         "CEndmillBaseSettingsData SpindleRPM: \"99999999999\" is out of range"},
        {"FeedOutOfRange", "<FeedRate>30</FeedRate>", "<FeedRate>1e400</FeedRate>",
         "CDragToolSettingsData FeedRate: \"1e400\" is out of range"},
        {"RpmNotANumber", "<SpindleRPM>9000</SpindleRPM>", "<SpindleRPM>fast</SpindleRPM>",
         "CEndmillBaseSettingsData SpindleRPM: \"fast\" cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The finish set is built with depth 1 and feed 1, so its elements differ from the regular
        // ones and a search cannot land on the wrong set. The slot feed is 33 for the same reason,
        // since 30 is the drag tool's.
        std::string styles =
            "<Style Type=\"SLOT\"><CEndmillToolSettingsData><UseFinish>0</UseFinish><Regular>"
            "<CEndmillBaseSettingsData><DOC>40</DOC><WOC>50</WOC><SpindleRPM>9000</SpindleRPM>"
            "<FeedRate>33</FeedRate><PlungeRate>4</PlungeRate></CEndmillBaseSettingsData>"
            "</Regular><Finish>" +
            BaseSettings("1", "1") + "</Finish></CEndmillToolSettingsData></Style>" + scratch;
        const std::size_t at = styles.find(c.sound);
        // Stops the test if a table entry no longer matches the text; replace would otherwise
        // throw on an invalid position.
        ASSERT_NE(at, std::string::npos);
        styles.replace(at, std::string_view(c.sound).size(), c.damaged);
        CConfig read;
        const CResultWMessages result = ReadFrom(ConfigText(styles), read);
        EXPECT_TRUE(result.Failed());
        EXPECT_EQ(result.GetErrors(), std::vector<std::string>{c.error});
        EXPECT_EQ(read.GetWOC(SLOT, true), 50.0);
        EXPECT_EQ(read.GetPlungeRate(SLOT, true), 4.0);
        EXPECT_EQ(read.GetDragPasses(), 2);
        // What could not be read keeps the value it had.
        EXPECT_EQ(read.GetSpindleRPM(SLOT, true),
                  std::string_view(c.sound).starts_with("<SpindleRPM") ? 10000 : 9000);
    }
}

// A number that can be read but lies outside the setting's limits is replaced with a warning, and
// the read still succeeds. This differs from a number too large for its type, which is an error
// and leaves the old value.
TEST(ToolMaterialSettingsXml, HostileValuesAreReplacedWithAWarning)
{
    const std::string styles =
        EdgeStyle("EDGE", "1", "-5", "1e308") +
        "<Style Type=\"SCRATCH\"><CDragToolSettingsData><Depth>-1</Depth><FeedRate>3</FeedRate>"
        "<PlungeRate>1</PlungeRate><Passes>2147483647</Passes></CDragToolSettingsData></Style>";
    CConfig read;
    const CResultWMessages result =
        ReadFrom(ConfigText(styles, "<Material>1</Material><UseDefault>0</UseDefault>"
                                    "<BoundaryDirection>9</BoundaryDirection>"
                                    "<InteriorDirection>-3</InteriorDirection>"),
                 read);
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(result.GetState(), CResult::Warning);
    EXPECT_EQ(read.GetFeedRate(EDGE, true), 0.0);
    // 1e308 is huge but still fits in a double, and rates have no upper limit here, so it is taken
    // without a message.
    EXPECT_EQ(read.GetFeedRate(EDGE, false), 1e308);
    EXPECT_EQ(read.GetDragDepth(), 0.0);
    EXPECT_EQ(read.GetDragPasses(), CConfig::MAX_DRAG_PASSES);
    EXPECT_EQ(read.GetBoundaryDirection(), CLIMB);
    EXPECT_EQ(read.GetInteriorDirection(), CLIMB);
    // The warnings come in the order of the text: header, edge style, then drag style. Each names
    // the data element, the value, the number read and the number used.
    const std::vector<std::string> warnings = {
        "CMillToolConfigurationGenericData BoundaryDirection: 9 read, 0 used",
        "CMillToolConfigurationGenericData InteriorDirection: -3 read, 0 used",
        "CEndmillBaseSettingsData FeedRate: -5 read, 0 used",
        "CDragToolSettingsData Depth: -1 read, 0 used",
        "CDragToolSettingsData Passes: 2147483647 read, 1000 used"};
    EXPECT_EQ(result.GetWarnings(), warnings);
}

// ---------------------------------------------------------------------------------------------
// The tool clipboard

TEST(ToolClipboard, CopyGivesTheConfigurationUnderClipBoardEndingInAZeroByte)
{
    CConfig configuration;
    configuration.SetMaterial(12);
    const std::string data = configuration.CopyToClipboardData(EToolKind::Rotating);
    // An ASSERT, because calling back() on an empty string is undefined.
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(data.back(), '\0');
    // The first zero byte is also the last byte, so a reader that stops at a zero byte sees the
    // whole text.
    EXPECT_EQ(data.find('\0'), data.size() - 1);
    // A reverse search limited to position 0 can match only at the very start, so this tests for a
    // prefix. Nothing, not even an XML declaration, may come before the root.
    EXPECT_EQ(data.rfind("<ClipBoard Kind=\"ROTATING\" RateUnit=\"0\">", 0), 0u)
        << "no declaration before the root";
    // The root records the unit as a number: 0 for inches per minute and 3 for millimetres per
    // second. The text in data was taken before this change and still says 0.
    configuration.SetUnits(ERateUnit::MillimetresPerSecond);
    EXPECT_EQ(configuration.CopyToClipboardData(EToolKind::Drag)
                  .rfind("<ClipBoard Kind=\"DRAG\" RateUnit=\"3\">", 0),
              0u);
    EXPECT_NE(data.find("<CMillToolConfigurationGenericData Version=\"1\">"), std::string::npos);
    // Fixes the format name letter for letter, since data stored under one name is not found under
    // another.
    EXPECT_STREQ(CConfig::CLIPBOARD_FORMAT, "MirvexClipboardFormatIndentifierTool");
}

// A paste replaces the whole configuration, material included, so a caller that wants the target
// to keep its own material has to put it back afterwards.
TEST(ToolClipboard, PasteCarriesEveryValueIncludingTheMaterial)
{
    CConfig source;
    source.SetMaterial(12);
    source.SetUseDefault(false);
    source.SetUseFinish(true, SLOT);
    source.SetFeedRate(42.5, SLOT, true);
    source.SetDragPasses(4);
    for (const EToolKind kind : {EToolKind::Rotating, EToolKind::Drag}) {
        CConfig target;
        target.SetMaterial(3);
        ASSERT_EQ(target.PasteFromClipboardData(source.CopyToClipboardData(kind), kind).GetState(),
                  CResult::OK);
        // Whole configurations compare equal here only because the unused EDGE finish set equals
        // the regular one; a differing finish set that is not in use would be replaced by a copy
        // on the way.
        EXPECT_EQ(target, source);
        EXPECT_EQ(target.GetMaterial(), 12);

        // Data without its zero byte is read up to its own end.
        std::string unterminated = source.CopyToClipboardData(kind);
        unterminated.pop_back();
        CConfig other;
        EXPECT_EQ(other.PasteFromClipboardData(unterminated, kind).GetState(), CResult::OK);
        EXPECT_EQ(other, source);
    }
}

// Settings copied from one kind of tool are refused by the other, with a message naming both
// kinds: the other kind's values on the clipboard are defaults, never the user's.
TEST(ToolClipboard, PasteOntoTheOtherKindOfToolIsRefusedNamingBoth)
{
    // Gives both kinds of settings a value off its default, so that a paste wrongly let through in
    // either direction would show in the comparison with before.
    CConfig source;
    source.SetSpindleRPM(18000, EDGE, true);
    source.SetDragDepth(0.01);
    const struct
    {
        EToolKind copiedFrom;
        EToolKind pastedOnto;
        const char* message;
    } cases[] = {
        {EToolKind::Rotating, EToolKind::Drag,
         "Settings copied from a rotating tool cannot be pasted onto a drag or scratch tool: the "
         "two kinds of tool have different settings."},
        {EToolKind::Drag, EToolKind::Rotating,
         "Settings copied from a drag or scratch tool cannot be pasted onto a rotating tool: the "
         "two kinds of tool have different settings."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        CConfig target;
        // Makes the target differ from a default configuration, so that a paste that reset it
        // would be noticed too.
        target.SetMaterial(3);
        const CConfig before = target;
        const CResultWMessages result =
            target.PasteFromClipboardData(source.CopyToClipboardData(c.copiedFrom), c.pastedOnto);
        EXPECT_TRUE(result.Failed());
        EXPECT_EQ(result.GetErrors(), std::vector<std::string>{c.message});
        EXPECT_EQ(target, before);
    }

    // A kind that is none is refused, naming what the text holds.
    std::string unknown = source.CopyToClipboardData(EToolKind::Drag);
    // The first "DRAG" in the text is the Kind attribute, since the root comes first. The message
    // must repeat the text found there, not just say that the kind is wrong.
    unknown.replace(unknown.find("DRAG"), 4, "LASER");
    CConfig target;
    EXPECT_EQ(target.PasteFromClipboardData(unknown, EToolKind::Drag).GetErrors(),
              std::vector<std::string>{"ClipBoard Kind: \"LASER\" cannot be read"});
    EXPECT_EQ(target, CConfig());
}

// A clipboard text as the program wrote it before it named the kind of tool still pastes, whole,
// onto either kind.
TEST(ToolClipboard, TextsWithoutAKindStillPaste)
{
    const std::string data = ReadFileText(kMachineFixtures / "tool-clipboard-without-kind.txt");
    // The root must have no attributes at all, otherwise the fixture would not stand for the older
    // form.
    ASSERT_TRUE(data.starts_with("<ClipBoard>"));
    // It is what Copy writes of the 1/4" end mill's settings today, but for the kind.
    CConfig endMill;
    endMill.SetUseDefault(false);
    // Sets the regular and finish sets alike, so the written text holds the same figures twice for
    // each style.
    for (const auto style : {EDGE, SLOT})
        for (const bool regular : {true, false}) {
            endMill.SetSpindleRPM(18000, style, regular);
            endMill.SetFeedRate(30.0, style, regular);
            endMill.SetPlungeRate(10.0, style, regular);
        }
    std::string copied = endMill.CopyToClipboardData(EToolKind::Rotating);
    // The leading space belongs to the piece removed, so that the root becomes exactly
    // "<ClipBoard>". Should the writer record the attributes differently, the search fails and
    // erase throws.
    const std::string_view recorded = " Kind=\"ROTATING\" RateUnit=\"0\"";
    copied.erase(copied.find(recorded), recorded.size());
    // Compares every byte, including the closing zero byte that copying adds. Any change to number
    // formats, element order or white space in the writer shows up here and means that older texts
    // look different from new ones.
    EXPECT_EQ(copied, data);
    for (const EToolKind kind : {EToolKind::Rotating, EToolKind::Drag}) {
        CConfig target;
        EXPECT_EQ(target.PasteFromClipboardData(data, kind).GetState(), CResult::OK);
        EXPECT_EQ(target.GetFeedRate(EDGE, true), 30.0);
        EXPECT_EQ(target.GetSpindleRPM(EDGE, true), 18000);
        // The fixture holds the default drag depth, so a paste onto a drag tool finds usable drag
        // settings even though the text came from an end mill.
        EXPECT_EQ(target.GetDragDepth(), 0.2);
    }
}

// Rates pasted between tools of different rate units arrive in the unit of the tool pasted onto,
// and so does the drag depth, a length in the unit that goes with the rate unit; depth and width
// of cut (shares of the diameter) and spindle speeds paste as they stand. A text that names no
// unit (written before it was recorded) pastes as it stands, whatever the tool's unit.
TEST(ToolClipboard, RatesAndTheDragDepthArriveInTheUnitOfTheToolPastedOnto)
{
    const std::string withoutUnit =
        ReadFileText(kMachineFixtures / "tool-clipboard-without-kind.txt");
    ASSERT_FALSE(withoutUnit.empty());
    const struct
    {
        const char* name;
        ERateUnit copiedFrom;  // the copied tool's unit; its values are 30, 5, 0.2 and 12000
        ERateUnit pastedOnto;
        // When false, the RateUnit attribute is cut out of the copied text before pasting; the
        // Kind attribute stays.
        bool unitRecorded;
        // For example 30 in/sec becomes 30 x 25.4 x 60 = 45720 mm/min, and 30 mm/min becomes 0.5
        // mm/sec.
        double feed;   // the feed rates and the plunge rates are six times as large
        // Depends only on inches or millimetres, not on minutes or seconds: from mm/min to mm/sec
        // it stays 0.2.
        double depth;  // the drag depth
    } cases[] = {
        {"in/min onto mm/min", ERateUnit::InchesPerMinute, ERateUnit::MillimetresPerMinute, true,
         762.0, 5.08},
        {"mm/min onto in/min", ERateUnit::MillimetresPerMinute, ERateUnit::InchesPerMinute, true,
         30.0 / 25.4, 0.2 / 25.4},
        {"in/sec onto mm/min", ERateUnit::InchesPerSecond, ERateUnit::MillimetresPerMinute, true,
         30.0 * 25.4 * 60.0, 5.08},
        {"mm/min onto mm/sec", ERateUnit::MillimetresPerMinute, ERateUnit::MillimetresPerSecond,
         true, 0.5, 0.2},
        {"in/min onto in/min", ERateUnit::InchesPerMinute, ERateUnit::InchesPerMinute, true, 30.0,
         0.2},
        {"no unit onto mm/min", ERateUnit::InchesPerMinute, ERateUnit::MillimetresPerMinute, false,
         30.0, 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CConfig source;
        // Only sets the label, so the plain numbers stored below count as values in this unit.
        source.SetUnits(c.copiedFrom);
        source.SetUseFinish(true, SLOT);
        for (const auto style : {EDGE, SLOT, SCRATCH})
            for (const bool regular : {true, false}) {
                source.SetFeedRate(30.0, style, regular);
                source.SetPlungeRate(5.0, style, regular);
                // The setters for speed, depth and width of cut stop the program for the scratch
                // style, so it must leave the loop body here.
                if (style == SCRATCH) continue;
                source.SetSpindleRPM(12000, style, regular);
                source.SetDOC(40.0, style, regular);
                source.SetWOC(60.0, style, regular);
            }
        source.SetDragDepth(0.2);
        std::string data = source.CopyToClipboardData(EToolKind::Rotating);
        if (!c.unitRecorded) {
            const std::string_view unit = " RateUnit=\"";
            const std::size_t at = data.find(unit);
            ASSERT_NE(at, std::string::npos);
            // The searched piece ends in the opening quote, so the next quote found is the closing
            // one. For ' RateUnit="0"' that quote is 12 characters after the start, and adding 1
            // takes it in, so 13 characters go.
            data.erase(at, data.find('"', at + unit.size()) + 1 - at);
        }

        CConfig target;
        target.SetUnits(c.pastedOnto);
        const CResultWMessages result = target.PasteFromClipboardData(data, EToolKind::Rotating);
        ASSERT_EQ(result.GetState(), CResult::OK);
        // The paste must not bring the source's unit along: the target keeps its own and the
        // values are converted to it.
        EXPECT_EQ(target.GetUnits(), c.pastedOnto);
        for (const auto style : {EDGE, SLOT, SCRATCH})
            for (const bool regular : {true, false}) {
                // The tolerance grows with the value because the expected rates run from 0.5 to
                // 45720. The plunge rate is checked as a sixth of the feed, as 5 is of 30 in the
                // source.
                EXPECT_NEAR(target.GetFeedRate(style, regular), c.feed, 1e-9 * c.feed);
                EXPECT_NEAR(target.GetPlungeRate(style, regular), c.feed / 6.0, 1e-9 * c.feed);
                if (style == SCRATCH) continue;
                EXPECT_EQ(target.GetSpindleRPM(style, regular), 12000);
                EXPECT_EQ(target.GetDOC(style, regular), 40.0);
                EXPECT_EQ(target.GetWOC(style, regular), 60.0);
            }
        EXPECT_NEAR(target.GetDragDepth(), c.depth, 1e-12);
    }

    // A text as earlier versions wrote it, with neither kind nor unit.
    CConfig metric;
    metric.SetUnits(ERateUnit::MillimetresPerMinute);
    ASSERT_EQ(metric.PasteFromClipboardData(withoutUnit, EToolKind::Rotating).GetState(),
              CResult::OK);
    // The number stays 30 although the tool is metric; with no unit recorded there is nothing to
    // convert from.
    EXPECT_EQ(metric.GetFeedRate(EDGE, true), 30.0);
    EXPECT_EQ(metric.GetUnits(), ERateUnit::MillimetresPerMinute);
}

// A unit that is none, or a rate the tool's unit cannot hold, pastes nothing and says so.
TEST(ToolClipboard, AUnitThatIsNoneOrARateTooLargeForTheToolIsRefused)
{
    CConfig source;
    // As large as a rate can nearly be: it can be copied in inches per minute, but not converted
    // to millimetres per minute.
    source.SetFeedRate(1e308, EDGE, true);
    const std::string good = source.CopyToClipboardData(EToolKind::Rotating);
    const struct
    {
        // The raw attribute text put in place of "0". The known units are 0 to 3, so 4 and -1 are
        // just outside them. The last entry leaves the text as it was, so there only the
        // conversion fails, as 1e308 x 25.4 exceeds the largest double, about 1.8e308.
        const char* unit;
        const char* error;
    } cases[] = {
        {"4", "ClipBoard RateUnit: \"4\" cannot be read"},
        {"-1", "ClipBoard RateUnit: \"-1\" cannot be read"},
        {"mm/min", "ClipBoard RateUnit: \"mm/min\" cannot be read"},
        // 1e308 inches per minute are more millimetres per minute than a double holds.
        {"0", "CEndmillBaseSettingsData FeedRate: \"1e+308\" is out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        std::string data = good;
        // 12 is the length of the text RateUnit="0", quotes included.
        data.replace(data.find("RateUnit=\"0\""), 12, std::string("RateUnit=\"") + c.unit + '"');
        CConfig target;
        target.SetUnits(ERateUnit::MillimetresPerMinute);
        target.SetMaterial(3);
        const CConfig before = target;
        const CResultWMessages result = target.PasteFromClipboardData(data, EToolKind::Rotating);
        EXPECT_TRUE(result.Failed());
        EXPECT_EQ(result.GetErrors(), std::vector<std::string>{c.error});
        EXPECT_EQ(target, before);
    }
}

// A text with one value left out pastes nothing and names the value.
TEST(ToolClipboard, PasteNamesAMissingValue)
{
    const std::string data = ReadFileText(kMachineFixtures / "tool-clipboard-doc-absent.txt");
    ASSERT_FALSE(data.empty());
    CConfig target;
    target.SetMaterial(3);
    // ReadXML would keep the other values when one is missing; a paste has to take all or nothing,
    // so the whole target is compared with this copy.
    const CConfig before = target;
    const CResultWMessages result = target.PasteFromClipboardData(data, EToolKind::Rotating);
    EXPECT_TRUE(result.Failed());
    EXPECT_EQ(result.GetErrors(),
              std::vector<std::string>{"Missing tag: CEndmillBaseSettingsData DOC"});
    EXPECT_EQ(target, before);
}

// Covers texts that are empty, cut short, wrongly rooted, incomplete or followed by more than one
// closing zero byte. The messages are not compared, only that the paste fails and changes nothing.
TEST(ToolClipboard, RejectsDamagedDataAndLeavesTheConfigurationAlone)
{
    CConfig source;
    source.SetMaterial(12);
    const std::string good = source.CopyToClipboardData(EToolKind::Rotating);
    // Marks the text between the root's start and end tags, so that valid content can be put under
    // a wrong root and the root's name is the only thing amiss.
    const std::size_t content = good.find('>') + 1;
    const std::size_t end = good.rfind("</ClipBoard>");
    // The explicit lengths matter where a zero byte is part of the text, since a string built from
    // a literal alone would end at it: one zero byte plus 27 characters make 28. The zero byte
    // inserted at position 40 falls right after the root's start tag, which is 40 characters long.
    // Taking size() - 1 characters drops the closing zero byte, so that the second root follows
    // directly on the first.
    const std::string cases[] = {
        "",
        std::string("<ClipBoard", 10),
        std::string("\0<ClipBoard><x/></ClipBoard>", 28),
        "<Other>" + good.substr(content, end - content) + "</Other>",
        "<ClipBoard><CMillToolConfigurationGenericData>",
        "<ClipBoard><CMillToolConfigurationGenericData><Material>5</Material>"
        "</CMillToolConfigurationGenericData></ClipBoard>",
        good.substr(0, 40) + std::string(1, '\0') + good.substr(40),
        // A second root element: the text is refused as a file of two roots is.
        good.substr(0, good.size() - 1) + good,
        good.substr(0, good.size() - 1) + "<Other/>",
    };
    for (const std::string& data : cases) {
        SCOPED_TRACE(data);
        CConfig target;
        target.SetMaterial(3);
        // Together with the material this makes the target unlike both the source and a default
        // configuration, so neither a partial paste nor a reset can go unnoticed.
        target.SetFeedRate(7.0, EDGE, true);
        const CConfig before = target;
        EXPECT_TRUE(target.PasteFromClipboardData(data, EToolKind::Rotating).Failed());
        EXPECT_EQ(target, before);
    }
}

// A value the settings cannot take is replaced, and the paste names it, the value read and the
// value used, as reading the tool library names it: the rest of the paste is taken.
TEST(ToolClipboard, PasteNamesEachValueItReplaces)
{
    CConfig source;
    source.SetMaterial(12);
    // Directions 1 and 2 are set so that the elements named in the table are in the copied text
    // and can be found.
    source.SetBoundaryDirection(CONVENTIONAL);
    source.SetInteriorDirection(EITHER);
    source.SetSpindleRPM(9000, EDGE, true);
    source.SetFeedRate(42.5, SLOT, true);
    const struct
    {
        const char* element;
        const char* damaged;
        const char* named;
        // Checks the value used in place of the damaged one. For the speed that is 0 and not the
        // default 10000, so a replaced value is told apart from one that was merely kept.
        bool (*replaced)(const CConfig&);
    } cases[] = {
        {"<BoundaryDirection>1</BoundaryDirection>", "<BoundaryDirection>3</BoundaryDirection>",
         "CMillToolConfigurationGenericData BoundaryDirection: 3 read, 0 used",
         [](const CConfig& c) { return c.GetBoundaryDirection() == CLIMB; }},
        {"<InteriorDirection>2</InteriorDirection>", "<InteriorDirection>-1</InteriorDirection>",
         "CMillToolConfigurationGenericData InteriorDirection: -1 read, 0 used",
         [](const CConfig& c) { return c.GetInteriorDirection() == CLIMB; }},
        {"<SpindleRPM>9000</SpindleRPM>", "<SpindleRPM>-1</SpindleRPM>",
         "CEndmillBaseSettingsData SpindleRPM: -1 read, 0 used",
         [](const CConfig& c) { return c.GetSpindleRPM(EDGE, true) == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damaged);
        std::string data = source.CopyToClipboardData(EToolKind::Rotating);
        const std::size_t at = data.find(c.element);
        ASSERT_NE(at, std::string::npos);
        data.replace(at, std::string_view(c.element).size(), c.damaged);
        CConfig target;
        const CResultWMessages result = target.PasteFromClipboardData(data, EToolKind::Rotating);
        // A warning and not a failure: unlike a missing value, a replaced one does not stop the
        // paste, so a caller that looks only for failure would not see that something was changed.
        EXPECT_EQ(result.GetState(), CResult::Warning);
        EXPECT_EQ(result.GetWarnings(), std::vector<std::string>{c.named});
        EXPECT_TRUE(c.replaced(target));
        // Both come from undamaged elements, one before and one after the damaged places, which
        // shows that the rest of the text was taken.
        EXPECT_EQ(target.GetMaterial(), 12);
        EXPECT_EQ(target.GetFeedRate(SLOT, true), 42.5);
    }
}
