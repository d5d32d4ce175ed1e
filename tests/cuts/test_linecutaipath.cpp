// The Illustrator path text of a line cut, byte for byte.
#include "cuts/linecut.h"
#include "linecutfixtures.h"
#include "support/commalocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <sstream>
#include <string>

namespace {

using namespace LINE_CUT_TEST;

// Collects the path in a string stream, so that a test can compare the whole output, line breaks
// included, with one literal.
std::string PathText(const CLineCut& cut)
{
    std::ostringstream out;
    cut.WriteAIPath(out);
    return out.str();
}

// One contour and its expected text. The contour is held as a factory rather than as a finished
// cut, because parameter values are built before a test fixture exists; the cut itself is made
// inside the test body, while the fixture's services are alive.
struct CPathCase
{
    std::string name;
    std::function<std::unique_ptr<CLineCut>()> make;
    std::string text;
};

class LineCutAIPath : public testing::TestWithParam<CPathCase>
{
  protected:
    // Constructed before the test body runs and destroyed after it, so it outlives the cut that
    // the body creates.
    CScopedTestServices m_services;
};

TEST_P(LineCutAIPath, WritesTheExactText)
{
    const CPathCase& c = GetParam();
    EXPECT_EQ(PathText(*c.make()), c.text);
}

std::unique_ptr<CLineCut> Triangle(bool filled)
{
    // The last argument closes the contour, which adds the line from (0, 1) back to the origin.
    // That is why the expected text has three L lines for three corners.
    auto cut = MakePolyline({{0, 0}, {1, 0}, {0, 1}}, true);
    // The fill flag leaves the coordinates alone and changes the final operator: b when filled, s
    // when not.
    cut->SetFilled(filled);
    return cut;
}

std::unique_ptr<CLineCut> LineThenSpline(bool smoothStart)
{
    // The spline's first handle (2, 0) continues the line's direction, so the joint looks straight
    // in both variants. The smoothStart flag alone decides whether the line before it ends in l or
    // L, not the geometry.
    auto cut = MakePolyline({{0, 0}, {1, 0}});
    EXPECT_TRUE(cut->AddSegment(CDCubicSpline({1, 0}, {2, 0}, {2, 1}, {2, 2}, smoothStart, false),
                                false, false));
    return cut;
}

// Closed by snapping, so the last line leads back to a spline that starts smoothly.
std::unique_ptr<CLineCut> ClosedOnASmoothSpline()
{
    auto cut = std::make_unique<CLineCut>();
    EXPECT_TRUE(
        cut->AddSegment(CDCubicSpline({0, 0}, {1, 1}, {2, 1}, {3, 0}, true, false), false, false));
    EXPECT_TRUE(cut->AddSegment(CDLine2D({3, 0}, {3, -1}), false, false));
    // Ends slightly off the start on purpose. Written unsnapped, 0.001 would appear as 0.072000;
    // the expected text has 0.000000, which shows that closing moved the end onto the start.
    EXPECT_TRUE(cut->AddSegment(CDLine2D({3, -1}, {0.001, 0.001}), false, false));
    cut->SetClosed(true);
    // A fourth segment would mean that closing had bridged the gap with an extra line instead of
    // snapping, and the case would no longer test the intended joint.
    EXPECT_EQ(cut->GetSegmentCount(), 3);
    return cut;
}

// One unit of the cut becomes 72 in the text. A lower-case l or c ends on a smooth point, an
// upper-case one on a corner, and the last line is S for an open contour. An empty cut writes
// nothing at all, not even a stroke operator.
INSTANTIATE_TEST_SUITE_P(
    Contours, LineCutAIPath,
    testing::Values(CPathCase{"OpenLine",
                              [] {
                                  return MakePolyline({{0, 0}, {1, 0}});
                              },
                              "0.000000 0.000000 m\n"
                              "72.000000 0.000000 L\n"
                              "S\n"},
                    CPathCase{"ClosedFilledTriangle", [] { return Triangle(true); },
                              "0.000000 0.000000 m\n"
                              "72.000000 0.000000 L\n"
                              "0.000000 72.000000 L\n"
                              "0.000000 0.000000 L\n"
                              "b\n"},
                    CPathCase{"ClosedOutlineTriangle", [] { return Triangle(false); },
                              "0.000000 0.000000 m\n"
                              "72.000000 0.000000 L\n"
                              "0.000000 72.000000 L\n"
                              "0.000000 0.000000 L\n"
                              "s\n"},
                    CPathCase{"LineBeforeASmoothStart", [] { return LineThenSpline(true); },
                              "0.000000 0.000000 m\n"
                              "72.000000 0.000000 l\n"
                              "144.000000 0.000000 144.000000 72.000000 144.000000 144.000000 C\n"
                              "S\n"},
                    CPathCase{"LineBeforeASharpStart", [] { return LineThenSpline(false); },
                              "0.000000 0.000000 m\n"
                              "72.000000 0.000000 L\n"
                              "144.000000 0.000000 144.000000 72.000000 144.000000 144.000000 C\n"
                              "S\n"},
                    CPathCase{"LastSegmentLeadsBackToASmoothStart", ClosedOnASmoothSpline,
                              "0.000000 0.000000 m\n"
                              "72.000000 72.000000 144.000000 72.000000 216.000000 0.000000 C\n"
                              "216.000000 -72.000000 L\n"
                              "0.000000 0.000000 l\n"
                              "s\n"},
                    CPathCase{"FractionsAreRoundedToSixDecimals",
                              [] {
                                  // After scaling by 72, 1/3 gives 24, -0.0000001 gives -0.0000072
                                  // and so -0.000007, and 1e-9 vanishes into 0.000000 without
                                  // switching to exponent notation.
                                  return MakePolyline({{1.0 / 3.0, -0.0000001}, {-2.5, 1e-9}});
                              },
                              "24.000000 -0.000007 m\n"
                              "-180.000000 0.000000 L\n"
                              "S\n"},
                    CPathCase{"Empty", [] { return std::make_unique<CLineCut>(); }, ""}),
    [](const testing::TestParamInfo<CPathCase>& testCase) { return testCase.param.name; });

TEST(LineCutAIPathArc, ArcIsWrittenAsItsSplinePieces)
{
    CLineCut cut;
    // A chord of 2 with height 1 is a half circle around (1, 0), so its apex (1, 1) appears as 72
    // 72 in the text.
    ASSERT_TRUE(cut.AddSegment(CDArc2D({0, 0}, {2, 0}, 1.0), false, false));
    std::istringstream lines(PathText(cut));
    std::vector<std::string> text;
    for (std::string line; std::getline(lines, line);)
        text.push_back(line);
    // Must stop the test on a mismatch, because the lines below index into the vector.
    ASSERT_EQ(text.size(), 4U) << "moveto, two curves, stroke";
    EXPECT_EQ(text[0], "0.000000 0.000000 m");
    // The first piece ends on the apex, always a smooth point.
    EXPECT_TRUE(text[1].ends_with(" 72.000000 72.000000 c")) << text[1];
    // Checks the end point and operator but not the handles, so the test does not depend on how
    // the arc is approximated. The arc's end is a corner while nothing follows it.
    EXPECT_TRUE(text[2].ends_with(" 144.000000 0.000000 C")) << text[2];
    EXPECT_EQ(text[3], "S");

    // Followed by a spline that starts smoothly, the last piece is a smooth point too.
    ASSERT_TRUE(
        cut.AddSegment(CDCubicSpline({2, 0}, {2, -1}, {3, -1}, {3, 0}, true, false), false, true));
    // The same end point was written with C before the spline was added. The line break in the
    // search text ties the match to the operator at the end of a line.
    EXPECT_NE(PathText(cut).find(" 144.000000 0.000000 c\n"), std::string::npos);
}

TEST(LineCutAIPathLocale, TextIgnoresTheProcessLocale)
{
    const auto cut = MakePolyline({{0.5, 0}, {1.25, 2}});
    const CCommaLocale locale;
    // Without an active comma locale the comparison would pass and prove nothing, so the test
    // reports a skip instead.
    if (!locale.IsActive()) GTEST_SKIP() << "no locale with a decimal comma is installed";
    // 0.5, 1.25 and 2 become 36, 90 and 144. Formatting that followed the process locale would
    // write 36,000000 here.
    EXPECT_EQ(PathText(*cut), "36.000000 0.000000 m\n90.000000 144.000000 L\nS\n");
}

}  // namespace
