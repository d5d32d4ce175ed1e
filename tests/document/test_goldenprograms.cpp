// Golden machine programs: the tool-path job on the every-kind fixture parts (tests/data/document)
// writes exactly the programs kept in tests/data/toolpath, in both dialects and both units, and so
// does it on the drill patterns' part (grids, rings and single holes, plunged, pecked, cut round
// and pocketed), and
// every G-code one passes rs274. They guard the writers and generators against changes nobody
// meant; a change that is meant is reviewed in the difference of the regenerated files:
//   MIRVEX_REGENERATE_GOLDEN=1 build/debug/tests/test_document --gtest_filter='*GoldenProgram*'
#include "document/toolpathjob.h"
#include "documentfixture.h"
#include "support/rs274judge.h"
#include "support/tempfolder.h"
#include "toolpath/generationfixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace DOCUMENT_TEST {
namespace {

namespace fs = std::filesystem;

struct CGoldenCase
{
    const char* name;
    const char* part;
    EProgramDialect dialect;
    const char* golden;
};

// The fixture parts' default tool "T", with the cutting settings of the generation tests (a
// quarter-inch flat end mill, 3 in free length) so that every cut is machined.
class GoldenProgram : public CDocumentTest, public ::testing::WithParamInterface<CGoldenCase>
{
  protected:
    GoldenProgram()
    {
        CMillToolConfiguration tool = CGenerationWorld::MakeTool({});
        tool.GetGeneralInfo().SetToolID(kPartTool);
        services->toolLibrary = CMillToolLibrary();
        services->toolLibrary.AddTool(tool);
    }
};

TEST_P(GoldenProgram, IsWrittenByteForByte)
{
    const CGoldenCase& c = GetParam();
    ASSERT_TRUE(document.OnOpenDocument(fs::path(MIRVEX_TEST_DATA_DIR) / "document" / c.part));
    const CTempFolder folder;
    CToolPathOptions options;
    options.SetDefaults(CMillMachineConfiguration());
    options.Dialect = c.dialect;
    options.Units = document.GetPart()->GetUnits();
    options.FileName = folder / "program";
    const CToolPathJobOutcome outcome = RunToolPathJob(
        PrepareToolPathJob(document, options, GetToolPatherLibraries(*services)), CCancelToken());
    std::string told;
    for (const CResultWMessages& result : outcome.Results)
        for (const std::string& error : result.GetErrors())
            told += result.GetTitle() + ": " + error + "\n";
    ASSERT_EQ(outcome.Files.size(), 1U) << told;
    const std::string written = ReadFileText(outcome.Files.front());

    const fs::path golden = fs::path(MIRVEX_TEST_DATA_DIR) / "toolpath" / c.golden;
    if (std::getenv("MIRVEX_REGENERATE_GOLDEN") != nullptr) {
        fs::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary) << written;
        GTEST_SKIP() << "regenerated " << golden;
    }
    EXPECT_EQ(written, ReadFileText(golden)) << "the program written changed";
    if (c.dialect == EProgramDialect::GCode) {
        EXPECT_TRUE(AcceptedByRs274(written, {1}));
    }
}

const CGoldenCase kGoldenCases[] = {
    {"GCodeInches", "everykind-inches.MirvexPart", EProgramDialect::GCode, "everykind-inches.nc"},
    {"ShopBotInches", "everykind-inches.MirvexPart", EProgramDialect::ShopBot,
     "everykind-inches.sbp"},
    {"GCodeMillimetres", "everykind-mm.MirvexPart", EProgramDialect::GCode, "everykind-mm.nc"},
    {"ShopBotMillimetres", "everykind-mm.MirvexPart", EProgramDialect::ShopBot, "everykind-mm.sbp"},
};

INSTANTIATE_TEST_SUITE_P(EveryKind, GoldenProgram, ::testing::ValuesIn(kGoldenCases),
                         [](const auto& test) { return std::string(test.param.name); });

const CGoldenCase kDrillCases[] = {
    {"GCode", "drillpatterns-inches.MirvexPart", EProgramDialect::GCode, "drillpatterns-inches.nc"},
    {"ShopBot", "drillpatterns-inches.MirvexPart", EProgramDialect::ShopBot,
     "drillpatterns-inches.sbp"},
};

INSTANTIATE_TEST_SUITE_P(DrillPatterns, GoldenProgram, ::testing::ValuesIn(kDrillCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace DOCUMENT_TEST
