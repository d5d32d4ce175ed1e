// The property tests of the tool-path job on seeded random documents (randomdocument.h: every
// cut kind, apart or crossing each other, random valid machining settings, tools with finish
// passes on, off, or off with finish values of their own, both units) and random choices of the
// tool-path dialog (program unit, spindle control, tool changer, turned axes):
// - every program the job writes is accepted by rs274 and keeps every rapid move within stock
//   that earlier feed moves have cut away (clearedstock.h); a job may refuse a document with an
//   error of its own, never by failing inside. Besides documents of every cut, documents of
//   pockets only, a few diameters of their tools across, all with finish passes;
// - the finish values of a finish pass that is switched off change no program;
// - a snapshot of the document, as the job takes it, reaches nothing of the document and
//   changes none of it (snapshotapart.h).
//
// A failure names its seed and the document. The default run takes the first seeds and then the
// seeds that once found a fault. To replay or widen the search:
//   MIRVEX_JOB_SEED=<seed>     starts from that seed (alone, unless a count is given too)
//   MIRVEX_JOB_SEEDS=<count>   runs that many seeds (the defaults fit a few tens of seconds of
//                              the sanitised CI run)
#include "core/stringtable.h"
#include "document/toolpathjob.h"
#include "documentfixture.h"
#include "machine/toolconfig.h"
#include "randomdocument.h"
#include "snapshotapart.h"
#include "support/clearedstock.h"
#include "support/rs274judge.h"
#include "support/tempfolder.h"
#include "toolpath/adjustmentsurface.h"
#include "toolpath/generationfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <numbers>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace DOCUMENT_TEST {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kGenerationFailed = 1341;
constexpr unsigned kJobFailed = 1342;
constexpr std::uint32_t kFirstSeed = 1;
constexpr int kDefaultSeeds = 30;
constexpr int kPocketSeeds = 30;
constexpr int kMaxFailuresShown = 5;
// Pocket seeds beyond the default range that found faults (about one in a thousand did): each
// entered a pocket's finish pass by a rapid down to one finish step above the bottom, 7 to 13 mm
// into stock that no pass had cut there.
constexpr std::uint32_t kFoundPocketSeeds[] = {451, 1587, 2431};
// Seeds beyond the default range whose documents hold a filled circle narrower than a circle's
// polygon may be, ramped: the count of its rings before it was made took rings it cannot make.
constexpr std::uint32_t kFoundCountSeeds[] = {129, 242};
// Documents whose programs are made with their finish values switched off changed.
constexpr int kFinishSeeds = 4;

int EnvironmentNumber(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr ? std::atoi(text) : fallback;
}

// The seeds a property runs: its default count from the first seed and then the seeds found
// before, unless the environment names others.
std::vector<std::uint32_t> SeedsToRun(int defaultCount, std::span<const std::uint32_t> found = {})
{
    const int single = EnvironmentNumber("MIRVEX_JOB_SEED", -1);
    const char* counted = std::getenv("MIRVEX_JOB_SEEDS");
    const std::uint32_t first = single >= 0 ? static_cast<std::uint32_t>(single) : kFirstSeed;
    const int count = EnvironmentNumber("MIRVEX_JOB_SEEDS", single >= 0 ? 1 : defaultCount);
    std::vector<std::uint32_t> seeds;
    for (int i = 0; i < count; ++i)
        seeds.push_back(first + static_cast<std::uint32_t>(i));
    if (single < 0 && counted == nullptr) seeds.insert(seeds.end(), found.begin(), found.end());
    return seeds;
}

// What one seed's job did.
enum class EJobVerdict
{
    Program,
    Refused,
};

// The seed's choices of the tool-path dialog: one G-code file, either unit, with or without
// spindle control, tool changer and a turn of the axes.
CToolPathOptions RandomOptions(std::uint32_t seed, const fs::path& file)
{
    std::mt19937 random(seed ^ 0x9E3779B9U);
    const auto chance = [&] { return std::bernoulli_distribution(0.5)(random); };
    CToolPathOptions options;
    options.Dialect = EProgramDialect::GCode;
    options.FileName = file;
    options.Units = chance() ? ELengthUnit::Inches : ELengthUnit::Millimetres;
    options.SpindleControl = chance();
    options.XYRotation =
        static_cast<EAxesRotation>(std::uniform_int_distribution<int>(0, 2)(random));
    // Tool changes name their tools, automatic or asked of the operator, so that every move is
    // judged with its own cutter.
    options.ToolChanger = chance();
    return options;
}

// Runs the job on the seed's document of the kind and judges what it wrote; a failure message,
// or empty.
std::string JudgeSeed(std::uint32_t seed, ERandomDocumentKind kind, EJobVerdict& verdict)
{
    CScopedTestServices services;
    InstallLibraries(*services);
    CMirvexDoc document;
    const CScopedDocumentServices bound(document);
    const CRandomDocument facts = MakeRandomDocument(seed, document, *services, kind);

    const CTempFolder folder;
    const CToolPathOptions options = RandomOptions(seed, folder / "random.nc");
    const CToolPathJobOutcome outcome = RunToolPathJob(
        PrepareToolPathJob(document, options, GetToolPatherLibraries(*services)), CCancelToken());

    const std::string context = "seed " + std::to_string(seed) + "\n" + facts.description;
    const testing::AssertionResult apart = TakesASnapshotApart(document, false);
    if (!apart) return context + apart.message();
    const std::string results = Describe(outcome.Results);
    for (const unsigned failure : {kGenerationFailed, kJobFailed})
        if (results.find(GetResourceString(failure)) != std::string::npos)
            return context + "the job failed inside:\n" + results;
    if (outcome.Files.empty()) {
        verdict = EJobVerdict::Refused;
        if (!outcome.Results.AllSucceeded()) return {};
        return context + "no program and no error:\n" + results;
    }
    verdict = EJobVerdict::Program;

    const double toProgram = CUnits::ConvertLength(1.0, facts.units, options.Units);
    const double inchesToProgram = CUnits::ConvertLength(1.0, ELengthUnit::Inches, options.Units);
    CCutterTable cutters;
    std::vector<int> numbers;
    for (const auto& [number, cutter] : facts.cuttersInches) {
        CCutterShape scaled = cutter;
        scaled.radius *= inchesToProgram;
        cutters[number] = scaled;
        numbers.push_back(number);
    }
    const double top =
        (facts.zeroAtBottom ? facts.thickness : 0.0) * toProgram - facts.startDepth * toProgram;
    const double tolerance = 0.002 * inchesToProgram;

    const std::string program = ReadFileText(outcome.Files.front());
    if (!options.ToolChanger) {
        const auto first = cutters.find(FirstToolOfProgram(program));
        if (first == cutters.end()) return context + "the program names no first tool:\n" + program;
        cutters[0] = first->second;
    }
    std::vector<CRs274Move> moves;
    const ::testing::AssertionResult read = InterpretWithRs274(program, numbers, moves);
    if (!read) return context + read.message();
    const ::testing::AssertionResult safe =
        RapidsStayInClearedStock(moves, cutters, top, tolerance);
    if (!safe) return context + safe.message() + "\n--- program ---\n" + program;
    return {};
}

// Judges the seeds of the documents of the kind; most must give a program.
void JudgeSeeds(ERandomDocumentKind kind, const std::vector<std::uint32_t>& seeds)
{
    const auto started = std::chrono::steady_clock::now();
    int programs = 0;
    int refused = 0;
    int failures = 0;
    for (const std::uint32_t seed : seeds) {
        EJobVerdict verdict = EJobVerdict::Refused;
        const std::string failure = JudgeSeed(seed, kind, verdict);
        (verdict == EJobVerdict::Program ? programs : refused) += 1;
        if (failure.empty()) continue;
        if (++failures <= kMaxFailuresShown) ADD_FAILURE() << failure;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    const auto count = static_cast<double>(seeds.size());
    std::cout << seeds.size() << " seeds from " << seeds.front() << " in " << took.count() << " s ("
              << 60.0 * count / took.count() << " per minute): " << programs << " programs, "
              << refused << " refused, " << failures << " failed\n";
    EXPECT_EQ(failures, 0);
    // Most documents must give a program, or the property says little.
    EXPECT_GE(programs * 2, count);
}

TEST(ToolPathJobProperty, RandomDocumentsGiveProgramsThatRapidOnlyThroughCutStock)
{
    JudgeSeeds(ERandomDocumentKind::EveryCut, SeedsToRun(kDefaultSeeds));
}

// Pockets whose finish and extra edge passes have little room beside the roughing, where an entry
// is most tempted to count on stock that another pass was meant to clear.
TEST(ToolPathJobProperty, RandomPocketsGiveProgramsThatRapidOnlyThroughCutStock)
{
    JudgeSeeds(ERandomDocumentKind::Pockets, SeedsToRun(kPocketSeeds, kFoundPocketSeeds));
}

// ---- finish values that are switched off --------------------------------------------------

using TOOL_CONSTANTS::STYLE_TYPE;
using CFinishChange = std::function<void(CMillToolConfigurationGeneric&, STYLE_TYPE)>;

// Applies the change to every milling style of every tool whose finish pass is off; answers how
// many it changed.
int ChangeSwitchedOffFinish(CMillToolLibrary& library, const CFinishChange& change)
{
    int changed = 0;
    for (CMillToolConfiguration& tool : library.GetTools())
        for (CMillToolConfigurationGeneric& settings : tool.GetConfigurations())
            for (const STYLE_TYPE style : {STYLE_TYPE::EDGE, STYLE_TYPE::SLOT})
                if (!settings.GetUseFinish(style)) {
                    change(settings, style);
                    ++changed;
                }
    return changed;
}

// The finish values as a library file gives them back: a copy of the regular ones.
void FinishAsRegular(CMillToolConfigurationGeneric& settings, STYLE_TYPE style)
{
    const CMillToolConfigurationGeneric regular = settings;
    settings.SetDOC(regular.GetDOC(style, true), style, false);
    settings.SetWOC(regular.GetWOC(style, true), style, false);
    settings.SetSpindleRPM(regular.GetSpindleRPM(style, true), style, false);
    settings.SetFeedRate(regular.GetFeedRate(style, true), style, false);
    settings.SetPlungeRate(regular.GetPlungeRate(style, true), style, false);
}

// Finish values far from any regular ones: tiny steps, slow rates, another speed.
void FinishFarOff(CMillToolConfigurationGeneric& settings, STYLE_TYPE style)
{
    settings.SetDOC(1.5, style, false);
    settings.SetWOC(2.5, style, false);
    settings.SetSpindleRPM(7777, style, false);
    settings.SetFeedRate(3.5, style, false);
    settings.SetPlungeRate(1.5, style, false);
}

std::string ProgramOf(const CMirvexDoc& document, const CTestServices& services,
                      const CToolPathOptions& options)
{
    const CToolPathJobOutcome outcome = RunToolPathJob(
        PrepareToolPathJob(document, options, GetToolPatherLibraries(services)), CCancelToken());
    return outcome.Files.empty() ? "no program:\n" + Describe(outcome.Results)
                                 : ReadFileText(outcome.Files.front());
}

// Success when both programs are the same text; otherwise the first line where they part.
::testing::AssertionResult SameProgram(const std::string& made, const std::string& expected)
{
    if (made == expected) return ::testing::AssertionSuccess();
    std::istringstream a(made);
    std::istringstream b(expected);
    std::string lineA;
    std::string lineB;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (moreA && moreB && lineA == lineB) continue;
        return ::testing::AssertionFailure()
               << "line " << line << " is \"" << lineA << "\" instead of \"" << lineB << "\"";
    }
}

// A style whose finish pass is off may hold finish values of its own in a library built in
// memory (as the random documents' libraries do), where the tool setup and a library file give
// copies of the regular values instead. None of them may change a program: a finish pass that is
// off uses none of its values.
TEST(ToolPathJobProperty, FinishValuesOfAPassSwitchedOffChangeNoProgram)
{
    int switchedOff = 0;
    for (const std::uint32_t seed : SeedsToRun(kFinishSeeds)) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CScopedTestServices services;
        InstallLibraries(*services);
        CMirvexDoc document;
        const CScopedDocumentServices bound(document);
        static_cast<void>(MakeRandomDocument(seed, document, *services));
        const CTempFolder folder;
        const CToolPathOptions options = RandomOptions(seed, folder / "finish.nc");

        const std::string typed = ProgramOf(document, *services, options);
        switchedOff += ChangeSwitchedOffFinish(services->toolLibrary, FinishAsRegular);
        EXPECT_TRUE(SameProgram(ProgramOf(document, *services, options), typed))
            << "as read from a file";
        ChangeSwitchedOffFinish(services->toolLibrary, FinishFarOff);
        EXPECT_TRUE(SameProgram(ProgramOf(document, *services, options), typed)) << "far off";
    }
    EXPECT_GT(switchedOff, 0) << "the seeds hold finish passes that are off";
}

// ---- what a cut would make --------------------------------------------------------------------

// The moves one cut of a document makes and the estimate the generator judged it by beforehand.
struct CMovesMade
{
    double estimate = 0.0;
    double made = 0.0;
    std::string cut;
    // Made whole, without an error (a refused cut makes nothing).
    bool whole = false;
    // Refused for its settings alone (a step below the point tolerance, a stepover below the
    // smallest taken), which its road judges before any of it is made, as its estimate does.
    bool refusedForSettings = false;
    // Drill holes: their count weighs the records of their runs as the meter does, so what they
    // make is what the meter counted.
    bool holes = false;
};

// The refusals of a cut for its settings, which its estimate foresees: a step below the point
// tolerance (1242) and a stepover below the smallest taken (949).
bool RefusedForSettings(const std::vector<std::string>& errors)
{
    return !errors.empty() && std::ranges::all_of(errors, [](const std::string& error) {
        return error == GetResourceString(1242) || error == GetResourceString(949);
    });
}

// One shape estimated and then made as the job makes it.
CMovesMade MovesOf(CToolPather& pather, const std::shared_ptr<const CCutRepresentationBase>& shape,
                   std::string name)
{
    CMovesMade cut;
    cut.cut = std::move(name);
    cut.estimate = pather.EstimateMoves(*shape, true);
    cut.holes = dynamic_cast<const CCutSingularPointRep*>(shape.get()) != nullptr ||
                dynamic_cast<const CCutDrillHolesRep*>(shape.get()) != nullptr;
    pather.ClearCutMessages();
    CToolPathGroupArray groups;
    pather.GenerateToolPathGroups(shape, groups, true);
    const std::vector<std::string>& errors = pather.GetCutMessages().GetErrors();
    cut.whole = errors.empty();
    cut.refusedForSettings = RefusedForSettings(errors);
    for (const CToolPathGroup& group : groups)
        for (const CToolPathSequenceArray* runs : {&group.regularRuns, &group.finalRuns})
            for (const CToolPathSequence& sequence : *runs)
                cut.made += static_cast<double>(sequence.points.size());
    if (cut.holes) cut.made = static_cast<double>(pather.GetCountedPeak());
    return cut;
}

// Every shape of the seed's document, estimated and then made as the job makes it (on an
// adjustment surface for every third seed, where runs follow the surface).
std::vector<CMovesMade> MovesOfSeed(std::uint32_t seed, ERandomDocumentKind kind)
{
    CScopedTestServices services;
    InstallLibraries(*services);
    CMirvexDoc document;
    const CScopedDocumentServices bound(document);
    static_cast<void>(MakeRandomDocument(seed, document, *services, kind));
    CToolPathOptions options;
    options.SetDefaults(CMillMachineConfiguration());
    options.FileName = "unused.nc";
    const CToolPathJobInput input =
        PrepareToolPathJob(document, options, GetToolPatherLibraries(*services));
    // A dome much wider than the part: runs down a steep wall are divided until the division gives
    // up (and the cut is refused), which no estimate foresees.
    std::shared_ptr<CAdjustmentSurface> surface;
    if (seed % 3 == 0) {
        const CBasePart& part = *input.Source.GetPart()->GetPart();
        surface = std::make_shared<CAdjustmentSurface>();
        EXPECT_TRUE(
            surface->SetHemisphere(3 * std::max(part.GetWidth(), part.GetHeight())).Succeeded());
    }
    const CScopedThreadServices worker(input.Source.GetServices().GetServices());
    const std::unique_ptr<CToolPather> pather =
        CToolPather::Create(options.Units, input.Source.GetPart(), surface, options.XYRotation,
                            input.Source.GetLibraries());
    std::vector<CMovesMade> moves;
    for (const auto& shape : input.Source.GetShapes())
        moves.push_back(
            MovesOf(*pather, shape, "seed " + std::to_string(seed) + ", cut " + shape->Name));
    return moves;
}

// Cuts their roads refuse for their settings: holes above the part, which the drill road makes
// nothing of (and a pattern cut round only its holes' groups), drilled, pecked and cut round; a
// pocket whose stepover is below the smallest taken; a profile whose depth of cut is below the
// point tolerance.
std::vector<CMovesMade> MovesOfRefusedCuts()
{
    std::vector<CMovesMade> moves;
    const CDPoint2DArray square{{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    {
        CGenerationWorld world;
        CCutToolPathConfig fine = world.Config(CCutToolPathConfig::LOCATION_INSIDE, 0.25);
        fine.SetUseStepover(true);
        fine.SetStepover(0.0001);
        for (const EPocketType kind : {EPocketType::Contour, EPocketType::ZigZag})
            moves.push_back(MovesOf(*world.pather, CGenerationWorld::Pocket(fine, kind, square),
                                    "a pocket of a stepover too small"));
    }
    {
        CGenerationTool shallow;
        shallow.slotDOC = shallow.slotFinishDOC = shallow.edgeDOC = 0.0001;
        CGenerationWorld world(shallow);
        moves.push_back(
            MovesOf(*world.pather,
                    CGenerationWorld::Profile(
                        world.Config(CCutToolPathConfig::LOCATION_ON_LINE, 0.01), square, true),
                    "a profile of a depth of cut too small"));
    }
    for (const int plunge :
         {CMillToolGeometry::PLUNGE_SIMPLE, CMillToolGeometry::PLUNGE_CHIP_CLEAR}) {
        CGenerationTool tool;
        tool.plungeType = plunge;
        CGenerationWorld world(tool);
        const std::string how = plunge == CMillToolGeometry::PLUNGE_SIMPLE ? "plunged" : "pecked";
        // Start and finish at the part's top: no depth to cut.
        const CCutToolPathConfig above =
            world.Config(CCutToolPathConfig::LOCATION_ON_LINE, 0.0, 0.0);
        const CDPoint2DArray centres{{1, 1}, {2, 1}, {3, 1}, {1, 2}};
        auto points = std::make_shared<CCutSingularPointRep>(above, "Points");
        points->Points = centres;
        moves.push_back(MovesOf(*world.pather, points, "points " + how + " above the part"));
        auto pattern = std::make_shared<CCutDrillHolesRep>(above, "Holes");
        pattern->Holes = CDrillHoles(centres);
        moves.push_back(MovesOf(*world.pather, pattern, "a pattern " + how + " above the part"));
        auto round = std::make_shared<CCutDrillHolesRep>(above, "Round holes");
        round->Holes = CDrillHoles(centres);
        CDPolygonWithHoles& circle = round->Round.emplace();
        circle.SetClosedFilled(true, false);
        CDCircle(CDPoint2D(0, 0), 0.25)
            .GetPolygon(circle.GetOuter().GetPoints(), EToleranceKind::Machine, ELengthUnit::Inches,
                        false);
        moves.push_back(
            MovesOf(*world.pather, round, "a pattern cut round, " + how + ", above the part"));
    }
    return moves;
}

// ---- shapes of many features ------------------------------------------------------------------

// A comb: a back 0.5 high along x, `teeth` teeth `width` wide, `gap` apart, `height` tall.
CDPoint2DArray Comb(int teeth, double width, double gap, double height)
{
    CDPoint2DArray comb{{0, 0}};
    for (int i = 0; i < teeth; ++i) {
        const double x = i * (width + gap);
        comb.push_back({x, 0.5 + height});
        comb.push_back({x + width, 0.5 + height});
        comb.push_back({x + width, 0.5});
        comb.push_back({x + width + gap, 0.5});
    }
    comb.back().y = 0;
    return comb;
}

// A star of `points` tips between the two radii, or a gear (flat tops and roots) when `gear`.
CDPoint2DArray Star(int points, double outer, double inner, bool gear = false)
{
    CDPoint2DArray star;
    const int corners = gear ? 4 * points : 2 * points;
    for (int i = 0; i < corners; ++i) {
        const double angle = 2 * std::numbers::pi * i / corners;
        const double radius = gear ? (i % 4 < 2 ? outer : inner) : (i % 2 == 0 ? outer : inner);
        star.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return star;
}

// A band `width` wide wound `turns` times round the centre, each turn `pitch` further out.
CDPoint2DArray Spiral(double turns, double pitch, double width)
{
    CDPoint2DArray outside;
    CDPoint2DArray inside;
    const int steps = static_cast<int>(turns * 72);
    for (int i = 0; i <= steps; ++i) {
        const double angle = 2 * std::numbers::pi * i / 72;
        const double radius = 0.5 + pitch * angle / (2 * std::numbers::pi);
        outside.push_back({(radius + width) * std::cos(angle), (radius + width) * std::sin(angle)});
        inside.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    outside.insert(outside.end(), inside.rbegin(), inside.rend());
    return outside;
}

// A strip `length` long whose edges wave `waves` times, `depth` deep, about a band `width` wide.
CDPoint2DArray WavyStrip(double length, double width, int waves, double depth)
{
    CDPoint2DArray strip;
    const int steps = waves * 16;
    for (int i = 0; i <= steps; ++i) {
        const double x = length * i / steps;
        strip.push_back({x, depth * std::sin(2 * std::numbers::pi * waves * i / steps)});
    }
    for (int i = steps; i >= 0; --i) {
        const double x = length * i / steps;
        strip.push_back({x, width + depth * std::sin(2 * std::numbers::pi * waves * i / steps)});
    }
    return strip;
}

struct CFeatureShape
{
    const char* name;
    std::function<std::shared_ptr<const CCutRepresentationBase>(const CGenerationWorld&)> shape;
    // The radius of the dome the runs are lifted onto (none: 0).
    double dome = 0.0;
};

// The count a cut is judged by before it is made against what it makes, on the shapes where users
// meet many features, where a count of areas and extents once fell 5 to 120 times short and one
// of the outline's points on every ring ran 3 to 41 times over: combs, stars and gears, a spiral
// band, a strip with wavy edges, a square with many holding tabs, and a pocket on a steep dome.
// The count is never above what is made.
TEST(ToolPathJobProperty, TheEstimateHoldsOnShapesOfManyFeatures)
{
    constexpr int kInside = CCutToolPathConfig::LOCATION_INSIDE;
    constexpr int kOutside = CCutToolPathConfig::LOCATION_OUTSIDE;
    // A pocket of the outline, cut inside it 0.1 inch deep.
    const auto pocket = [](EPocketType kind, const CDPoint2DArray& outline, double angle = 0.0) {
        return [=](const CGenerationWorld& w) {
            CCutToolPathConfig config = w.Config(kInside, 0.1);
            config.SetZigZagAngle(angle);
            return std::shared_ptr<const CCutRepresentationBase>(
                CGenerationWorld::Pocket(config, kind, outline));
        };
    };
    constexpr EPocketType kZigZag = EPocketType::ZigZag;
    constexpr EPocketType kContour = EPocketType::Contour;
    const CFeatureShape shapes[] = {
        {"a comb of 100 teeth, zig-zag", pocket(kZigZag, Comb(100, 0.1, 0.1, 3))},
        {"a comb of 200 teeth, contours", pocket(kContour, Comb(200, 0.1, 0.05, 1))},
        {"a star of 500 points, contours", pocket(kContour, Star(250, 3, 1.8))},
        {"a star of 500 points, zig-zag", pocket(kZigZag, Star(250, 3, 1.8))},
        {"a gear of 48 teeth, contours", pocket(kContour, Star(48, 2.5, 2.2, true))},
        {"a gear of 48 teeth, zig-zag", pocket(kZigZag, Star(48, 2.5, 2.2, true))},
        {"a spiral band, zig-zag", pocket(kZigZag, Spiral(4, 0.6, 0.3))},
        {"a spiral band, contours", pocket(kContour, Spiral(4, 0.6, 0.3))},
        {"a strip with wavy edges, zig-zag across",
         pocket(kZigZag, WavyStrip(8, 0.6, 40, 0.15), 90)},
        {"a square with 200 holding tabs",
         [](const CGenerationWorld& w) {
             // Through the part: tabs stand up from its bottom.
             CCutToolPathConfig config = w.Config(kOutside, 0.75);
             config.SetUseTabs(true, true);
             config.GetTabHolders().SetHeight(0.2);
             config.GetTabHolders().SetLength(0.05);
             for (int i = 0; i < 200; ++i)
                 config.GetTabHolders().AddPosition(0, 0, i / 2.0);
             return CGenerationWorld::Profile(config, Rectangle(-4, -4, 4, 4), true);
         }},
        {"a pocket down the rim of a dome", pocket(kZigZag, Rectangle(2.4, -0.3, 2.8, 0.3)), 2.81},
        {"a profile across a dome to its rim",
         [](const CGenerationWorld& w) {
             return CGenerationWorld::Profile(w.Config(kInside, 0.1),
                                              Rectangle(-2.8, -0.4, 2.8, 0.4), true);
         },
         2.85},
    };
    CGenerationTool tool;
    tool.diameter = 0.0625;
    tool.endType = CMillToolGeometry::END_BALL;
    tool.slotWOC = tool.edgeWOC = 40.0;
    tool.slotDOC = tool.slotFinishDOC = tool.edgeDOC = 40.0;
    for (const CFeatureShape& c : shapes) {
        SCOPED_TRACE(c.name);
        CGenerationWorld world(tool);
        if (c.dome > 0) {
            auto dome = std::make_shared<CAdjustmentSurface>();
            ASSERT_TRUE(dome->SetHemisphere(c.dome).Succeeded());
            world.pather = world.MakePather(dome);
        }
        const auto rep = c.shape(world);
        const double estimate = world.pather->EstimateMoves(*rep, true);
        const auto made = static_cast<double>(AllPoints(world.Generate(rep)).size());
        ASSERT_GT(made, 1000.0) << testing::PrintToString(
            world.pather->GetCutMessages().GetErrors());
        std::cout << c.name << ": " << made << " made, " << estimate << " estimated\n";
        EXPECT_LE(estimate, made);
    }
}

// Letters of a sign: `count` small outlines of a cross (twelve corners each) in rows across the
// part, cut outside them through the part, with `tabs` holding tabs given out over them in turn,
// each letter's tabs half a per cent of its outline apart, so that they overlap and merge into
// one.
std::shared_ptr<const CCutRepresentationBase> SignOfLetters(const CGenerationWorld& world,
                                                            int count, int tabs)
{
    CCutToolPathConfig config = world.Config(CCutToolPathConfig::LOCATION_OUTSIDE, 0.75);
    config.SetUseTabs(true, true);
    config.GetTabHolders().SetHeight(0.2);
    config.GetTabHolders().SetLength(0.05);
    config.GetTabHolders().ResetPolygons(count);
    auto rep = std::make_shared<CCutPolygonRep>(config, "Sign");
    constexpr int kPerRow = 13;
    for (int i = 0; i < count; ++i) {
        const double x = (i % kPerRow) * 0.45;
        const double y = (i / kPerRow) * 0.55;
        const CDPoint2DArray cross{{x + 0.1, y},        {x + 0.2, y},        {x + 0.2, y + 0.15},
                                   {x + 0.3, y + 0.15}, {x + 0.3, y + 0.25}, {x + 0.2, y + 0.25},
                                   {x + 0.2, y + 0.4},  {x + 0.1, y + 0.4},  {x + 0.1, y + 0.25},
                                   {x, y + 0.25},       {x, y + 0.15},       {x + 0.1, y + 0.15}};
        CDPolygonWithHoles& letter = rep->Polygons.emplace_back();
        letter.SetClosedFilled(true, false);
        letter.GetOuter().GetPoints() = cross;
        letter.GetOuter().SetClosedFilled(true, false);
    }
    for (int t = 0; t < tabs; ++t)
        rep->Config.GetTabHolders().AddPosition(t % count, 0, 10.0 + 0.5 * (t / count));
    return rep;
}

// The refusals of a cut for the count of what it would make, before any of it is made (1263).
std::vector<std::string> RefusedUnmade(CToolPather& pather)
{
    const std::string& text = GetResourceString(1263);
    const std::string start = text.substr(0, text.find("%1"));
    std::vector<std::string> refusals;
    for (const std::string& error : pather.GetCutMessages().GetErrors())
        if (error.starts_with(start)) refusals.push_back(error);
    return refusals;
}

// Cuts within the move limit are never refused before they are made: the count they are judged
// by beforehand is never above what they make. A comb, a star and the letters of a sign were
// counted 2 to 20 times what they make, and the comb and the star were refused unmade. Whole, none
// is refused before any of it is made (judged with the generation cancelled from the start, so
// that nothing is made); each is then made at a share of its size under the same share of the move
// limit, which lets it through: the comb and the star at a twentieth of their depth (their layers,
// and so what they make, shrink with the depth, so each meets the limit as the whole cut meets the
// whole limit), the sign with a tenth of its letters and tabs.
TEST(ToolPathJobProperty, ACutWithinTheLimitIsNotRefusedUnmade)
{
    CGenerationTool sixteenth;
    sixteenth.diameter = 0.0625;
    sixteenth.slotDOC = sixteenth.slotFinishDOC = sixteenth.edgeDOC = 5.0;
    sixteenth.slotWOC = sixteenth.edgeWOC = 20.0;
    using CShape = std::function<std::shared_ptr<const CCutRepresentationBase>(
        const CGenerationWorld&, double share)>;
    const auto pocket = [](EPocketType kind, const CDPoint2DArray& outline, double depth) {
        return CShape([=](const CGenerationWorld& w, double share) {
            return std::shared_ptr<const CCutRepresentationBase>(CGenerationWorld::Pocket(
                w.Config(CCutToolPathConfig::LOCATION_INSIDE, depth / share), kind, outline));
        });
    };
    const struct
    {
        const char* name;
        CShape shape;
        double share;
    } cases[] = {
        {"a comb of 200 teeth, contours, half an inch deep",
         pocket(EPocketType::Contour, Comb(200, 0.1, 0.1, 3), 0.5), 20},
        {"a star of 1000 points, zig-zag, two inches deep",
         pocket(EPocketType::ZigZag, Star(500, 3, 1.8), 2.0), 20},
        {"130 letters with 1000 overlapping tabs",
         [](const CGenerationWorld& w, double share) {
             return SignOfLetters(w, static_cast<int>(130 / share), static_cast<int>(1000 / share));
         },
         10},
    };
    CCancelSource cancelled;
    cancelled.Cancel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGenerationWorld world(sixteenth);
        EXPECT_TRUE(world.Generate(c.shape(world, 1), cancelled.GetToken()).empty());
        EXPECT_TRUE(RefusedUnmade(*world.pather).empty());

        world.pather->SetMoveLimit(static_cast<std::size_t>(CToolPather::MAX_CUT_MOVES / c.share));
        const auto part = c.shape(world, c.share);
        const double counted = world.pather->EstimateMoves(*part, true);
        const auto made = static_cast<double>(AllPoints(world.Generate(part)).size());
        std::cout << c.name << ", a share: " << made << " made, " << counted << " counted before\n";
        EXPECT_TRUE(world.pather->GetCutMessages().GetErrors().empty())
            << testing::PrintToString(world.pather->GetCutMessages().GetErrors());
        EXPECT_LE(counted, made);
    }
}

// The count of moves a cut is judged by before it is made is never above what the cut makes, on
// random documents of every cut kind and of pockets, on the flat part and on a dome, and on holes
// above the part: a cut is refused unmade only when it surely makes more than it may. A cut its
// road refuses for its settings is counted as nothing; other cuts refused on the way (runs down a
// dome's wall divided until the division gives up, a cut stopped by its meter) are refused after
// they were judged and are left out; drill holes, whose count weighs the records of their runs,
// are judged against the meter's count, which weighs them alike.
TEST(ToolPathJobProperty, TheCountACutIsJudgedByIsNeverAboveWhatItMakes)
{
    int judged = 0;
    int refused = 0;
    double closest = 0.0;
    const auto judge = [&](const CMovesMade& cut) {
        if (cut.refusedForSettings) {
            ++refused;
            EXPECT_EQ(cut.estimate, 0.0)
                << cut.cut << ": refused, " << cut.estimate << " counted before";
        }
        if (!cut.whole) return;
        ++judged;
        if (cut.made > 0) closest = std::max(closest, cut.estimate / cut.made);
        EXPECT_LE(cut.estimate, cut.made)
            << cut.cut << ": " << cut.made << " moves made, " << cut.estimate << " counted before";
    };
    for (const ERandomDocumentKind kind :
         {ERandomDocumentKind::EveryCut, ERandomDocumentKind::Pockets}) {
        for (const std::uint32_t seed : SeedsToRun(kDefaultSeeds, kFoundCountSeeds))
            for (const CMovesMade& cut : MovesOfSeed(seed, kind))
                judge(cut);
    }
    for (const CMovesMade& cut : MovesOfRefusedCuts())
        judge(cut);
    std::cout << judged << " cuts judged, " << refused
              << " refused for their settings; the count before came to at most " << closest
              << " times what was made\n";
    EXPECT_GT(judged, 100);
    EXPECT_GE(refused, 3);
}

}  // namespace
}  // namespace DOCUMENT_TEST
