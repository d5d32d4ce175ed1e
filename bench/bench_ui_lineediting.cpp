// Dragging a handle of a line cut of 1,000 anchors (straight lines, arcs and smooth curves in
// turn) in the line-cut editor's Point Move, over a design view that shows 10,000 other cuts at
// 1920 x 1080: one mouse move moves the handle on the live cut and repaints only the moved
// segments' area over the cached picture of the other cuts. The goal, in a release build: a
// mouse move repaints in under 16 ms.
// Runs on Qt's offscreen platform unless another is chosen.
#include "cuts/linecut.h"
#include "designviewbench.h"
#include "geometry/arc2d.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"
#include "ui/base/commandids.h"
#include "ui/editors/linecuteditor.h"
#include "windowbenchmain.h"

#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kAnchors = 1000;

void SendMouse(CDesignView& view, QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, point, view.viewport()->mapToGlobal(point), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
}

// A zigzag across the part: anchors 0.09 inch apart along x, alternately up and down, its
// segments straight, arched and smoothly curved in turn.
CSharedPointerWContainer AddZigzag(CMirvexDoc& document)
{
    auto line = std::make_unique<CLineCut>();
    const auto anchor = [](int i) { return CDPoint2D(-45.0 + 0.09 * i, i % 2 == 0 ? -1.0 : 1.0); };
    for (int i = 1; i < kAnchors; ++i) {
        const CDPoint2D from = anchor(i - 1);
        const CDPoint2D to = anchor(i);
        switch (i % 3) {
        case 0:
            line->AddSegment(CDLine2D(from, to), false, false);
            break;
        case 1:
            line->AddSegment(CDArc2D(from, to, 0.2), false, false);
            break;
        default:
            line->AddSegment(CDCubicSpline(from, from + CDPoint2D(0.03, 0.5),
                                           to - CDPoint2D(0.03, 0.5), to, true, true),
                             false, false);
            break;
        }
    }
    line->SetLayer(1);
    line->AssignNewGUID();
    CSharedPointerWContainer cut(std::move(line));
    document.AddCut(cut, -1);
    document.UpdateAllViews(EViewHint::Full, nullptr);
    return cut;
}

void HandleDragStep(benchmark::State& state)
{
    CViewFixture fixture(0);
    const CSharedPointerWContainer line = AddZigzag(fixture.document);
    fixture.document.SelectCut(line, true, true);
    fixture.view.OnCmdMsg(RIBBON_COMMAND::kEdit);
    auto* editor = qobject_cast<CLineCutEditor*>(fixture.view.GetActiveEditor());
    if (editor == nullptr) {
        state.SkipWithError("the line editor did not open");
        return;
    }
    // A smooth curve's start handle in the middle of the line: the previous curve's handle turns
    // with it.
    const LINE_CUT::CControlPointSet& set =
        editor->GetPointSets()[static_cast<std::size_t>(kAnchors / 2 + 1)];
    const QPoint press = fixture.view.ModelToScreen(set.GetPositions()[2], false);
    SendMouse(fixture.view, QEvent::MouseButtonPress, press, Qt::LeftButton);
    if (!editor->IsDragging()) {
        state.SkipWithError("no handle under the press");
        return;
    }
    const QPoint ends[] = {press + QPoint(40, -30), press + QPoint(52, -18)};
    int step = 0;
    for (auto _ : state) {
        SendMouse(fixture.view, QEvent::MouseMove, ends[step % 2], Qt::LeftButton);
        ++step;
    }
    const QRect repainted = editor->GetLastDragRepaint();
    state.counters["repainted_px"] = static_cast<double>(repainted.width() * repainted.height());
    SendMouse(fixture.view, QEvent::MouseButtonRelease, ends[step % 2], Qt::NoButton);
}

BENCHMARK(HandleDragStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
