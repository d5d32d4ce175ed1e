// Drawings written by real converters (tests/data/filters/README.md says how each was made): the
// holes and combinations they resolve into in painter's order, and what each clean-up option
// does.
#include "core/stringtable.h"
#include "document/documentfixture.h"
#include "filters/importsupport.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace FILTER_TEST;

const std::string kFilled = "Line closed filled";

struct CFixtureCase
{
    const char* name;
    const char* file;
    CImportOptions options;
    std::string expected;
};

class FixtureTest : public testing::TestWithParam<CFixtureCase>
{};

TEST_P(FixtureTest, ImportsAsExpected)
{
    CScopedTestServices services;
    const CImported imported = ImportFixture(GetParam().file, GetParam().options);
    ASSERT_EQ(imported.code, EImportCode::Handled)
        << testing::PrintToString(imported.messages.GetErrors());
    EXPECT_EQ(Describe(imported.cuts), GetParam().expected);
    EXPECT_FALSE(imported.messages.HasMessages());
}

INSTANTIATE_TEST_SUITE_P(
    PainterOrder, FixtureTest,
    testing::Values(
        CFixtureCase{"WhiteInsideBlack", "holes.ai", HolesOnly(),
                     "Subtract(" + kFilled + " | " + kFilled + ")"},
        CFixtureCase{"WhiteInsideBlackWithAllOptions", "holes.ai", CImportOptions{}, kFilled},
        CFixtureCase{"WhiteInsideBlackWithoutHoles", "holes.ai", NoOptions(),
                     kFilled + ", " + kFilled},
        // The white square drawn first is dropped; the bar cuts both black squares, and the
        // second white square joins the same combination.
        CFixtureCase{"HolesJoinOneCombination", "painter.ai", HolesOnly(),
                     "Subtract(" + kFilled + ", " + kFilled + " | " + kFilled + ", " + kFilled +
                         ")"},
        CFixtureCase{"PlainPostScriptCompoundPath", "compound.eps", HolesOnly(),
                     "Subtract(" + kFilled + " | " + kFilled + ")"},
        CFixtureCase{"DiscWithAHoleTriangleAndCurve", "curves.ai", HolesOnly(),
                     "Subtract(" + kFilled + " | " + kFilled + "), " + kFilled + ", Line open"}),
    [](const testing::TestParamInfo<CFixtureCase>& testCase) { return testCase.param.name; });

INSTANTIATE_TEST_SUITE_P(
    CleanUp, FixtureTest,
    testing::Values(
        CFixtureCase{"MergeTouchingOn", "merge.ai", CImportOptions{true, true, false, false},
                     kFilled},
        CFixtureCase{"MergeTouchingOff", "merge.ai", HolesOnly(), kFilled + ", " + kFilled},
        CFixtureCase{"IgnoreSmallOn", "small.ai", CImportOptions{true, false, false, true},
                     kFilled + ", " + kFilled},
        CFixtureCase{"IgnoreSmallOff", "small.ai", HolesOnly(),
                     kFilled + ", " + kFilled + ", " + kFilled},
        CFixtureCase{"RemoveBoundingRectangleOn", "frame.ai",
                     CImportOptions{true, false, true, false}, kFilled},
        CFixtureCase{"RemoveBoundingRectangleOff", "frame.ai", HolesOnly(),
                     "Line closed, " + kFilled}),
    [](const testing::TestParamInfo<CFixtureCase>& testCase) { return testCase.param.name; });

// The merged squares cover the area of both; the small square that stays is the larger one.
TEST(Fixtures, CleanUpsKeepTheRightGeometry)
{
    CScopedTestServices services;
    const CImported merged = ImportFixture("merge.ai", CImportOptions{true, true, false, false});
    ASSERT_EQ(merged.cuts.size(), 1U);
    EXPECT_NEAR(merged.cuts[0]->GetCut()->GetArea(), 80.0 * 40.0 / (72.0 * 72.0), 1e-9);

    const CImported small = ImportFixture("small.ai", CImportOptions{true, false, false, true});
    ASSERT_EQ(small.cuts.size(), 2U);
    EXPECT_NEAR(small.cuts[1]->GetCut()->GetArea(), 0.398 * 0.398 / (72.0 * 72.0), 1e-12);
}

// Drawings as real programs write them: compound paths without direction flags, clipping paths
// with several operators on a line, stroke colours apart from fill colours, a file ending with a
// lone moveto.
INSTANTIATE_TEST_SUITE_P(
    RealFiles, FixtureTest,
    testing::Values(
        // The white ring is a compound path: it comes out as one hole with its own hole, and the
        // white disc inside it is a second hole of the square.
        CFixtureCase{"HoleWithAHoleOfItsOwn", "ring.ai", HolesOnly(),
                     "Subtract(" + kFilled + " | Subtract(" + kFilled + " | " + kFilled + "), " +
                         kFilled + ")"},
        CFixtureCase{"OutlinedLettersKeepTheirCounters", "letters.ai", HolesOnly(),
                     "Subtract(" + kFilled + " | " + kFilled + "), Subtract(" + kFilled + " | " +
                         kFilled + ", " + kFilled + ")"},
        CFixtureCase{"ClipPathOnOneLine", "clip.ai", HolesOnly(),
                     "Intersection(" + kFilled + " | " + kFilled + ")"},
        // The white stroke colour is dropped with its stroke; the fills stay black.
        CFixtureCase{"WhiteStrokeColourLeavesFillsAlone", "label.ai", CImportOptions{},
                     kFilled + ", " + kFilled},
        CFixtureCase{"LoneMoveToAtTheEnd", "trailing.ai", CImportOptions{}, kFilled}),
    [](const testing::TestParamInfo<CFixtureCase>& testCase) { return testCase.param.name; });

// The clipping path decides the size: the 100 point square comes out as the 50 point square.
TEST(Fixtures, ClipPathGivesTheClippedSize)
{
    CScopedTestServices services;
    const CImported imported = ImportFixture("clip.ai", HolesOnly());
    ASSERT_EQ(imported.cuts.size(), 1U);
    // The intersection's area lies on the boolean operations' grid of 10^-6 inch.
    EXPECT_NEAR(imported.cuts[0]->GetCut()->GetArea(), (50.0 / 72.0) * (50.0 / 72.0), 1e-5);
    const CDAxisAlignedRect box = GetCutsAxisAlignedRect(imported.cuts);
    EXPECT_NEAR(box.GetWidth(), 50.0 / 72.0, 2e-6);
    EXPECT_NEAR(box.GetEdge(CDAxisAlignedRect::EDGE_LEFT), 50.0 / 72.0, 2e-6);
}

// A file cut off inside a path keeps the path open and says the file may be cut short.
TEST(Fixtures, FileCutOffInsideAPathWarns)
{
    CScopedTestServices services;
    const CImported imported = ImportFixture("cutoff.ai", CImportOptions{});
    ASSERT_EQ(imported.code, EImportCode::Handled);
    EXPECT_EQ(Describe(imported.cuts), "Line open");
    EXPECT_EQ(imported.messages.GetWarnings(), std::vector<std::string>{GetResourceString(1284)});
    EXPECT_TRUE(imported.messages.GetErrors().empty());
}

// The same drawing imported into an inch part and into a millimetre part gives the same cuts, the
// same holes and the same sizes: the import decides in points, at the part's curve tolerance
// converted to points.
class UnitsTest : public DOCUMENT_TEST::CDocumentTest
{
  protected:
    CImported Import(const std::string& file, ELengthUnit units)
    {
        const double inch = units == ELengthUnit::Inches ? 1.0 : 25.4;
        document.SetPart(DOCUMENT_TEST::MakePart(10.0 * inch, 8.0 * inch, units));
        services->documentUnits = units;
        return ImportFixture(file, HolesOnly(), units);
    }
};

TEST_F(UnitsTest, InchAndMillimetrePartsGetTheSameCuts)
{
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kFixtures)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".ai" && entry.path().extension() != ".eps") continue;
        SCOPED_TRACE(name);
        const CImported inches = Import(name, ELengthUnit::Inches);
        const CImported millimetres = Import(name, ELengthUnit::Millimetres);
        EXPECT_EQ(Describe(millimetres.cuts), Describe(inches.cuts));
        ExpectSameMeasures(Measure(millimetres.cuts, 25.4), Measure(inches.cuts, 1.0), 1e-5);
        ++compared;
    }
    EXPECT_GE(compared, 15);
}

}  // namespace
