/*
 * Runs small hand-written tool paths through the program writer in both dialects and compares the
 * text with the lines a machine should receive. A CWriterWorld supplies part, machine, materials
 * and tools and makes a pather; WriteProgram drives that pather and returns the whole program,
 * while its optional last argument receives the text without the summary. The pather keeps runs,
 * warnings and cut messages that the tests read after writing, so each program gets a pather of
 * its own. Expected coordinates are shifted from the path's: in an inch world the point (1, 1) at
 * depth 0.1 comes out as X6.000 Y4.000 Z-0.100. G-code can also be judged by an RS274 interpreter,
 * ShopBot text only by comparison.
 */
#include "core/stringtable.h"
#include "support/commalocale.h"
#include "support/rs274judge.h"
#include "toolpath/programtext.h"
#include "toolpath/toolpather.h"
#include "writerfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using P = CToolPathPoint;
// Flags of the first point in most sequences here. Several flags share one int, so a point can
// carry its kind of move and its cutting style together.
constexpr int kFeedSlot = P::FEED | P::STYLE_SLOT;

// ---- header, footer and summary of an empty program ----------------------------------------

struct CEmptyProgramCase
{
    // Becomes the last part of the test's name, where gtest accepts only letters, digits and
    // underscores.
    const char* name;
    bool gcode;
    ELengthUnit output;
    std::vector<std::string> lines;
};

// The base for all four empty programs: Replaced changes its unit and ShopBotSummary its comment
// style. It must stay defined above kEmptyPrograms, which reads it during static initialisation.
const std::vector<std::string> kGCodeSummaryInches = {
    "( Z zero is at the top of the part.  )",
    "( The XY origin is at the lower left corner of the part.  )",
    "( Part being made: Test part.  )",
    "( Material being machined: Wood - Hard.  )",
    "( Total machining time: 0.0 minutes  )",
    "( Total machining distance: 0.00 inches  )",
    "( Tool movement bounds:  )",
    "( \t X min: 0.000   X max: 0.000  )",
    "( \t Y min: 0.000   Y max: 0.000  )",
    "( \t Z min: 0.000   Z max: 0.000  )",
    "",
    "( Individual tool use:  )",
    "",
};

// Keeps the order of the parts, which matters because the summary's place differs by dialect:
// after the opening "%" in G-code, at the very top in ShopBot.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Changes at most the first match in each line and leaves lines without a match as they are. In
// the summary only the distance line matches: "0.00 inches" becomes "0.00 millimeter", in the
// singular.
std::vector<std::string> Replaced(std::vector<std::string> lines, const std::string& from,
                                  const std::string& to)
{
    for (std::string& line : lines)
        if (const auto at = line.find(from); at != std::string::npos)
            line.replace(at, from.size(), to);
    return lines;
}

// Turns bracketed comments into apostrophe comments so that both dialects share one list of
// expected words.
std::vector<std::string> ShopBotSummary(std::vector<std::string> gcodeSummary)
{
    for (std::string& line : gcodeSummary) {
        // Blank lines stay blank in both dialects. They must be skipped, because substr(1) on an
        // empty string throws.
        if (line.empty()) continue;
        // Drops the opening bracket and the last two characters but keeps one trailing space: "(
        // A.  )" has 7 characters, so substr(1, 4) leaves " A. " and the line becomes "' A. ".
        line = "'" + line.substr(1, line.size() - 3);
    }
    return gcodeSummary;
}

// The millimetre rows are the inch rows times 25.4: the retract height 0.500 becomes 12.700 and
// the jog speed 1.00 becomes 25.40. ShopBot's unit check turns round as well, testing %(25)
// against 1 in an inch program and against 0 in a millimetre one.
const CEmptyProgramCase kEmptyPrograms[] = {
    {"GCodeInches", true, ELengthUnit::Inches,
     Join({{"%"},
           kGCodeSummaryInches,
           {"G20", "G40", "G49", "G90", "G94", "G00 Z0.500", "G00 X0 Y0", "M02", "%"}})},
    {"GCodeMillimetres", true, ELengthUnit::Millimetres,
     Join({{"%"},
           Replaced(kGCodeSummaryInches, "inches", "millimeter"),
           {"G21", "G40", "G49", "G90", "G94", "G00 Z12.700", "G00 X0 Y0", "M02", "%"}})},
    {"ShopBotInches", false, ELengthUnit::Inches,
     Join({ShopBotSummary(kGCodeSummaryInches),
           {"'Setup configuration", "SA,", "IF %(25) = 1 THEN GOSUB UnitsWarning", "JS, 1.00, 1.00",
            "JZ, 0.500", "JH,", "END", "", "UnitsWarning:",
            "MSGBOX(ToolPath uses english but shopbot using metric.  Abort?, YesNo, Units Error)",
            "IF &MsgAnswer=No RETURN", "END"}})},
    {"ShopBotMillimetres", false, ELengthUnit::Millimetres,
     Join({ShopBotSummary(Replaced(kGCodeSummaryInches, "inches", "millimeter")),
           {"'Setup configuration", "SA,", "IF %(25) = 0 THEN GOSUB UnitsWarning",
            "JS, 25.40, 25.40", "JZ, 12.700", "JH,", "END", "", "UnitsWarning:",
            "MSGBOX(ToolPath uses metric but shopbot using english.  Abort?, YesNo, Units Error)",
            "IF &MsgAnswer=No RETURN", "END"}})},
};

class EmptyProgram : public ::testing::TestWithParam<CEmptyProgramCase>
{};

// The whole text of a program without moves: header, footer and summary, line for line, and
// a bound of 0 where nothing moved.
TEST_P(EmptyProgram, IsHeaderSummaryAndFooter)
{
    const CEmptyProgramCase& c = GetParam();
    const CWriterWorld world;
    const auto pather = world.MakePather(c.output);
    const std::string program =
        WriteProgram(*pather, (c.gcode) ? EProgramDialect::GCode : EProgramDialect::ShopBot, {});
    EXPECT_EQ(Lines(program), c.lines);
    // The interpreter reads only G-code, so the ShopBot cases rest on the line comparison alone.
    if (c.gcode) {
        EXPECT_TRUE(AcceptedByRs274(program));
    }
}

INSTANTIATE_TEST_SUITE_P(Writer, EmptyProgram, ::testing::ValuesIn(kEmptyPrograms),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Writer, HeaderAndFooterWithCoolantAndSpindle)
{
    CWriterWorld world;
    // Lets the program control the spindle. Without this setting the expected programs hold no S,
    // M03 or M05 line, as the empty programs and the ramp test show.
    world.machine.SetUseSpeedChanger(true);
    const auto pather = world.MakePather(ELengthUnit::Millimetres);
    pather->SetMistCoolant(true);
    pather->SetFloodCoolant(true);
    std::string body;
    const std::string program = WriteProgram(
        *pather, EProgramDialect::GCode,
        {RegularGroup({world.Sequence("", {P(1, 1, 0.1, kFeedSlot), P(2, 1, 0.1)})})}, &body);
    const auto lines = Lines(body);
    const std::vector<std::string> head(lines.begin(), lines.begin() + 9);
    // Both coolants go on before the first move to the retract height, mist (M07) ahead of flood
    // (M08). A single M09 in the footer turns both off.
    EXPECT_EQ(head, (std::vector<std::string>{"%", "G21", "G40", "G49", "G90", "G94", "M07", "M08",
                                              "G00 Z12.700"}));
    const std::vector<std::string> tail(lines.end() - 5, lines.end());
    // M05 stands here because the run started the spindle. A drag tool on a machine with the same
    // setting gets neither M03 nor M05.
    EXPECT_EQ(tail, (std::vector<std::string>{"G00 X0 Y0", "M05", "M09", "M02", "%"}));
    // Feeds in millimetres per minute: 10 in/min plunge.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "F254.00"), lines.end());
    EXPECT_TRUE(AcceptedByRs274(program));

    const auto shopBot = world.MakePather(ELengthUnit::Inches);
    shopBot->SetMistCoolant(true);
    shopBot->SetFloodCoolant(true);
    std::string sbBody;
    (void)WriteProgram(
        *shopBot, EProgramDialect::ShopBot,
        {RegularGroup({world.Sequence("", {P(1, 1, 0.1, kFeedSlot), P(2, 1, 0.1)})})}, &sbBody);
    const auto sbLines = Lines(sbBody);
    // ShopBot asks the operator for coolant instead of switching it: a comment says what to do and
    // PAUSE waits. The order is flood before mist, the reverse of G-code, and the stops stand
    // right after SA, where a program without coolant has its unit check.
    EXPECT_EQ(std::vector<std::string>(sbLines.begin(), sbLines.begin() + 6),
              (std::vector<std::string>{"'Setup configuration", "SA,", "'Turn on flood coolant.",
                                        "PAUSE", "'Turn on mist coolant.", "PAUSE"}));
    // The footer's spindle stop has no space before the 0, while the stop before a tool change is
    // written "SO, 1, 0". The comparison is exact, so the two spellings must not be mixed up.
    EXPECT_NE(std::find(sbLines.begin(), sbLines.end(), "SO, 1,0"), sbLines.end());
}

TEST(Writer, SlowJogSpeedWritesNoJogLine)
{
    CWriterWorld world;
    world.machine.SetJogSpeed(0.6);  // 0.01 inch per second
    const auto pather = world.MakePather();
    const auto lines = Lines(WriteProgram(*pather, EProgramDialect::ShopBot, {}));
    // Looks for the start of the command rather than one exact line, so a JS line with any speed
    // fails the test. The summary cannot match by accident, since its ShopBot lines begin with an
    // apostrophe or are blank.
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.starts_with("JS"); }));
}

// ---- moves ---------------------------------------------------------------------------------

// The first run of a flat end mill at 10000 RPM with spindle control, right after the header,
// and the summary that counts it.
TEST(Writer, FirstRunAfterHeader)
{
    CWriterWorld world;
    world.machine.SetUseSpeedChanger(true);
    const auto pather = world.MakePather();
    std::string body;
    // The fourth point repeats the third and must add no line, so four points give one plunge and
    // two cuts.
    const std::string program =
        WriteProgram(*pather, EProgramDialect::GCode,
                     {RegularGroup({world.Sequence("1", {P(1, 1, 0.1, kFeedSlot), P(2, 1, 0.1),
                                                         P(2, 2, 0.1), P(2, 2, 0.1)})})},
                     &body);
    // The order matters: across at the retract height, spindle on, a dwell, and only then down.
    // The rapid stops 0.005 above the depth, and just this last bit is fed at the plunge rate of
    // 10 before the cut goes on at 30. X7.000 Y4.000 carries no Z because the height has not
    // changed.
    const std::vector<std::string> expected = {
        "%",
        "G20",
        "G40",
        "G49",
        "G90",
        "G94",
        "G00 Z0.500",
        "G00 X6.000 Y4.000",
        "S 10000",
        "M03",
        "G04 P5",
        "G00 X6.000 Y4.000 Z-0.095",
        "F10.00",
        "G01 X6.000 Y4.000 Z-0.100",
        "F30.00",
        "G01 X7.000 Y4.000",
        "G01 X7.000 Y5.000",
        "G00 Z0.500",
        "G00 X0 Y0",
        "M05",
        "M02",
        "%",
    };
    EXPECT_EQ(Lines(body), expected);

    // The summary is built from what the pather recorded while writing, so it can be read only
    // after WriteProgram.
    std::string summary;
    pather->GetSummary(summary);
    // The bounds cover the run but not the way home: X min is 6.000 although the footer goes to
    // X0. Z max is the retract height. The distance 2.005 prints as 2.00 because the nearest
    // double lies just below it, and 0.067 minutes prints as 0.1.
    const std::vector<std::string> expectedSummary = {
        "( Z zero is at the top of the part.  )",
        "( The XY origin is at the lower left corner of the part.  )",
        "( Part being made: Test part.  )",
        "( Material being machined: Wood - Hard.  )",
        "( Total machining time: 0.1 minutes  )",
        "( Total machining distance: 2.00 inches  )",
        "( Tool movement bounds:  )",
        "( \t X min: 6.000   X max: 7.000  )",
        "( \t Y min: 4.000   Y max: 5.000  )",
        "( \t Z min: -0.100   Z max: 0.500  )",
        "",
        "( Individual tool use:  )",
        "( \t Tool # 1, Quarter inch flat  )",
        "( \t Total machining time: 0.1 minutes  )",
        "( \t Total machining distance: 2.00 inches  )",
        "( \t Set spindle speed to 10000 RPM.  )",
        "",
        "",
    };
    EXPECT_EQ(Lines(summary), expectedSummary);
    // An assertion that ends the test here, because the next lines index the first run.
    ASSERT_EQ(pather->GetRuns().size(), 1u);
    // Only fed moves count: 0.005 of plunge and two cuts of 1. The rapids add nothing.
    EXPECT_DOUBLE_EQ(pather->GetRuns()[0].distance, 2.005);
    // Minutes, with each part divided by its own rate: 0.0005 for the plunge and about 0.0667 for
    // the cuts.
    EXPECT_DOUBLE_EQ(pather->GetRuns()[0].time, 0.005 / 10 + 2.0 / 30);
    EXPECT_TRUE(AcceptedByRs274(program, {1}));
}

// A line equal to the line before it is never written twice, within a run and across calls.
TEST(Writer, RepeatedLinesAreWrittenOnce)
{
    const CWriterWorld world;
    const auto pather = world.MakePather();
    // The third point equals the second, and the fourth differs by 0.0001, which three decimals
    // hide: 7.0001 is written as 7.000. Repeats therefore have to be judged on the printed text,
    // not on the coordinates.
    const auto sequence = world.Sequence(
        "", {P(1, 1, 0.1, kFeedSlot), P(2, 1, 0.1), P(2, 1, 0.1), P(2.0001, 1, 0.1)});
    std::string body;
    const std::string program =
        WriteProgram(*pather, EProgramDialect::GCode,
                     {RegularGroup({sequence}), RegularGroup({sequence})}, &body);
    const auto lines = Lines(body);
    // Runs on the body, because a summary may hold two blank lines in a row.
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_NE(lines[i], lines[i - 1]) << "line " << i;
    // One for each group. Equal lines with other lines between them must both stay, or the second
    // run would lose its cut.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "G01 X7.000 Y4.000"), 2);
    EXPECT_TRUE(AcceptedByRs274(program, {1}));
}

// A full circle of radius 2 counts 2π·2 (single-precision π) and leaves the tool at its start.
TEST(Writer, CircleIsOneLineAndCountsItsLength)
{
    const CWriterWorld world;
    const auto pather = world.MakePather();
    std::string body;
    // A circle takes two points: the first is the start and carries the direction, the second is
    // the centre and carries the feed flag. The third point is an ordinary move.
    const std::string program = WriteProgram(
        *pather, EProgramDialect::GCode,
        {RegularGroup({world.Sequence("", {P(2, 0, 0.1, P::CIRCLE_CCW | P::STYLE_SLOT),
                                           P(0, 0, 0.1, P::CENTRE | P::FEED), P(2, 1, 0.1)})})},
        &body);
    const auto lines = Lines(body);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "G17 G03 X7.000 Y3.000 I-2.000 J0.000"),
              lines.end());
    // After the circle the tool is back at its start, so the next move is 1 long.
    EXPECT_DOUBLE_EQ(pather->GetRuns()[0].distance, 0.005 + 12.566370964050293 + 1);
    EXPECT_TRUE(AcceptedByRs274(program, {1}));
}

TEST(Writer, DragToolWritesEachPass)
{
    CWriterWorld world;
    // The closing 3 is the number of passes, and the spindle speed is 0.
    world.AddTool({"drag", "7", "Drag knife", 30, 10, 0, CMillToolGeometry::END_DRAG, 3});
    // Spindle control is on, so the missing M03 and M05 can only come from the kind of tool.
    world.machine.SetUseSpeedChanger(true);
    const auto pather = world.MakePather();
    std::string body;
    const std::string program = WriteProgram(
        *pather, EProgramDialect::GCode,
        {RegularGroup({world.Sequence("drag", {P(1, 1, 0.01, P::FEED), P(2, 1, 0.01)})})}, &body);
    const auto lines = Lines(body);
    // The path has one cutting move, so three equal lines mean three passes. They survive the rule
    // against repeated lines because other moves stand between them.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "G01 X7.000 Y4.000"), 3);
    // A drag tool never starts the spindle.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "M03"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "M05"), 0);
    EXPECT_TRUE(AcceptedByRs274(program, {7}));
}

// A ramp's rate is worked out for each segment: the fastest at which neither the feed across nor
// the plunge rate down (the larger of both up) is exceeded.
TEST(Writer, RampRatesFollowEachSegment)
{
    const CWriterWorld world;
    const auto pather = world.MakePather();
    std::string body;
    // RAMP on the second point starts the ramped stretch, and FEED on the last one ends it. The
    // segments in between run down 4 and back up 4, each 5 long over 3 across.
    const std::string program = WriteProgram(
        *pather, EProgramDialect::GCode,
        {RegularGroup({world.Sequence("", {P(0, 0, 0, kFeedSlot), P(3, 0, 0, P::RAMP), P(6, 0, 4),
                                           P(3, 0, 0), P(0, 0, 0, P::FEED)})})},
        &body);
    const auto lines = Lines(body);
    // Skips the "%", the five setup codes and three rapids (up, across, down to just above the
    // start), then drops the three footer lines. The offset 9 holds only while spindle control is
    // off, since S, M03 and the dwell would add three lines.
    const std::vector<std::string> moves(lines.begin() + 9, lines.end() - 3);
    // Down 4 over 3 across: min(5 × 30 / 3, 5 × 10 / 4) = 12.5; back up: min(50, 5 × 30 / 4).
    const std::vector<std::string> expected = {
        "F10.00", "G01 X5.000 Y3.000 Z0.000",   "F30.00",     "G01 X8.000 Y3.000",
        "F12.50", "G01 X11.000 Y3.000 Z-4.000", "F37.50",     "G01 X8.000 Y3.000 Z0.000",
        "F30.00", "G01 X5.000 Y3.000",          "G00 Z0.500",
    };
    EXPECT_EQ(moves, expected) << body;
    EXPECT_TRUE(AcceptedByRs274(program, {1}));
}

// ShopBot's rates are per second and both speeds go on one line; its circle is a CG command.
TEST(Writer, ShopBotMovesAndRates)
{
    CWriterWorld world;
    world.machine.SetUseSpeedChanger(true);
    const auto pather = world.MakePather();
    std::string body;
    (void)WriteProgram(
        *pather, EProgramDialect::ShopBot,
        {RegularGroup({world.Sequence("", {P(2, 0, 0.1, P::CIRCLE_CW | P::STYLE_SLOT),
                                           P(0, 0, 0.1, P::CENTRE | P::FEED), P(2, 1, 0.1)})})},
        &body);
    const std::vector<std::string> expected = {
        "'Setup configuration",
        "SA,",
        "IF %(25) = 1 THEN GOSUB UnitsWarning",
        "JS, 1.00, 1.00",
        "JZ, 0.500",
        "J2, 7.000, 3.000",
        "TR, 10000, 1",
        "SO, 1, 1",
        "PAUSE 5",
        "J3, 7.000, 3.000, -0.095",
        "MS, 0.50, 0.17",
        "M3, 7.000, 3.000, -0.100",
        "CG, , 7.000, 3.000, -2.000, 0.000, T, 1, 0, 1, 1, 1, 0, 1, 0",
        "M2, 7.000, 4.000",
        "JZ, 0.500",
        "JH,",
        "SO, 1,0",
        "END",
        "",
        "UnitsWarning:",
        "MSGBOX(ToolPath uses english but shopbot using metric.  Abort?, YesNo, Units Error)",
        "IF &MsgAnswer=No RETURN",
        "END",
    };
    EXPECT_EQ(Lines(body), expected);
}

// ---- what must never reach a machine -------------------------------------------------------

// Names from documents and libraries cannot end a comment or start a command.
TEST(Writer, HostileNamesComeOutSafe)
{
    CWriterWorld world(ELengthUnit::Inches, 2, 0, "Lid) M30 (\r\nG00 Z-5 \"%\"");
    // Replaces the whole material list, so the part's material has to be the entry added next.
    world.materials = CMaterial();
    world.materials.Add({"Eiche (geölt)\nM03", 11, true, {}});
    // The number "2)" is no number, yet the tool is usable here: without a changer it is only
    // printed in comments. With a changer such a tool would be refused, as kRefused shows for
    // "T3".
    world.AddTool({"evil", "2)", "Fräser ø6 )\nG01 Z-9", 30, 10, 10000});
    const auto pather = world.MakePather();
    for (const bool gcode : {true, false}) {
        SCOPED_TRACE(gcode ? "G-code" : "ShopBot");
        const auto writer = world.MakePather();
        const std::string program = WriteProgram(
            *writer, (gcode) ? EProgramDialect::GCode : EProgramDialect::ShopBot,
            {RegularGroup({world.Sequence("", {P(1, 1, 0.1, kFeedSlot), P(2, 1, 0.1)})}),
             RegularGroup({world.Sequence("evil", {P(1, 1, 0.1, kFeedSlot), P(2, 1, 0.1)})})});
        for (const std::string& line : Lines(program)) {
            // A tab is allowed because the summary indents with it. Bytes of 0x80 and above fail
            // whether char is signed or not: they are either negative or not below 0x7F.
            EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) {
                return (c >= 0x20 && c < 0x7F) || c == '\t';
            })) << line;
            // RS274 comments do not nest, so a second bracket of either kind would end the comment
            // early or make the line invalid. Stops of the form "M00 (...)" do not begin with a
            // bracket and are left to the interpreter below.
            if (gcode && line.starts_with("(")) {
                EXPECT_EQ(std::count(line.begin(), line.end(), '('), 1) << line;
                EXPECT_EQ(std::count(line.begin(), line.end(), ')'), 1) << line;
                EXPECT_TRUE(line.ends_with(" )")) << line;
            }
        }
        // Each control character becomes one space, so the line break \r\n leaves two, and round
        // brackets become square ones.
        EXPECT_NE(program.find("Part being made: Lid] M30 [  G00 Z-5 \"%\"."), std::string::npos);
        // The ö takes two bytes in UTF-8 but gives a single question mark: replacement goes by
        // character, not by byte.
        EXPECT_NE(program.find("Eiche [ge?lt] M03"), std::string::npos);
        EXPECT_NE(program.find("Tool # 2], Fr?ser ?6 ] G01 Z-9"), std::string::npos);
        if (gcode) {
            EXPECT_TRUE(AcceptedByRs274(program, {1}));
        }
    }
}

// An inch mark ends neither kind of comment: a tool named for its size in inches is written as
// it is named, in the summary and in the stop that asks for it.
TEST(Writer, AToolsInchMarkStaysInItsName)
{
    CWriterWorld world(ELengthUnit::Inches, 2, 0, "Sign");
    world.AddTool({"quarter", "3", "1/4\" Flat End Mill", 30, 10, 10000});
    for (const EProgramDialect dialect : {EProgramDialect::GCode, EProgramDialect::ShopBot}) {
        SCOPED_TRACE(dialect == EProgramDialect::GCode ? "G-code" : "ShopBot");
        const auto writer = world.MakePather();
        const std::string program = WriteProgram(
            *writer, dialect,
            {RegularGroup({world.Sequence("", {P(1, 1, 0.1, kFeedSlot), P(2, 1, 0.1)})}),
             RegularGroup({world.Sequence("quarter", {P(1, 1, 0.1, kFeedSlot), P(2, 1, 0.1)})})});
        EXPECT_NE(program.find("Tool # 3, 1/4\" Flat End Mill"), std::string::npos) << program;
        // The stop appears because this tool is the second one. The first tool of a program gets
        // no stop, so a single run would not test this.
        EXPECT_NE(program.find("Change to tool 3, 1/4\" Flat End Mill"), std::string::npos)
            << program;
        if (dialect == EProgramDialect::GCode) {
            EXPECT_TRUE(AcceptedByRs274(program, {1, 3}));
        }
    }
}

TEST(Writer, SafeCommentTextKeepsPrintableAscii)
{
    EXPECT_EQ(SafeCommentText("a(b)c"), "a[b]c");
    // Return, newline, tab and DEL each become one space, hence two spaces after "line" and one at
    // the end. A tab inside a name goes too, although the summary's own indents keep theirs.
    EXPECT_EQ(SafeCommentText("line\r\nnext\ttab\x7f"), "line  next tab ");
    EXPECT_EQ(SafeCommentText("say \"hi\""), "say \"hi\"");
    // Characters of two and three bytes give one question mark each, and so does a lone 0x80,
    // which is not valid UTF-8.
    EXPECT_EQ(SafeCommentText("ø \xE2\x82\xAC \x80"), "? ? ?");
    EXPECT_EQ(SafeCommentText("%;'!"), "%;'!");
}

TEST(Writer, ToolNumbers)
{
    EXPECT_EQ(ParseToolNumber("4"), 4);
    EXPECT_EQ(ParseToolNumber(" 12 "), 12);
    // Zero is a valid number, so callers must test whether there is a result and not whether it is
    // zero.
    EXPECT_EQ(ParseToolNumber("0"), 0);
    // The whole text has to be a number: "4.5" is not cut down to 4 nor "1e3" to 1. The last entry
    // does not fit a 32-bit int and is refused rather than wrapped.
    for (const char* bad : {"", " ", "-1", "T4", "4)", "4.5", "1e3", "999999999999"})
        EXPECT_FALSE(ParseToolNumber(bad)) << bad;
}

// With a changer the program selects and changes tools itself; the spindle stops before each
// change and starts again (with its dwell) for the new tool.
TEST(Writer, ToolChangeWithChanger)
{
    CWriterWorld world;
    world.machine.SetUseSpeedChanger(true);
    // The tool's key "2" and its number "4" differ on purpose of the check: T4 shows that the
    // number is written, not the key.
    world.AddTool({"2", "4", "Eighth inch flat", 20, 8, 12000});
    const auto pather = world.MakePather();
    pather->SetToolChanger(true);
    std::string body;
    const std::string program =
        WriteProgram(*pather, EProgramDialect::GCode,
                     {RegularGroup({world.Sequence("1", {P(1, 1, 0.1, kFeedSlot), P(2, 1, 0.1)})}),
                      RegularGroup({world.Sequence("2", {P(1, 2, 0.1, kFeedSlot), P(2, 2, 0.1)})})},
                     &body);
    const auto lines = Lines(body);
    const auto change = std::find(lines.begin(), lines.end(), "T4 M06");
    ASSERT_NE(change, lines.end());
    // Up first, then the spindle off, then the change, with nothing in between.
    EXPECT_EQ(*(change - 2), "G00 Z0.500");
    EXPECT_EQ(*(change - 1), "M05");
    // With a changer the first tool is selected by the program too, unlike the manual case, where
    // it is expected to be loaded already.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "T1 M06"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "M03"), 2);
    // Both searches start at the change, so the first tool's lines cannot match. If the speed were
    // missing, its search would give the end, which is not less than any position, and the test
    // would fail.
    EXPECT_TRUE(std::find(change, lines.end(), "S 12000") < std::find(change, lines.end(), "M03"));
    EXPECT_FALSE(pather->GetWarnings().HasMessages());
    // With a changer the summary asks for no spindle speed.
    EXPECT_EQ(program.find("Set spindle speed"), std::string::npos);
    EXPECT_TRUE(AcceptedByRs274(program, {1, 4}));
}

// The operator's stop before a tool change: "Change to tool %1, %2".
constexpr unsigned kChangeToTool = 2320;

// Without a changer the program stops before every change with the next tool named; the
// operator hears once that tools must be changed by hand.
TEST(Writer, ManualToolChangeStopsTheProgram)
{
    for (const bool gcode : {true, false}) {
        SCOPED_TRACE(gcode ? "G-code" : "ShopBot");
        CWriterWorld world;
        world.machine.SetUseSpeedChanger(true);
        world.AddTool({"2", "4", "Eighth inch flat", 20, 8, 12000});
        const auto pather = world.MakePather();
        // ShopBot has no tool-change command: a changer changes nothing there.
        if (!gcode) pather->SetToolChanger(true);
        std::string body;
        // The tools go 1, 2, 1, so there are two changes but three spindle starts.
        const std::string program = WriteProgram(
            *pather, (gcode) ? EProgramDialect::GCode : EProgramDialect::ShopBot,
            {RegularGroup({world.Sequence("1", {P(1, 1, 0.1, kFeedSlot), P(2, 1, 0.1)})}),
             RegularGroup({world.Sequence("2", {P(1, 2, 0.1, kFeedSlot), P(2, 2, 0.1)})}),
             RegularGroup({world.Sequence("1", {P(1, 3, 0.1, kFeedSlot), P(2, 3, 0.1)})})},
            &body);
        const auto lines = Lines(body);
        // The stop's words come from the string table (string 2320), in the words every program
        // written so far holds.
        const std::string askForTwo =
            GetResourceStringWithArguments(kChangeToTool, {"4", "Eighth inch flat"});
        EXPECT_EQ(askForTwo, "Change to tool 4, Eighth inch flat");
        // G-code carries the words as a comment on the stop itself. ShopBot needs two lines, the
        // comment and then PAUSE, which is checked below.
        const std::string stopToTwo = gcode ? "M00 (" + askForTwo + ")" : "'" + askForTwo;
        const auto stop = std::find(lines.begin(), lines.end(), stopToTwo);
        ASSERT_NE(stop, lines.end());
        EXPECT_EQ(*(stop - 1), gcode ? "M05" : "SO, 1, 0");
        EXPECT_EQ(*(stop - 2), gcode ? "G00 Z0.500" : "JZ, 0.500");
        if (!gcode) {
            EXPECT_EQ(*(stop + 1), "PAUSE");
        }
        const std::string stopToOne = gcode ? "M00 (Change to tool 1, Quarter inch flat)"
                                            : "'Change to tool 1, Quarter inch flat";
        // Tool 1 is used twice but asked for once, on the way back from tool 4.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), stopToOne), 1);
        // The first tool is the operator's to load: no stop before it.
        EXPECT_LT(std::find(lines.begin(), lines.end(), stopToOne), lines.end());
        EXPECT_EQ(std::count(lines.begin(), lines.end(), gcode ? "M03" : "SO, 1, 1"), 3);
        // Two changes take place, yet the warning must be given once, not once for each change.
        const auto& warnings = pather->GetWarnings().GetWarnings();
        EXPECT_EQ(
            std::count(warnings.begin(), warnings.end(), "Manual tool changes will be required."),
            1);
        if (!gcode) {
            EXPECT_EQ(std::count(warnings.begin(), warnings.end(),
                                 "Automatic Tool Change has not been implemented"),
                      1);
        }
        if (gcode) {
            EXPECT_TRUE(AcceptedByRs274(program, {1, 4}));
        }
    }
}

struct CRefusedCase
{
    const char* name;
    CToolEntry tool;
    // The number has to be readable only when the program itself selects the tool, so the cases
    // with a bad number switch the changer on.
    bool toolChanger;
    // A part of the message, looked for with find, so the rest of the wording may change.
    const char* error;
};

const CRefusedCase kRefused[] = {
    {"ZeroFeed", {"bad", "3", "Dull", 0, 10, 10000}, false, "feed rate or the plunge rate"},
    {"NegativePlunge", {"bad", "3", "Dull", 30, -1, 10000}, false, "feed rate or the plunge rate"},
    {"ToolNumberNotANumber", {"bad", "T3", "Odd", 30, 10, 10000}, true, "needs a tool number"},
    {"ToolNumberEmpty", {"bad", "", "Odd", 30, 10, 10000}, true, "needs a tool number"},
    {"ToolNumberNegative", {"bad", "-3", "Odd", 30, 10, 10000}, true, "needs a tool number"},
};

class RefusedSequence : public ::testing::TestWithParam<CRefusedCase>
{};

// A run that would cut wrongly is not written at all, and its cut hears why.
TEST_P(RefusedSequence, WritesNothingAndFailsTheCut)
{
    const CRefusedCase& c = GetParam();
    CWriterWorld world;
    world.AddTool(c.tool);
    const auto pather = world.MakePather();
    pather->SetToolChanger(c.toolChanger);
    // Writes header, run and footer by hand instead of through WriteProgram, each into its own
    // stream, so that the moves can be compared with an empty text.
    std::ostringstream header;
    pather->WriteHeader(header);
    std::ostringstream moves;
    // Starts the cut with an empty list, so the error found below belongs to this run.
    pather->ClearCutMessages();
    pather->WriteSequence(
        moves, RegularGroup({world.Sequence("bad", {P(1, 1, 0.1, kFeedSlot), P(2, 1, 0.1)})}), {});
    EXPECT_EQ(moves.str(), "");
    // Has to stop the test on failure, because front() on an empty error list is undefined.
    ASSERT_TRUE(pather->GetCutMessages().Failed());
    EXPECT_NE(pather->GetCutMessages().GetErrors().front().find(c.error), std::string::npos);
    // A refused run must not be recorded either, or the summary would count a cut that the program
    // does not hold.
    EXPECT_TRUE(pather->GetRuns().empty());
    std::ostringstream footer;
    pather->WriteFooter(footer);
    std::string summary;
    pather->GetSummary(summary);
    // Time is distance divided by rate, so a counted run with a feed of 0 would print as infinity
    // or not-a-number.
    EXPECT_EQ(summary.find("inf"), std::string::npos);
    EXPECT_EQ(summary.find("nan"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Writer, RefusedSequence, ::testing::ValuesIn(kRefused),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// ---- summary -------------------------------------------------------------------------------

// Bounds are measured in program coordinates: zero at the bottom of a 0.75 thick part lifts
// every height by 0.75, and a millimetre part (10 mm wide) written as an inch program reports
// inches.
TEST(Writer, SummaryBoundsAndUnits)
{
    const CWriterWorld bottom(ELengthUnit::Inches, 2, 1);
    const auto pather = bottom.MakePather();
    (void)WriteProgram(
        *pather, EProgramDialect::GCode,
        {RegularGroup({bottom.Sequence("", {P(1, 1, 0.25, kFeedSlot), P(2, 1, 0.25)})})});
    std::string summary;
    pather->GetSummary(summary);
    EXPECT_NE(summary.find("( Z zero is at the bottom of the part.  )"), std::string::npos);
    // With the part's bottom at 0, a cut 0.25 deep ends at 0.75 - 0.25 = 0.500, and the retract
    // height is 0.75 + 0.5 = 1.250.
    EXPECT_NE(summary.find("( \t Z min: 0.500   Z max: 1.250  )"), std::string::npos) << summary;

    CWriterWorld metric(ELengthUnit::Millimetres);
    const auto inches = metric.MakePather(ELengthUnit::Inches);
    (void)WriteProgram(
        *inches, EProgramDialect::GCode,
        {RegularGroup({metric.Sequence("", {P(0, 0, 2.54, kFeedSlot), P(25.4, 0, 2.54)})})});
    std::string inchSummary;
    inches->GetSummary(inchSummary);
    EXPECT_NE(inchSummary.find("( Total machining distance: 1.00 inches  )"), std::string::npos)
        << inchSummary;
    // The path's X 0 lies in the middle of the 10 mm width, 5 mm from the program's zero: 5 / 25.4
    // = 0.197. The cut of 25.4 mm adds exactly 1 inch.
    EXPECT_NE(inchSummary.find("( \t X min: 0.197   X max: 1.197  )"), std::string::npos)
        << inchSummary;
}

TEST(Writer, CancelStopsBetweenRuns)
{
    const CWriterWorld world;
    const auto pather = world.MakePather();
    std::ostringstream header;
    pather->WriteHeader(header);
    CCancelSource cancel;
    // Cancelled before the call, so not even the first run may be written. The header has a stream
    // of its own and does not disturb the comparison.
    cancel.Cancel();
    std::ostringstream moves;
    pather->WriteSequence(moves, RegularGroup({world.Sequence("", {P(1, 1, 0.1, kFeedSlot)})}),
                          cancel.GetToken());
    EXPECT_EQ(moves.str(), "");
}

// ---- numbers -------------------------------------------------------------------------------

TEST(Writer, NumbersIgnoreTheLocale)
{
    CWriterWorld world;
    world.machine.SetUseSpeedChanger(true);
    // Fractions in the coordinates and a ramp with a calculated rate put decimals into the moves
    // as well as the feeds.
    const std::vector<CToolPathGroup> groups = {RegularGroup({world.Sequence(
        "", {P(1.25, 1.5, 0.125, kFeedSlot), P(2.75, 1, 0.3, P::RAMP), P(3, 2, 0.1)})})};
    // Both reference texts have to be written before the comma locale is set, or the comparison
    // would hold even if both used commas.
    const std::string plain = WriteProgram(*world.MakePather(), EProgramDialect::GCode, groups);
    const std::string plainShopBot =
        WriteProgram(*world.MakePather(), EProgramDialect::ShopBot, groups);
    // The locale is held by this object, so it must stay in scope until the programs below are
    // written.
    const CCommaLocale comma;
    // Fails where no such locale is installed, since the comparisons would then pass without
    // testing anything.
    ASSERT_TRUE(comma.IsActive()) << "no decimal-comma locale installed";
    EXPECT_EQ(WriteProgram(*world.MakePather(), EProgramDialect::GCode, groups), plain);
    EXPECT_EQ(WriteProgram(*world.MakePather(), EProgramDialect::ShopBot, groups), plainShopBot);
    // Looks for a comma between two digits, as in "1,250". This works for G-code only, because
    // ShopBot separates its fields with commas. Reading one past a comma at the very end is
    // allowed: a std::string gives a null character there.
    for (std::size_t at = plain.find(','); at != std::string::npos; at = plain.find(',', at + 1))
        EXPECT_FALSE(at > 0 && std::isdigit(static_cast<unsigned char>(plain[at - 1])) &&
                     std::isdigit(static_cast<unsigned char>(plain[at + 1])));
    EXPECT_TRUE(AcceptedByRs274(plain, {1}));
}

// ---- dialects ------------------------------------------------------------------------------

// A dialect no table describes is a programming error: the program stops, in every build, rather
// than write a program in another dialect than the one asked for.
TEST(WriterDeathTest, ADialectWithoutAWriterStops)
{
    // The value 2 is neither of the two dialects. It is tried at three entrances: making a writer,
    // switching a pather, and putting the summary into a finished text.
    const auto unknown = static_cast<EProgramDialect>(2);
    EXPECT_DEATH((void)CDialectWriter::Make(unknown, {}),
                 "a program dialect without a description");
    // The statement runs in a child process, so the world is built inside it and the parent test
    // goes on unchanged.
    EXPECT_DEATH(
        {
            CWriterWorld world;
            world.MakePather()->SetDialect(unknown);
        },
        "a program dialect without a description");
    std::string program = "%\r\nM30\r\n%\r\n";
    EXPECT_DEATH(CToolPather::AssembleProgram(program, "( summary )\r\n", unknown),
                 "a program dialect without a description");
}

}  // namespace
