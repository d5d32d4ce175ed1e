// The program's start on an X server as a user meets it: a fresh process, started with a part
// document on its command line, until its main window is on the screen. The cost that matters
// here is paid once per process (the dynamic loader, first touches of memory, a graphics
// driver's set-up), so every start is a new process; repeated starts inside one process, as
// bench_ui_window's StartUp makes, hide it.
// - FirstStart: the program (this file run again as a child: RunMirvex, exactly as the
//   program's main starts it, with a report of its first paint) started with
//   tests/data/ui/everykind.MirvexPart, timed from the moment before the process is made to the
//   moment its main window has handled its first expose (painted and sent to the X server), and
//   what it is compared with: a bare Qt main window of the program's first size holding a tab
//   widget of two empty pages, this file run again too, so that both load the same libraries.
//   Each repetition starts the program and the bare window once unmeasured (the settings and
//   data folder made, the files in the system's cache), then the bare window, the program and
//   the bare window again, measured; the program is compared with the mean of the two bare
//   starts around it, as the load of a shared machine moves within seconds. The median over the
//   repetitions is the figure. Counters: PaintRatio, the program's first paint over the bare
//   window's, the figure that carries from one machine and load to another (BarePaint is the
//   bare window's time); CpuAtPaint, the process's processor time (all threads) when the window
//   first painted, BareCpuAtPaint the bare window's and CpuRatio the one over the other;
//   Settled, the time until the part's title shows and the events the program posted were
//   handled, and CpuSettled the processor time at its close.
//   Goal: PaintRatio at most 1.3.
//   Median of 9, release build, Xvfb 1280 x 900 x 24 with llvmpipe, the two builds run in turn,
//   three times each, on a shared 8-core machine at load 30-38, timing the program alone (a bare
//   Qt main window with a tab widget took 0.12-0.28 s from main to its first expose there then):
//   before (the 3D view's OpenGL surface made before the window first showed): 1.88-2.09 s,
//     CpuAtPaint 0.89-1.03 s, CpuSettled 0.99-1.14 s;
//   after (the surface made when the 3D View tab first shows): 0.88-1.27 s, CpuAtPaint
//     0.48-0.55 s, CpuSettled 0.55-0.63 s, and no OpenGL driver loaded at all.
//   Median of 9, release build, Xvfb 1280 x 900 x 24, the two builds run in turn, three or four
//   times each, in five sets on a shared 8-core machine at load 6-17:
//   before (every ribbon page made and every icon read, the help's contents read, the tip of the
//     day opened and the part read before the window's first picture): PaintRatio 1.49-1.94,
//     CpuRatio 1.51-1.97;
//   after (those made when first needed, the dialogs and the part after the first picture):
//     PaintRatio 1.15-1.40, above 1.3 in 4 runs of 19, CpuRatio 1.10-1.30; Settled 0.37-0.80 s,
//     within 0.06 s of a build that reads the part before the first picture, in the same rounds.
//   Median of 9, the same set-up, the two builds run in turn eleven times each at load 0.1-5:
//   before (the 3D view's pages made at start for its Start and Stop): PaintRatio 1.32-1.40
//     (median 1.36), CpuRatio 1.16-1.35;
//   after (made when the 3D View tab first shows): PaintRatio 1.29-1.38 (median 1.34), CpuRatio
//     1.20-1.35: within the spread of the rounds. The seven default pages are still all made at
//     start, as the tallest of them sets the height of the row of pages.
// Needs an X server: run it under xvfb-run, e.g.
//   xvfb-run -a -s "-screen 0 1280x900x24" build/release/bench/bench_ui_firststart
// The program runs on Qt's xcb platform unless QT_QPA_PLATFORM names another, with settings and
// data folders of its own (XDG_CONFIG_HOME, XDG_DATA_HOME), so the user's own take no part.
#include "freshprocessbenchmark.h"
#include "ui/app/startup.h"
#include "ui/mainframe/mainframe.h"
#include "ui/runningprogram.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Set in the child's environment: run what it names and report its first paint.
constexpr const char* kReportVariable = "MIRVEX_BENCH_FIRST_PAINT_REPORT";
constexpr const char* kProgram = "program";
constexpr const char* kBareWindow = "bare";
// What a child runs.
enum class EChild
{
    Program,
    BareWindow
};
// The program's window's first size (CMainFrame), which the bare window takes too.
constexpr int kWindowWidth = 1200;
constexpr int kWindowHeight = 800;
const std::filesystem::path kPart =
    std::filesystem::path(MIRVEX_TEST_DATA_DIR) / "ui" / "everykind.MirvexPart";
// A start that has not settled by then has failed.
constexpr int kGiveUpMs = 30000;

// Both processes read the same clock: steady_clock is CLOCK_MONOTONIC, one for the whole system.
std::int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t ProcessorNs(const rusage& usage)
{
    const auto ns = [](const timeval& time) {
        return std::int64_t{time.tv_sec} * 1000000000 + std::int64_t{time.tv_usec} * 1000;
    };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

// ---- the children: the program, or the bare window, with a report of its first paint ---------

// Watches the first expose of the window that watched() names, delivers it itself so that the
// time taken is the one after the window painted, prints the clock and the processor time on
// standard output, and ends the process once settled() holds and the events waiting were handled.
// settled() is asked again whenever the watched window's title changes.
class CFirstPaintReport final : public QObject
{
  public:
    CFirstPaintReport(std::function<QWidget*()> watched, std::function<bool(QWidget&)> settled,
                      QObject* parent)
        : QObject(parent),
          m_watched(std::move(watched)),
          m_settled(std::move(settled))
    {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Expose) return false;
        QWidget* frame = m_watched();
        auto* window = qobject_cast<QWindow*>(watched);
        if (frame == nullptr || window == nullptr || window != frame->windowHandle() ||
            !window->isExposed())
            return false;
        QCoreApplication::instance()->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, event);
        const std::int64_t paintedNs = NowNs();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%lld %lld\n", static_cast<long long>(paintedNs),
                    static_cast<long long>(ProcessorNs(usage)));
        std::fflush(stdout);
        if (m_settled(*frame)) {
            QuitWhenIdle();
        } else {
            m_titleWatch = connect(frame, &QWidget::windowTitleChanged, this, [this, frame] {
                if (!m_settled(*frame)) return;
                disconnect(m_titleWatch);
                QuitWhenIdle();
            });
        }
        return true;
    }

  private:
    // Prints the clock once the events waiting were handled, and ends the process.
    static void QuitWhenIdle()
    {
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            std::printf("%lld\n", static_cast<long long>(NowNs()));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }

    std::function<QWidget*()> m_watched;
    std::function<bool(QWidget&)> m_settled;
    QMetaObject::Connection m_titleWatch;
};

void InstallFirstPaintReport(std::function<QWidget*()> watched,
                             std::function<bool(QWidget&)> settled)
{
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(
        new CFirstPaintReport(std::move(watched), std::move(settled), application));
    QTimer::singleShot(kGiveUpMs, application, [] { QCoreApplication::exit(1); });
}

// The program settles when its title names the part.
void InstallProgramReport()
{
    InstallFirstPaintReport([]() -> QWidget* { return RunningMainFrame(); },
                            [](QWidget& frame) {
                                return frame.windowTitle().startsWith(
                                    QString::fromStdString(kPart.filename().string()));
                            });
}

int RunReportingProgram(int argc, char** argv)
{
    qAddPreRoutine(InstallProgramReport);
    return RunMirvex(argc, argv);
}

// What the program is compared with: a main window of the program's first size whose central
// widget is a tab widget of two empty pages, shown from main as the program shows its window.
int RunReportingBareWindow(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    auto* tabs = new QTabWidget;
    tabs->setTabPosition(QTabWidget::South);
    tabs->addTab(new QWidget, QStringLiteral("Design"));
    tabs->addTab(new QWidget, QStringLiteral("3D View"));
    window.setCentralWidget(tabs);
    window.resize(kWindowWidth, kWindowHeight);
    InstallFirstPaintReport([&window]() -> QWidget* { return &window; },
                            [](QWidget& /*window*/) { return true; });
    window.show();
    return QApplication::exec();
}

// ---- the benchmark: fresh processes ------------------------------------------------------------

struct CStart
{
    std::int64_t toFirstPaintNs = 0;
    std::int64_t processorAtPaintNs = 0;
    std::int64_t toSettledNs = 0;
    std::int64_t processorSettledNs = 0;
};

// The environment of the child: this one with the report switched on for what it runs, the
// platform (xcb unless one is named) and the program's own settings and data folders under home.
std::vector<std::string> ChildEnvironment(const std::filesystem::path& home, EChild child)
{
    std::vector<std::string> variables;
    const std::vector<std::string> own{
        std::string(kReportVariable) + "=" + (child == EChild::Program ? kProgram : kBareWindow),
        "XDG_CONFIG_HOME=" + (home / "config").string(),
        "XDG_DATA_HOME=" + (home / "data").string(),
    };
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable(*entry);
        const std::string name = variable.substr(0, variable.find('='));
        if (name != "XDG_CONFIG_HOME" && name != "XDG_DATA_HOME" && name != kReportVariable)
            variables.push_back(variable);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        variables.emplace_back("QT_QPA_PLATFORM=xcb");
    variables.insert(variables.end(), own.begin(), own.end());
    return variables;
}

// Starts this program as a reporting child (with the part, for the program) and waits for its
// end; nothing when the child failed (its standard error is left in home/stderr.txt).
std::optional<CStart> StartOnce(const std::filesystem::path& home, EChild what)
{
    std::vector<std::string> environment = ChildEnvironment(home, what);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string program = ThisProgramFile().string();
    std::string part = kPart.string();
    std::vector<char*> argv{program.data()};
    if (what == EChild::Program) argv.push_back(part.data());
    argv.push_back(nullptr);
    const std::string errors = (home / "stderr.txt").string();

    int output[2];
    if (pipe(output) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const std::int64_t launchedNs = NowNs();
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    std::string report;
    char buffer[256];
    for (ssize_t n = 0; spawned == 0 && (n = read(output[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    close(output[0]);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    long long paintedNs = 0;
    long long processorAtPaintNs = 0;
    long long settledNs = 0;
    std::istringstream(report) >> paintedNs >> processorAtPaintNs >> settledNs;
    if (paintedNs == 0 || settledNs == 0) return std::nullopt;
    return CStart{paintedNs - launchedNs, processorAtPaintNs, settledNs - launchedNs,
                  ProcessorNs(usage)};
}

double Seconds(std::int64_t ns)
{
    return static_cast<double>(ns) * 1e-9;
}

void FirstStart(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("no X server: run under xvfb-run");
        return;
    }
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("mirvex-firststart-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    // The first start makes the settings and copies the libraries into the data folder; the
    // bare window's first start brings its files into the system's cache too.
    if (!StartOnce(home, EChild::Program) || !StartOnce(home, EChild::BareWindow))
        state.SkipWithError("a child did not start; see its stderr.txt");
    // Each round starts the bare window, the program and the bare window again, and compares
    // the program with the mean of the two starts around it: the load of a shared machine moves
    // within seconds, and neither start of a pair always meets what the other left behind.
    for (auto _ : state) {
        const std::optional<CStart> bareBefore = StartOnce(home, EChild::BareWindow);
        const std::optional<CStart> program = StartOnce(home, EChild::Program);
        const std::optional<CStart> bareAfter = StartOnce(home, EChild::BareWindow);
        if (!bareBefore || !program || !bareAfter) {
            state.SkipWithError("a child did not start; see its stderr.txt");
            break;
        }
        const std::int64_t barePaintNs =
            (bareBefore->toFirstPaintNs + bareAfter->toFirstPaintNs) / 2;
        const std::int64_t bareProcessorNs =
            (bareBefore->processorAtPaintNs + bareAfter->processorAtPaintNs) / 2;
        state.SetIterationTime(Seconds(program->toFirstPaintNs));
        state.counters["CpuAtPaint"] = Seconds(program->processorAtPaintNs);
        state.counters["Settled"] = Seconds(program->toSettledNs);
        state.counters["CpuSettled"] = Seconds(program->processorSettledNs);
        state.counters["BarePaint"] = Seconds(barePaintNs);
        state.counters["BareCpuAtPaint"] = Seconds(bareProcessorNs);
        state.counters["PaintRatio"] =
            static_cast<double>(program->toFirstPaintNs) / static_cast<double>(barePaintNs);
        state.counters["CpuRatio"] =
            static_cast<double>(program->processorAtPaintNs) / static_cast<double>(bareProcessorNs);
    }
    if (!state.error_occurred()) std::filesystem::remove_all(home);
}
const benchmark::internal::Benchmark* const kFirstStart =
    RegisterFreshProcessBenchmark("FirstStart", &FirstStart, 9);

}  // namespace

int main(int argc, char** argv)
{
    const QByteArray child = qgetenv(kReportVariable);
    if (child == kProgram) return RunReportingProgram(argc, argv);
    if (child == kBareWindow) return RunReportingBareWindow(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
