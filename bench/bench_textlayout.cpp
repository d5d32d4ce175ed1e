// Laying out 10,000 characters of text — what every outline rebuild, representation, offset and
// conversion of a text cut runs — horizontally and along a path, in a quadratic and a cubic face.
// The paths are circles, one of radius 100 inches and one 100 inches round; the text wraps round
// them. The glyph outlines are cached per face and size, so after the first iteration the layout
// is the placing of glyph copies. The goal is under 50 ms per layout in a release build. Reports
// characters per second.
#include "core/applicationservices.h"
#include "cuts/circlecut.h"
#include "cuts/textcut.h"
#include "support/testservices.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>

namespace {

constexpr std::size_t kCharacters = 10000;
const char* const kFaces[] = {"DejaVu Sans", "FreeSans"};

// The radius (inches) of the path circle by the benchmark's path argument: path 1 is a circle of
// radius 100, path 2 one 100 round; path 0 lays the text horizontally.
double PathRadius(std::int64_t path)
{
    return path == 2 ? 100.0 / (2.0 * std::numbers::pi) : 100.0;
}

// Pangrams with blanks and punctuation, repeated to the length.
std::string SampleText()
{
    const std::string pangram = "Sphinx of black quartz, judge my vow! 0123456789 AVATAR. ";
    std::string text;
    while (text.size() < kCharacters)
        text += pangram;
    text.resize(kCharacters);
    return text;
}

void BM_LayOutText(benchmark::State& state)
{
    const bool alongPath = state.range(1) != 0;
    auto circle = std::make_unique<CCircleCut>();
    circle->SetCenter(CDPoint2D(0.0, 0.0));
    circle->SetRadius(PathRadius(state.range(1)));
    const CSharedPointerWContainer path(std::move(circle));
    // The path is the one cut of the active document.
    TestServices().registered = {path.get()};

    auto text = std::make_unique<CTextCut>();
    text->SetText(SampleText());
    text->SetFontInfo(CTextCut::CFontInfo(kFaces[state.range(0)], false, false));
    if (alongPath) {
        text->SetCurveType(CTextCut::CURVATURE_PATH);
        text->SetPathCut(path);
    }
    for (auto _ : state) {
        CTextCut::CLayout layout;
        text->BuildGlyphOutlines(layout);
        benchmark::DoNotOptimize(layout.Letters.data());
        benchmark::ClobberMemory();
    }
    state.counters["characters"] = benchmark::Counter(
        static_cast<double>(kCharacters * state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_LayOutText)
    ->ArgNames({"face", "path"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The test fixture's answers: new cuts link to no part, so lengths are in inches.
    SetApplicationServices(&TestApplicationServices());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetApplicationServices(nullptr);
    return 0;
}
