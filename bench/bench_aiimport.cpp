// Importing a large Illustrator drawing: reading, interpretation, resolution with all four import
// options on, and scaling. The drawings hold 2,500 to 100,000 filled discs of four curves each in
// a grid, every tenth with a white square hole; 20,000 discs are about 4.9 MB. The goals, in a
// release build: the 4.9 MB drawing under 1 s, and the time linear in the file's size up to
// 100,000 discs (the fitted complexity O(N), the time per byte about the same for every size).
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

std::string MakeDrawing(int discs)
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
        const double x = (i % 150) * 20.0;
        const double y = (i / 150) * 20.0;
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

void ImportDrawing(benchmark::State& state)
{
    const std::string drawing = MakeDrawing(static_cast<int>(state.range(0)));
    state.counters["bytes"] = static_cast<double>(drawing.size());
    state.counters["bytes_per_second"] = benchmark::Counter(
        static_cast<double>(drawing.size()), benchmark::Counter::kIsIterationInvariantRate);
    for (auto _ : state) {
        CAllOptions context;
        std::istringstream in(drawing);
        CCutArray cuts;
        CResultWMessages messages;
        CAIFilter filter;
        benchmark::DoNotOptimize(filter.ImportStream(in, cuts, messages, context));
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(ImportDrawing)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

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
