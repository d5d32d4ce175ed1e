// The PostScript reader: lines, markers, every operator of a line with its operands, the long
// operator names, the compound-path brackets and the two operand parsers.
#include "core/stringtable.h"
#include "filters/aifilter.h"
#include "geometry/point2darray.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The queue as "operator[operands]" texts.
std::vector<std::string> Tokens(const std::string& text, CResultWMessages* messages = nullptr)
{
    // The result of Tokenize is not looked at: a refused text shows as an empty list, and a test
    // that cares about the refusal calls Tokenize itself. Texts are copied because the filter that
    // keeps them ends with this function.
    CAIFilter filter;
    std::istringstream in(text);
    CResultWMessages local;
    filter.Tokenize(in, messages != nullptr ? *messages : local);
    std::vector<std::string> tokens;
    for (const CAIFilter::C2String& command : filter.GetCommands())
        tokens.push_back(std::string(command.sCommand) + "[" + std::string(command.sOperands) +
                         "]");
    return tokens;
}

using CTokens = std::vector<std::string>;

struct CTokenCase
{
    // Becomes part of the test's name through the lambda at the end of the table, so it must be
    // unique and hold only letters, digits and underscores.
    const char* name;
    std::string text;
    CTokens expected;
};

class TokenizerTest : public testing::TestWithParam<CTokenCase>
{};

TEST_P(TokenizerTest, GivesTheCommands)
{
    EXPECT_EQ(Tokens(GetParam().text), GetParam().expected);
}

// What each spelling of the line ends must give: moveto, lineto and fill come out as m, L and F,
// closepath keeps its name, and a single subpath gets no compound-path brackets.
const CTokens kSquare{"m[0 0]", "L[100 0]", "L[100 100]", "closepath[]", "F[]"};

// Operands come out joined by single blanks whatever stood between them: 100 and 200 on lines of
// their own give m[100 200]. With two painted subpaths, XR and *u go in before the first m, the
// first subpath ends with f, and the last keeps F, followed by *U; an unpainted text that ends in
// a bare moveto gets none of these. A binary or data section is skipped up to its end marker;
// without one its lines are read as drawing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenizerTest,
    testing::Values(
        CTokenCase{"LineFeeds", "0 0 moveto\n100 0 lineto\n100 100 lineto\nclosepath fill\n",
                   kSquare},
        CTokenCase{"CarriageReturnLineFeeds",
                   "0 0 moveto\r\n100 0 lineto\r\n100 100 lineto\r\nclosepath fill\r\n", kSquare},
        CTokenCase{"CarriageReturns", "0 0 moveto\r100 0 lineto\r100 100 lineto\rclosepath fill",
                   kSquare},
        CTokenCase{"FormFeedsAndBlankLines",
                   "\n\n0 0 moveto\f\f100 0 lineto\n\n\n100 100 lineto\r\n\r\nclosepath fill",
                   kSquare},
        CTokenCase{"EveryOperatorOfALine",
                   "0 0 0 1 k\n0 J 0 j 1 w 4 M []0 d\n",
                   {"k[0 0 0 1]", "J[0]", "j[0]", "w[1]", "M[4]", "d[[] 0]"}},
        CTokenCase{"ClipPathOnOneLine", "h W\nn\n", {"h[]", "W[]", "n[]"}},
        CTokenCase{"OperandsOnTheLinesBefore", "100\n200\nmoveto\n", {"m[100 200]"}},
        CTokenCase{"ColonsBelongToTheText", "(Layer 1: Top) Ln\n", {"Ln[(Layer 1: Top)]"}},
        CTokenCase{"StringsArraysAndProceduresAreOperands",
                   "/m {moveto 1 (}) pop} def\n[1 0 0 1 0 0] (a (nested) \\) string) 0 Tp\n"
                   "<48 65> <~87cURD]i~> Tx\n",
                   {"def[/m {moveto 1 (}) pop}]", "Tp[[1 0 0 1 0 0] (a (nested) \\) string) 0]",
                    "Tx[<48 65> <~87cURD]i~>]"}},
        CTokenCase{"StringOverTwoLines", "(two\nlines) Tx\n", {"Tx[(two lines)]"}},
        CTokenCase{
            "CommentsEndTheLineOutsideStrings", "1 g % light\n(100%) Tx\n", {"g[1]", "Tx[(100%)]"}},
        CTokenCase{"CommentsAreSkipped", "% a comment\n%%Note: x\n1 g\n", {"g[1]"}},
        CTokenCase{
            "BodyAfterTheSetup", "junk before\n%%EndProlog\nprolog 1\n%%EndSetup\n1 g\n", {"g[1]"}},
        CTokenCase{"NoMarkersReadsFromTheStart", "1 g\n0 G\n", {"g[1]", "G[0]"}},
        CTokenCase{"StopsAtThePageTrailer", "1 g\n%%PageTrailer\n0 g\n", {"g[1]"}},
        CTokenCase{"StopsAtTheTrailer", "1 g\n%%Trailer\n0 g\n", {"g[1]"}},
        CTokenCase{"StopsAtTheEnd", "1 g\n%%EOF\n0 g\n", {"g[1]"}},
        CTokenCase{"BinarySectionSkipped",
                   std::string("1 g\n%%BeginBinary: 20\n") +
                       std::string("\x01\x02 m\n\xff\xfe", 6) +
                       "xxxxxxxxxxxxxx\n%%EndBinary\n0 g\n",
                   {"g[1]", "g[0]"}},
        CTokenCase{
            "DataSectionSkipped", "1 g\n%%BeginData: 3\n1 2 m\n%%EndData\n0 g\n", {"g[1]", "g[0]"}},
        CTokenCase{"UnendedBinarySectionIsRead",
                   "1 g\n%%BeginBinary: 20\n1 2 m\n0 g\n",
                   {"g[1]", "m[1 2]", "g[0]"}},
        CTokenCase{"FillAndStrokeNames",
                   "gsave fill grestore stroke\nstroke\nclosepath stroke\nfill\n",
                   {"gsave[]", "F[]", "grestore[]", "S[]", "S[]", "closepath[]", "S[]", "F[]"}},
        // PostScript's one colour sets both of Illustrator's, the fill and the stroke colour.
        CTokenCase{"OtherLongNames",
                   "1 setgray\n0 0 0 1 setcmykcolor\n1 2 3 4 5 6 curveto\n",
                   {"g[1]", "G[1]", "k[0 0 0 1]", "K[0 0 0 1]", "C[1 2 3 4 5 6]"}},
        CTokenCase{"TwoSubpathsBecomeACompoundPath",
                   "0 0 moveto\n10 0 lineto\n10 10 lineto\n2 2 moveto\n4 2 lineto\n4 4 "
                   "lineto\nfill\n",
                   {"XR[1]", "*u[]", "m[0 0]", "L[10 0]", "L[10 10]", "f[]", "m[2 2]", "L[4 2]",
                    "L[4 4]", "F[]", "*U[]"}},
        CTokenCase{"ALastMoveToGetsNoBrackets",
                   "1 1 moveto\n2 2 lineto\n3 3 moveto\n",
                   {"m[1 1]", "L[2 2]", "m[3 3]"}}),
    [](const testing::TestParamInfo<CTokenCase>& testCase) { return testCase.param.name; });

TEST(Tokenizer, OverlongLinesAreSkippedWithAWarning)
{
    CResultWMessages messages;
    // The middle line is MAX_LINE_BYTES + 12 bytes long, the sevens and " m". It must vanish
    // whole: neither a shortened number nor a bare m may reach the queue.
    const std::string text =
        "1 g\n" + std::string(CAIFilter::MAX_LINE_BYTES + 10, '7') + " m\n0 g\n";
    EXPECT_EQ(Tokens(text, &messages), (CTokens{"g[1]", "g[0]"}));
    EXPECT_EQ(messages.GetWarnings(), std::vector<std::string>{GetResourceString(1292)});
}

// Operands that pile up without an operator belong to nothing: past MAX_LINE_BYTES they are
// dropped with the same warning as an overlong line, and the commands after them are read.
TEST(Tokenizer, OperandsWithoutAnOperatorAreDroppedWithAWarning)
{
    CResultWMessages messages;
    std::string numbers;
    // Each line adds 18 bytes, so no single line is too long; only the sum passes the limit, more
    // than twice over.
    while (numbers.size() <= 2 * CAIFilter::MAX_LINE_BYTES)
        numbers += "1 2 3 4 5 6 7 8 9\n";
    const CTokens tokens = Tokens(numbers + "newpath\n0 0 m\n", &messages);
    ASSERT_EQ(tokens.size(), 2U);
    // Operands left after the last drop may still go to newpath, so its text is bounded and not
    // fixed. The 9 characters of "newpath[]" leave at most MAX_LINE_BYTES for them.
    EXPECT_LT(tokens[0].size(), CAIFilter::MAX_LINE_BYTES + 10);
    EXPECT_EQ(tokens[1], "m[0 0]");
    EXPECT_EQ(messages.GetWarnings(), std::vector<std::string>{GetResourceString(1292)});
}

// A string, array or procedure that never closes would swallow the rest of the drawing: the
// reader refuses it, naming the line where it opens.
TEST(Tokenizer, UnclosedStringIsAnErrorAtItsLine)
{
    for (const char* opening : {"(never closed Tx", "{ never closed", "[ 1 2", "<4142"}) {
        SCOPED_TRACE(opening);
        CAIFilter filter;
        std::istringstream in(std::string("0 0 m\n") + opening + "\n100 0 L\nS\n");
        CResultWMessages messages;
        EXPECT_FALSE(filter.Tokenize(in, messages));
        // The complete "0 0 m" before the opener is gone too: a refused text leaves no part of a
        // drawing behind.
        EXPECT_TRUE(filter.GetCommands().empty());
        EXPECT_EQ(messages.GetErrors(), std::vector<std::string>{GetResourceString(1290) + " 2."});
    }
}

TEST(Tokenizer, TooManyCommandsAreRefusedWithAMessage)
{
    std::string text;
    text.reserve(2 * (CAIFilter::MAX_COMMANDS + 1));
    // The inclusive bound gives MAX_COMMANDS + 1 commands, one more than allowed, each of the two
    // bytes reserved above.
    for (std::size_t i = 0; i <= CAIFilter::MAX_COMMANDS; ++i)
        text += "n\n";
    CAIFilter filter;
    std::istringstream in(text);
    CResultWMessages messages;
    EXPECT_FALSE(filter.Tokenize(in, messages));
    EXPECT_TRUE(filter.GetCommands().empty());
    EXPECT_EQ(messages.GetErrors(), std::vector<std::string>{GetResourceString(1293)});
}

// The commands' texts are kept in blocks of the filter: a long body fills several of them, and
// every command, the first as well as the last, keeps its own text.
TEST(Tokenizer, EveryCommandOfALongBodyKeepsItsText)
{
    constexpr int kCurves = 10000;
    std::string text;
    // The first and last operands change with each command, so no two texts are alike and one
    // overwritten by a later command is noticed.
    for (int i = 0; i < kCurves; ++i)
        text += std::to_string(i) + " 1 2 3 4 " + std::to_string(i + 1) + " c\n";
    const CTokens tokens = Tokens(text);
    ASSERT_EQ(tokens.size(), std::size_t(kCurves));
    for (int i = 0; i < kCurves; ++i) {
        ASSERT_EQ(tokens[std::size_t(i)],
                  "c[" + std::to_string(i) + " 1 2 3 4 " + std::to_string(i + 1) + "]")
            << "command " << i;
    }
}

TEST(Tokenizer, NothingButCommentsGivesNoCommand)
{
    CAIFilter filter;
    std::istringstream in("%!PS-Adobe-3.0\n% only comments\n");
    CResultWMessages messages;
    // False also means that no command was found, without anything in the text being malformed.
    EXPECT_FALSE(filter.Tokenize(in, messages));
}

TEST(ParsePoints, PairsUntilTheFirstNonNumber)
{
    struct CCase
    {
        const char* text;
        // True when the text was read to its end, even if a last number is left without a partner.
        bool result;
        std::vector<CDPoint2D> points;
    };
    // In "1 2 3" the 3 has no partner and is dropped without a failure, while the x in "1 2 x 4"
    // stops the reading after (1, 2). Letters directly behind a number are passed over, so 12abc
    // gives 12. Overflow, nan and a coordinate of 2e9 fail; in "0 2e9" the good 0 gives no point
    // because its partner is refused.
    const CCase cases[] = {
        {"1 2 3", true, {CDPoint2D(1, 2)}},
        {"1 2 x 4", false, {CDPoint2D(1, 2)}},
        {"", true, {}},
        {"-.5 1e2", true, {CDPoint2D(-0.5, 100)}},
        {"  12abc   +3 ", true, {CDPoint2D(12, 3)}},
        {"1e400 0", false, {}},
        {"nan 0", false, {}},
        {"0 2e9", false, {}},
    };
    for (const CCase& each : cases) {
        SCOPED_TRACE(each.text);
        CDPoint2DArray points;
        EXPECT_EQ(CAIFilter::ParsePoints(each.text, points), each.result);
        EXPECT_EQ(std::vector<CDPoint2D>(points.begin(), points.end()), each.points);
    }
}

TEST(ParseColour, LightnessOfEachColourForm)
{
    struct CCase
    {
        const char* command;
        const char* operands;
        bool start;   // the flag before the call
        bool result;  // understood
        bool light;   // the flag after
    };
    // Where the colour is understood, the flag starts opposite to the expected value, so a call
    // that leaves it alone fails the test. Light is 1 for g, all zeros for k and all ones for xa;
    // 0.75 is already not light. Where it is not understood, g leaves a true flag true, but k with
    // three operands and x with an unclosed name turn it false.
    const CCase cases[] = {
        {"g", "1", false, true, true},
        {"G", "1", false, true, true},
        {"g", "0.75", true, true, false},
        {"g", "", true, false, true},
        {"g", "white", true, false, true},
        {"k", "0 0 0 0", false, true, true},
        {"K", "0 0 0 0.3", true, true, false},
        {"k", "0 0 0", true, false, false},
        {"x", "0 0 0 0 (Paper White) 0", false, true, true},
        {"X", "0 0 0 1 (Black) 0", true, true, false},
        {"x", "0 0 0 0 (Unclosed 0", true, false, false},
        {"xa", "1 1 1", false, true, true},
        {"XA", "0.2 0.2 0.2", true, true, false},
    };
    for (const CCase& each : cases) {
        SCOPED_TRACE(std::string(each.command) + " " + each.operands);
        bool light = each.start;
        EXPECT_EQ(CAIFilter::ParseColour(each.operands, each.command, light), each.result);
        EXPECT_EQ(light, each.light);
    }
}

}  // namespace
