// The cut list with a document of 10,000 cuts: filling the tree anew (what a new or opened
// document, or a change the tree cannot follow in place, costs) and following a change of the
// document's selection; and a change that names the 4,000 members of one group (a tool library
// edit of their tool), which refreshes the group's row once. The goals in a release build: the
// fill under 100 ms, the selection under 5 ms, the members' change under 100 ms.
// Runs on Qt's offscreen platform unless another is chosen.
#include "circlesdocument.h"
#include "commands/groupcommands.h"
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

void RefreshChangedMembers(benchmark::State& state)
{
    constexpr int kMembers = 4000;
    CMirvexDoc document;
    FillWithCircles(document, kMembers, 0);
    const CScopedDocumentServices active(document);
    const CCutArray members(document.GetCutList().begin(), document.GetCutList().end());
    if (!document.GetCommandManager().DoCommand(
            std::make_unique<UNDO::CGroupCutsCommand>(document, members), true)) {
        state.SkipWithError("the group was not made");
        return;
    }
    document.SetSelectMode(true);
    CModuleView view(document);
    view.resize(300, 1000);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        document.UpdateAllViews(EViewHint::CutsChanged, &members);
        QApplication::processEvents();
    }
    state.counters["rows"] = static_cast<double>(view.GetTree().GetRootItems().size());
}

BENCHMARK(FillTree)->Unit(benchmark::kMillisecond);
BENCHMARK(FollowSelection)->Unit(benchmark::kMillisecond);
BENCHMARK(RefreshChangedMembers)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
