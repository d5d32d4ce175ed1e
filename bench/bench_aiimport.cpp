// Importing a large Illustrator drawing: reading, interpretation, resolution with all four import
// options on, and scaling. The drawings hold 2,500 to 100,000 filled discs of four curves each in
// a grid, every tenth with a white square hole; 20,000 discs are about 4.9 MB. ImportDrawing lays
// them 150 to a row, ImportDrawing_Strip 20 to a row, a strip whose height alone grows. The
// goals, in a release build: the 4.9 MB drawing under 1 s, and the time linear in the file's size
// up to 100,000 discs in both layouts (the fitted complexity O(N), the time per byte about the
// same for every size; from 20,000 to 100,000 discs a slope of log(time ratio) / log 5 of at most
// 1.1). Six runs side by side on a loaded machine, each import timed from memory handed back to
// the system (median slope, range):
// - before (a grid of as many columns as rows, whatever the drawing's shape): 1.03 (0.98-1.09)
//   for ImportDrawing, 1.09 (0.69-1.21) for the strip, whose throughput at 100,000 discs fell to
//   5.1-6.6 MB/s (7.3-8.1 at 2,500).
// - after (cells as near square as the drawing allows): 0.96 (0.90-1.13) and 1.04 (0.84-1.13),
//   the strip at 7.8-8.6 MB/s at 100,000 discs.
// Timed as before, the first import reusing no pages and later ones those it touched, the same
// code read slopes of 1.1-1.7 for the strip: the sizes timed over several iterations skipped the
// page faults that the largest, timed once, paid in full.
// Cancel_Import100k: how quickly the import of the largest drawing, read from a file as the
// program reads it, returns once cancelled: many cancels at moments spread over it
// (cancellatency.h), the worst return counting. The goal is a return within 0.1 s.
#include "cancellatency.h"
#include "cuts/parts/registerparts.h"
#include "filters/aifilter.h"
#include "filters/importcontext.h"
#include "support/tempfolder.h"
#include "support/testservices.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <malloc.h>
#include <sstream>
#include <string>

namespace {

class CAllOptions final : public CImportContext
{
  public:
    explicit CAllOptions(CCancelToken cancel = {}) : m_cancel(cancel) {}
    [[nodiscard]] ELengthUnit GetTargetUnits() const override { return ELengthUnit::Inches; }
    bool AskImportOptions(CImportOptions& /*options*/) override { return true; }
    bool AskContinueLoading() override { return false; }
    [[nodiscard]] bool IsCancelled() const override { return m_cancel.IsCancelled(); }

  private:
    CCancelToken m_cancel;
};

// Discs laid this many to a row in the drawing every case but the strip reads.
constexpr int kDiscsPerRow = 150;
// Discs laid this many to a row in a strip that grows only in height, so the drawing's aspect
// changes with its size: a grid over it that follows the count, not the shape, falls behind.
constexpr int kStripDiscsPerRow = 20;

std::string MakeDrawing(int discs, int perRow = kDiscsPerRow)
{
    // Handle length of a quarter circle drawn as one cubic Bezier curve.
    constexpr double kKappa = 0.5522847498;
    constexpr double kRadius = 8.0;
    constexpr double kHandle = kRadius * kKappa;
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(3);
    out << "%!PS-Adobe-3.0\n%%EndSetup\n0 0 0 1 k\n";
    for (int i = 0; i < discs; ++i) {
        const double x = (i % perRow) * 20.0;
        const double y = (i / perRow) * 20.0;
        out << x + kRadius << ' ' << y << " m\n";
        out << x + kRadius << ' ' << y + kHandle << ' ' << x + kHandle << ' ' << y + kRadius << ' '
            << x << ' ' << y + kRadius << " c\n";
        out << x - kHandle << ' ' << y + kRadius << ' ' << x - kRadius << ' ' << y + kHandle << ' '
            << x - kRadius << ' ' << y << " c\n";
        out << x - kRadius << ' ' << y - kHandle << ' ' << x - kHandle << ' ' << y - kRadius << ' '
            << x << ' ' << y - kRadius << " c\n";
        out << x + kHandle << ' ' << y - kRadius << ' ' << x + kRadius << ' ' << y - kHandle << ' '
            << x + kRadius << ' ' << y << " c\nf\n";
        if (i % 10 == 0) {
            out << "0 0 0 0 k\n"
                << x - 2 << ' ' << y - 2 << " m\n"
                << x + 2 << ' ' << y - 2 << " L\n"
                << x + 2 << ' ' << y + 2 << " L\n"
                << x - 2 << ' ' << y + 2 << " L\nf\n0 0 0 1 k\n";
        }
    }
    out << "%%PageTrailer\n%%EOF\n";
    return out.str();
}

void ImportOnce(const std::string& drawing)
{
    CAllOptions context;
    std::istringstream in(drawing);
    CCutArray cuts;
    CResultWMessages messages;
    CAIFilter filter;
    benchmark::DoNotOptimize(filter.ImportStream(in, cuts, messages, context));
}

void Import(benchmark::State& state, int perRow)
{
    const std::string drawing = MakeDrawing(static_cast<int>(state.range(0)), perRow);
    state.counters["bytes"] = static_cast<double>(drawing.size());
    state.counters["bytes_per_second"] = benchmark::Counter(
        static_cast<double>(drawing.size()), benchmark::Counter::kIsIterationInvariantRate);
    for (auto _ : state) {
        // Every import starts with the memory of the one before handed back to the system, as
        // the first import after the program starts does. Otherwise a size timed over several
        // iterations reuses pages the first one touched and a large size timed once does not,
        // which bends the fitted growth by the cost of a page fault, not by the import's work.
        state.PauseTiming();
        malloc_trim(0);
        state.ResumeTiming();
        ImportOnce(drawing);
    }
    state.SetComplexityN(state.range(0));
}

void ImportDrawing(benchmark::State& state)
{
    Import(state, kDiscsPerRow);
}

void ImportDrawing_Strip(benchmark::State& state)
{
    Import(state, kStripDiscsPerRow);
}

void DrawingSizes(benchmark::internal::Benchmark* benchmark)
{
    for (const int discs : {2500, 5000, 10000, 20000, 50000, 100000})
        benchmark->Arg(discs);
    benchmark->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(ImportDrawing)->Apply(DrawingSizes);
BENCHMARK(ImportDrawing_Strip)->Apply(DrawingSizes);

// Cancels of the largest import: fewer than elsewhere, since every run reads the whole drawing.
constexpr int kCancels = 20;

void Cancel_Import100k(benchmark::State& state)
{
    const CTempFolder folder;
    const std::filesystem::path file = folder.Write("discs.ai", MakeDrawing(100000));
    CANCEL_LATENCY::Measure(
        state,
        [&](CCancelToken cancel) {
            CAllOptions context(cancel);
            CCutArray cuts;
            CResultWMessages messages;
            benchmark::DoNotOptimize(CBaseFilter::ImportFile(file, cuts, messages, context));
            return cuts;
        },
        kCancels);
}
BENCHMARK(Cancel_Import100k)->Apply(CANCEL_LATENCY::Settings);

}  // namespace

int main(int argc, char** argv)
{
    SetApplicationServices(&TestApplicationServices());
    RegisterPartFileClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
