// The tool-path job on a document holding every machinable kind of cut: the programs it writes
// (both formats, both program units, one file or one per tool) satisfy a G-code interpreter and
// open with the machining summary; one file per tool follows the tools that cut; a cancel (also
// one that comes while a thread waits), a failed write or save, or a cut with an error changes no
// program file and leaves no temporary file behind.
#include "allocationcount.h"
#include "core/stringtable.h"
#include "cuts/circlecut.h"
#include "cuts/cutcontainer.h"
#include "cuts/drillcut.h"
#include "cuts/ellipsecut.h"
#include "cuts/linecutfixtures.h"
#include "cuts/rectanglecut.h"
#include "cuts/roundedrectanglecut.h"
#include "cuts/textcut.h"
#include "document/toolpathjob.h"
#include "documentfixture.h"
#include "support/filesizelimit.h"
#include "support/rs274judge.h"
#include "support/tempfolder.h"
#include "support/toolpathconfigsupport.h"
#include "toolpath/generationfixture.h"
#include "toolpath/toolpathstrategy.h"
#include "toolpath/writerfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <latch>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace DOCUMENT_TEST {
namespace {

namespace fs = std::filesystem;
constexpr int kOn = CCutToolPathConfig::LOCATION_ON_LINE;
constexpr int kOutside = CCutToolPathConfig::LOCATION_OUTSIDE;
constexpr int kInside = CCutToolPathConfig::LOCATION_INSIDE;
constexpr const char* kOldProgram = "the program of yesterday\r\n";

// A tool of the generation fixture under its own ID and number.
CMillToolConfiguration JobTool(const std::string& id, double diameter, double freeLength = 3.0)
{
    CGenerationTool wanted;
    wanted.diameter = diameter;
    CMillToolConfiguration tool = CGenerationWorld::MakeTool(wanted);
    tool.GetGeneralInfo().SetToolID(id);
    tool.GetGeneralInfo().SetToolNumber(id);
    tool.GetGeometry().SetFreeLength(freeLength);
    tool.GetGeometry().SetCuttingLength(std::min(2.0, freeLength));
    return tool;
}

class ToolPathJob : public CDocumentTest
{
  protected:
    ToolPathJob()
    {
        services->toolLibrary.AddTool(JobTool("1", 0.25));
        services->toolLibrary.AddTool(JobTool("2", 0.125));
        // Too short to reach the bottom of a deep cut: the spindle would hit the part.
        services->toolLibrary.AddTool(JobTool("3", 0.125, 0.2));

        auto outline = std::make_unique<CRectangleCut>();
        outline->SetCenter({0, 0});
        outline->SetWidth(8);
        outline->SetHeight(6);
        Add(std::move(outline), "outline", "1", kOutside, 0.75, true);
        Add(LINE_CUT_TEST::MakePolyline({{-3, -2}, {-1, -2}, {-1, -1}, {-3, -1}}, true), "square",
            "2", kOn, 0.2);
        auto circle = std::make_unique<CCircleCut>();
        circle->SetCenter({2.5, 1.5});
        circle->SetRadius(0.75);
        Add(std::move(circle), "circle", "2", kOn, 0.3);
        auto hole = std::make_unique<CDrillCut>();
        hole->SetReferencePoint({2.5, -1.5}, false);
        Add(std::move(hole), "hole", "1", kOn, 0.5);
        auto text = std::make_unique<CTextCut>();
        EXPECT_TRUE(text->SetText("MX"));
        EXPECT_TRUE(text->SetFontInfo(CTextCut::CFontInfo("DejaVu Sans", false, false)));
        EXPECT_TRUE(text->SetSizing(36));
        text->SetFilled(false);
        Add(std::move(text), "text", "2", kOn, 0.1);
        // A group machines its members, each with its own settings.
        auto rounded = std::make_unique<CRoundedRectangleCut>();
        rounded->SetCenter({-2.5, 1.5});
        rounded->SetWidth(2);
        rounded->SetHeight(1.5);
        rounded->SetRounding(0.25);
        Configure(*rounded, "rounded", "1", kInside, 0.25);
        Add(MakeGroup({CSharedPointerWContainer(std::move(rounded))}, "group"));
        auto pocket = std::make_unique<CEllipseCut>();
        pocket->SetCenter({0.5, -1.5});
        pocket->SetWidth(2.0);
        pocket->SetHeight(1.2);
        pocket->GetToolPathConfig().SetFilled(true);
        Add(std::move(pocket), "pocket", "1", kOn, 0.2);
        document.SetModifiedFlag(false);
    }

    static void Configure(CBaseCut& cut, const std::string& name, const std::string& tool,
                          int location, double depth, bool tabs = false)
    {
        ConfigureTestCut(cut, name, tool, location, depth);
        CCutToolPathConfig& config = cut.GetToolPathConfig();
        if (tabs) {
            config.SetUseTabs(true, true);
            config.GetTabHolders().SetHeight(0.2);
            config.GetTabHolders().SetLength(0.4);
            for (const double position : {10.0, 35.0, 60.0, 85.0})
                config.GetTabHolders().AddPosition(0, 0, position);
        }
    }

    void Add(std::unique_ptr<CBaseCut> cut, const std::string& name, const std::string& tool,
             int location, double depth, bool tabs = false)
    {
        Configure(*cut, name, tool, location, depth, tabs);
        Add(CSharedPointerWContainer(std::move(cut)));
    }

    void Add(const CSharedPointerWContainer& cut) { document.AddCut(cut, -1); }

    [[nodiscard]] CToolPathJobInput Input(const CToolPathOptions& options) const
    {
        return PrepareToolPathJob(document, options,
                                  {std::make_shared<const CMillMachineConfiguration>(machine),
                                   services->GetToolLibrarySnapshot(),
                                   std::make_shared<const CMaterial>(services->materials)});
    }

    [[nodiscard]] CToolPathOptions Options(bool gcode = true, bool separate = false) const
    {
        CToolPathOptions options;
        options.Dialect = gcode ? EProgramDialect::GCode : EProgramDialect::ShopBot;
        options.FileName = folder / (gcode ? "sign.nc" : "sign.sbp");
        options.SeparateFiles = separate;
        options.SpindleControl = true;
        options.ToolChanger = true;
        return options;
    }

    CMillMachineConfiguration machine;
    CTempFolder folder;
};

// ---- programs -----------------------------------------------------------------------------

struct CProgramCase
{
    const char* name;
    bool gcode;
    ELengthUnit units;
    bool separate;
    std::vector<const char*> files;
};

class ToolPathJobPrograms : public ToolPathJob, public ::testing::WithParamInterface<CProgramCase>
{};

TEST_P(ToolPathJobPrograms, PassTheInterpreterAndOpenWithTheSummary)
{
    const CProgramCase& c = GetParam();
    CToolPathOptions options = Options(c.gcode, c.separate);
    options.Units = c.units;
    std::vector<int> progress;
    const CToolPathJobOutcome outcome = RunToolPathJob(
        Input(options), CCancelToken(), [&](int value) { progress.push_back(value); });

    ASSERT_TRUE(outcome.Results.AllSucceeded()) << Describe(outcome.Results);
    // Every cut, the pocket included, gives a tool path.
    EXPECT_EQ(Describe(outcome.Results).find(GetResourceString(1241)), std::string::npos)
        << Describe(outcome.Results);
    EXPECT_FALSE(outcome.Cancelled);
    std::vector<fs::path> expected;
    std::string names;
    for (const char* file : c.files) {
        expected.push_back(folder / file);
        names += names.empty() ? "" : " ";
        names += file;
    }
    EXPECT_EQ(outcome.Files, expected);
    EXPECT_EQ(folder.ListNames(), names);  // no temporary file is left
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.front(), 3);
    EXPECT_EQ(progress.back(), 99);

    const std::string unit = c.units == ELengthUnit::Millimetres ? "millimeter" : "inches";
    for (const fs::path& file : expected) {
        SCOPED_TRACE(file.filename().string());
        const std::string program = ReadFileText(file);
        // The summary comes first (after the "%" that opens a G-code program), before any move.
        const std::string opening = c.gcode ? "%\r\n( " : "' ";
        EXPECT_TRUE(program.starts_with(opening)) << program.substr(0, 200);
        const std::size_t firstMove = program.find(c.gcode ? "G01" : "M3");
        ASSERT_NE(firstMove, std::string::npos);
        EXPECT_LT(program.find("machining distance"), firstMove);
        EXPECT_NE(program.find(unit), std::string::npos);
        if (c.gcode) {
            EXPECT_TRUE(AcceptedByRs274(program, {1, 2}));
        }
    }
}

const CProgramCase kProgramCases[] = {
    {"GCodeInches", true, ELengthUnit::Inches, false, {"sign.nc"}},
    {"GCodeMillimetres", true, ELengthUnit::Millimetres, false, {"sign.nc"}},
    {"ShopBotInches", false, ELengthUnit::Inches, false, {"sign.sbp"}},
    {"ShopBotMillimetres", false, ELengthUnit::Millimetres, false, {"sign.sbp"}},
    {"GCodePerTool",
     true,
     ELengthUnit::Inches,
     true,
     {"sign (Part 1 of 2).nc", "sign (Part 2 of 2).nc"}},
    {"ShopBotPerToolMillimetres",
     false,
     ELengthUnit::Millimetres,
     true,
     {"sign (Part 1 of 2).sbp", "sign (Part 2 of 2).sbp"}},
};

INSTANTIATE_TEST_SUITE_P(Programs, ToolPathJobPrograms, ::testing::ValuesIn(kProgramCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ToolPathJob, PerToolFilesFollowTheToolsFirstUseAndChangeNoTool)
{
    const CToolPathJobInput input = Input(Options(true, true));
    // One representation per cut, the group's member included.
    EXPECT_EQ(input.Source.GetShapes().size(), 7U);
    const CToolPathJobOutcome outcome = RunToolPathJob(input, CCancelToken());
    ASSERT_EQ(outcome.Files.size(), 2U) << Describe(outcome.Results);
    // The outline (tool 1) comes first: part 1 holds tool 1's cuts, part 2 tool 2's.
    const std::string first = ReadFileText(outcome.Files[0]);
    const std::string second = ReadFileText(outcome.Files[1]);
    EXPECT_EQ(first.find("M06"), std::string::npos);
    EXPECT_EQ(second.find("M06"), std::string::npos);
    EXPECT_TRUE(AcceptedByRs274(first, {1}));
    EXPECT_TRUE(AcceptedByRs274(second, {2}));
}

TEST_F(ToolPathJob, OneToolWritesTheNamedFileAndKeepsTheToolChanger)
{
    CToolPathOptions options = Options(true, true);
    options.SelectedOnly = true;
    document.SelectCut(*std::next(document.GetCutList().begin(), 0), false, false);
    document.SelectCut(*std::next(document.GetCutList().begin(), 3), false, false);
    const CToolPathJobOutcome outcome = RunToolPathJob(Input(options), CCancelToken());
    ASSERT_EQ(outcome.Files, std::vector<fs::path>{folder / "sign.nc"})
        << Describe(outcome.Results);
    const std::string program = ReadFileText(folder / "sign.nc");
    EXPECT_NE(program.find("M06"), std::string::npos);
    EXPECT_TRUE(AcceptedByRs274(program, {1}));
}

// A member selected inside a group is machined with its own settings, as its group machines it
// while the group uses its members' settings, whatever the group is set to in the document; so is
// a text in a group laid along a member of another group. The copies a program is made of take
// nothing from the document's groups.
TEST_F(ToolPathJob, ASelectedMemberIsMachinedWithItsOwnSettingsWhateverItsGroupSays)
{
    const CSharedPointerWContainer group = *std::next(document.GetCutList().begin(), 5);
    ASSERT_EQ(group->GetCut()->GetName(false), "group");
    CCutArray members;
    group->GetCut()->GetChildren(members, false);
    ASSERT_EQ(members.size(), 1U);
    const CSharedPointerWContainer rounded = members.front();
    auto made = std::make_unique<CTextCut>();
    EXPECT_TRUE(made->SetText("MX"));
    EXPECT_TRUE(made->SetFontInfo(CTextCut::CFontInfo("DejaVu Sans", false, false)));
    EXPECT_TRUE(made->SetSizing(24));
    EXPECT_TRUE(made->SetCurveType(CTextCut::CURVATURE_PATH));
    made->SetFilled(false);
    Configure(*made, "along", "2", kOn, 0.1);
    const CSharedPointerWContainer text(std::move(made));
    ASSERT_TRUE(dynamic_cast<CTextCut&>(*text->GetCut()).SetPathCut(rounded));
    const CSharedPointerWContainer holder = MakeGroup({text}, "holder");
    Add(holder);

    CToolPathOptions options = Options();
    options.SelectedOnly = true;
    const auto programOf = [&](const CCutArray& selected) {
        document.ClearSelection(false);
        for (const CSharedPointerWContainer& cut : selected)
            document.SelectCut(cut, false, false);
        const CToolPathJobOutcome outcome = RunToolPathJob(Input(options), CCancelToken());
        EXPECT_EQ(outcome.Files.size(), 1U) << Describe(outcome.Results);
        return outcome.Files.empty() ? std::string() : ReadFileText(outcome.Files.front());
    };
    const std::string asMembers = programOf({group, holder});
    ASSERT_TRUE(AcceptedByRs274(asMembers, {1, 2}));
    EXPECT_EQ(programOf({rounded, text}), asMembers);

    for (const CSharedPointerWContainer& each : {group, holder}) {
        auto& parent = dynamic_cast<CGroupCut&>(*each->GetCut());
        Configure(parent, parent.GetName(false), "1", kOutside, 0.5);
        parent.SetUseMemberToolPaths(false);
    }
    EXPECT_NE(programOf({group, holder}), asMembers) << "the groups' own settings";
    EXPECT_EQ(programOf({rounded, text}), asMembers);
}

// A job of many cuts with the tools alternating (enough cuts for the programs' room to be
// estimated on the way) writes each program exactly as if every cut were generated first, on one
// thread, and written after in cut order: the writing beside the generation changes no byte.
TEST_F(ToolPathJob, ManyCutsAreWrittenAsIfGeneratedFirstInCutOrder)
{
    for (int i = 0; i < 60; ++i) {
        auto circle = std::make_unique<CCircleCut>();
        circle->SetCenter({-3.6 + (i % 10) * 0.8, -2.5 + (i / 10) * 0.8});
        circle->SetRadius(0.1 + 0.02 * (i % 7));
        Add(std::move(circle), "ring " + std::to_string(i), i % 3 == 0 ? "1" : "2", kOn, 0.1);
    }
    for (const bool separate : {false, true}) {
        SCOPED_TRACE(separate ? "one file per tool" : "one file");
        const CToolPathOptions options = Options(true, separate);
        const CToolPathJobInput input = Input(options);
        const CToolPathJobOutcome outcome = RunToolPathJob(input, CCancelToken());
        ASSERT_EQ(outcome.Files.size(), separate ? 2U : 1U) << Describe(outcome.Results);

        const CToolPathSource& source = input.Source;
        const auto makePather = [&] {
            std::unique_ptr<CToolPather> pather =
                CToolPather::Create(options.Units, source.GetPart(), nullptr, options.XYRotation,
                                    source.GetLibraries());
            pather->ClearAll();
            pather->SetSpindleControl(options.SpindleControl);
            pather->SetToolChanger(!separate && options.ToolChanger);
            return pather;
        };
        std::vector<CCutToolPaths> generated;
        CResultWMessages warnings;
        CToolPathThreads alone;
        alone.Helpers = 0;
        GenerateToolPaths(source, makePather, true, generated, warnings, CCancelToken(), {}, alone);
        // The outline (tool 1) is the first cut: tool 1's cuts go to the first file.
        std::vector<std::vector<CToolPathGroup>> groupsOfFiles(outcome.Files.size());
        for (std::size_t i = 0; i < generated.size(); ++i) {
            CCutToolPathConfig resolved;
            source.GetShapes()[i]->Config.GetResolvedCopy(resolved);
            const std::size_t file = separate && resolved.GetLibraryToolToUse() == "2" ? 1 : 0;
            groupsOfFiles[file].insert(groupsOfFiles[file].end(), generated[i].Groups.begin(),
                                       generated[i].Groups.end());
        }
        for (std::size_t f = 0; f < outcome.Files.size(); ++f) {
            const std::string program = ReadFileText(outcome.Files[f]);
            const std::unique_ptr<CToolPather> writer = makePather();
            EXPECT_EQ(program, WriteProgram(*writer, options.Dialect, groupsOfFiles[f]))
                << outcome.Files[f];
            EXPECT_TRUE(AcceptedByRs274(program, separate
                                                     ? std::vector<int>{static_cast<int>(f) + 1}
                                                     : std::vector<int>{1, 2}));
        }
    }
}

// A program goes to its file as it is made, not into memory: half-way through a job of many cuts
// the temporary file beside the target already holds what was written, while the target is still
// the old program; at the end the program is the target and nothing else is left.
TEST_F(ToolPathJob, TheProgramGoesToItsFileAsItIsMade)
{
    // Rings of many points cut in many passes: the program is many times the writer's buffer.
    for (int i = 0; i < 60; ++i) {
        const CDPoint2D centre(-3.6 + (i % 10) * 0.8, -2.5 + (i / 10) * 0.8);
        const auto corner = [&](int k) {
            return centre + CDPoint2D(0.3 * std::cos(k * 0.157), 0.3 * std::sin(k * 0.157));
        };
        auto ring = std::make_unique<CLineCut>();
        for (int k = 1; k <= 40; ++k)
            EXPECT_TRUE(ring->AddSegment(CDLine2D(corner(k - 1), corner(k % 40)), false, false));
        ring->SetClosed(true);
        Add(std::move(ring), "ring " + std::to_string(i), "2", kOn, 0.75);
    }
    const fs::path old = folder.Write("sign.nc", kOldProgram);
    // The bytes beside the target at the first progress past half-way.
    std::uintmax_t halfWay = 0;
    bool seen = false;
    const CToolPathJobOutcome outcome =
        RunToolPathJob(Input(Options()), CCancelToken(), [&](int value) {
            if (seen || value < 50) return;
            seen = true;
            for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
                if (entry.path() != old) halfWay += entry.file_size();
            EXPECT_EQ(ReadFileText(old), kOldProgram);
        });
    ASSERT_EQ(outcome.Files, std::vector<fs::path>{old}) << Describe(outcome.Results);
    EXPECT_TRUE(seen);
    EXPECT_GT(halfWay, 0U) << "nothing was written beside the target half-way through the job";
    EXPECT_LT(halfWay, fs::file_size(old));
    EXPECT_EQ(folder.ListNames(), "sign.nc");
}

// One file per tool holds only tools that cut something: a cut that gives nothing (an inside circle
// no wider than its tool) brings no tool, and a tool whose only cut gave nothing (it lies above the
// part) gets no file. With one tool left, the named file is written.
TEST_F(ToolPathJob, ACutThatGivesNothingBringsNoFileIntoTheSplit)
{
    const struct
    {
        const char* name;
        std::function<void(CBaseCut& circle)> change;
    } cases[] = {
        {"an inside circle no wider than its tool",
         [](CBaseCut& circle) {
             dynamic_cast<CCircleCut&>(circle).SetRadius(0.05);
             circle.GetToolPathConfig().SetLocationType(kInside);
         }},
        {"a circle above the part",
         [](CBaseCut& circle) { circle.GetToolPathConfig().SetFinishDepth(0.0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        while (!document.GetCutList().empty())
            document.RemoveCut(document.GetCutList().front());
        auto first = std::make_unique<CCircleCut>();
        first->SetCenter({-2, 0});
        first->SetRadius(1.0);
        Configure(*first, "nothing", "2", kOn, 0.2);
        c.change(*first);
        Add(CSharedPointerWContainer(std::move(first)));
        auto second = std::make_unique<CCircleCut>();
        second->SetCenter({2, 0});
        second->SetRadius(1.0);
        Add(std::move(second), "cut", "1", kOn, 0.2);
        const CTempFolder here;
        CToolPathOptions options = Options(true, true);
        options.FileName = here / "sign.nc";
        const CToolPathJobOutcome outcome = RunToolPathJob(Input(options), CCancelToken());
        ASSERT_EQ(outcome.Files, std::vector<fs::path>{here / "sign.nc"})
            << Describe(outcome.Results);
        EXPECT_EQ(here.ListNames(), "sign.nc");
        EXPECT_TRUE(AcceptedByRs274(ReadFileText(outcome.Files.front()), {1}));
    }
}

// One file per tool holds the tools that cut and no others, whichever road a cut that gives
// nothing takes: known before it is made (a circle too small to be one) or only once made (a circle
// above the part). With the empty cut first, between or last of three or four tools, the job
// writes exactly the files, byte for byte, and says exactly what a job without that cut writes and
// says, with the tool changer and without; a single tool left writes the single named file,
// changing its tool (or, in ShopBot, warning that it cannot) as a job of that tool alone does.
class ToolPathJobSplit : public ToolPathJob
{};

TEST_F(ToolPathJobSplit, FollowsTheToolsThatCut)
{
    services->toolLibrary.AddTool(JobTool("4", 0.0625));
    enum class ERoad
    {
        BeforeMaking,
        OnceMade,
    };
    const struct
    {
        const char* name;
        // The tool of each cut, in cut order.
        std::vector<std::string> tools;
        // The cuts that give nothing.
        std::vector<std::size_t> empty;
        bool gcode;
    } cases[] = {
        {"three tools, the empty one first", {"1", "2", "3"}, {0}, true},
        {"three tools, the empty one between", {"1", "2", "3"}, {1}, true},
        {"three tools, the empty one last", {"1", "2", "3"}, {2}, true},
        {"four tools, the empty one first", {"1", "2", "3", "4"}, {0}, true},
        {"four tools, the empty one between", {"1", "2", "3", "4"}, {2}, true},
        {"four tools, the empty one last", {"1", "2", "3", "4"}, {3}, true},
        {"three tools, only the one between cuts", {"1", "2", "3"}, {0, 2}, true},
        {"one tool around the empty one of another", {"1", "2", "1"}, {1}, true},
        // ShopBot has no tool-change command: the changer asked for is a warning.
        {"ShopBot, one tool after the empty one of another", {"2", "1"}, {0}, false},
    };
    // The cuts of the case: every one, or only those that give something (road none).
    const auto load = [&](const auto& c, std::optional<ERoad> road) {
        while (!document.GetCutList().empty())
            document.RemoveCut(document.GetCutList().front());
        for (std::size_t i = 0; i < c.tools.size(); ++i) {
            const bool empty = std::find(c.empty.begin(), c.empty.end(), i) != c.empty.end();
            if (empty && !road) continue;
            auto circle = std::make_unique<CCircleCut>();
            circle->SetCenter({-3.0 + 2.0 * static_cast<double>(i), 0});
            circle->SetRadius(empty && road == ERoad::BeforeMaking ? 0.005 : 0.5);
            Configure(*circle, (empty ? "e" : "c") + std::to_string(i), c.tools[i], kOn, 0.1);
            if (empty && road == ERoad::OnceMade) circle->GetToolPathConfig().SetFinishDepth(0.0);
            Add(CSharedPointerWContainer(std::move(circle)));
        }
    };
    const auto namesOf = [](const CToolPathJobOutcome& outcome) {
        std::vector<std::string> names;
        for (const fs::path& file : outcome.Files)
            names.push_back(file.filename().string());
        return names;
    };
    for (const auto& c : cases)
        for (const bool changer : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (changer ? ", tool changer" : ""));
            CToolPathOptions options = Options(c.gcode, true);
            options.ToolChanger = changer;
            const CTempFolder there;
            options.FileName = there / options.FileName.filename();
            load(c, std::nullopt);
            const CToolPathJobOutcome alone = RunToolPathJob(Input(options), CCancelToken());
            ASSERT_FALSE(alone.Files.empty()) << Describe(alone.Results);
            for (const fs::path& file : alone.Files) {
                SCOPED_TRACE(file.filename().string());
                const std::string program = ReadFileText(file);
                EXPECT_EQ(program.find(" M06") != std::string::npos,
                          alone.Files.size() == 1 && changer && c.gcode);
                if (c.gcode) {
                    EXPECT_TRUE(AcceptedByRs274(program, {1, 2, 3, 4}));
                }
            }
            for (const ERoad road : {ERoad::BeforeMaking, ERoad::OnceMade}) {
                SCOPED_TRACE(road == ERoad::BeforeMaking ? "empty before it is made"
                                                         : "empty once made");
                const CTempFolder here;
                options.FileName = here / options.FileName.filename();
                load(c, road);
                const CToolPathJobInput input = Input(options);
                // The empty cuts take the road the case names.
                for (const std::size_t i : c.empty) {
                    EXPECT_EQ(GetPieces(*input.Source.GetShapes()[i]).empty(),
                              road == ERoad::BeforeMaking);
                }
                const CToolPathJobOutcome all = RunToolPathJob(input, CCancelToken());
                ASSERT_EQ(namesOf(all), namesOf(alone)) << Describe(all.Results);
                EXPECT_EQ(here.ListNames(), there.ListNames());
                for (std::size_t f = 0; f < all.Files.size(); ++f)
                    EXPECT_EQ(ReadFileText(all.Files[f]), ReadFileText(alone.Files[f]))
                        << namesOf(all)[f];
                // What the job says is what it says without the empty cuts, and each is named.
                CAResultWMessages others;
                std::size_t emptyNamed = 0;
                for (const CResultWMessages& result : all.Results) {
                    if (result.GetTitle().starts_with(GetResourceString(474) + " e"))
                        ++emptyNamed;
                    else
                        others.push_back(result);
                }
                EXPECT_EQ(Describe(others), Describe(alone.Results));
                EXPECT_EQ(emptyNamed, c.empty.size()) << Describe(all.Results);
            }
        }
}

// The bounds on what a cut may make leave the large cuts of real signs alone: a sign of 400 point
// letters pocketed with a 1/8 inch end mill, either kind of pocket, is made and its program
// passes the interpreter.
TEST_F(ToolPathJob, ASignOfLargeLettersIsMade)
{
    for (const EPocketType kind : {EPocketType::ZigZag, EPocketType::Contour}) {
        SCOPED_TRACE(kind == EPocketType::ZigZag ? "zig-zag" : "contours");
        while (!document.GetCutList().empty())
            document.RemoveCut(document.GetCutList().front());
        auto text = std::make_unique<CTextCut>();
        ASSERT_TRUE(text->SetText("MIRVEX"));
        ASSERT_TRUE(text->SetFontInfo(CTextCut::CFontInfo("DejaVu Sans", true, false)));
        ASSERT_TRUE(text->SetSizing(400));
        Configure(*text, "sign", "2", kInside, 0.25);
        text->SetFilled(true);
        text->GetToolPathConfig().SetPocketType(kind);
        Add(CSharedPointerWContainer(std::move(text)));
        const CToolPathJobOutcome outcome = RunToolPathJob(Input(Options()), CCancelToken());
        ASSERT_EQ(outcome.Files.size(), 1U) << Describe(outcome.Results);
        for (const CResultWMessages& result : outcome.Results)
            EXPECT_TRUE(result.GetErrors().empty()) << Describe(outcome.Results);
        EXPECT_TRUE(AcceptedByRs274(ReadFileText(outcome.Files.front()), {2}));
    }
}

// The outcome of a job whose cut `cut` (and no other) was too large for the memory there is: no
// program, the old one as it was, the cut named as such, and so is the reason no program was
// written: it is no danger to the part or the machine.
void ExpectACutTooLargeForTheMemory(const CToolPathJobOutcome& outcome, const std::string& cut,
                                    const CTempFolder& folder, const fs::path& old)
{
    EXPECT_TRUE(outcome.Files.empty());
    ASSERT_GE(outcome.Results.size(), 2U) << Describe(outcome.Results);
    EXPECT_EQ(outcome.Results[0].GetTitle(), GetResourceString(514));
    EXPECT_EQ(outcome.Results[0].GetErrors(), std::vector<std::string>{GetResourceString(1252)})
        << Describe(outcome.Results);
    EXPECT_EQ(outcome.Results[1].GetTitle(), GetResourceString(474) + " " + cut);
    EXPECT_EQ(outcome.Results[1].GetErrors(), std::vector<std::string>{GetResourceString(1343)});
    EXPECT_EQ(ReadFileText(old), kOldProgram);
    EXPECT_EQ(folder.ListNames(), "sign.nc");
}

// A cut too large for the memory there is is named as such, and so is the reason no program was
// written: it is no danger to the part or the machine. So is a cut that cannot even be started
// (its moves cannot be counted): the job ends whichever thread starts it and wherever it stands,
// and no thread waits for it in vain.
TEST_F(ToolPathJob, ACutTooLargeForTheMemoryIsNamedSo)
{
    const fs::path old = folder.Write("sign.nc", kOldProgram);
    const struct
    {
        const char* name;
        std::optional<std::size_t> helpers;
        std::size_t shape;
        const char* cut;
    } cases[] = {
        {"the second cut", std::nullopt, 1, "square"},
        {"the first cut, on the calling thread", 0, 0, "outline"},
        {"the first cut, on the one helper", 1, 0, "outline"},
        {"the last cut, among three helpers", 3, 6, "pocket"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CToolPathJobInput input = Input(Options());
        input.Threads.Helpers = c.helpers;
        input.Threads.ShapeStarting = [&c](std::size_t shape) {
            if (shape == c.shape) throw std::bad_alloc();
        };
        ExpectACutTooLargeForTheMemory(RunToolPathJob(input, CCancelToken()), c.cut, folder, old);
    }
}

// A cancel while a thread of the job waits for another (the calling thread for the cut it writes
// next, a helper for room to make one more) ends the job, which changes no file. Each thread is
// held until the other surely waits (the wait's hook is the latch).
TEST_F(ToolPathJob, ACancelWhileAThreadWaitsEndsTheJob)
{
    const fs::path old = folder.Write("sign.nc", kOldProgram);
    for (const EGenerationWait wait : {EGenerationWait::ForShape, EGenerationWait::ForRoom}) {
        SCOPED_TRACE(wait == EGenerationWait::ForShape ? "waiting for a cut" : "waiting for room");
        CCancelSource cancel;
        std::latch waits(1);
        std::atomic<bool> seen{false};
        CToolPathJobInput input = Input(Options());
        input.Threads.Helpers = 1;
        input.Threads.Ahead = 1;
        input.Threads.Waiting = [&](EGenerationWait now) {
            if (now != wait || seen.exchange(true)) return;
            cancel.Cancel();
            waits.count_down();
        };
        // The helper starts the first cut only once the calling thread waits for it.
        if (wait == EGenerationWait::ForShape)
            input.Threads.ShapeStarting = [&](std::size_t shape) {
                if (shape == 0) waits.wait();
            };
        const CToolPathJobOutcome outcome =
            RunToolPathJob(input, cancel.GetToken(), [&](int value) {
                // The calling thread takes the first cut only once the helper waits for room.
                if (wait == EGenerationWait::ForRoom && value > 3) waits.wait();
            });
        EXPECT_TRUE(seen.load());
        EXPECT_TRUE(outcome.Cancelled);
        EXPECT_TRUE(outcome.Files.empty());
        EXPECT_EQ(ReadFileText(old), kOldProgram);
        EXPECT_EQ(folder.ListNames(), "sign.nc");
    }
}

// A helper thread that cannot be started for want of memory, after others were started, ends the
// job as one out of memory, which changes no file: the helpers already started are stopped, not
// left waiting for room to make one more cut (each may run only one cut ahead). The job runs on
// its worker, so that a job that does not end is seen within a bound and then cancelled.
TEST_F(ToolPathJob, AHelperThatCannotBeStartedEndsTheJobAsOutOfMemory)
{
    using namespace std::chrono_literals;
    const fs::path old = folder.Write("sign.nc", kOldProgram);
    const struct
    {
        const char* name;
        std::size_t helpers;
        std::size_t failing;
    } cases[] = {
        {"the second of two helpers", 2, 2},
        {"the last of four helpers", 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CToolPathJobInput input = Input(Options());
        input.Threads.Helpers = c.helpers;
        input.Threads.Ahead = 1;
        input.Threads.HelperStarting = [&c](std::size_t helper) {
            if (helper == c.failing) throw std::bad_alloc();
        };
        std::promise<void> ended;
        std::future<void> hasEnded = ended.get_future();
        CToolPathJob job(std::move(input), {},
                         [&ended](const CToolPathJobOutcome&) { ended.set_value(); });
        const bool endedInTime = hasEnded.wait_for(60s) == std::future_status::ready;
        EXPECT_TRUE(endedInTime) << "the job still runs";
        if (!endedInTime) job.Cancel();
        const CToolPathJobOutcome& outcome = job.Wait();
        EXPECT_FALSE(outcome.Cancelled);
        EXPECT_TRUE(outcome.Files.empty());
        ASSERT_EQ(outcome.Results.size(), 1U) << Describe(outcome.Results);
        EXPECT_EQ(outcome.Results[0].GetTitle(), GetResourceString(514));
        EXPECT_EQ(outcome.Results[0].GetErrors(),
                  std::vector<std::string>{GetResourceString(1344)});
        EXPECT_EQ(ReadFileText(old), kOldProgram);
        EXPECT_EQ(folder.ListNames(), "sign.nc");
    }
}

// Memory that runs out for good while the job runs (here as its first helper is started, on the
// job's own thread) ends the job as one out of memory all the same, changing no file: ending it
// asks for no memory, and its words are made where the outcome is shown (CToolPathJob::Wait).
TEST_F(ToolPathJob, AJobWhoseMemoryIsGoneSaysSoWithoutAskingForMore)
{
    const fs::path old = folder.Write("sign.nc", kOldProgram);
    CToolPathJobInput input = Input(Options());
    input.Threads.Helpers = 1;
    std::optional<CAllocationFailure> gone;
    input.Threads.HelperStarting = [&gone](std::size_t) {
        gone.emplace(CFailingAllocation{1, EMemoryAfterFailure::Gone});
        throw std::bad_alloc();
    };
    CToolPathJobOutcome outcome;
    bool thrown = false;
    try {
        outcome = RunToolPathJob(input, CCancelToken());
    } catch (const std::bad_alloc&) {
        thrown = true;
    }
    gone.reset();
    EXPECT_FALSE(thrown) << "the job's handler asked for memory";
    EXPECT_TRUE(outcome.OutOfMemory);
    EXPECT_TRUE(outcome.Files.empty());
    EXPECT_TRUE(outcome.Results.empty()) << Describe(outcome.Results);
    EXPECT_EQ(ReadFileText(old), kOldProgram);
    EXPECT_EQ(folder.ListNames(), "sign.nc");
}

// A cut whose tool-path shapes cannot be made in the memory there is is refused as one too large
// to make, under the same guard as the generation: the job, prepared on the user-interface
// thread, goes on with the other cuts, names the cut and writes no program.
TEST_F(ToolPathJob, ACutTooLargeToPrepareIsNamedSo)
{
    const fs::path old = folder.Write("sign.nc", kOldProgram);
    const CToolPathJobInput input{
        Options(),
        TakeToolPathSource(document.TakeSnapshot(false), EToleranceKind::Machine,
                           {std::make_shared<const CMillMachineConfiguration>(machine),
                            services->GetToolLibrarySnapshot(),
                            std::make_shared<const CMaterial>(services->materials)},
                           // The square is the second cut.
                           [](std::size_t cut) {
                               if (cut == 1) throw std::bad_alloc();
                           }),
        {}};
    // The others are prepared as ever: one shape a cut, the group's member included.
    EXPECT_EQ(input.Source.GetShapes().size(), 7U);
    ExpectACutTooLargeForTheMemory(RunToolPathJob(input, CCancelToken()), "square", folder, old);
}

// ---- what is left of the old files ------------------------------------------------------------

// Cancel when the progress reaches a mark: before anything, after the representations, during
// generation, once generated, between the programs of a split job and just before the save.
class ToolPathJobCancel : public ToolPathJob, public ::testing::WithParamInterface<int>
{};

TEST_P(ToolPathJobCancel, LeavesTheOldProgramsAsTheyWere)
{
    const int mark = GetParam();
    for (const bool separate : {false, true}) {
        SCOPED_TRACE(separate ? "one file per tool" : "one file");
        const CTempFolder here;
        CToolPathOptions options = Options(true, separate);
        options.FileName = here / "sign.nc";
        const std::vector<fs::path> old = {here.Write("sign.nc", kOldProgram),
                                           here.Write("sign (Part 1 of 2).nc", kOldProgram)};
        const std::string before = here.ListNames();
        CCancelSource cancel;
        if (mark == 0) cancel.Cancel();
        const CToolPathJobOutcome outcome =
            RunToolPathJob(Input(options), cancel.GetToken(), [&](int value) {
                if (value >= mark) cancel.Cancel();
            });
        EXPECT_TRUE(outcome.Cancelled);
        EXPECT_TRUE(outcome.Files.empty());
        EXPECT_TRUE(outcome.Results.empty()) << Describe(outcome.Results);
        EXPECT_EQ(here.ListNames(), before);
        for (const fs::path& file : old)
            EXPECT_EQ(ReadFileText(file), kOldProgram);
    }
}

INSTANTIATE_TEST_SUITE_P(Marks, ToolPathJobCancel, ::testing::Values(0, 3, 4, 50, 90, 91, 98));

TEST_F(ToolPathJob, AFailedWriteReportsTheFileAndLeavesNoPartialProgram)
{
    const fs::path old = folder.Write("sign.nc", kOldProgram);
    const CToolPathJobInput input = Input(Options());
    CToolPathJobOutcome outcome;
    {
        const CScopedFileSizeLimit full(64);
        outcome = RunToolPathJob(input, CCancelToken());
    }
    EXPECT_TRUE(outcome.Files.empty());
    ASSERT_FALSE(outcome.Results.empty());
    EXPECT_EQ(outcome.Results.front().GetTitle(), GetResourceString(1077));
    EXPECT_TRUE(outcome.Results.front().Failed());
    EXPECT_EQ(ReadFileText(old), kOldProgram);
    EXPECT_EQ(folder.ListNames(), "sign.nc");
}

TEST_F(ToolPathJob, AFolderThatCannotHoldTheFileIsReported)
{
    // A regular file stands where the folder should be: no one, not even root, can create the
    // program in it.
    const fs::path notAFolder = folder.Write("plain", "text");
    CToolPathOptions options = Options();
    options.FileName = notAFolder / "sign.nc";
    const CToolPathJobOutcome outcome = RunToolPathJob(Input(options), CCancelToken());
    EXPECT_TRUE(outcome.Files.empty());
    ASSERT_FALSE(outcome.Results.empty());
    EXPECT_TRUE(outcome.Results.front().Failed());
    EXPECT_NE(outcome.Results.front().GetErrors().front().find("sign.nc"), std::string::npos);
    EXPECT_EQ(folder.ListNames(), "plain");
}

TEST_F(ToolPathJob, ASecondFileThatFailsKeepsTheFirstOldFileToo)
{
    // The square (tool 2) first, then the outline (tool 1): the second program is the larger.
    CToolPathOptions options = Options(true, true);
    options.SelectedOnly = true;
    document.SelectCut(*std::next(document.GetCutList().begin(), 1), false, false);
    document.SelectCut(*std::next(document.GetCutList().begin(), 0), false, false);
    std::uintmax_t sizes[2] = {};
    {
        const CTempFolder scratch;
        options.FileName = scratch / "sign.nc";
        const CToolPathJobOutcome sized = RunToolPathJob(Input(options), CCancelToken());
        ASSERT_EQ(sized.Files.size(), 2U) << Describe(sized.Results);
        sizes[0] = fs::file_size(sized.Files[0]);
        sizes[1] = fs::file_size(sized.Files[1]);
        ASSERT_LT(sizes[0], sizes[1]);
    }
    options.FileName = folder / "sign.nc";
    const std::vector<fs::path> old = {folder.Write("sign (Part 1 of 2).nc", kOldProgram),
                                       folder.Write("sign (Part 2 of 2).nc", kOldProgram)};
    const CToolPathJobInput input = Input(options);
    CToolPathJobOutcome outcome;
    {
        // Room for the first program but not for the second.
        const CScopedFileSizeLimit full(static_cast<rlim_t>((sizes[0] + sizes[1]) / 2));
        outcome = RunToolPathJob(input, CCancelToken());
    }
    EXPECT_TRUE(outcome.Files.empty());
    ASSERT_FALSE(outcome.Results.empty());
    EXPECT_TRUE(outcome.Results.front().Failed());
    EXPECT_NE(outcome.Results.front().GetErrors().front().find("Part 2 of 2"), std::string::npos);
    for (const fs::path& file : old)
        EXPECT_EQ(ReadFileText(file), kOldProgram);
    EXPECT_EQ(folder.ListNames(), "sign (Part 1 of 2).nc sign (Part 2 of 2).nc");
}

// The parts of one program are every file or none: a folder standing where a part goes (the
// last or the first) keeps the job from replacing any part: an older part is back byte for byte,
// a part that did not exist does not, the folder is untouched, nothing else is left, and the
// message names the part that could not be put in place.
TEST_F(ToolPathJob, APartThatCannotBePutInPlaceReplacesNoPart)
{
    const std::string first = "sign (Part 1 of 2).nc";
    const std::string second = "sign (Part 2 of 2).nc";
    const struct
    {
        const char* name;
        std::string old;
        std::string blocked;
    } cases[] = {
        {"a folder where part 2 goes", first, second},
        {"a folder where part 1 goes", second, first},
        {"a folder where part 2 goes, no part 1 before", "", second},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CTempFolder here;
        if (!c.old.empty()) here.Write(c.old, kOldProgram);
        fs::create_directory(here / c.blocked);
        here.Write(c.blocked + "/inside", "kept");
        const std::string before = here.ListNames();
        CToolPathOptions options = Options(true, true);
        options.FileName = here / "sign.nc";
        const CToolPathJobOutcome outcome = RunToolPathJob(Input(options), CCancelToken());
        EXPECT_TRUE(outcome.Files.empty());
        ASSERT_FALSE(outcome.Results.empty());
        EXPECT_EQ(outcome.Results.front().GetTitle(), GetResourceString(1077));
        ASSERT_FALSE(outcome.Results.front().GetErrors().empty());
        EXPECT_NE(outcome.Results.front().GetErrors().front().find(c.blocked), std::string::npos)
            << outcome.Results.front().GetErrors().front();
        EXPECT_EQ(here.ListNames(), before);
        if (!c.old.empty()) {
            EXPECT_EQ(ReadFileText(here / c.old), kOldProgram);
        }
        EXPECT_EQ(ReadFileText(here / c.blocked / "inside"), "kept");
    }
}

// A program named by a symbolic link into another folder (which may be on another file system):
// the parts of a split go in the folder the user named the program in, beside the link, each
// staged beside its own part from the moment the parts are counted (a file is never renamed
// across folders), and the link and the file it leads to stay as they were. A single program
// replaces the file the link leads to, and the link stays.
TEST_F(ToolPathJob, AProgramNamedByALinkIntoAnotherFolder)
{
    for (const bool separate : {true, false}) {
        SCOPED_TRACE(separate ? "one file per tool" : "one file");
        const CTempFolder here;
        const CTempFolder elsewhere;
        const fs::path linked = elsewhere.Write("sign.nc", kOldProgram);
        fs::create_symlink(linked, here / "sign.nc");
        CToolPathOptions options = Options(true, separate);
        options.FileName = here / "sign.nc";
        // Once the programs are assembled, just before the save.
        std::string elsewhereAtTheSave;
        const CToolPathJobOutcome outcome =
            RunToolPathJob(Input(options), CCancelToken(), [&](int value) {
                if (value == 98) elsewhereAtTheSave = elsewhere.ListNames();
            });
        EXPECT_TRUE(fs::is_symlink(here / "sign.nc"));
        EXPECT_EQ(fs::read_symlink(here / "sign.nc"), linked);
        if (separate) {
            const std::vector<fs::path> parts = {here / "sign (Part 1 of 2).nc",
                                                 here / "sign (Part 2 of 2).nc"};
            ASSERT_EQ(outcome.Files, parts) << Describe(outcome.Results);
            EXPECT_EQ(elsewhereAtTheSave, "sign.nc");
            EXPECT_EQ(here.ListNames(), "sign (Part 1 of 2).nc sign (Part 2 of 2).nc sign.nc");
            EXPECT_EQ(ReadFileText(linked), kOldProgram);
            EXPECT_TRUE(AcceptedByRs274(ReadFileText(parts[0]), {1}));
            EXPECT_TRUE(AcceptedByRs274(ReadFileText(parts[1]), {2}));
        } else {
            ASSERT_EQ(outcome.Files, std::vector<fs::path>{here / "sign.nc"})
                << Describe(outcome.Results);
            EXPECT_EQ(here.ListNames(), "sign.nc");
            EXPECT_TRUE(AcceptedByRs274(ReadFileText(linked), {1, 2}));
        }
        EXPECT_EQ(elsewhere.ListNames(), "sign.nc");
    }
}

// A program may be named with the longest name the folder takes: 229 characters before
// ".MirvexPart.nc" (243 bytes), or 255 bytes, also of characters of several bytes. The job writes
// it under that name, over the old program, and leaves nothing else.
TEST_F(ToolPathJob, AProgramOfTheLongestNameAllowedIsWritten)
{
    const CTempFolder here;
    if (::pathconf(here.Path().c_str(), _PC_NAME_MAX) < 255)
        GTEST_SKIP() << "the temporary folder takes shorter names";
    std::string euros;
    for (int i = 0; i < 84; ++i)
        euros += "\xe2\x82\xac";
    euros += ".nc";  // 252 + 3 bytes
    for (const std::string& name :
         {std::string(229, 'p') + ".MirvexPart.nc", std::string(252, 'p') + ".nc", euros}) {
        SCOPED_TRACE(name.size());
        ASSERT_LE(name.size(), 255U);
        here.Write(name, kOldProgram);
        CToolPathOptions options = Options();
        options.FileName = here / name;
        const CToolPathJobOutcome outcome = RunToolPathJob(Input(options), CCancelToken());
        ASSERT_EQ(outcome.Files, std::vector<fs::path>{here / name}) << Describe(outcome.Results);
        EXPECT_TRUE(AcceptedByRs274(ReadFileText(here / name), {1, 2}));
        EXPECT_EQ(here.ListNames(), name);
        fs::remove(here / name);
    }
}

TEST_F(ToolPathJob, ACutWithAnErrorBlocksTheProgram)
{
    // The text is cut deeper than its new tool's free length (1122).
    const CSharedPointerWContainer text = *std::prev(document.GetCutList().end(), 3);
    ASSERT_EQ(text->GetCut()->GetName(false), "text");
    text->GetCut()->GetToolPathConfig().SetLibraryToolToUse("3");
    text->GetCut()->GetToolPathConfig().SetFinishDepth(0.5);
    const fs::path old = folder.Write("sign.nc", kOldProgram);

    const CToolPathJobOutcome outcome = RunToolPathJob(Input(Options()), CCancelToken());
    EXPECT_TRUE(outcome.Files.empty());
    EXPECT_EQ(ReadFileText(old), kOldProgram);
    EXPECT_EQ(folder.ListNames(), "sign.nc");
    ASSERT_GE(outcome.Results.size(), 2U) << Describe(outcome.Results);
    // The program's issues come first and say why nothing was written; the cut follows.
    const CResultWMessages& general = outcome.Results.front();
    EXPECT_EQ(general.GetTitle(), GetResourceString(514));
    ASSERT_FALSE(general.GetErrors().empty()) << Describe(outcome.Results);
    EXPECT_EQ(general.GetErrors().back(), GetResourceString(1250));
    bool listed = false;
    for (const CResultWMessages& result : outcome.Results)
        if (result.GetTitle() == GetResourceString(474) + " text") {
            listed = true;
            EXPECT_EQ(result.GetErrors(), std::vector<std::string>{GetResourceString(1122)});
        }
    EXPECT_TRUE(listed) << Describe(outcome.Results);
}

// A cut refused because it cannot be divided into passes (more depth steps than a cut may take, a
// depth of cut of zero) blocks the program too, and the program's issues say so in those words:
// nothing of the cut was made, so it is no danger to the part or the machine. Beside a cut the
// spindle would hit, the issues say that.
TEST_F(ToolPathJob, ACutThatCannotBeDividedIntoPassesIsNamedSo)
{
    CGenerationTool zeroDepth;
    zeroDepth.slotDOC = zeroDepth.slotFinishDOC = zeroDepth.edgeDOC = 0.0;
    CMillToolConfiguration noSteps = CGenerationWorld::MakeTool(zeroDepth);
    noSteps.GetGeneralInfo().SetToolID("4");
    noSteps.GetGeneralInfo().SetToolNumber("4");
    services->toolLibrary.AddTool(noSteps);
    const auto cutNamed = [this](const std::string& name) -> CBaseCut& {
        for (const CSharedPointerWContainer& cut : document.GetCutList())
            if (cut->GetCut()->GetName(false) == name) return *cut->GetCut();
        ADD_FAILURE() << "no cut " << name;
        return *document.GetCutList().front()->GetCut();
    };
    const struct
    {
        const char* name;
        const char* refused;  // the cut refused and its tool and final depth
        const char* tool;
        double depth;
        bool tooDeepBeside;  // the text also cut deeper than its tool's free length
        unsigned sentence;
        std::string refusal;  // how the refused cut's error begins
    } cases[] = {
        {"more depth steps than a cut may take", "square", "2", 1e6, false, 1251,
         "The cut would take "},
        {"a depth of cut of zero", "pocket", "4", 0.2, false, 1251, GetResourceString(1242)},
        {"beside a cut the spindle would hit", "square", "2", 1e6, true, 1250,
         "The cut would take "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCutToolPathConfig& refused = cutNamed(c.refused).GetToolPathConfig();
        const CCutToolPathConfig refusedBefore = refused;
        refused.SetLibraryToolToUse(c.tool);
        refused.SetFinishDepth(c.depth);
        CCutToolPathConfig& text = cutNamed("text").GetToolPathConfig();
        const CCutToolPathConfig textBefore = text;
        if (c.tooDeepBeside) {
            text.SetLibraryToolToUse("3");
            text.SetFinishDepth(0.5);
        }
        const fs::path old = folder.Write("sign.nc", kOldProgram);

        const CToolPathJobOutcome outcome = RunToolPathJob(Input(Options()), CCancelToken());
        refused = refusedBefore;
        text = textBefore;
        EXPECT_TRUE(outcome.Files.empty());
        EXPECT_EQ(ReadFileText(old), kOldProgram);
        ASSERT_GE(outcome.Results.size(), 2U) << Describe(outcome.Results);
        const CResultWMessages& general = outcome.Results.front();
        EXPECT_EQ(general.GetTitle(), GetResourceString(514));
        EXPECT_EQ(general.GetErrors(), std::vector<std::string>{GetResourceString(c.sentence)})
            << Describe(outcome.Results);
        bool listed = false;
        for (const CResultWMessages& result : outcome.Results)
            if (result.GetTitle() == GetResourceString(474) + " " + c.refused) {
                listed = true;
                ASSERT_EQ(result.GetErrors().size(), 1U) << Describe(outcome.Results);
                EXPECT_TRUE(result.GetErrors().front().starts_with(c.refusal))
                    << result.GetErrors().front();
            }
        EXPECT_TRUE(listed) << Describe(outcome.Results);
    }
}

// The job writes its program also when cuts reach beyond the part (cutting up to the edge is
// common), and its results name every such cut with how far it reaches; the fixture's cuts lie
// within the part and say nothing of it. The 10 by 8 inch part is centred on the origin; tool 1
// is 0.25 inch wide.
TEST_F(ToolPathJob, CutsReachingBeyondThePartAreNamedInTheWarnings)
{
    // Three by two holes 0.5 apart placed by their top-left hole at the part's bottom-left
    // corner: the lower row lies 0.5 below the part, and the drill 0.125 further.
    auto grid = std::make_unique<CDrillCut>();
    DrillCutData::COptions options = grid->GetOptions();
    options.LayoutStyle = EDrillLayoutStyle::Grid;
    options.Grid.SetColumnCount(3);
    options.Grid.SetRowCount(2);
    options.Grid.SetColumnSpacing(0.5);
    options.Grid.SetRowSpacing(0.5);
    options.Grid.SetLocation(EDrillAnchor::TopLeft);
    grid->SetOptions(options);
    grid->SetReferencePoint({-5, -4}, false);
    Add(std::move(grid), "grid", "1", kOn, 0.3);
    // The part's own outline cut from outside (wholly beyond) and from inside (up to the edge).
    for (const int location : {kOutside, kInside}) {
        auto edge = std::make_unique<CRectangleCut>();
        edge->SetCenter({0, 0});
        edge->SetWidth(10);
        edge->SetHeight(8);
        Add(std::move(edge), location == kOutside ? "around" : "within", "1", location, 0.2);
    }

    const CToolPathJobOutcome outcome = RunToolPathJob(Input(Options()), CCancelToken());
    ASSERT_EQ(outcome.Files.size(), 1U) << Describe(outcome.Results);
    const auto warningsOf = [&outcome](const std::string& cut) {
        std::vector<std::string> warnings;
        for (const CResultWMessages& result : outcome.Results)
            if (result.GetTitle() == GetResourceString(474) + " " + cut)
                warnings.insert(warnings.end(), result.GetWarnings().begin(),
                                result.GetWarnings().end());
        return warnings;
    };
    EXPECT_EQ(warningsOf("grid"), std::vector<std::string>{GetResourceStringWith(3050, "0.625 in")})
        << Describe(outcome.Results);
    EXPECT_EQ(warningsOf("around"),
              std::vector<std::string>{GetResourceStringWith(3050, "0.250 in")})
        << Describe(outcome.Results);
    const std::string beyond = GetResourceString(3050).substr(0, 12);
    for (const char* inside :
         {"within", "outline", "square", "circle", "hole", "text", "pocket", "rounded"})
        for (const std::string& warning : warningsOf(inside))
            EXPECT_EQ(warning.find(beyond), std::string::npos) << inside << ": " << warning;
}

TEST_F(ToolPathJob, ASurfaceThatCannotBeBuiltWritesNothing)
{
    CToolPathOptions options = Options();
    options.Surface = EAdjustmentSurface::Hemisphere;
    options.Radius = 0.4;
    const CToolPathJobOutcome outcome = RunToolPathJob(Input(options), CCancelToken());
    EXPECT_TRUE(outcome.Files.empty());
    ASSERT_EQ(outcome.Results.size(), 1U);
    EXPECT_EQ(outcome.Results[0].GetTitle(), GetResourceString(514));
    EXPECT_EQ(outcome.Results[0].GetErrors(), std::vector<std::string>{GetResourceString(568)});
    EXPECT_EQ(folder.ListNames(), "");
}

// A zig-zag pocket lifted onto a surface steeper than the division of its runs follows (over a
// hemisphere's rim, across a grid of sharp ridges) divides a run that crosses it into more moves
// than a cut may take before the division gives up. The cut then says that alone, not also that
// the division gave up on the way, and the job says a cut could not be divided into passes
// rather than that the tool could hit the part. (A small move limit stops it at its first such
// run.)
class ToolPathJobOnASurface : public CDocumentTest
{};

TEST_F(ToolPathJobOnASurface, ACutStoppedByTheCountOfItsMovesSaysSoAlone)
{
    auto pocket = std::make_unique<CRectangleCut>();
    pocket->SetCenter({0, 0});
    pocket->SetWidth(8);
    pocket->SetHeight(6);
    ConfigureTestCut(*pocket, "pocket", kPartTool, CCutToolPathConfig::LOCATION_INSIDE, 0.2);
    pocket->GetToolPathConfig().SetFilled(true);
    pocket->GetToolPathConfig().SetPocketType(EPocketType::ZigZag);
    document.AddCut(CSharedPointerWContainer(std::move(pocket)), -1);
    const CTempFolder folder;
    // Ridges 1000 inches high every half inch (walls as good as upright), as lines "x,y,z" of
    // the grid.
    std::string ridges;
    for (int i = -24; i <= 24; ++i)
        for (int j = -24; j <= 24; ++j)
            ridges += std::to_string(i * 0.25) + "," + std::to_string(j * 0.25) + "," +
                      (i % 2 == 0 ? "0" : "1000") + "\n";
    const fs::path grid = folder.Write("ridges.txt", ridges);
    constexpr std::size_t kLimit = 100'000;
    const std::vector<std::string> pastTheLimit{
        GetResourceStringWithArguments(1264, {std::to_string(kLimit)})};
    const struct
    {
        const char* name;
        EAdjustmentSurface surface;
    } cases[] = {{"a hemisphere", EAdjustmentSurface::Hemisphere},
                 {"a grid of ridges", EAdjustmentSurface::DataFile}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CToolPathOptions options;
        options.FileName = folder / "pocket.nc";
        options.Surface = c.surface;
        options.Radius = 3.0;
        options.DataFile = grid;
        CToolPathJobInput input =
            PrepareToolPathJob(document, options, GetToolPatherLibraries(*services));
        input.MoveLimit = kLimit;
        const CToolPathJobOutcome outcome = RunToolPathJob(input, CCancelToken());
        EXPECT_TRUE(outcome.Files.empty());
        ASSERT_EQ(outcome.Results.size(), 2U) << Describe(outcome.Results);
        EXPECT_EQ(outcome.Results[0].GetErrors(), std::vector<std::string>{GetResourceString(1251)})
            << Describe(outcome.Results);
        EXPECT_EQ(outcome.Results[1].GetTitle(), GetResourceString(474) + " pocket");
        EXPECT_EQ(outcome.Results[1].GetErrors(), pastTheLimit) << Describe(outcome.Results);
        EXPECT_TRUE(outcome.Results[1].GetWarnings().empty()) << Describe(outcome.Results);
    }
}

// ---- nothing to cut -----------------------------------------------------------------------------

// A job whose cuts give no tool path ends with a message and writes nothing (it once ended the
// whole program from the job's thread).
struct CNothingCase
{
    const char* name;
    std::function<void(CMirvexDoc&, CTestServices&)> load;
};

class ToolPathJobNothingToCut : public CDocumentTest,
                                public ::testing::WithParamInterface<CNothingCase>
{};

// Reads a part file of the test data, with the tool library beside it when there is one.
void OpenDataFile(CMirvexDoc& document, CTestServices& services, const std::string& name,
                  bool tools)
{
    const fs::path data = fs::path(MIRVEX_TEST_DATA_DIR) / "document";
    if (tools) {
        ASSERT_TRUE(services.toolLibrary.Load(data / (name + ".tools")).Succeeded());
    }
    ASSERT_TRUE(document.OnOpenDocument(data / (name + ".MirvexPart")));
    ASSERT_FALSE(document.GetCutList().empty());
}

// Adds one selected cut of the kind that gives no representation.
void AddSelected(CMirvexDoc& document, std::unique_ptr<CBaseCut> cut)
{
    cut->AssignNewGUID();
    const CSharedPointerWContainer added(std::move(cut));
    document.AddCut(added, -1);
    document.SelectCut(added, false, false);
}

TEST_P(ToolPathJobNothingToCut, EndsWithAMessageAndWritesNothing)
{
    GetParam().load(document, *services);
    const CTempFolder folder;
    CToolPathOptions options;
    options.Dialect = EProgramDialect::GCode;
    options.FileName = folder / "nothing.nc";
    options.SelectedOnly = !document.GetSelectedCuts().empty();
    const CToolPathJobOutcome outcome = RunToolPathJob(
        PrepareToolPathJob(document, options, GetToolPatherLibraries(*services)), CCancelToken());
    EXPECT_FALSE(outcome.Cancelled);
    EXPECT_TRUE(outcome.Files.empty());
    EXPECT_EQ(folder.ListNames(), "");
    ASSERT_FALSE(outcome.Results.empty());
    EXPECT_EQ(outcome.Results[0].GetTitle(), GetResourceString(514));
    EXPECT_EQ(outcome.Results[0].GetErrors(), std::vector<std::string>{GetResourceString(1340)})
        << Describe(outcome.Results);
}

const CNothingCase kNothingCases[] = {
    {"TinyRectangleFile",
     [](CMirvexDoc& document, CTestServices& services) {
         OpenDataFile(document, services, "empty-job-tiny-rectangle", true);
     }},
    {"ZeroHeightRectangleFile",
     [](CMirvexDoc& document, CTestServices& services) {
         OpenDataFile(document, services, "empty-job-zero-height-rectangle", false);
     }},
    {"SelectedTextOfBlanks",
     [](CMirvexDoc& document, CTestServices&) {
         auto text = std::make_unique<CTextCut>();
         EXPECT_TRUE(text->SetText("   "));
         AddSelected(document, std::move(text));
     }},
    {"LineWithoutSegments",
     [](CMirvexDoc& document, CTestServices&) {
         AddSelected(document, std::make_unique<CLineCut>());
     }},
};

INSTANTIATE_TEST_SUITE_P(Jobs, ToolPathJobNothingToCut, ::testing::ValuesIn(kNothingCases),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- the worker thread ------------------------------------------------------------------------

TEST_F(ToolPathJob, RunsOnItsOwnThreadAndReportsWhenDone)
{
    std::atomic<int> finishedCalls{0};
    CToolPathJob job(Input(Options()), {}, [&](const CToolPathJobOutcome& outcome) {
        EXPECT_EQ(outcome.Files.size(), 1U);
        ++finishedCalls;
    });
    const CToolPathJobOutcome& outcome = job.Wait();
    EXPECT_FALSE(job.IsRunning());
    EXPECT_EQ(finishedCalls.load(), 1);
    EXPECT_EQ(outcome.Files, std::vector<fs::path>{folder / "sign.nc"});
}

// A worker that cannot be started (no memory for it, as when the address space holds no room for
// its stack) ends the job at once as one out of memory, told once, with nothing written; the
// owner goes on. Every allocation of the start is made to fail in turn.
TEST_F(ToolPathJob, AWorkerThatCannotStartEndsTheJobOutOfMemory)
{
    const std::vector<std::string> outOfMemory = ToolPathJobOutOfMemory().Results.at(0).GetErrors();
    bool started = false;
    for (std::size_t number = 1; !started; ++number) {
        SCOPED_TRACE(testing::Message() << "allocation " << number << " fails");
        CToolPathJobInput input = Input(Options());
        std::atomic<int> finishedCalls{0};
        std::optional<CToolPathJob> job;
        {
            const CAllocationFailure failure(CFailingAllocation{number});
            job.emplace(std::move(input), CToolPathProgress(),
                        [&finishedCalls](const CToolPathJobOutcome&) { ++finishedCalls; });
            started = !failure.HasFailed();
        }
        const CToolPathJobOutcome& outcome = job->Wait();
        EXPECT_EQ(finishedCalls.load(), 1);
        if (started) {
            EXPECT_EQ(outcome.Files, std::vector<fs::path>{folder / "sign.nc"});
            continue;
        }
        EXPECT_FALSE(job->IsRunning());
        EXPECT_TRUE(outcome.Files.empty());
        ASSERT_EQ(outcome.Results.size(), 1U);
        EXPECT_EQ(outcome.Results.front().GetErrors(), outOfMemory);
        EXPECT_EQ(folder.ListNames(), "");
    }
}

TEST_F(ToolPathJob, AJobGoneBeforeItsWorkerStopsItAndWritesNothing)
{
    const fs::path old = folder.Write("sign.nc", kOldProgram);
    // The worker waits in its first progress report until it has been asked to stop, so the
    // owner surely goes while it runs.
    CToolPathJob* running = nullptr;
    std::latch known(1);
    bool finished = false;
    {
        CToolPathJob job(
            Input(Options()),
            [&](int) {
                known.wait();
                std::mutex mutex;
                std::condition_variable_any stopped;
                std::unique_lock lock(mutex);
                stopped.wait(lock, running->GetStopToken(), [] { return false; });
            },
            [&](const CToolPathJobOutcome& outcome) { finished = outcome.Cancelled; });
        running = &job;
        known.count_down();
    }  // the owner goes: the job is cancelled and joined
    EXPECT_TRUE(finished);
    EXPECT_EQ(ReadFileText(old), kOldProgram);
    EXPECT_EQ(folder.ListNames(), "sign.nc");
}

}  // namespace
}  // namespace DOCUMENT_TEST
