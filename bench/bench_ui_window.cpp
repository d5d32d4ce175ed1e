// The program's start and a large part in its window, the way the user meets them:
// - StartUp: the application object reading its libraries (copied from the defaults into a fresh
//   folder, as on a first start), the document template, the main window made, filled from the
//   empty document and shown, and the events processed until it is on the screen. Goal: under
//   0.11 s in a release build.
// - OpenMixedPart10k: a part file of 10,000 mixed cuts (mixedcuts.h: tabbed profiles, line cuts,
//   pockets and drill holes with two library tools) opened in the shown window by its open
//   command, and the events processed until the design view has drawn it. Goal: under 0.29 s,
//   also for the first open of the process, the one a user meets, on memory the process has not
//   touched yet (--benchmark_min_time=0.01 times that one alone).
// - HintStates/<what is open>: the states of the ribbon's commands and boxes brought up to date
//   with the document, as after every document hint (CMainFrame::UpdateFromDocument: each command
//   of the full ribbon asked of the design view and its editor, which fill their ribbon boxes), in
//   the shown window of a part of 60 mixed cuts: one rectangle selected and no editor open, that
//   rectangle's editor open, and a line cut's editor open.
// All are measured on Qt's offscreen platform unless another is chosen. The tip of the day, a
// dialog the user closes, is left out.
#include "mixedcuts.h"
#include "programwindow.h"
#include "support/tempfolder.h"
#include "ui/base/commandids.h"
#include "ui/mainframe/mainframe.h"
#include "ui/mainframe/tabbedview.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/views/designview.h"
#include "windowbenchmain.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

void StartUp(benchmark::State& state)
{
    std::optional<CTempFolder> folder;
    std::optional<CProgramWindow> window;
    for (auto _ : state) {
        state.PauseTiming();
        window.reset();
        folder.emplace();
        state.ResumeTiming();
        window.emplace(*folder);
        if (!window->IsShown()) state.SkipWithError("the main window was not shown");
    }
    window.reset();
}
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond);

// A material of the default library ("MDF"); the default tool library's first two tools, which
// the cuts use, serve every material.
constexpr int kMaterial = 13;

// The part file of count mixed cuts on a 200 x 200 in part, written with the program's own
// libraries.
std::string MixedPartFile(int count)
{
    CMirvexDoc document;
    FillWithMixedCuts(document, 200.0, 200.0, count, 100, 0.8, kMaterial);
    std::string text;
    static_cast<void>(document.SaveToXml(text));
    return text;
}

void OpenMixedPart10k(benchmark::State& state)
{
    const CTempFolder folder;
    CProgramWindow window(folder);
    const std::filesystem::path file = folder.Write("mixed.MirvexPart", MixedPartFile(10000));
    for (auto _ : state) {
        if (!window.Frame().OpenFile(file)) state.SkipWithError("the part did not open");
        CProgramWindow::WaitForEvents();
        state.PauseTiming();
        window.Frame().OnFileClose();
        CProgramWindow::WaitForEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenMixedPart10k)->Unit(benchmark::kMillisecond);

// What is open while the states are brought up to date.
enum class EOpenEditor
{
    None,       // a rectangle selected
    Rectangle,  // the rectangle's editor
    LineCut,    // a line cut's editor
};

void HintStates(benchmark::State& state, EOpenEditor open)
{
    const CTempFolder folder;
    CProgramWindow window(folder);
    const std::filesystem::path file = folder.Write("mixed.MirvexPart", MixedPartFile(60));
    if (!window.Frame().OpenFile(file)) state.SkipWithError("the part did not open");
    CProgramWindow::WaitForEvents();
    CMirvexDoc& document = window.Document();
    // The mixed cuts take turns by kind: the first is a rectangle, the second a line cut.
    auto cut = document.GetCutList().begin();
    if (open == EOpenEditor::LineCut) ++cut;
    document.SelectCut(*cut, true, true);
    CDesignView& view = *window.Frame().GetTabbedView()->GetDesignView();
    if (open != EOpenEditor::None && !view.OnCmdMsg(RIBBON_COMMAND::kEdit))
        state.SkipWithError("the editor did not open");
    CProgramWindow::WaitForEvents();
    for (auto _ : state)
        window.Frame().UpdateFromDocument();
    state.counters["RibbonWidgets"] =
        static_cast<double>(window.Frame().GetRibbon()->findChildren<QWidget*>().size());
}
BENCHMARK_CAPTURE(HintStates, NoEditor, EOpenEditor::None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HintStates, RectangleEditor, EOpenEditor::Rectangle)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HintStates, LineCutEditor, EOpenEditor::LineCut)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
