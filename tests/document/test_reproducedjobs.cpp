// Part files whose programs were once reported to drive the tool through uncut stock, kept as
// regression inputs (tests/data/document, each with the tool library it was made with): opened
// as the user opens them with that library installed, machined with the options of the report,
// and judged as every program is, by rs274 and by the stock its own feed moves have cut.
#include "document/toolpathjob.h"
#include "documentfixture.h"
#include "support/clearedstock.h"
#include "support/rs274judge.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace DOCUMENT_TEST {
namespace {

namespace fs = std::filesystem;

struct CReproducedJob
{
    const char* name;
    ELengthUnit units;
    EAxesRotation rotation;
    bool toolChanger;
};

void PrintTo(const CReproducedJob& c, std::ostream* os)
{
    *os << c.name;
}

// The cutter of a library tool, in the program's unit.
CCutterShape CutterOf(const CMillToolGeometry& geometry, ELengthUnit units)
{
    CCutterShape cutter;
    cutter.radius = geometry.GetMainDiameterIn(units) / 2;
    switch (geometry.GetEndType()) {
    case CMillToolGeometry::END_BALL:
        cutter.end = CCutterShape::EEnd::Ball;
        break;
    case CMillToolGeometry::END_VBIT:
        cutter.end = CCutterShape::EEnd::V;
        // The angle is the flank's over the horizontal.
        cutter.halfAngle = (90 - geometry.GetAngle()) * std::numbers::pi / 180;
        break;
    default:
        EXPECT_EQ(geometry.GetEndType(), CMillToolGeometry::END_FLAT) << "a cutter the judge knows";
        break;
    }
    return cutter;
}

class ReproducedJob : public CDocumentTest, public ::testing::WithParamInterface<CReproducedJob>
{};

TEST_P(ReproducedJob, RapidsOnlyThroughCutStock)
{
    const CReproducedJob& c = GetParam();
    const fs::path data = fs::path(MIRVEX_TEST_DATA_DIR) / "document";
    ASSERT_TRUE(services->toolLibrary.Load(data / (std::string(c.name) + ".tools")).Succeeded());
    ASSERT_TRUE(document.OnOpenDocument(data / (std::string(c.name) + ".MirvexPart")));

    const CTempFolder folder;
    CToolPathOptions options;
    options.SetDefaults(CMillMachineConfiguration());
    options.Dialect = EProgramDialect::GCode;
    options.FileName = folder / "program.nc";
    options.Units = c.units;
    options.XYRotation = c.rotation;
    options.SpindleControl = true;
    options.ToolChanger = c.toolChanger;
    const CToolPathJobOutcome outcome = RunToolPathJob(
        PrepareToolPathJob(document, options, GetToolPatherLibraries(*services)), CCancelToken());
    ASSERT_EQ(outcome.Files.size(), 1U) << Describe(outcome.Results);
    const std::string program = ReadFileText(outcome.Files.front());

    CCutterTable cutters;
    std::vector<int> numbers;
    for (const CMillToolConfiguration& tool : services->toolLibrary.GetTools()) {
        const int number = std::stoi(tool.GetGeneralInfo().GetToolNumber());
        cutters[number] = CutterOf(tool.GetGeometry(), c.units);
        numbers.push_back(number);
    }
    if (!c.toolChanger) {
        ASSERT_TRUE(cutters.contains(FirstToolOfProgram(program))) << "the first tool is named";
        cutters[0] = cutters[FirstToolOfProgram(program)];
    }
    // Every cut of these parts starts at the top of the part.
    const CBasePart& part = *document.GetPart();
    const double top = part.GetZOrigin() == 1
                           ? CUnits::ConvertLength(part.GetThickness(), part.GetUnits(), c.units)
                           : 0.0;
    std::vector<CRs274Move> moves;
    ASSERT_TRUE(InterpretWithRs274(program, numbers, moves));
    EXPECT_TRUE(RapidsStayInClearedStock(
        moves, cutters, top, CUnits::ConvertLength(0.002, ELengthUnit::Inches, c.units)));
}

const CReproducedJob kReproducedJobs[] = {
    {"rapid-700328", ELengthUnit::Millimetres, EAxesRotation::None, true},
    {"rapid-701100", ELengthUnit::Inches, EAxesRotation::Minus90, false},
    {"tiny-zigzag-rapid", ELengthUnit::Inches, EAxesRotation::None, true},
    {"zigzag-finish-rapids", ELengthUnit::Millimetres, EAxesRotation::None, true},
    {"zigzag-finish-tiny-entry", ELengthUnit::Inches, EAxesRotation::None, true},
    {"text-contour-edge-rapid", ELengthUnit::Inches, EAxesRotation::None, true},
};

INSTANTIATE_TEST_SUITE_P(Documents, ReproducedJob, ::testing::ValuesIn(kReproducedJobs),
                         [](const auto& test) {
                             std::string name = test.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace DOCUMENT_TEST
