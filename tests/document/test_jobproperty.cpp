// The property test of the tool-path job: seeded random documents (randomdocument.h: every cut
// kind, random valid machining settings, tools with finish passes, both units) go through the job
// as the user runs it, and every program it writes must be accepted by rs274 and keep every rapid
// move within stock that earlier feed moves have cut away (clearedstock.h). A job may refuse a
// document with an error of its own, never by failing inside.
//
// A failure names its seed and the document. To replay or widen the search:
//   MIRVEX_JOB_SEED=<seed>     starts from that seed (alone, unless a count is given too)
//   MIRVEX_JOB_SEEDS=<count>   runs that many seeds (the default fits about a minute of the
//                              sanitised CI run)
#include "core/stringtable.h"
#include "document/toolpathjob.h"
#include "documentfixture.h"
#include "randomdocument.h"
#include "support/clearedstock.h"
#include "support/rs274judge.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

namespace DOCUMENT_TEST {
namespace {

constexpr unsigned kGenerationFailed = 1341;
constexpr unsigned kJobFailed = 1342;
constexpr std::uint32_t kFirstSeed = 1;
constexpr int kDefaultSeeds = 15;
constexpr int kMaxFailuresShown = 5;

int EnvironmentNumber(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr ? std::atoi(text) : fallback;
}

// What one seed's job did.
enum class EJobVerdict
{
    Program,
    Refused,
};

// Runs the job on the seed's document and judges what it wrote; a failure message, or empty.
std::string JudgeSeed(std::uint32_t seed, EJobVerdict& verdict)
{
    CScopedTestServices services;
    InstallLibraries(*services);
    CMirvexDoc document;
    const CScopedDocumentServices bound(document);
    const CRandomDocument facts = MakeRandomDocument(seed, document, *services);

    std::mt19937 random(seed ^ 0x9E3779B9U);
    const CTempFolder folder;
    CToolPathOptions options;
    options.Dialect = EProgramDialect::GCode;
    options.FileName = folder / "random.nc";
    options.Units =
        std::bernoulli_distribution(0.5)(random) ? ELengthUnit::Inches : ELengthUnit::Millimetres;
    options.SpindleControl = std::bernoulli_distribution(0.5)(random);
    // The tool changes name the tools, so that every move is judged with its own cutter.
    options.ToolChanger = true;
    const CToolPathJobOutcome outcome = RunToolPathJob(
        PrepareToolPathJob(document, options, GetToolPatherLibraries(*services)), CCancelToken());

    const std::string context = "seed " + std::to_string(seed) + "\n" + facts.description;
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
    std::vector<CRs274Move> moves;
    const ::testing::AssertionResult read = InterpretWithRs274(program, numbers, moves);
    if (!read) return context + read.message();
    const ::testing::AssertionResult safe =
        RapidsStayInClearedStock(moves, cutters, top, tolerance);
    if (!safe) return context + safe.message() + "\n--- program ---\n" + program;
    return {};
}

TEST(ToolPathJobProperty, RandomDocumentsGiveProgramsThatRapidOnlyThroughCutStock)
{
    const int single = EnvironmentNumber("MIRVEX_JOB_SEED", -1);
    const std::uint32_t first = single >= 0 ? static_cast<std::uint32_t>(single) : kFirstSeed;
    const int count = EnvironmentNumber("MIRVEX_JOB_SEEDS", single >= 0 ? 1 : kDefaultSeeds);
    const auto started = std::chrono::steady_clock::now();
    int programs = 0;
    int refused = 0;
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t seed = first + static_cast<std::uint32_t>(i);
        EJobVerdict verdict = EJobVerdict::Refused;
        const std::string failure = JudgeSeed(seed, verdict);
        (verdict == EJobVerdict::Program ? programs : refused) += 1;
        if (failure.empty()) continue;
        if (++failures <= kMaxFailuresShown) ADD_FAILURE() << failure;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::cout << count << " seeds from " << first << " in " << took.count() << " s ("
              << 60.0 * count / took.count() << " per minute): " << programs << " programs, "
              << refused << " refused, " << failures << " failed\n";
    EXPECT_EQ(failures, 0);
    // Most documents must give a program, or the property says little.
    EXPECT_GE(programs * 2, count);
}

}  // namespace
}  // namespace DOCUMENT_TEST
