// Reading POV-Ray's console output: the progress records it rewrites in place, split anywhere
// between the pieces a pipe delivers, the whole log kept as a terminal shows it, and the tail a
// failure message quotes.
#include "simulation/povrayoutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The output of a small render as POV-Ray writes it with +V.
const std::string kRender = "Parser Options\n"
                            "  Input file: scene.pov\n"
                            "==== [Rendering...] ====\n"
                            "Rendered 1024 of 4000 pixels (25%)\r"
                            "Rendered 2048 of 4000 pixels (51%)\r"
                            "Rendered 4000 of 4000 pixels (100%)\n"
                            "Render Statistics\n"
                            "POV-Ray finished\n";
const std::string kRenderLog = "Parser Options\n"
                               "  Input file: scene.pov\n"
                               "==== [Rendering...] ====\n"
                               "Rendered 4000 of 4000 pixels (100%)\n"
                               "Render Statistics\n"
                               "POV-Ray finished\n";

CPovRayOutput Read(const std::vector<std::string>& pieces)
{
    CPovRayOutput output;
    for (const std::string& piece : pieces)
        output.Append(piece);
    return output;
}

TEST(PovRayOutput, TheLogKeepsEveryLineAndOnlyTheLastStateOfARewrittenOne)
{
    // Whole, a byte at a time, and cut at every place.
    EXPECT_EQ(Read({kRender}).GetText(), kRenderLog);
    std::vector<std::string> bytes;
    for (const char c : kRender)
        bytes.emplace_back(1, c);
    EXPECT_EQ(Read(bytes).GetText(), kRenderLog);
    for (std::size_t cut = 0; cut <= kRender.size(); ++cut) {
        SCOPED_TRACE(cut);
        const CPovRayOutput output = Read({kRender.substr(0, cut), kRender.substr(cut)});
        EXPECT_EQ(output.GetText(), kRenderLog);
        EXPECT_EQ(output.GetProgress(), (CPovRayOutput::CProgress{4000, 4000}));
    }
    // "\r\n" ends a line as "\n" does.
    EXPECT_EQ(Read({"one\r", "\ntwo\r\n"}).GetText(), "one\ntwo\n");
}

TEST(PovRayOutput, TheProgressIsTheLastCompleteRecord)
{
    struct CCase
    {
        const char* name;
        std::vector<std::string> pieces;
        CPovRayOutput::CProgress progress;
        int percent;
    };
    const std::vector<CCase> cases = {
        {"none yet", {"Parsing...\n"}, {0, 0}, 0},
        {"one record", {"Rendered 1024 of 4096 pixels (25%)\r"}, {1024, 4096}, 25},
        {"the later record", {"Rendered 1 of 3 pixels\rRendered 2 of 3 pixels\r"}, {2, 3}, 66},
        {"an unfinished record waits", {"Rendered 1 of 4 pixels\rRendered 3 of 4 pix"}, {1, 4}, 25},
        {"split in its number", {"Rendered 30", "72 of 4096 pixels\n"}, {3072, 4096}, 75},
        {"after a warning line",
         {"Warning: x\n  Rendered 4096 of 4096 pixels\n"},
         {4096, 4096},
         100},
        {"not a record", {"Rendered the scene of 3 pixels\nRendered 5 of 0 pixels\n"}, {0, 0}, 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CPovRayOutput output = Read(c.pieces);
        EXPECT_EQ(output.GetProgress(), c.progress);
        EXPECT_EQ(output.GetProgress().GetPercent(), c.percent);
    }
}

TEST(PovRayOutput, TheTailIsTheLastWholeLinesThatFit)
{
    CPovRayOutput output;
    output.Append("first line\nFile 'scene.pov' line 3: Parse Error\nRender failed\n\n");
    EXPECT_EQ(output.GetTail(1000), "first line\nFile 'scene.pov' line 3: Parse Error\n"
                                    "Render failed");
    EXPECT_EQ(output.GetTail(50), "File 'scene.pov' line 3: Parse Error\nRender failed");
    EXPECT_EQ(output.GetTail(13), "Render failed");
    // A last line longer than the room keeps its end.
    EXPECT_EQ(output.GetTail(6), "failed");
    EXPECT_EQ(CPovRayOutput().GetTail(100), "");
    // The whole log stays, however long it grows.
    CPovRayOutput longLog;
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        const std::string line = "line " + std::to_string(i) + "\n";
        longLog.Append(line);
        expected += line;
    }
    EXPECT_EQ(longLog.GetText(), expected);
}

}  // namespace
