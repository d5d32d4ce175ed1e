// Editing a design view that shows 10,000 cuts at 1920 x 1080: a click that selects (finding the
// cut under the pointer, the current layer's first, and replacing the selection with it), and one
// mouse move of a shape's layout drag (the editor repaints only the preview box over the cached
// picture of the other cuts). The goals, in a release build: a click selects in under 5 ms and a
// drag step repaints in under 16 ms.
// Runs on Qt's offscreen platform unless another is chosen.
#include "cuts/circlecut.h"
#include "cuts/parts/registerparts.h"
#include "cuts/parts/simplepart.h"
#include "cuts/registercuts.h"
#include "document/documentservices.h"
#include "document/mirvexdoc.h"
#include "geometry/registergeometry.h"
#include "support/testservices.h"
#include "ui/views/designselection.h"
#include "ui/views/designview.h"

#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A 100 x 100 inch part holding count circles in rows on layer 1.
void FillDocument(CMirvexDoc& document, int count)
{
    const CScopedDocumentServices active(document);
    auto part = std::make_unique<CRectangularPart>();
    CRectangularPart::CConfig config;
    config.Width = 100.0;
    config.Height = 100.0;
    (void)part->ApplyConfig(config);
    document.SetPart(std::move(part));
    for (int i = 0; i < count; ++i) {
        auto circle = std::make_unique<CCircleCut>();
        circle->SetCenter(CDPoint2D(-49.0 + (i % 100) * 0.98, -49.0 + (i / 100 % 100) * 0.98));
        circle->SetRadius(0.3 + (i % 7) * 0.02);
        circle->SetLayer(1);
        circle->AssignNewGUID();
        document.AddCut(CSharedPointerWContainer(std::move(circle)), -1);
    }
    document.SetSelectMode(true);
    document.UpdateAllViews(EViewHint::Full, nullptr);
}

struct CViewFixture
{
    CViewFixture() : view(document)
    {
        FillDocument(document, 10000);
        view.resize(1920 + CRulerView::kRulerSpace, 1080 + CRulerView::kRulerSpace);
        view.show();
        QApplication::processEvents();
    }
    void SendMouse(QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, point, view.viewport()->mapToGlobal(point), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }
    CMirvexDoc document;
    CDesignView view;
};

// The last circle of the list: every cut before it is looked at first.
void ClickSelects(benchmark::State& state)
{
    CViewFixture fixture;
    const CDPoint2D last(-49.0 + 99 * 0.98, -49.0 + 99 * 0.98);
    for (auto _ : state) {
        const bool taken = DESIGN_SELECTION::Click(fixture.document, last, {});
        benchmark::DoNotOptimize(taken);
    }
}

void LayoutDragStep(benchmark::State& state)
{
    CViewFixture fixture;
    fixture.view.OnShapes(0);
    const QPoint press(800, 400);
    fixture.SendMouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
    const QPoint ends[] = {QPoint(1000, 560), QPoint(1012, 572)};
    int step = 0;
    for (auto _ : state) {
        fixture.SendMouse(QEvent::MouseMove, ends[step % 2], Qt::LeftButton);
        ++step;
    }
    fixture.SendMouse(QEvent::MouseButtonRelease, ends[step % 2], Qt::NoButton);
}

BENCHMARK(ClickSelects)->Unit(benchmark::kMillisecond);
BENCHMARK(LayoutDragStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    SetApplicationServices(&TestServices());
    RegisterGeometryClasses();
    RegisterCutClasses();
    RegisterPartClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
