// The first Subtract of a process in the program's window, as a user meets it after the start: a
// 47 inch sheet and a drill pattern of 70 x 70 separate holes (plunged by a 1/8 inch tool, 0.2
// inch apart: 4,900 holes, within what one combination holds) opened in the shown window, both
// selected with Select All, Subtract sent by its ribbon element with the sheet chosen as the
// target, and the events it leaves handled (the design view drawn, the combination's editor open);
// then Undo, and the same Subtract again. What the first one pays once per process (memory the heap
// has never held) hides behind rounds repeated in one process, so every repetition is a new
// process: this file run again as a child, which reports for each Subtract the processor time of
// the window's thread and the minor page faults it took (each a page of memory new to the process).
// - FirstSubtract: the first Subtract's processor time. Counters: SecondCpu, the second one's;
//   FirstOverSecond, the one over the other; FirstFaults and SecondFaults.
//   Goal: FirstOverSecond at most 1.5.
//   Median of 5, release build, offscreen platform, a shared 8-core machine at load 2-3, the two
//   builds run in turn three times each:
//   before (the combination held its members' polygons while it built its area: the holes'
//     polygons, their integer rings and the area, 61, 41 and 61 MB, at once): 0.78-0.86 s,
//     FirstOverSecond 1.50-1.52, FirstFaults 40,170 (157 MB), SecondCpu 0.51-0.57 s;
//   after (released once the clipper has read them, the area built in their memory): 0.68-0.77 s,
//     FirstOverSecond 1.33-1.34, FirstFaults 30,665 (120 MB: what the combination keeps, its area
//     and its outline, each 4,900 rings of 520 points), SecondCpu 0.51-0.58 s.
//   The second Subtract faults 15,000 pages in too: the first combination, undone, is kept for a
//   redo while the second is made. A third, once the first has gone, faults none and takes
//   0.35-0.45 s: what is left of the first one's cost is the memory the area and the outline take.
// The window runs on Qt's offscreen platform unless QT_QPA_PLATFORM names another, with settings
// and data folders of its own.
#include "core/heappolicy.h"
#include "core/memoryshortage.h"
#include "cuts/drillcut.h"
#include "cuts/parts/registerparts.h"
#include "cuts/parts/simplepart.h"
#include "document/documentservices.h"
#include "document/mirvexdoc.h"
#include "freshprocessbenchmark.h"
#include "programwindow.h"
#include "support/patterncuts.h"
#include "support/tempfolder.h"
#include "support/testservices.h"
#include "ui/base/commandids.h"
#include "ui/mainframe/mainframe.h"
#include "ui/mainframe/tabbedview.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/views/designview.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QListWidget>
#include <QProcess>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace {

// Set in the child's environment: the part file it opens.
constexpr const char* kChildVariable = "MIRVEX_BENCH_FIRST_COMBINE_PART";
// The default library's 1/8 inch end mill, which makes the holes, and its "MDF".
constexpr const char* kEighthInchTool = "2";
constexpr int kMaterial = 13;
constexpr int kSide = 70;
// The name the sheet has in the target dialog.
const QString kSheetName = QStringLiteral("Sheet");

// ---- the child: the program's window and two Subtracts -----------------------------------------

// What one Subtract cost the window's thread.
struct CThreadCost
{
    double seconds = 0.0;
    long faults = 0;
};

CThreadCost ThreadCostNow()
{
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9,
            usage.ru_minflt};
}

// Handles the events waiting, and those they post, the way the window's loop does before it
// waits again.
void HandleEvents()
{
    for (int round = 0; round < 3; ++round)
        CProgramWindow::WaitForEvents();
}

// The program's window, and the Subtract the user makes in it.
class CSubtractWindow : public CProgramWindow
{
  public:
    using CProgramWindow::CProgramWindow;

    // Sends the command by its ribbon element, as a click does; false when it is disabled.
    bool Send(int command)
    {
        Frame().UpdateFromDocument();
        QAction* action = Frame().GetRibbon()->GetCommand(command);
        if (!action->isEnabled()) return false;
        action->trigger();
        return true;
    }
    // Select All, then Subtract with the sheet as the target, and the events it leaves handled:
    // what it cost the window's thread, or nothing when Subtract was not enabled.
    std::optional<CThreadCost> Subtract()
    {
        if (!Send(RIBBON_COMMAND::kSelectAll)) return std::nullopt;
        HandleEvents();
        // The target dialog is answered from its own loop.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("targetList"));
            for (int row = 0; list != nullptr && row < list->count(); ++row)
                list->item(row)->setSelected(list->item(row)->text() == kSheetName);
            dialog->accept();
        });
        const CThreadCost before = ThreadCostNow();
        if (!Send(RIBBON_COMMAND::kCombineSubtract)) return std::nullopt;
        HandleEvents();
        const CThreadCost after = ThreadCostNow();
        return CThreadCost{after.seconds - before.seconds, after.faults - before.faults};
    }
    // Leaves the combination's editor and undoes the Subtract.
    bool Undo()
    {
        if (!Send(RIBBON_COMMAND::kDone)) return false;
        HandleEvents();
        const bool undone = Send(RIBBON_COMMAND::kUndo);
        HandleEvents();
        return undone;
    }
};

// Opens the part, Subtracts, undoes and Subtracts again; prints the two costs on standard
// output. Nonzero when a step failed.
int RunChild(int argc, char** argv, const std::filesystem::path& part)
{
    // As the program's main starts.
    SetHeapPolicy();
    InstallMemoryShortageNote();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("QT_QPA_OFFSCREEN_NO_GLX"))
            qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    }
    QApplication application(argc, argv);
    RegisterPartFileClasses();
    const CTempFolder folder;
    CSubtractWindow window(folder);
    if (!window.Frame().OpenFile(part)) return 1;
    HandleEvents();
    const std::optional<CThreadCost> first = window.Subtract();
    if (!first || !window.Undo()) return 2;
    const std::optional<CThreadCost> second = window.Subtract();
    if (!second) return 3;
    std::printf("%.9f %ld %.9f %ld\n", first->seconds, first->faults, second->seconds,
                second->faults);
    return 0;
}

// ---- the benchmark: fresh processes ------------------------------------------------------------

// The part file of the sheet and the grid side by side, on a 48 inch part whose default tool, the
// 1/8 inch end mill, plunges the holes.
std::string PanelFile()
{
    CMirvexDoc document;
    const CScopedDocumentServices active(document);
    CRectangularPart::CConfig config;
    config.Thickness = 0.75;
    config.DefaultToolID = kEighthInchTool;
    config.Material = kMaterial;
    SetSquarePart(document, 48.0, config);
    const CSharedPointerWContainer grid =
        MakePatternGrid({kSide, kSide, 0.2, 0.125, false, "Grid"});
    dynamic_cast<CDrillCut&>(*grid->GetCut()).SetReferencePoint({-20, 20}, false);
    document.AddCut(MakePatternSheet({0, 0}, 47, 47), -1);
    document.AddCut(grid, -1);
    std::string text;
    static_cast<void>(document.SaveToXml(text));
    return text;
}

// Runs this program again as the child on the part; its two costs, or nothing when it failed.
std::optional<std::pair<CThreadCost, CThreadCost>>
RunFreshProcess(const std::filesystem::path& part)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromUtf8(kChildVariable), QString::fromStdString(part.string()));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QString::fromStdString(ThisProgramFile().string()), {});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        return std::nullopt;
    std::istringstream report(child.readAllStandardOutput().toStdString());
    CThreadCost first;
    CThreadCost second;
    if (!(report >> first.seconds >> first.faults >> second.seconds >> second.faults))
        return std::nullopt;
    return std::pair{first, second};
}

void FirstSubtract(benchmark::State& state)
{
    const CTempFolder folder;
    const std::filesystem::path part = folder.Write("panel.MirvexPart", PanelFile());
    for (auto _ : state) {
        const auto costs = RunFreshProcess(part);
        if (!costs) {
            state.SkipWithError("the child did not subtract twice");
            break;
        }
        const auto& [first, second] = *costs;
        state.SetIterationTime(first.seconds);
        state.counters["SecondCpu"] = second.seconds;
        state.counters["FirstOverSecond"] = first.seconds / second.seconds;
        state.counters["FirstFaults"] = static_cast<double>(first.faults);
        state.counters["SecondFaults"] = static_cast<double>(second.faults);
    }
}
const benchmark::internal::Benchmark* const kFirstSubtract =
    RegisterFreshProcessBenchmark("FirstSubtract", &FirstSubtract, 5);

}  // namespace

int main(int argc, char** argv)
{
    const QByteArray part = qgetenv(kChildVariable);
    if (!part.isEmpty()) return RunChild(argc, argv, part.toStdString());
    // The children are run and waited for without an event loop.
    const QCoreApplication application(argc, argv);
    SetApplicationServices(&TestApplicationServices());
    RegisterPartFileClasses();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
