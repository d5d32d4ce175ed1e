// Redrawing the design view of a document with 10,000 cuts at 1920 x 1080: a full render (the
// background, the grid and every cut into the cached picture, as after a zoom, a pan or a change
// to the document), its two halves apart, and a repaint with nothing changed, which only copies
// the cached picture. The goal is a full render under 30 ms in a release build; the repaint must
// cost far less.
// Runs on Qt's offscreen platform unless another is chosen.
#include "designviewbench.h"
#include "windowbenchmain.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// Every tenth circle selected, as a selection drawn over the picture would be.
constexpr int kSelectEvery = 10;

void FullRender(benchmark::State& state)
{
    CViewFixture fixture(kSelectEvery);
    for (auto _ : state) {
        fixture.view.Render();
        benchmark::DoNotOptimize(fixture.view.GetCachedPicture().constBits());
    }
}

void BackgroundOnly(benchmark::State& state)
{
    CViewFixture fixture(kSelectEvery);
    for (auto _ : state)
        fixture.view.RenderBackground();
}

void CutsOnly(benchmark::State& state)
{
    CViewFixture fixture(kSelectEvery);
    for (auto _ : state)
        fixture.view.RenderCuts();
}

void RepaintUnchanged(benchmark::State& state)
{
    CViewFixture fixture(kSelectEvery);
    for (auto _ : state)
        fixture.view.viewport()->repaint();
}

BENCHMARK(FullRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BackgroundOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(CutsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(RepaintUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
