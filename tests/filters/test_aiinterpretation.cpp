// The interpretation of Illustrator drawings: paths and painting operators, levels, holes,
// compound paths and clip groups in painter's order, failures with their messages, and the units
// the cuts come back in.
#include "core/stringtable.h"
#include "cuts/cutrepresentation.h"
#include "filters/importsupport.h"
#include "geometry/cubicspline.h"
#include "support/testservices.h"
#include "toolpath/allocationcount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <istream>
#include <limits>
#include <new>
#include <streambuf>
#include <string>

namespace {

using namespace FILTER_TEST;

// A square path (corners (x, y) and (x + side, y + side)) ended by the painting operator.
std::string Square(double x, double y, double side, const std::string& paint = "f")
{
    // std::to_string writes a fixed six decimals, so 0.1 becomes "0.100000" and a coordinate finer
    // than a millionth of a point would be lost. Drawings that need finer numbers have to spell
    // them out as text.
    const auto p = [](double a, double b) { return std::to_string(a) + " " + std::to_string(b); };
    // Just three sides are drawn, so the painting operator decides about the fourth: "f" and "s"
    // close the square, while "S" leaves it open at (x, y + side). The corners run the same way
    // round in every square, which the compound path cases rely on when they test directions.
    return p(x, y) + " m\n" + p(x + side, y) + " L\n" + p(x + side, y + side) + " L\n" +
           p(x, y + side) + " L\n" + paint + "\n";
}

// The colour is a state of the drawing and not of one path: it holds for the squares that follow
// until another colour operator. The lower-case g sets the fill colour alone, so strokes need "1
// G" to turn white.
const std::string kBlack = "0 g\n";
const std::string kWhite = "1 g\n";

// One drawing and the cuts it must give. The suites below share this type, so a new case needs
// just another entry in a list.
struct CInterpretCase
{
    // Becomes the last part of the test's name through the suites' name function. GoogleTest takes
    // only letters, digits and underscores there, and a name may occur once in a suite.
    const char* name;
    // PostScript text in points, handed to the filter as it stands. Most bodies leave out the
    // header and the setup comments, so the cases also count on the reader accepting a bare list
    // of operators.
    std::string body;
    CImportOptions options;
    std::string expected;  // Describe of the cuts
};

class InterpretationTest : public testing::TestWithParam<CInterpretCase>
{};

TEST_P(InterpretationTest, GivesTheCuts)
{
    CScopedTestServices services;
    const CImported imported = ImportText(GetParam().body, GetParam().options);
    // Stops here on a refused drawing and prints its errors, which say more than the comparison of
    // an empty description would.
    ASSERT_EQ(imported.code, EImportCode::Handled)
        << testing::PrintToString(imported.messages.GetErrors());
    // The comparison takes in the number, the order and the nesting of the cuts at once. An empty
    // expected text means that the drawing gives no cuts although the import succeeds.
    EXPECT_EQ(Describe(imported.cuts), GetParam().expected);
}

// How a path ends decides its kind. A next moveto closes and fills the path before it, but the end
// of the file leaves an unpainted path open. A stroke whose last point lies 0.0005 point from its
// start counts as closed, while the stroked square, ending 100 points away, stays open. Segments
// after closepath are dropped, and the S that follows does not open the path again.
INSTANTIATE_TEST_SUITE_P(
    Paths, InterpretationTest,
    testing::Values(
        CInterpretCase{"FilledSquare", kBlack + Square(0, 0, 100), HolesOnly(),
                       "Line closed filled"},
        CInterpretCase{"StrokedSquare", kBlack + Square(0, 0, 100, "S"), HolesOnly(), "Line open"},
        CInterpretCase{"ClosedStroke", kBlack + Square(0, 0, 100, "s"), HolesOnly(), "Line closed"},
        CInterpretCase{"StrokeEndingOnItsStart", "0 0 m\n100 0 L\n100 100 L\n0.0005 0 L\nS\n",
                       HolesOnly(), "Line closed"},
        CInterpretCase{"DiscardedPath", Square(0, 0, 100, "n") + Square(0, 0, 100, "N"),
                       HolesOnly(), ""},
        CInterpretCase{"MoveToThenFill", "0 0 m\nf\n", HolesOnly(), ""},
        CInterpretCase{"OpenPathClosedByTheNextMoveTo",
                       "0 0 m\n100 0 L\n100 100 L\n200 200 m\n300 200 L\nS\n", HolesOnly(),
                       "Line closed filled, Line open"},
        CInterpretCase{"SegmentsAfterClosePathAreDropped",
                       "0 0 m\n100 0 L\n100 100 L\nclosepath\n50 200 L\n0 200 100 300 50 50 C\nS\n",
                       HolesOnly(), "Line closed"},
        CInterpretCase{"UnfinishedPathAtTheEnd", "0 0 m\n100 0 L\n100 100 L\n", HolesOnly(),
                       "Line open"},
        // A moveto with nothing after it (real files end so, before a text object) draws
        // nothing, at the top and in a group.
        CInterpretCase{"LoneMoveToAtTheEnd", Square(0, 0, 10) + "20 20 m\n0 To\n(text) Tx\nTO\n",
                       HolesOnly(), "Line closed filled"},
        CInterpretCase{"LoneMoveToInAGroup", "u\n" + Square(0, 0, 10) + "20 20 m\nU\n", HolesOnly(),
                       "Line closed filled"},
        // The last command of the drawing, whatever ends the file after it.
        CInterpretCase{"LoneMoveToLastBeforeTheEnd", Square(0, 0, 10) + "10 10 m\n%%EOF\n",
                       HolesOnly(), "Line closed filled"},
        CInterpretCase{"LoneMoveToLastBeforeTheTrailer",
                       Square(0, 0, 10) + "10 10 m\n%%Trailer\n%%EOF\n", HolesOnly(),
                       "Line closed filled"},
        CInterpretCase{"LoneMoveToLastInTheFile", Square(0, 0, 10) + "10 10 m", HolesOnly(),
                       "Line closed filled"},
        // PostScript ties no operator to a line.
        CInterpretCase{"SeveralOperatorsOnALine",
                       "0 g 0 0 m 100 0 L 100 100 L 0 100 L f 200 0 m 300 0 L 300 100 L S\n",
                       HolesOnly(), "Line closed filled, Line open"},
        CInterpretCase{"PaintersOutsideAPathAtTheTopAreDropped",
                       "f\nclosepath\nS\n" + Square(0, 0, 10) + "U\n*U\nQ\n", HolesOnly(),
                       "Line closed filled"},
        CInterpretCase{"GroupMembersComeOut", "u\n" + Square(0, 0, 10) + Square(20, 0, 10) + "U\n",
                       HolesOnly(), "Line closed filled, Line closed filled"}),
    [](const testing::TestParamInfo<CInterpretCase>& testCase) { return testCase.param.name; });

// A white fill becomes a hole only where something black was drawn before it: the square from 25
// to 75 lies in the one from 0 to 100 and is subtracted, but the same square drawn first, or one
// at 200, disappears. With white-as-holes off, white fills come in as ordinary cuts. White strokes
// cut nothing and are dropped.
INSTANTIATE_TEST_SUITE_P(
    Holes, InterpretationTest,
    testing::Values(
        CInterpretCase{"WhiteInsideBlack", kBlack + Square(0, 0, 100) + kWhite + Square(25, 25, 50),
                       HolesOnly(), "Subtract(Line closed filled | Line closed filled)"},
        CInterpretCase{"WhiteDrawnFirstIsDropped",
                       kWhite + Square(25, 25, 50) + kBlack + Square(0, 0, 100), HolesOnly(),
                       "Line closed filled"},
        CInterpretCase{"WhiteOverNothingIsDropped",
                       kBlack + Square(0, 0, 100) + kWhite + Square(200, 200, 50), HolesOnly(),
                       "Line closed filled"},
        CInterpretCase{"WhiteAsHolesOff", kBlack + Square(0, 0, 100) + kWhite + Square(25, 25, 50),
                       NoOptions(), "Line closed filled, Line closed filled"},
        CInterpretCase{"WhiteStrokeIsDropped",
                       kBlack + Square(0, 0, 100) + "1 G\n" + Square(25, 25, 50, "S"), HolesOnly(),
                       "Line closed filled"},
        // Illustrator keeps a fill and a stroke colour: a white stroke colour leaves fills black,
        // a white fill colour leaves strokes black.
        CInterpretCase{"WhiteStrokeColourMakesNoHoles",
                       kBlack + "1 G\n" + Square(0, 0, 100) + Square(25, 25, 50) +
                           Square(200, 0, 10, "S"),
                       HolesOnly(), "Line closed filled, Line closed filled"},
        CInterpretCase{"WhiteFillColourKeepsStrokes",
                       kBlack + Square(0, 0, 100) + "0 0 0 0 k\n" + Square(25, 25, 50) +
                           Square(200, 0, 10, "S"),
                       HolesOnly(), "Subtract(Line closed filled | Line closed filled), Line open"},
        CInterpretCase{"PostScriptGreySetsBothColours",
                       "0 setgray\n" + Square(0, 0, 100) + "1 setgray\n" + Square(25, 25, 50) +
                           Square(200, 0, 10, "S"),
                       HolesOnly(), "Subtract(Line closed filled | Line closed filled)"},
        CInterpretCase{"ColourSetInAGroupStaysAfterIt",
                       kBlack + Square(0, 0, 100) + "u\n" + kWhite + "U\n" + Square(25, 25, 50),
                       HolesOnly(), "Subtract(Line closed filled | Line closed filled)"}),
    [](const testing::TestParamInfo<CInterpretCase>& testCase) { return testCase.param.name; });

// Both squares of a compound path are drawn the same way round. Under the even-odd rule ("1 XR")
// the inner one is a hole, being inside two outlines; under the non-zero rule its winding is 2, so
// it stays filled. The "0 D" and "1 D" flags then make the directions differ without touching the
// points. In a clip group the path marked "h" or "H" becomes the operand after the bar, whether it
// comes first or last.
INSTANTIATE_TEST_SUITE_P(
    Levels, InterpretationTest,
    testing::Values(
        CInterpretCase{"EvenOddCompoundPath",
                       "1 XR\n*u\n" + Square(0, 0, 100) + Square(25, 25, 50) + "*U\n", HolesOnly(),
                       "Subtract(Line closed filled | Line closed filled)"},
        CInterpretCase{"NonZeroCompoundPathWithOneDirection",
                       "*u\n" + Square(0, 0, 100) + Square(25, 25, 50) + "*U\n", HolesOnly(),
                       "Line closed filled, Line closed filled"},
        CInterpretCase{"NonZeroCompoundPathWithTwoDirections",
                       "*u\n0 D\n" + Square(0, 0, 100) + "1 D\n" + Square(25, 25, 50) + "*U\n",
                       HolesOnly(), "Subtract(Line closed filled | Line closed filled)"},
        CInterpretCase{"CompoundPathWhoseInnerPathTouchesNothing",
                       "1 XR\n*u\n" + Square(200, 200, 10) + Square(0, 0, 100) + "*U\n",
                       HolesOnly(), "Line closed filled, Line closed filled"},
        CInterpretCase{"ClipGroup", "q\n" + Square(0, 0, 100) + Square(25, 25, 50, "h") + "Q\n",
                       HolesOnly(), "Intersection(Line closed filled | Line closed filled)"},
        // ps2ai writes a clipping path as "h W" and then "n", which discards nothing.
        CInterpretCase{"ClipPathFollowedByW",
                       "q\n" + Square(25, 25, 50, "h W\nn") + Square(0, 0, 100) + "Q\n",
                       HolesOnly(), "Intersection(Line closed filled | Line closed filled)"},
        CInterpretCase{"ClipPathFollowedByAPath",
                       "q\n" + Square(25, 25, 50, "h") + Square(0, 0, 100) + "Q\n", HolesOnly(),
                       "Intersection(Line closed filled | Line closed filled)"},
        CInterpretCase{"ClipGroupWithoutAClippingPath", "q\n" + Square(0, 0, 100) + "Q\n",
                       HolesOnly(), "Line closed filled"},
        CInterpretCase{"ClipGroupOfOnlyClippingPaths", "q\n" + Square(0, 0, 100, "h") + "Q\n",
                       HolesOnly(), ""},
        CInterpretCase{"HoleThenClipGroupInAGroup",
                       kBlack + Square(0, 0, 100) + kWhite + Square(40, 40, 20) + kBlack +
                           "u\nq\n" + Square(200, 0, 100) + Square(225, 25, 50, "H") + "Q\nU\n",
                       HolesOnly(),
                       "Subtract(Line closed filled | Line closed filled), Intersection(Line "
                       "closed filled | Line closed filled)"}),
    [](const testing::TestParamInfo<CInterpretCase>& testCase) { return testCase.param.name; });

// The flags stand for white as holes, merge touching, remove bounding rectangle and ignore small,
// in this order. White as holes stays on as in HolesOnly, so a difference in the result comes from
// the rectangle clean-up alone.
const CImportOptions kRemoveRectangle{true, false, true, false};

// The rectangle goes when the other shapes lie within it, however uneven the margins: a square
// from 90 to 95 fits in 0 to 100, but one from 90 to 110 sticks out and saves the rectangle. At
// most one rectangle goes, and not if it is the only shape. Ignoring small shapes removes the
// closed 0.3 point square but spares the open path, though that is smaller. Merging asks for
// closed and filled paths.
INSTANTIATE_TEST_SUITE_P(
    CleanUps, InterpretationTest,
    testing::Values(
        CInterpretCase{"BoundingRectangleWhateverItsMargin",
                       Square(0, 0, 100, "s") + Square(90, 90, 5), kRemoveRectangle,
                       "Line closed filled"},
        CInterpretCase{"RotatedRectangleStays",
                       "0 0 m\n100 5 L\n95 105 L\n-5 100 L\ns\n" + Square(40, 40, 10),
                       kRemoveRectangle, "Line closed, Line closed filled"},
        CInterpretCase{"RectangleWithAShapeStickingOutStays",
                       Square(0, 0, 100, "s") + Square(90, 90, 20), kRemoveRectangle,
                       "Line closed, Line closed filled"},
        CInterpretCase{"SingleRectangleStays", Square(0, 0, 100, "s"), kRemoveRectangle,
                       "Line closed"},
        CInterpretCase{"OnlyTheFirstOfTwoRectangles",
                       Square(0, 0, 100, "s") + Square(0, 0, 100) + Square(40, 40, 10),
                       kRemoveRectangle, "Line closed filled, Line closed filled"},
        CInterpretCase{"SmallOpenPathStays", "0 0 m\n0.1 0 L\n0.1 0.1 L\nS\n" + Square(0, 10, 0.3),
                       CImportOptions{true, false, false, true}, "Line open"},
        CInterpretCase{"OpenPathsAreNeverMerged", Square(0, 0, 10, "S") + Square(10, 0, 10, "S"),
                       CImportOptions{true, true, false, false}, "Line open, Line open"},
        CInterpretCase{"UnfilledPathsAreNeverMerged",
                       Square(0, 0, 10, "s") + Square(10, 0, 10, "s"),
                       CImportOptions{true, true, false, false}, "Line closed, Line closed"},
        // A clipping path outside a clip group is merged like a solid and then dropped.
        CInterpretCase{"ContoursRepeatingASideDoNotMerge",
                       "0 100 m\n100 200 L\n250 250 L\n50 250 L\n0 20 L\n250 250 L\n50 250 "
                       "L\nf\n0 100 m\n100 200 L\n250 250 L\n50 250 L\nh\n",
                       CImportOptions{true, true, false, false}, "Line closed filled"},
        CInterpretCase{"TouchingHolesMergeIntoOneHole",
                       kBlack + Square(0, 0, 100) + kWhite + Square(20, 20, 20) +
                           Square(40, 20, 20),
                       CImportOptions{true, true, false, false},
                       "Subtract(Line closed filled | Line closed filled)"}),
    [](const testing::TestParamInfo<CInterpretCase>& testCase) { return testCase.param.name; });

// Drawings the interpretation refuses: Unreadable, an error naming the cause, and the caller's
// array untouched.
TEST(Interpretation, FailuresLeaveTheCallersCutsAndSayWhy)
{
    struct CCase
    {
        const char* name;
        std::string body;
        // Number of the expected message in the string table. Cases with different causes may
        // share a number, so the case's name is what tells them apart when one fails.
        unsigned text;
    };
    // Some of these are faults only inside a group: a painter or closepath without a path is
    // dropped at the top of a drawing, as the Paths cases show, but refused between "u" and "U".
    // Likewise a lone moveto is harmless in a group that is closed, so the case here must report
    // the open group.
    const CCase cases[] = {
        {"MoveToWithTwoPairs", "0 0 1 1 m\n1 1 L\nS\n", 1290},
        {"CurveWithFourNumbers", "0 0 m\n1 2 3 4 C\nS\n", 1290},
        {"GroupNeverClosed", "u\n" + Square(0, 0, 10), 1295},
        {"PainterInAGroupOutsideAPath", "u\nf\nU\n", 1290},
        {"ClosePathInAGroupOutsideAPath", "u\nclosepath\nU\n", 1290},
        {"CompoundPathEndedAsAGroup", "*u\n" + Square(0, 0, 10) + "U\n", 1290},
        {"GroupEndedAsAClipGroup", "u\n" + Square(0, 0, 10) + "Q\n", 1290},
        {"NestedTooDeeply",
         [] {
             std::string deep;
             // The loop runs up to and including the limit and so opens MAX_NESTING + 1 groups,
             // the smallest depth that must be refused.
             for (int i = 0; i <= CAIFilter::MAX_NESTING; ++i)
                 deep += "u\n";
             // Closes as many groups as were opened, which leaves the depth as the only fault;
             // with fewer, the drawing would also have a group that is never closed.
             for (int i = 0; i <= CAIFilter::MAX_NESTING; ++i)
                 deep += "U\n";
             return deep;
         }(),
         1291},
        {"MoveToOfInfinity", "1e999 0 m\n1 1 L\nS\n", 1290},
        {"LoneMoveToInAGroupNeverClosed", "u\n" + Square(0, 0, 10) + "20 20 m\n", 1295},
        {"RelativeLine", "0 0 m\n10 0 rlineto\nS\n", 1299},
        {"Rectangle", Square(0, 0, 10) + "0 0 10 10 re f\n", 1299},
        {"Transformation", "1 0 0 -1 0 200 cm\n" + Square(0, 0, 10), 1299},
    };
    CScopedTestServices services;
    for (const CCase& each : cases) {
        SCOPED_TRACE(each.name);
        // A fresh context per case keeps its default options, which hold a value, so the options
        // question is answered and cannot end the import as cancelled.
        CScriptedImportContext context;
        CImported imported;
        // Stands for the cuts the caller already had. The array must still hold exactly this one
        // after the failure, with no half-finished cuts added or put in its place.
        const CSharedPointerWContainer before(std::make_unique<CLineCut>());
        imported.cuts.push_back(before);
        std::istringstream in(each.body);
        CAIFilter filter;
        imported.code = filter.ImportStream(in, imported.cuts, imported.messages, context);
        EXPECT_EQ(imported.code, EImportCode::Unreadable);
        // An assertion and not an expectation, because the next line reads the first element. The
        // check of the error count below guards its index in the same way.
        ASSERT_EQ(imported.cuts.size(), 1U);
        EXPECT_EQ(imported.cuts[0], before);
        ASSERT_EQ(imported.messages.GetErrors().size(), 1U);
        const std::string& text = GetResourceString(each.text);
        // rfind with position 0 matches only at the beginning, so this asks whether the error
        // starts with the expected text. The text is cut at its first '%', where a value is filled
        // in; without one, find returns npos and substr keeps the whole text. What follows, such
        // as the line number, is left to the two tests below.
        EXPECT_EQ(imported.messages.GetErrors()[0].rfind(text.substr(0, text.find('%')), 0), 0U)
            << imported.messages.GetErrors()[0];
    }
}

TEST(Interpretation, UnsupportedOperatorIsNamedWithItsLine)
{
    CScopedTestServices services;
    const CImported imported = ImportText("%!PS-Adobe-3.0\n0 g\n0 0 moveto 10 0 rlineto\nfill\n");
    EXPECT_EQ(imported.code, EImportCode::Unreadable);
    EXPECT_EQ(imported.messages.GetErrors(),
              std::vector<std::string>{"The drawing could not be read: the operator \"rlineto\" "
                                       "at line 3 is not supported."});
}

TEST(Interpretation, FailureNamesTheLineOfTheFile)
{
    CScopedTestServices services;
    const CImported imported = ImportText("%!PS-Adobe-3.0\n1 g\n\n0 0 m\n1 2 3 4 C\n");
    ASSERT_EQ(imported.messages.GetErrors().size(), 1U);
    EXPECT_EQ(imported.messages.GetErrors()[0], GetResourceString(1290) + " 5.");
}

// Cancel in the options is the user's choice, not a fault of the file: the import says so by its
// answer alone.
TEST(Interpretation, CancelledOptionsGiveCancelledWithoutMessages)
{
    CScopedTestServices services;
    CScriptedImportContext context;
    // Without a value the scripted context answers the options question with false, as the dialog
    // does on Cancel.
    context.options.reset();
    std::istringstream in(Square(0, 0, 10));
    CCutArray cuts;
    CResultWMessages messages;
    // This answer differs from that of a cancel during the work, which comes through IsCancelled
    // and gives Unreadable with message 1296.
    EXPECT_EQ(CAIFilter().ImportStream(in, cuts, messages, context), EImportCode::Cancelled);
    EXPECT_FALSE(messages.HasMessages());
    EXPECT_EQ(context.optionQuestions, 1);
    // The context's record of the offer starts with the four flags false, so finding them true
    // shows that the filter itself proposed them.
    EXPECT_TRUE(context.offered.bWhiteAsHoles && context.offered.bMergeTouching &&
                context.offered.bRemoveBoundingRect && context.offered.bIgnoreSmall);
}

TEST(Interpretation, CancelledImportGivesNoCuts)
{
    class CCancelled final : public CScriptedImportContext
    {
      public:
        [[nodiscard]] bool IsCancelled() const override { return true; }
    };
    CScopedTestServices services;
    CCancelled context;
    std::istringstream in(Square(0, 0, 10));
    CCutArray cuts;
    CResultWMessages messages;
    EXPECT_EQ(CAIFilter().ImportStream(in, cuts, messages, context), EImportCode::Unreadable);
    EXPECT_TRUE(cuts.empty());
    // The cancel has a message of its own, so the user is not told that the file is faulty even
    // though the code is Unreadable.
    EXPECT_EQ(messages.GetErrors(), std::vector<std::string>{GetResourceString(1296)});
}

// A cancel that comes at any moment of the import, in whichever phase (reading, interpretation,
// compound paths and clip groups, merging, the clean-ups, holes, scaling), fails the import with
// the cancel's message alone and leaves the caller's cuts as they were.
TEST(Interpretation, CancelAtAnyMomentFailsAndLeavesTheCutsAlone)
{
    // Answers "not cancelled" the given number of times, then "cancelled".
    class CCancelAfter final : public CScriptedImportContext
    {
      public:
        explicit CCancelAfter(long answers) : m_answers(answers) {}
        // Counts the question before comparing: with 0 answers the first question is already told
        // "cancelled", with 3 the fourth is. Once reached, the cancel stays in force for later
        // questions.
        [[nodiscard]] bool IsCancelled() const override { return ++m_asked > m_answers; }
        [[nodiscard]] long GetAsked() const { return m_asked; }

      private:
        long m_answers;
        // Mutable because IsCancelled is const in the interface but has to count its calls.
        mutable long m_asked = 0;
    };
    CScopedTestServices services;
    // Each part gives one phase something to do: squares from 10 to 30 and from 30 to 50 that
    // touch, one of 0.1 point that is small, an even-odd compound path, a clip group and two white
    // squares for holes, with a 300 point square around them. "0 XR" puts the fill rule back
    // before the clip group. A phase added to the import needs a shape here, or its cancel goes
    // untested.
    const std::string drawing =
        "%!PS-Adobe-3.0\n%%EndSetup\n" + kBlack + Square(0, 0, 300) + Square(10, 10, 20) +
        Square(30, 10, 20) + Square(60, 10, 0.1) + "1 XR\n*u\n" + Square(100, 100, 50) +
        Square(110, 110, 10) + "*U\n0 XR\nq\n" + Square(200, 0, 50) + Square(210, 10, 20, "h") +
        "Q\n" + kWhite + Square(15, 15, 5) + Square(120, 20, 10) + "%%EOF\n";
    const CSharedPointerWContainer before(std::make_unique<CLineCut>());

    // With the largest long as its limit this context does not cancel; the run is there to count
    // how often a complete import asks.
    CCancelAfter never(std::numeric_limits<long>::max());
    std::istringstream whole(drawing);
    CCutArray imported;
    CResultWMessages done;
    // The drawing must import completely when nobody cancels, otherwise the failures in the loop
    // could have another cause than the cancel.
    ASSERT_EQ(CAIFilter().ImportStream(whole, imported, done, never), EImportCode::Handled);
    ASSERT_FALSE(imported.empty());
    // Cancels at the first question, then at the second, and so on up to the last one the complete
    // run asked. One step further the import would simply succeed, so the bound must stay
    // exclusive. This needs an import that asks equally often each time for the same drawing.
    for (long answers = 0; answers < never.GetAsked(); ++answers) {
        SCOPED_TRACE(answers);
        CCancelAfter context(answers);
        std::istringstream in(drawing);
        CCutArray cuts{before};
        CResultWMessages messages;
        EXPECT_EQ(CAIFilter().ImportStream(in, cuts, messages, context), EImportCode::Unreadable);
        EXPECT_EQ(cuts, CCutArray{before});
        EXPECT_EQ(messages.GetErrors(), std::vector<std::string>{GetResourceString(1296)});
        // Warnings collected before the cancel must not come out either, since they would describe
        // a drawing that was not imported.
        EXPECT_TRUE(messages.GetWarnings().empty());
    }
}

// A cancel that comes while the drawing is still being read stops the reading: the options are
// never asked for, and the import reports the cancel.
TEST(Interpretation, CancelWhileReadingStopsBeforeTheOptions)
{
    class CCancelled final : public CScriptedImportContext
    {
      public:
        [[nodiscard]] bool IsCancelled() const override { return true; }
    };
    CScopedTestServices services;
    CCancelled context;
    std::istringstream in(Square(0, 0, 10) + Square(20, 0, 10));
    CCutArray cuts;
    CResultWMessages messages;
    EXPECT_EQ(CAIFilter().ImportStream(in, cuts, messages, context), EImportCode::Unreadable);
    // The count separates this from a cancel after the reading, when the question would already
    // have been put once, as in the test of the cancelled options.
    EXPECT_EQ(context.optionQuestions, 0);
    EXPECT_EQ(messages.GetErrors(), std::vector<std::string>{GetResourceString(1296)});
}

// A drawing served a few bytes at a time, counting the bytes the reader takes (again after a
// seek back), as a file is read from the disk.
class CCountingBuffer final : public std::streambuf
{
  public:
    explicit CCountingBuffer(std::string text) : m_text(std::move(text)) {}
    // Counts bytes handed out and not the position reached, so text read three times counts three
    // times and the sum can exceed the length of the drawing.
    [[nodiscard]] std::size_t GetBytesServed() const { return m_served; }

  protected:
    int_type underflow() override
    {
        // The contract of underflow: while characters remain in the get area, return the current
        // one without moving on and without counting anything.
        if (gptr() != nullptr && gptr() < egptr()) return traits_type::to_int_type(*gptr());
        const std::size_t at = Position();
        if (at >= m_text.size()) return traits_type::eof();
        // The last chunk may be shorter: a text of 150 bytes is served as 64, 64 and 22.
        const std::size_t count = std::min(kChunk, m_text.size() - at);
        char* begin = m_text.data() + at;
        // The get area points straight into the text and begins at the chunk, not at the start of
        // the text. Position therefore measures from the text's own start and not from eback().
        setg(begin, begin, begin + count);
        m_served += count;
        // The conversion keeps a byte such as 0xFF from being taken for the end of the file.
        return traits_type::to_int_type(*begin);
    }
    // Asking for the position with tellg also comes through here, as an offset of 0 from the
    // current place. It ends in seekpos, which empties the get area, so the rest of that chunk is
    // served and counted again at the next read.
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode /*which*/) override
    {
        const auto from = direction == std::ios_base::beg   ? 0
                          : direction == std::ios_base::cur ? static_cast<off_type>(Position())
                                                            : static_cast<off_type>(m_text.size());
        return seekpos(from + offset, std::ios_base::in);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode /*which*/) override
    {
        const auto at = static_cast<std::size_t>(static_cast<off_type>(position));
        // A position before the start becomes a huge number in the unsigned conversion and fails
        // here as well. The position just behind the last byte is allowed; the next read there
        // reports the end of the file.
        if (at > m_text.size()) return pos_type(off_type(-1));
        // Current and end pointer are equal, so the area is empty and the next read has to go
        // through underflow, where it is counted.
        setg(m_text.data(), m_text.data() + at, m_text.data() + at);
        return position;
    }

  private:
    static constexpr std::size_t kChunk = 64;
    [[nodiscard]] std::size_t Position() const
    {
        // Before the first read or seek no get area is set and its pointers are null, which means
        // the start of the text.
        return gptr() == nullptr ? 0 : static_cast<std::size_t>(gptr() - m_text.data());
    }

    std::string m_text;
    std::size_t m_served = 0;
};

// A drawing without the prolog and setup markers makes the reader look for them through the
// whole file before it starts; a cancel that comes meanwhile stops that search too, so a large
// drawing is not read to its end (three times) first.
TEST(Interpretation, CancelWhileLookingForTheMarkersStopsTheSearch)
{
    class CCancelled final : public CScriptedImportContext
    {
      public:
        [[nodiscard]] bool IsCancelled() const override { return true; }
    };
    CScopedTestServices services;
    std::string drawing = "%!PS-Adobe-3.0\n";
    // A thousand squares of more than 80 bytes each make the drawing far larger than the 64 byte
    // chunks, so a search that stops early differs clearly from one that runs to the end.
    for (int i = 0; i < 1000; ++i)
        drawing += Square(i * 20.0, 0, 10);
    // The stream does not own its buffer, so the buffer is declared first and thus outlives it.
    CCountingBuffer buffer(drawing);
    std::istream in(&buffer);
    CCancelled context;
    CCutArray cuts;
    CResultWMessages messages;
    EXPECT_EQ(CAIFilter().ImportStream(in, cuts, messages, context), EImportCode::Unreadable);
    EXPECT_EQ(messages.GetErrors(), std::vector<std::string>{GetResourceString(1296)});
    // A tenth of the drawing is well over a hundred chunks, which leaves room for a look at the
    // beginning and some seeking back, but not for even one pass through the file.
    EXPECT_LT(buffer.GetBytesServed(), drawing.size() / 10);
}

TEST(Interpretation, AllWhiteDrawingGivesNoCutsAndWarning641)
{
    CScopedTestServices services;
    // Starts with a cut in the array to show the difference from a failure: a handled import
    // replaces the caller's cuts even when it found none.
    CCutArray cuts{CSharedPointerWContainer(std::make_unique<CLineCut>())};
    CScriptedImportContext context;
    // With the clean-ups off, the squares can disappear only because they are white and lie over
    // nothing black.
    context.options = HolesOnly();
    std::istringstream in(kWhite + Square(0, 0, 100) + Square(10, 10, 10));
    CResultWMessages messages;
    EXPECT_EQ(CAIFilter().ImportStream(in, cuts, messages, context), EImportCode::Handled);
    EXPECT_TRUE(cuts.empty());
    EXPECT_EQ(messages.GetWarnings(), std::vector<std::string>{GetResourceString(641)});
}

// A picture painted by a procedure of the prolog (as converters of pictures write it) is told as
// a picture, not as a drawing of light colours; paths drawn beside it are still imported.
TEST(Interpretation, PicturePaintedByAPrologProcedureIsToldAsAPicture)
{
    // "Show" does not contain the image operator itself; it calls "Paint", which does. The filter
    // has to follow a call through both definitions to know that a picture is painted.
    const std::string prolog = "%!PS-Adobe-3.0 EPSF-3.0\n%%BeginProlog\n"
                               "/Paint { 8 8 1 [8 0 0 8 0 0] { currentfile } image } bind def\n"
                               "/Show\n{\n  gsave Paint grestore\n} bind def\n%%EndProlog\n";
    struct CCase
    {
        const char* name;
        std::string file;
        std::size_t cuts;
        unsigned message;  // an error for no cuts (1282) or a warning (641); 0 none
    };
    // The last case guards against the opposite mistake: a procedure is called, but it paints
    // nothing, so the drawing must get the warning for white drawings and not the message about a
    // picture.
    const CCase cases[] = {
        {"ThroughTwoProcedures", prolog + "Show\nFF00FF00FF00FF00\n%%EOF\n", 0, 1282},
        {"DefinedInTheBody", "/Mine { 1 1 1 [1 0 0 1 0 0] { currentfile } image } def\nMine\nFF\n",
         0, 1282},
        {"BesideAPath", prolog + "Show\nFF00FF00\n" + kBlack + Square(0, 0, 10), 1, 0},
        {"ProcedureThatPaintsNothing",
         "/Nothing { 1 pop } def\nNothing\n" + kWhite + Square(0, 0, 10), 0, 641},
    };
    CScopedTestServices services;
    for (const CCase& each : cases) {
        SCOPED_TRACE(each.name);
        const CImported imported = ImportText(each.file);
        EXPECT_EQ(imported.cuts.size(), each.cuts);
        const std::vector<std::string> expected =
            each.message == 0 ? std::vector<std::string>{}
                              : std::vector<std::string>{GetResourceString(each.message)};
        EXPECT_EQ(imported.code,
                  each.message == 1282 ? EImportCode::Unreadable : EImportCode::Handled);
        // The picture message is an error when nothing could be imported. In the other cases the
        // warnings are compared, so a path beside a picture must come in without one.
        EXPECT_EQ(each.message == 1282 ? imported.messages.GetErrors()
                                       : imported.messages.GetWarnings(),
                  expected);
    }
}

TEST(Interpretation, SegmentsKeepCornersSmoothPointsAndShortMoves)
{
    CScopedTestServices services;
    // Five drawing operators follow the moveto but four segments are expected: the first L is too
    // short to become a segment and merely moves the starting point, so the line to (72, 0) begins
    // at x = 0.00001 point.
    const CImported imported =
        ImportText("0 0 m\n0.00001 0 L\n72 0 L\n72 72 72 72 144 72 c\n144 144 144 144 216 144 C\n"
                   "216 216 288 216 288 288 C\nS\n");
    ASSERT_EQ(imported.cuts.size(), 1U);
    const auto* line = dynamic_cast<const CLineCut*>(imported.cuts[0]->GetCut());
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->GetSegmentCount(), 4);
    auto segment = line->GetSegments().begin();
    CDPoint2D start;
    ASSERT_TRUE(CLineCut::GetSegmentStartPoint(start, segment->get()));
    EXPECT_NEAR(start.GetX(), 0.00001 / 72.0, 1e-12) << "the short L moved the current point";
    // Steps from the straight line to the first curve; the increments here and below must stay in
    // this order, since each moves the same iterator.
    const auto* first = dynamic_cast<const CDCubicSpline*>((++segment)->get());
    const auto* second = dynamic_cast<const CDCubicSpline*>((++segment)->get());
    const auto* third = dynamic_cast<const CDCubicSpline*>((++segment)->get());
    ASSERT_TRUE(first != nullptr && second != nullptr && third != nullptr);
    // Index 0 is a curve's start and 3 its end. The operator that ended the previous segment
    // decides whether a point is smooth, not the shape: at (144, 72) the first curve arrives
    // horizontally and the second leaves vertically, yet the point is smooth because it was
    // reached with "c".
    EXPECT_FALSE(first->IsSmoothAt(0)) << "after L";
    EXPECT_TRUE(first->IsSmoothAt(3));
    EXPECT_TRUE(second->IsSmoothAt(0)) << "after c";
    EXPECT_FALSE(third->IsSmoothAt(0)) << "after C";
}

TEST(Interpretation, FilledSquareHasFourSegmentsWithTheClosingOne)
{
    CScopedTestServices services;
    const CImported imported = ImportText("0 g\n0 0 m\n100 0 L\n100 100 L\n0 100 L\nf\n");
    ASSERT_EQ(imported.cuts.size(), 1U);
    const auto* line = dynamic_cast<const CLineCut*>(imported.cuts[0]->GetCut());
    ASSERT_NE(line, nullptr);
    // Three L operators give three sides; the fourth is the closing side that the fill adds from
    // (0, 100) back to the start.
    EXPECT_EQ(line->GetSegmentCount(), 4);
}

// A disc of the radius about (cx, cy) as four Bezier quarters, ended by the painting operator.
std::string Disc(double cx, double cy, double radius, const std::string& paint = "f")
{
    const auto p = [](double a, double b) { return std::to_string(a) + " " + std::to_string(b); };
    // The usual handle length with which a cubic Bezier curve comes very close to a quarter
    // circle: 276.15 for a radius of 500.
    const double k = 0.5523 * radius;
    const double x0 = cx - radius;
    const double x1 = cx + radius;
    const double y0 = cy - radius;
    const double y1 = cy + radius;
    // Begins at the rightmost point and passes the top, the left and the bottom back to the same
    // point, so the outline closes on itself and the painter has no side to add.
    return p(x1, cy) + " m\n" + p(x1, cy + k) + " " + p(cx + k, y1) + " " + p(cx, y1) + " c\n" +
           p(cx - k, y1) + " " + p(x0, cy + k) + " " + p(x0, cy) + " c\n" + p(x0, cy - k) + " " +
           p(cx - k, y0) + " " + p(cx, y0) + " c\n" + p(cx + k, y0) + " " + p(x1, cy - k) + " " +
           p(x1, cy) + " c\n" + paint + "\n";
}

// The areas that decide where holes go are booleans: memory running out inside the clipper ends
// the import as running out of memory, never in a drawing whose holes went elsewhere.
TEST(Interpretation, MemoryRunningOutWhileHolesAreCutIsThrown)
{
    CScopedTestServices services;
    // The white discs lie apart from one another and well within the black one, reaching at most
    // 350 from its centre against its radius of 500. They must therefore come out as three
    // separate operands of one subtraction.
    const std::string drawing = kBlack + Disc(0, 0, 500) + kWhite + Disc(-200, 0, 150) +
                                Disc(200, 0, 150) + Disc(0, 250, 100);
    const std::string expected = "Subtract(Line closed filled | Line closed filled, Line closed "
                                 "filled, Line closed filled)";
    // Makes sure that the drawing gives the expected holes with enough memory, before the
    // shortages below are judged against that text.
    ASSERT_EQ(Describe(ImportText(drawing).cuts), expected);
    struct COutcome
    {
        // Set only when bad_alloc reached the caller. An import that swallowed the shortage leaves
        // it false and shows up through its code and cuts.
        bool outOfMemory = false;
        EImportCode code = EImportCode::NotMine;
        std::string cuts;
    };
    std::size_t peak = 0;
    {
        const CAllocationCount count;
        static_cast<void>(ImportText(drawing));
        peak = count.GetPeak();
    }
    const std::size_t shortages = RunOutAtEveryStep(
        peak / 400 + 1, 800,
        [&] {
            COutcome outcome;
            try {
                CImported imported = ImportText(drawing);
                outcome.code = imported.code;
                // Describing the cuts allocates too and stands inside the try, so a shortage at
                // this point also counts as running out of memory.
                outcome.cuts = Describe(imported.cuts);
            } catch (const std::bad_alloc&) {
                outcome.outOfMemory = true;
            }
            return outcome;
        },
        [&](const COutcome& outcome, bool failed) {
            // Two outcomes are allowed: the exception if memory ran out, or the complete result if
            // it did not. A handled import with other holes after a shortage is the silent error
            // this looks for.
            if (failed) {
                EXPECT_TRUE(outcome.outOfMemory) << outcome.cuts;
            } else {
                EXPECT_EQ(outcome.code, EImportCode::Handled);
                EXPECT_EQ(outcome.cuts, expected);
            }
        });
    // Without a single shortage the test would have proved nothing; if all 800 runs were short,
    // none would have reached the complete import.
    EXPECT_GT(shortages, 0U);
    EXPECT_LT(shortages, 800U);
}

// A 72-point square drawn by a converter is one inch, or 25.4 mm, whatever unit the part has.
TEST(Interpretation, PointsBecomeInchesOrMillimetres)
{
    struct CCase
    {
        ELengthUnit units;
        double unitsPerInch;
    };
    for (const CCase& each :
         {CCase{ELengthUnit::Inches, 1.0}, CCase{ELengthUnit::Millimetres, 25.4}}) {
        SCOPED_TRACE(each.unitsPerInch);
        CScopedTestServices services;
        // The services' document unit and the unit given to the import are set alike, so that both
        // describe the same part.
        services->documentUnits = each.units;
        const CImported imported = ImportFixture("square.ai", CImportOptions{}, each.units);
        ASSERT_EQ(imported.code, EImportCode::Handled);
        ASSERT_EQ(imported.cuts.size(), 1U);
        const CDAxisAlignedRect box = GetCutsAxisAlignedRect(imported.cuts);
        EXPECT_NEAR(box.GetWidth(), each.unitsPerInch, 1e-9);
        EXPECT_NEAR(box.GetHeight(), each.unitsPerInch, 1e-9);
        // The square starts 36 points from the origin, which is 0.5 inch or 12.7 mm. This shows
        // that positions are converted like sizes.
        EXPECT_NEAR(box.GetEdge(CDAxisAlignedRect::EDGE_LEFT), 0.5 * each.unitsPerInch, 1e-9);
        // Areas grow with the square of the factor: one square inch is 25.4 * 25.4 = 645.16 square
        // millimetres, hence the wider tolerance than for the lengths.
        EXPECT_NEAR(imported.cuts[0]->GetCut()->GetArea(), each.unitsPerInch * each.unitsPerInch,
                    1e-6);
    }
}

}  // namespace
