// The cut list with a document of 10,000 cuts: filling the tree anew (what a new or opened
// document, or a change the tree cannot follow in place, costs) and following a change of the
// document's selection. The goals in a release build: the fill under 100 ms, the selection under
// 5 ms.
// Runs on Qt's offscreen platform unless another is chosen.
#include "circlesdocument.h"
#include "document/mirvexdoc.h"
#include "ui/panes/moduleview.h"
#include "ui/panes/multitreewidget.h"
#include "windowbenchmain.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kCuts = 10000;

struct CListFixture
{
    CListFixture()
    {
        FillWithCircles(document, kCuts, 0);
        for (const CSharedPointerWContainer& cut : document.GetCutList())
            cuts.push_back(cut);
        document.SetSelectMode(true);
        view = std::make_unique<CModuleView>(document);
        view->resize(300, 1000);
        view->show();
        QApplication::processEvents();
    }
    CMirvexDoc document;
    std::vector<CSharedPointerWContainer> cuts;
    std::unique_ptr<CModuleView> view;
};

void FillTree(benchmark::State& state)
{
    CListFixture fixture;
    for (auto _ : state) {
        fixture.document.UpdateAllViews(EViewHint::Full, nullptr);
        QApplication::processEvents();
    }
    state.counters["items"] = static_cast<double>(fixture.view->GetTree().GetRootItems().size());
}

void FollowSelection(benchmark::State& state)
{
    CListFixture fixture;
    std::size_t next = 0;
    for (auto _ : state) {
        fixture.document.SelectCut(fixture.cuts[next], true, true);
        QApplication::processEvents();
        next = (next + 997) % fixture.cuts.size();
    }
}

BENCHMARK(FillTree)->Unit(benchmark::kMillisecond);
BENCHMARK(FollowSelection)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
