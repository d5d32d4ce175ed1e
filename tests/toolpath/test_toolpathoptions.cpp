// The job's options: the machine's defaults and the creation dialog's OK check.
#include "core/stringtable.h"
#include "toolpath/toolpathoptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// SetDefaults overwrites only what the machine decides. The program's unit follows the rate unit
// even when the length unit disagrees.
TEST(ToolPathOptions, DefaultsComeFromTheMachineAndTheUnitFromItsRates)
{
    CMillMachineConfiguration machine;
    machine.SetXYAxesRotate(EAxesRotation::Plus90);
    machine.SetDefaultOutput(EProgramDialect::ShopBot);
    machine.SetUseSpeedChanger(true);
    machine.SetUseToolChanger(true);
    // Lengths in inches but rates in millimetres per minute: the program is metric.
    machine.SetDefaultLengthUnits(ELengthUnit::Inches);
    machine.SetDefaultRateUnits(ERateUnit::MillimetresPerMinute);

    // Set before SetDefaults, so that the test can tell whether the job's own choices survive it.
    CToolPathOptions options;
    options.FileName = "sign.nc";
    options.SelectedOnly = true;
    options.SetDefaults(machine);
    EXPECT_EQ(options.XYRotation, EAxesRotation::Plus90);
    EXPECT_EQ(options.Dialect, EProgramDialect::ShopBot);
    EXPECT_EQ(options.Units, ELengthUnit::Millimetres);
    EXPECT_TRUE(options.SpindleControl);
    EXPECT_TRUE(options.ToolChanger);
    // The rest stays.
    EXPECT_EQ(options.FileName, "sign.nc");
    EXPECT_TRUE(options.SelectedOnly);

    // The opposite mix on the same object shows that a second call replaces the unit set by the
    // first.
    machine.SetDefaultLengthUnits(ELengthUnit::Millimetres);
    machine.SetDefaultRateUnits(ERateUnit::InchesPerMinute);
    options.SetDefaults(machine);
    EXPECT_EQ(options.Units, ELengthUnit::Inches);
}

// One row of dialog input with the outcome expected from Validate.
struct CValidationCase
{
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* fileName;
    bool usePatch;
    EAdjustmentSurface surface;
    // Counts only for a hemisphere with the patch in use: NoPatch passes with 0.1 and Grid with
    // 0.0.
    double radius;
    const char* grid;
    // The resource number of the expected message, looked up when the test runs so that the text
    // is not repeated here.
    unsigned error;  // 0: accepted
};

class ToolPathOptionsValidation : public ::testing::TestWithParam<CValidationCase>
{};

TEST_P(ToolPathOptionsValidation, NamesWhatIsMissing)
{
    const CValidationCase& c = GetParam();
    CToolPathOptions options;
    options.FileName = c.fileName;
    options.Surface = c.surface;
    options.Radius = c.radius;
    options.DataFile = c.grid;
    // Validate may change the options as well as judge them, which the last check relies on.
    const CResultWMessages result = options.Validate(c.usePatch);
    if (c.error == 0) {
        EXPECT_EQ(result, CResult::OK);
    } else {
        EXPECT_TRUE(result.Failed());
        // Comparing the whole list also proves that a single message is given.
        EXPECT_EQ(result.GetErrors(), std::vector<std::string>{GetResourceString(c.error)});
    }
    if (!c.usePatch && c.error == 0) {
        // Without the patch no surface is used, whatever the record said.
        EXPECT_EQ(options.Surface, EAdjustmentSurface::None);
    }
}

// The radius limit is inclusive: 0.49 fails and 0.5 passes. Not-a-number must fail as well,
// although every ordering comparison with it is false, so a plain "less than 0.5" test would let
// it through.
const CValidationCase kValidationCases[] = {
    {"NoFileName", "", false, EAdjustmentSurface::None, 0.0, "", 643},
    {"NoPatch", "sign.nc", false, EAdjustmentSurface::Hemisphere, 0.1, "", 0},
    {"PatchWithoutKind", "sign.nc", true, EAdjustmentSurface::None, 0.0, "", 683},
    {"HemisphereTooSmall", "sign.nc", true, EAdjustmentSurface::Hemisphere, 0.49, "", 682},
    {"HemisphereNotANumber", "sign.nc", true, EAdjustmentSurface::Hemisphere, std::nan(""), "",
     682},
    {"Hemisphere", "sign.nc", true, EAdjustmentSurface::Hemisphere, 0.5, "", 0},
    {"GridWithoutFile", "sign.nc", true, EAdjustmentSurface::DataFile, 0.0, "", 644},
    {"Grid", "sign.nc", true, EAdjustmentSurface::DataFile, 0.0, "grid.txt", 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ToolPathOptionsValidation, ::testing::ValuesIn(kValidationCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
