// Drawings written by real converters (tests/data/filters/README.md says how each was made): the
// holes and combinations they resolve into in painter's order, and what each clean-up option
// does.
#include "core/stringtable.h"
#include "filters/importsupport.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <string>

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

// Cairo's EPS writes several operators on a line; the file is refused with the line that could
// not be read.
TEST(Fixtures, UnreadablePostScriptSaysWhereItFailed)
{
    CScopedTestServices services;
    const CImported imported = ImportFixture("cairo.eps", CImportOptions{});
    EXPECT_EQ(imported.code, EImportCode::Unreadable);
    EXPECT_TRUE(imported.cuts.empty());
    ASSERT_EQ(imported.messages.GetErrors().size(), 1U);
    EXPECT_EQ(imported.messages.GetErrors()[0].rfind(GetResourceString(1290), 0), 0U);
}

}  // namespace
