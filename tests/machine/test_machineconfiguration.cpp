/*
 * Tests CMillMachineConfiguration from its defaults and setters, through Validate, to reading and
 * writing its XML. Tables pair lambdas that prepare a configuration with the values or messages
 * expected, and the parameterized fixtures run one test for each row. Most load tests start from
 * NonDefaultConfiguration, so that settings left over from before the load show up, and compare
 * with the defaults or with FieldsConfiguration, the object form of the text CMachineFields
 * builds. Tests that touch files work in a CTempFolder of their own, and the damage tests also
 * expect a copy at BackupPath beside an unchanged original.
 */
#include "core/atomicfile.h"
#include "core/xmlmarkup.h"
#include "machine/machineconfiguration.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using CConfigure = std::function<void(CMillMachineConfiguration&)>;

// A configuration that differs from the defaults in every setting.
CMillMachineConfiguration NonDefaultConfiguration()
{
    // A setting added to the class needs a value here that is not its default. Otherwise the round
    // trip could lose it, or a load could fail to reset it, and the comparisons would still
    // succeed.
    CMillMachineConfiguration machine;
    machine.SetPositionSignificantDigits(5);
    machine.SetSpeedSignificantDigits(4);
    // This value and the jog speed of 60.456 have more decimals than the four and two that the
    // default file shows. A save that rounded to those would give 0.0123 and 60.46, and the round
    // trip would fail.
    machine.SetCurveApproximation(0.01234);
    machine.SetSafeZHeight(12.7);
    machine.SetJogSpeed(60.456);
    machine.SetDefaultOutput(EProgramDialect::ShopBot);
    machine.SetUseToolChanger(true);
    machine.SetUseSpeedChanger(true);
    machine.SetXYAxesRotate(EAxesRotation::Plus90);
    machine.SetDefaultMaterial(107);
    machine.SetDefaultLengthUnits(ELengthUnit::Millimetres);
    machine.SetDefaultRateUnits(ERateUnit::MillimetresPerSecond);
    return machine;
}

// The twelve field elements of a machine file, each line replaceable by a test.
struct CMachineFields
{
    // Tests replace entries by index, so the order matters: 0 is the position digits, 4 the jog
    // speed, 9 the material, 11 the rate unit. An entry inserted in the middle shifts the later
    // ones. The 7 for UseSpeedChanger is deliberate input too: it has to read as true, and without
    // a complaint.
    std::vector<std::string> lines = {
        "<PositionSignificantDigits>5</PositionSignificantDigits>",
        "<SpeedSignificantDigits>4</SpeedSignificantDigits>",
        "<CurveApproximation>0.02</CurveApproximation>",
        "<SafeZHeight>1.25</SafeZHeight>",
        "<JogSpeed>2.5</JogSpeed>",
        "<DefaultOutput>1</DefaultOutput>",
        "<UseToolChanger>1</UseToolChanger>",
        "<UseSpeedChanger>7</UseSpeedChanger>",
        "<XYAxesRotate>1</XYAxesRotate>",
        "<DefaultMaterial>104</DefaultMaterial>",
        "<DefaultLengthUnits>1</DefaultLengthUnits>",
        "<DefaultRateUnits>3</DefaultRateUnits>",
    };

    // The class element alone.
    [[nodiscard]] std::string Element(const std::string& version = "1") const
    {
        // The lines are joined with nothing between them, so an entry replaced by an empty string
        // removes its element altogether.
        std::string text = "<CMillMachineConfigurationData Version=\"" + version + "\">";
        for (const std::string& line : lines)
            text += line;
        return text + "</CMillMachineConfigurationData>";
    }
    // A whole file.
    [[nodiscard]] std::string Document(const std::string& version = "1") const
    {
        // The root is added only here, which lets Element serve both as a file without its root
        // and as a child of another parent.
        return "<Machine>" + Element(version) + "</Machine>";
    }
};

// The configuration CMachineFields describes, as the setters make it.
CMillMachineConfiguration FieldsConfiguration()
{
    // Must agree with CMachineFields line by line, so change both together. The numbers there map
    // to names here: output 1 is ShopBot, rotation 1 is Minus90, length unit 1 is Millimetres and
    // rate unit 3 is MillimetresPerSecond.
    CMillMachineConfiguration machine;
    machine.SetPositionSignificantDigits(5);
    machine.SetSpeedSignificantDigits(4);
    machine.SetCurveApproximation(0.02);
    machine.SetSafeZHeight(1.25);
    machine.SetJogSpeed(2.5);
    machine.SetDefaultOutput(EProgramDialect::ShopBot);
    machine.SetUseToolChanger(true);
    machine.SetUseSpeedChanger(true);
    machine.SetXYAxesRotate(EAxesRotation::Minus90);
    machine.SetDefaultMaterial(104);
    machine.SetDefaultLengthUnits(ELengthUnit::Millimetres);
    machine.SetDefaultRateUnits(ERateUnit::MillimetresPerSecond);
    return machine;
}

// Ends each text with a line break and returns one string, so a failed comparison prints the
// messages in full, and a difference in their number or order fails just as one in wording does.
// An empty list gives an empty string.
std::string Joined(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts)
        joined += text + "\n";
    return joined;
}

}  // namespace

// ---- defaults, setters and lists -------------------------------------------------------------

TEST(MachineConfiguration, DefaultsAreTheDocumentedOnesAndValidateSilently)
{
    // The object is const, so the test compiles only while the getters and Validate can be called
    // on a const configuration.
    const CMillMachineConfiguration machine;
    EXPECT_EQ(machine.GetPositionSignificantDigits(), 3);
    EXPECT_EQ(machine.GetSpeedSignificantDigits(), 2);
    EXPECT_EQ(machine.GetCurveApproximation(), 0.01);
    EXPECT_EQ(machine.GetDefaultOutput(), EProgramDialect::GCode);
    EXPECT_EQ(machine.GetSafeZHeight(), 0.5);
    EXPECT_EQ(machine.GetJogSpeed(), 60.0);
    EXPECT_FALSE(machine.GetUseToolChanger());
    EXPECT_FALSE(machine.GetUseSpeedChanger());
    EXPECT_EQ(machine.GetXYAxesRotate(), EAxesRotation::None);
    EXPECT_EQ(machine.GetDefaultMaterial(), 11);
    EXPECT_EQ(machine.GetDefaultLengthUnits(), ELengthUnit::Inches);
    EXPECT_EQ(machine.GetDefaultRateUnits(), ERateUnit::InchesPerMinute);

    // The defaults lie inside the limits that the validation cases probe: 0.01 is not yet a high
    // curve approximation, 0.5 lies between a small and a large safe Z, and inches per minute
    // suits G Code.
    const CResultWMessages result = machine.Validate();
    EXPECT_EQ(result.GetState(), CResult::OK);
    EXPECT_FALSE(result.HasMessages());
    EXPECT_TRUE(result.GetTitle().empty());
}

TEST(MachineConfiguration, SettersKeepEveryValueWithinItsLimits)
{
    // The lambdas in the table capture nothing, yet name this constant and the next. That is
    // allowed because both are constexpr; as merely const doubles they would need a capture.
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    struct CCase
    {
        const char* name;
        CConfigure set;
        // Has the same type as set, but the rows use it only to read the setting back and check
        // it.
        CConfigure expect;
    };
    using M = CMillMachineConfiguration;
    // The rows tell two outcomes apart. A number outside its range moves to the nearest limit: -5
    // speed digits become 1 and a million position digits become 6. An infinite curve
    // approximation, an unknown enum value or an unusable material is refused, and the earlier
    // value stays. NaN has no nearest limit and is expected to give the minimum.
    const CCase cases[] = {
        {"curve approximation 0 becomes the minimum", [](M& m) { m.SetCurveApproximation(0.0); },
         [](M& m) { EXPECT_EQ(m.GetCurveApproximation(), 0.0001); }},
        {"curve approximation NaN becomes the minimum", [](M& m) { m.SetCurveApproximation(kNaN); },
         [](M& m) { EXPECT_EQ(m.GetCurveApproximation(), 0.0001); }},
        {"infinite curve approximation is refused",
         [](M& m) { m.SetCurveApproximation(kInfinity); },
         [](M& m) { EXPECT_EQ(m.GetCurveApproximation(), 0.01); }},
        {"curve approximation at the minimum is kept",
         [](M& m) { m.SetCurveApproximation(0.0001); },
         [](M& m) { EXPECT_EQ(m.GetCurveApproximation(), 0.0001); }},
        {"curve approximation 1e300 becomes the maximum",
         [](M& m) { m.SetCurveApproximation(1e300); },
         [](M& m) { EXPECT_EQ(m.GetCurveApproximation(), M::kMaxCurveApproximation); }},
        {"curve approximation at the maximum is kept",
         [](M& m) { m.SetCurveApproximation(M::kMaxCurveApproximation); },
         [](M& m) { EXPECT_EQ(m.GetCurveApproximation(), M::kMaxCurveApproximation); }},
        {"default material no material can have refused",
         [](M& m) {
             // Three refusals in a row are enough for one check: if one of these values were
             // stored, the setting could not end at 11, since none of the later calls sets it
             // back.
             m.SetDefaultMaterial(-1);
             m.SetDefaultMaterial(50);
             m.SetDefaultMaterial(0);
         },
         [](M& m) { EXPECT_EQ(m.GetDefaultMaterial(), 11); }},
        {"default material of a user material stored", [](M& m) { m.SetDefaultMaterial(100); },
         [](M& m) { EXPECT_EQ(m.GetDefaultMaterial(), 100); }},
        {"speed digits -5 become 1", [](M& m) { m.SetSpeedSignificantDigits(-5); },
         [](M& m) { EXPECT_EQ(m.GetSpeedSignificantDigits(), 1); }},
        {"position digits 0 become 1", [](M& m) { m.SetPositionSignificantDigits(0); },
         [](M& m) { EXPECT_EQ(m.GetPositionSignificantDigits(), 1); }},
        {"a million position digits become 6",
         [](M& m) { m.SetPositionSignificantDigits(1000000); },
         [](M& m) { EXPECT_EQ(m.GetPositionSignificantDigits(), 6); }},
        {"jog speed -1 becomes 0", [](M& m) { m.SetJogSpeed(-1.0); },
         [](M& m) { EXPECT_EQ(m.GetJogSpeed(), 0.0); }},
        {"safe Z -0.1 becomes 0", [](M& m) { m.SetSafeZHeight(-0.1); },
         [](M& m) { EXPECT_EQ(m.GetSafeZHeight(), 0.0); }},
        {"unknown output format refused",
         [](M& m) { m.SetDefaultOutput(static_cast<EProgramDialect>(2)); },
         [](M& m) { EXPECT_EQ(m.GetDefaultOutput(), EProgramDialect::GCode); }},
        {"unknown rotation refused",
         [](M& m) { m.SetXYAxesRotate(static_cast<EAxesRotation>(-1)); },
         [](M& m) { EXPECT_EQ(m.GetXYAxesRotate(), EAxesRotation::None); }},
        {"unknown length unit refused",
         [](M& m) { m.SetDefaultLengthUnits(static_cast<ELengthUnit>(2)); },
         [](M& m) { EXPECT_EQ(m.GetDefaultLengthUnits(), ELengthUnit::Inches); }},
        {"unknown rate unit refused",
         [](M& m) { m.SetDefaultRateUnits(static_cast<ERateUnit>(4)); },
         [](M& m) { EXPECT_EQ(m.GetDefaultRateUnits(), ERateUnit::InchesPerMinute); }},
        {"known values are stored",
         [](M& m) { m.SetDefaultRateUnits(ERateUnit::MillimetresPerSecond); },
         [](M& m) { EXPECT_EQ(m.GetDefaultRateUnits(), ERateUnit::MillimetresPerSecond); }},
    };
    for (const CCase& test : cases) {
        // The expectations sit in lambdas shared by no row, so the trace adds the row's name to a
        // failure message.
        SCOPED_TRACE(test.name);
        // A new object for each row makes a refused value show as the default and keeps a row from
        // depending on the one before it.
        CMillMachineConfiguration machine;
        test.set(machine);
        test.expect(machine);
    }
}

TEST(MachineConfiguration, ListsForTheDialogCarryTheirValuesInDisplayOrder)
{
    // The stale entry checks that the list is replaced. If the function appended, there would be
    // four entries instead of three, with the stale one first.
    std::vector<CMillMachineConfiguration::CAxesRotateDescription> rotations{
        {"stale", EAxesRotation::Plus90}};
    CMillMachineConfiguration::GetAxesRotateDescriptions(rotations);
    // Stops the test on a wrong size, because the indexing below does not check its bounds.
    ASSERT_EQ(rotations.size(), 3U);
    // The order follows the angle and not the stored number: in the file None is 0 and Minus90 is
    // 1, yet -90 degrees comes first here.
    EXPECT_EQ(rotations[0].text, "-90 Degrees");
    EXPECT_EQ(rotations[0].value, EAxesRotation::Minus90);
    EXPECT_EQ(rotations[1].text, "No Rotation");
    EXPECT_EQ(rotations[1].value, EAxesRotation::None);
    EXPECT_EQ(rotations[2].text, "+90 Degrees");
    EXPECT_EQ(rotations[2].value, EAxesRotation::Plus90);

    // Again a stale entry, which would make three instead of two if it survived.
    std::vector<CMillMachineConfiguration::CToolPathTypeDescription> outputs{
        {"stale", EProgramDialect::ShopBot}};
    CMillMachineConfiguration::GetToolPathTypeDescriptions(outputs);
    ASSERT_EQ(outputs.size(), 2U);
    EXPECT_EQ(outputs[0].text, "G Code");
    EXPECT_EQ(outputs[0].value, EProgramDialect::GCode);
    EXPECT_EQ(outputs[1].text, "Shop Bot");
    EXPECT_EQ(outputs[1].value, EProgramDialect::ShopBot);
}

// ---- validation ------------------------------------------------------------------------------

struct CValidateCase
{
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique in its table.
    const char* name;
    CConfigure configure;
    int state;
    // Empty in every row of kValidateCases: the stored values there are expected to lead to
    // warnings at most.
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// Holds no state; it ties the test body to the row type, and each row runs with a fixture object
// of its own.
class MachineConfigurationValidate : public testing::TestWithParam<CValidateCase>
{};

TEST_P(MachineConfigurationValidate, JudgesTheStoredValues)
{
    CMillMachineConfiguration machine;
    // The row changes a default configuration, which validates silently, so it names only the
    // settings its rule is about.
    GetParam().configure(machine);
    const CResultWMessages result = machine.Validate();
    EXPECT_EQ(result.GetState(), GetParam().state);
    // Compares the whole list, so an unexpected extra message fails as surely as a missing one.
    EXPECT_EQ(Joined(result.GetErrors()), Joined(GetParam().errors));
    EXPECT_EQ(Joined(result.GetWarnings()), Joined(GetParam().warnings));
}

namespace {

using M = CMillMachineConfiguration;
// The texts are compared whole, down to the two spaces after a full stop, so a change of wording
// has to be made here too. They stand above the table because its rows copy them while it is
// initialized, and that runs in the order of definition.
const std::string kLowCurve = "The curve approximation seems low, suggest it be at least 0.005";
const std::string kHighCurve = "The curve approximation seems high, it may lead to crude looking "
                               "curves.  Suggest a value under 0.01";
const std::string kSmallSafeZ = "The safe Z value seems small, suggest a value of at least 0.1";

// Rows sit close to the limits to show which side a limit belongs to. A curve approximation of
// 0.005 still warns and 0.0051 passes; 0.01 passes and 0.0101 warns; a safe Z of 2.99 passes and
// 3.0 warns.
const CValidateCase kValidateCases[] = {
    {"curve_0_005_is_low",
     [](M& m) { m.SetCurveApproximation(0.005); },
     CResult::Warning,
     {},
     {kLowCurve}},
    {"curve_0_0051_passes", [](M& m) { m.SetCurveApproximation(0.0051); }, CResult::OK, {}, {}},
    {"curve_0_01_passes", [](M& m) { m.SetCurveApproximation(0.01); }, CResult::OK, {}, {}},
    {"curve_0_0101_is_high",
     [](M& m) { m.SetCurveApproximation(0.0101); },
     CResult::Warning,
     {},
     {kHighCurve}},
    // The setter keeps the value at the minimum, which is merely low.
    {"curve_0_00009_is_held_at_the_minimum",
     [](M& m) { m.SetCurveApproximation(0.00009); },
     CResult::Warning,
     {},
     {kLowCurve}},
    {"safe_z_0_is_small", [](M& m) { m.SetSafeZHeight(0.0); }, CResult::Warning, {}, {kSmallSafeZ}},
    {"safe_z_2_99_passes", [](M& m) { m.SetSafeZHeight(2.99); }, CResult::OK, {}, {}},
    {"safe_z_3_is_large",
     [](M& m) { m.SetSafeZHeight(3.0); },
     CResult::Warning,
     {},
     {"The safe Z value seems kinda large."}},
    {"both_digit_counts_1",
     [](M& m) {
         // The setters accept 1 as the lowest count, so the warning for fewer than 2 can be
         // reached. The position message has to come before the speed message.
         m.SetPositionSignificantDigits(1);
         m.SetSpeedSignificantDigits(1);
     },
     CResult::Warning,
     {},
     {"The number of significant digits specified for position data seems low.  Suggest at "
      "least 2.",
      "The number of significant digits specified for speed data seems low.  Suggest at least "
      "2."}},
    {"shopbot_inches_per_second_passes",
     [](M& m) {
         // The dialect must be set as well: with the default G Code, a rate per second brings a
         // warning.
         m.SetDefaultOutput(EProgramDialect::ShopBot);
         m.SetDefaultRateUnits(ERateUnit::InchesPerSecond);
     },
     CResult::OK,
     {},
     {}},
    {"shopbot_millimeters_per_minute",
     [](M& m) {
         // Together with the row above, this shows that the minute is what matters for ShopBot; G
         // Code has the opposite rule in the next row.
         m.SetDefaultOutput(EProgramDialect::ShopBot);
         m.SetDefaultRateUnits(ERateUnit::MillimetresPerMinute);
     },
     CResult::Warning,
     {},
     {"Shopbot supports only seconds in feedrates, toolpath output will override to use "
      "seconds."}},
    {"gcode_millimeters_per_second",
     [](M& m) { m.SetDefaultRateUnits(ERateUnit::MillimetresPerSecond); },
     CResult::Warning,
     {},
     {"G Code supports only minutes in feedrates, toolpath output will override to use "
      "minutes."}},
    {"warnings_in_rule_order",
     [](M& m) {
         // Four settings each break one rule, and the warnings must come in the order rate unit,
         // digits, curve, safe Z. Comparing the joined texts is what checks that order.
         m.SetDefaultRateUnits(ERateUnit::InchesPerSecond);
         m.SetSpeedSignificantDigits(1);
         m.SetCurveApproximation(0.02);
         m.SetSafeZHeight(5.0);
     },
     CResult::Warning,
     {},
     {"G Code supports only minutes in feedrates, toolpath output will override to use "
      "minutes.",
      "The number of significant digits specified for speed data seems low.  Suggest at least "
      "2.",
      kHighCurve, "The safe Z value seems kinda large."}},
};

}  // namespace

// The lambda supplies the suffix of each test name, as in
// Cases/MachineConfigurationValidate.JudgesTheStoredValues/safe_z_3_is_large, which can be used to
// run one row alone.
INSTANTIATE_TEST_SUITE_P(Cases, MachineConfigurationValidate, testing::ValuesIn(kValidateCases),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- XML and the file ------------------------------------------------------------------------

TEST(MachineConfigurationFile, WritesTheMachineElementsInTheirOrderWithoutDeclaration)
{
    const CTempFolder folder;
    const fs::path path = folder / "Mirvex.machine";
    // Without a saved file the comparisons below would mean nothing, so a failure ends the test
    // here.
    ASSERT_EQ(CMillMachineConfiguration().Save(path).GetState(), CResult::OK);
    // Pins the exact text: one tab a level, four decimals for the curve approximation, two for
    // safe Z and jog speed, and plain numbers for flags and enums. The installed default file is
    // compared with the same output, so a new field or a changed default must be made in that file
    // as well as here.
    EXPECT_EQ(ReadFileText(path), "<Machine>\n"
                                  "\t<CMillMachineConfigurationData Version=\"1\">\n"
                                  "\t\t<PositionSignificantDigits>3</PositionSignificantDigits>\n"
                                  "\t\t<SpeedSignificantDigits>2</SpeedSignificantDigits>\n"
                                  "\t\t<CurveApproximation>0.0100</CurveApproximation>\n"
                                  "\t\t<SafeZHeight>0.50</SafeZHeight>\n"
                                  "\t\t<JogSpeed>60.00</JogSpeed>\n"
                                  "\t\t<DefaultOutput>0</DefaultOutput>\n"
                                  "\t\t<UseToolChanger>0</UseToolChanger>\n"
                                  "\t\t<UseSpeedChanger>0</UseSpeedChanger>\n"
                                  "\t\t<XYAxesRotate>0</XYAxesRotate>\n"
                                  "\t\t<DefaultMaterial>11</DefaultMaterial>\n"
                                  "\t\t<DefaultLengthUnits>0</DefaultLengthUnits>\n"
                                  "\t\t<DefaultRateUnits>0</DefaultRateUnits>\n"
                                  "\t</CMillMachineConfigurationData>\n"
                                  "</Machine>\n");
    // The installed default file is exactly what the program writes for its defaults.
    EXPECT_EQ(ReadFileText(fs::path(MIRVEX_RESOURCE_DIR) / "defaults" / "Mirvex.machine"),
              ReadFileText(path));
}

TEST(MachineConfigurationFile, SaveAndLoadLoseNothing)
{
    const CTempFolder folder;
    const fs::path path = folder / "Mirvex.machine";
    // No setting equals its default, so one that is missing from the file cannot come back right
    // by chance in the default object loaded below.
    const CMillMachineConfiguration saved = NonDefaultConfiguration();
    ASSERT_EQ(saved.Save(path).GetState(), CResult::OK);

    CMillMachineConfiguration loaded;
    const CResultWMessages result = loaded.Load(path);
    EXPECT_EQ(result.GetState(), CResult::OK);
    EXPECT_FALSE(result.HasMessages());
    EXPECT_EQ(loaded, saved);
    // Values with more decimals than the file's usual form read back exactly.
    EXPECT_EQ(loaded.GetCurveApproximation(), 0.01234);
    EXPECT_EQ(loaded.GetJogSpeed(), 60.456);
    // A single name shows that neither a temporary file nor a backup copy stays behind after a
    // sound save and load.
    EXPECT_EQ(folder.ListNames(), "Mirvex.machine");
}

TEST(MachineConfigurationFile, FieldOrderAndVersionDoNotMatter)
{
    CMachineFields fields;
    // Puts the rate unit first and the position digits last, so a reader that relied on the
    // written order would miss fields.
    std::reverse(fields.lines.begin(), fields.lines.end());
    const CTempFolder folder;
    // The other tests write version 1; a 2 has to load with state OK and without a backup copy.
    const fs::path path = folder.Write("Mirvex.machine", fields.Document("2"));

    CMillMachineConfiguration loaded;
    const CResultWMessages result = loaded.Load(path);
    EXPECT_EQ(result.GetState(), CResult::OK);
    EXPECT_EQ(loaded, FieldsConfiguration());
    EXPECT_EQ(folder.ListNames(), "Mirvex.machine");
}

TEST(MachineConfigurationFile, NoFileLeavesTheSettingsAsTheyAre)
{
    const CTempFolder folder;
    // A missing file must not reset anything, unlike a damaged one, so the start has to differ
    // from the defaults for the two to be told apart.
    CMillMachineConfiguration machine = NonDefaultConfiguration();
    const CResultWMessages result = machine.Load(folder / "Mirvex.machine");
    EXPECT_EQ(result.GetState(), CResult::OK);
    EXPECT_FALSE(result.HasMessages());
    EXPECT_EQ(machine, NonDefaultConfiguration());
    // Load must not create the file it did not find.
    EXPECT_EQ(folder.ListNames(), "");
}

TEST(MachineConfigurationFile, SomethingUnreadableInPlaceOfTheFileIsReported)
{
    const CTempFolder folder;
    // A folder under the file's name gives a path that exists but cannot be read as a file, which
    // must not be taken for a missing file.
    fs::create_directory(folder / "Mirvex.machine");
    CMillMachineConfiguration machine = NonDefaultConfiguration();
    const CResultWMessages result = machine.Load(folder / "Mirvex.machine");
    EXPECT_TRUE(result.Failed());
    // Nothing was read, so the settings stay as they were. A file that can be read but not parsed
    // gives the defaults instead.
    EXPECT_EQ(machine, NonDefaultConfiguration());
    EXPECT_EQ(folder.ListNames(), "Mirvex.machine");
}

struct CDamagedMachineCase
{
    const char* name;
    // Called once by the test body, which keeps the text to compare it later with both the file
    // and its copy.
    std::function<std::string()> document;
    CConfigure expect;  // on top of the defaults for what the file lacks
    // An error when a field is missing or unreadable; a warning when values were read but had to
    // be changed.
    int state;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;  // besides the note about the kept copy
};

class MachineConfigurationDamagedFile : public testing::TestWithParam<CDamagedMachineCase>
{};

// A damaged file keeps what could be read, tells the user, and stays as it was with a copy
// beside it.
TEST_P(MachineConfigurationDamagedFile, KeepsWhatWasReadReportsAndKeepsTheFile)
{
    const CTempFolder folder;
    const std::string text = GetParam().document();
    const fs::path path = folder.Write("Mirvex.machine", text);

    // Starts away from the defaults so that a field the file lacks shows where its value came
    // from. With the jog speed missing, 60.0 is expected; 60.456 would mean that the old setting
    // survived the load.
    CMillMachineConfiguration machine = NonDefaultConfiguration();
    const CResultWMessages result = machine.Load(path);

    CMillMachineConfiguration expected;
    GetParam().expect(expected);
    EXPECT_EQ(machine, expected);
    EXPECT_EQ(result.GetState(), GetParam().state);
    EXPECT_EQ(Joined(result.GetErrors()), Joined(GetParam().errors));
    // Must hold before the next lines, since back and pop_back on an empty vector are undefined.
    ASSERT_FALSE(result.GetWarnings().empty());
    std::vector<std::string> warnings = result.GetWarnings();
    // The note about the copy is expected last, and only the path in it is checked, not its
    // wording.
    EXPECT_NE(warnings.back().find(BackupPath(path).string()), std::string::npos);
    // Takes the note off so that the rows need to list only the warnings about fields.
    warnings.pop_back();
    EXPECT_EQ(Joined(warnings), Joined(GetParam().warnings));

    // The damaged file is not rewritten with the repaired values; the user finds the same text in
    // it and in the copy.
    EXPECT_EQ(ReadFileText(path), text);
    EXPECT_EQ(ReadFileText(BackupPath(path)), text);
}

namespace {

// Builds a whole file with one line of CMachineFields replaced; an empty line leaves that field
// out.
std::string WithField(std::size_t index, const std::string& line)
{
    CMachineFields fields;
    // The index is not checked, so it must be from 0 to 11.
    fields.lines[index] = line;
    return fields.Document();
}

// The rows keep two kinds of damage apart. A missing element or a text that gives no value is an
// error, and the default is used. A value that can be read but not accepted is a warning that
// names both numbers, as in "1000000 read, 6 used".
const CDamagedMachineCase kDamagedCases[] = {
    {"missing_jog_speed",
     [] { return WithField(4, ""); },
     [](M& m) {
         // The assignment replaces the default object whole, so the field missing from the file
         // has to be set back to its default by the next line.
         m = FieldsConfiguration();
         m.SetJogSpeed(60.0);
     },
     CResult::Error,
     {"Missing tag: CMillMachineConfigurationData JogSpeed"},
     {}},
    {"hostile_values_are_brought_within_the_limits",
     [] {
         // Seven fields are replaced, and the seven warnings must follow in the order of the file.
         // The 7 that stays in UseSpeedChanger brings none.
         CMachineFields fields;
         fields.lines[0] = "<PositionSignificantDigits>1000000</PositionSignificantDigits>";
         fields.lines[1] = "<SpeedSignificantDigits>0</SpeedSignificantDigits>";
         fields.lines[2] = "<CurveApproximation>0</CurveApproximation>";
         fields.lines[3] = "<SafeZHeight>-5</SafeZHeight>";
         fields.lines[5] = "<DefaultOutput>-1</DefaultOutput>";
         fields.lines[8] = "<XYAxesRotate>99</XYAxesRotate>";
         fields.lines[11] = "<DefaultRateUnits>9</DefaultRateUnits>";
         return fields.Document();
     },
     [](M& m) {
         m = FieldsConfiguration();
         m.SetPositionSignificantDigits(6);
         m.SetSpeedSignificantDigits(1);
         m.SetCurveApproximation(0.0001);
         m.SetSafeZHeight(0.0);
         // FieldsConfiguration holds other values for these three enums, so the defaults that
         // remain after a refused number have to be put back here.
         m.SetDefaultOutput(EProgramDialect::GCode);
         m.SetXYAxesRotate(EAxesRotation::None);
         m.SetDefaultRateUnits(ERateUnit::InchesPerMinute);
     },
     CResult::Warning,
     {},
     {"CMillMachineConfigurationData PositionSignificantDigits: 1000000 read, 6 used",
      "CMillMachineConfigurationData SpeedSignificantDigits: 0 read, 1 used",
      "CMillMachineConfigurationData CurveApproximation: 0 read, 0.0001 used",
      "CMillMachineConfigurationData SafeZHeight: -5 read, 0 used",
      "CMillMachineConfigurationData DefaultOutput: -1 read, 0 used",
      "CMillMachineConfigurationData XYAxesRotate: 99 read, 0 used",
      "CMillMachineConfigurationData DefaultRateUnits: 9 read, 0 used"}},
    {"values_no_machine_has_are_replaced",
     [] {
         // 1e300 fits a double, so it is read and then lowered to the maximum, which the message
         // prints as 100. The next row has 1e400, which does not fit and is an error instead.
         CMachineFields fields;
         fields.lines[2] = "<CurveApproximation>1e300</CurveApproximation>";
         fields.lines[9] = "<DefaultMaterial>-1</DefaultMaterial>";
         return fields.Document();
     },
     [](M& m) {
         m = FieldsConfiguration();
         m.SetCurveApproximation(M::kMaxCurveApproximation);
         m.SetDefaultMaterial(11);
     },
     CResult::Warning,
     {},
     {"CMillMachineConfigurationData CurveApproximation: 1e+300 read, 100 used",
      "CMillMachineConfigurationData DefaultMaterial: -1 read, 11 used"}},
    {"texts_that_are_no_values",
     [] {
         CMachineFields fields;
         // As text, nan counts as unreadable and leaves the default of 0.01. That differs from the
         // setter, which turns a NaN it is given into the minimum of 0.0001.
         fields.lines[2] = "<CurveApproximation>nan</CurveApproximation>";
         fields.lines[3] = "<SafeZHeight>nan</SafeZHeight>";
         fields.lines[4] = "<JogSpeed>1e400</JogSpeed>";
         fields.lines[5] = "<DefaultOutput>ShopBot</DefaultOutput>";
         // Too large for a 32-bit int, so it is reported as out of range, while the -1 in the row
         // above could be read and was only replaced.
         fields.lines[9] = "<DefaultMaterial>99999999999</DefaultMaterial>";
         return fields.Document();
     },
     [](M& m) {
         m = FieldsConfiguration();
         m.SetCurveApproximation(0.01);
         m.SetSafeZHeight(0.5);
         m.SetJogSpeed(60.0);
         m.SetDefaultOutput(EProgramDialect::GCode);
         m.SetDefaultMaterial(11);
     },
     CResult::Error,
     {"CMillMachineConfigurationData CurveApproximation: \"nan\" cannot be read",
      "CMillMachineConfigurationData SafeZHeight: \"nan\" cannot be read",
      "CMillMachineConfigurationData JogSpeed: \"1e400\" is out of range",
      "CMillMachineConfigurationData DefaultOutput: \"ShopBot\" cannot be read",
      "CMillMachineConfigurationData DefaultMaterial: \"99999999999\" is out of range"},
     {}},
    {"missing_class_element",
     [] { return std::string("<Machine><Other/></Machine>"); },
     [](M&) {},
     CResult::Error,
     {"Missing tag: CMillMachineConfigurationData"},
     {}},
    {"missing_root",
     [] { return CMachineFields().Element(); },
     [](M&) {},
     CResult::Error,
     {"Missing tag: Machine"},
     {}},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Cases, MachineConfigurationDamagedFile, testing::ValuesIn(kDamagedCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(MachineConfigurationFile, UnparsableFilesGiveDefaultsAndAreKept)
{
    const std::string whole = CMachineFields().Document();
    // The half document still holds complete fields at its start, yet none of them may be used:
    // the result has to equal the plain defaults. The third text opens a root that is never
    // closed.
    const std::string cases[] = {"", whole.substr(0, whole.size() / 2), "<Machine>",
                                 "\x01\x02 not xml at all"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // A folder for each text keeps the backup copy of one from being mistaken for that of the
        // next.
        const CTempFolder folder;
        const fs::path path = folder.Write("Mirvex.machine", text);
        CMillMachineConfiguration machine = NonDefaultConfiguration();
        const CResultWMessages result = machine.Load(path);
        EXPECT_TRUE(result.Failed());
        EXPECT_FALSE(result.GetErrors().empty());
        // Equal to a new object, so the settings held before the load are gone as well.
        EXPECT_EQ(machine, CMillMachineConfiguration());
        EXPECT_EQ(ReadFileText(path), text);
        EXPECT_EQ(ReadFileText(BackupPath(path)), text);
    }
}

TEST(MachineConfigurationFile, AFailedSaveIsReportedAndKeepsTheOldFile)
{
    const CTempFolder folder;
    // A plain file stands where the path needs a folder, so the target cannot be created beneath
    // it.
    const fs::path blocked = folder.Write("blocked", "a file, not a folder");
    const CResultWMessages intoFile = NonDefaultConfiguration().Save(blocked / "Mirvex.machine");
    EXPECT_TRUE(intoFile.Failed());
    EXPECT_FALSE(intoFile.GetErrors().empty());

    // The folder inside keeps the target from being empty, so it cannot simply be replaced by a
    // file of the same name.
    fs::create_directories(folder / "Mirvex.machine" / "inside");
    const CResultWMessages overFolder = NonDefaultConfiguration().Save(folder / "Mirvex.machine");
    EXPECT_TRUE(overFolder.Failed());
    EXPECT_TRUE(fs::is_directory(folder / "Mirvex.machine" / "inside"));
    // Only the two entries made by the test remain, so the failed saves leave no temporary file
    // behind.
    EXPECT_EQ(folder.ListNames(), "Mirvex.machine blocked");
}

TEST(MachineConfigurationFile, FirstUseCopiesTheInstalledDefaultsAndLoadsThem)
{
    const CTempFolder folder;
    // Differs from the defaults, so the equality below shows that the copied file was really
    // loaded.
    CMillMachineConfiguration machine = NonDefaultConfiguration();
    // The test has not made the user folder, so this call has to create it along with the file.
    const CResultWMessages result =
        machine.LoadUserConfiguration(folder / "user", fs::path(MIRVEX_RESOURCE_DIR) / "defaults");
    EXPECT_EQ(result.GetState(), CResult::OK);
    EXPECT_FALSE(result.HasMessages());
    EXPECT_EQ(machine, CMillMachineConfiguration());
    EXPECT_TRUE(fs::exists(folder / "user" / kMachineFileName));

    // From then on the user's own file is read.
    ASSERT_TRUE(NonDefaultConfiguration().Save(folder / "user" / kMachineFileName).Succeeded());
    // The machine holds the defaults at this point, so it can match afterwards only if the user's
    // file was read and not overwritten by another copy of the installed one.
    ASSERT_TRUE(
        machine.LoadUserConfiguration(folder / "user", fs::path(MIRVEX_RESOURCE_DIR) / "defaults")
            .Succeeded());
    EXPECT_EQ(machine, NonDefaultConfiguration());
}

TEST(MachineConfigurationXML, ReadsTheClassElementBelowTheCurrentElement)
{
    CXmlMarkup markup;
    // Another element stands before the class element, so ReadXML must look for it by name and not
    // take the first child. The parent is no Machine, so the root's name must not matter either.
    ASSERT_TRUE(markup.SetDocument("<Holder><Other/>" + CMachineFields().Element() + "</Holder>"));
    // Makes Holder the current element, below which ReadXML is to look.
    ASSERT_TRUE(markup.FindElement("Holder"));

    CMillMachineConfiguration machine;
    const CResultWMessages result = machine.ReadXML(markup);
    EXPECT_EQ(result.GetState(), CResult::OK);
    EXPECT_EQ(machine, FieldsConfiguration());

    // Writing after the current element and reading back gives the same settings.
    CXmlMarkup written;
    // Entering Holder has to come before WriteXML, or the class element would not be written as
    // its child; LeaveElement below undoes the step.
    ASSERT_TRUE(written.AddElement("Holder") && written.EnterElement());
    ASSERT_TRUE(machine.WriteXML(written).Succeeded());
    ASSERT_TRUE(written.LeaveElement());
    CXmlMarkup reread;
    ASSERT_TRUE(reread.SetDocument(written.GetDocument()));
    ASSERT_TRUE(reread.FindElement("Holder"));
    // Starts from the defaults, so the final equality depends on what was written and read back.
    CMillMachineConfiguration again;
    EXPECT_EQ(again.ReadXML(reread).GetState(), CResult::OK);
    EXPECT_EQ(again, machine);
}
