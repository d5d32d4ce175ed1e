// Editing a design view that shows 10,000 cuts at 1920 x 1080: a click that selects (finding the
// cut under the pointer, the current layer's first, and replacing the selection with it), and one
// mouse move of a shape's layout drag (the editor repaints only the preview box over the cached
// picture of the other cuts). The goals, in a release build: a click selects in under 5 ms and a
// drag step repaints in under 16 ms.
// Runs on Qt's offscreen platform unless another is chosen.
#include "designviewbench.h"
#include "ui/views/designselection.h"
#include "windowbenchmain.h"

#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

namespace {

void SendMouse(CDesignView& view, QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, point, view.viewport()->mapToGlobal(point), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
}

// The last circle of the list: every cut before it is looked at first.
void ClickSelects(benchmark::State& state)
{
    CViewFixture fixture(0);
    const CDPoint2D last(-49.0 + 99 * 0.98, -49.0 + 99 * 0.98);
    // The pick's reach: three pixels at 150 pixels a unit.
    constexpr double kReach = 0.02;
    for (auto _ : state) {
        const bool taken = DESIGN_SELECTION::Click(fixture.document, last, kReach, {});
        benchmark::DoNotOptimize(taken);
    }
}

void LayoutDragStep(benchmark::State& state)
{
    CViewFixture fixture(0);
    fixture.view.OnShapes(0);
    const QPoint press(800, 400);
    SendMouse(fixture.view, QEvent::MouseButtonPress, press, Qt::LeftButton);
    const QPoint ends[] = {QPoint(1000, 560), QPoint(1012, 572)};
    int step = 0;
    for (auto _ : state) {
        SendMouse(fixture.view, QEvent::MouseMove, ends[step % 2], Qt::LeftButton);
        ++step;
    }
    SendMouse(fixture.view, QEvent::MouseButtonRelease, ends[step % 2], Qt::NoButton);
}

BENCHMARK(ClickSelects)->Unit(benchmark::kMillisecond);
BENCHMARK(LayoutDragStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
