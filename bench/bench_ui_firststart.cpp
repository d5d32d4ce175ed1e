// The program's start on an X server as a user meets it: a fresh process, started with a part
// document on its command line, until its main window is on the screen. The cost that matters
// here is paid once per process (the dynamic loader, first touches of memory, a graphics
// driver's set-up), so every start is a new process; repeated starts inside one process, as
// bench_ui_window's StartUp makes, hide it.
// - FirstStart: the program (this file run again as a child: RunMirvex, exactly as the
//   program's main starts it, with a report of its first paint) started with
//   tests/data/ui/everykind.MirvexPart, timed from the moment before the process is made to the
//   moment its main window has handled its first expose (painted and sent to the X server).
//   Each repetition starts the program once unmeasured (its settings and data folder made, the
//   files in the system's cache), then once measured; the median over the repetitions is the
//   figure. Counters: CpuAtPaint, the process's processor time (all threads) when the window
//   first painted; CpuSettled, its time when the part's title shows and the events it posted
//   were handled, with the program's close.
//   Goal: the window shown within 0.2 s of launch on Xvfb with Mesa's software OpenGL.
//   Median of 9, release build, Xvfb 1280 x 900 x 24 with llvmpipe, the two builds run in turn,
//   three times each, on a shared 8-core machine at load 30-38 (read the ratio: a bare Qt main
//   window with a tab widget took 0.12-0.28 s from main to its first expose there at the time):
//   before (the 3D view's OpenGL surface made before the window first showed): 1.88-2.09 s,
//     CpuAtPaint 0.89-1.03 s, CpuSettled 0.99-1.14 s;
//   after (the surface made when the 3D View tab first shows): 0.88-1.27 s, CpuAtPaint
//     0.48-0.55 s, CpuSettled 0.55-0.63 s, and no OpenGL driver loaded at all.
// Needs an X server: run it under xvfb-run, e.g.
//   xvfb-run -a -s "-screen 0 1280x900x24" build/release/bench/bench_ui_firststart
// The program runs on Qt's xcb platform unless QT_QPA_PLATFORM names another, with settings and
// data folders of its own (XDG_CONFIG_HOME, XDG_DATA_HOME), so the user's own take no part.
#include "ui/app/startup.h"
#include "ui/mainframe/mainframe.h"
#include "ui/runningprogram.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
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

// Set in the child's environment: run the program and report its first paint.
constexpr const char* kReportVariable = "MIRVEX_BENCH_FIRST_PAINT_REPORT";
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

// ---- the child: the program with a report of its first paint ----------------------------------

// Watches the main window's first expose, delivers it itself so that the time taken is the one
// after the window painted, prints the clock and the processor time on standard output, and ends
// the program once the part's title shows and the events waiting were handled.
class CFirstPaintReport final : public QObject
{
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Expose) return false;
        CMainFrame* frame = RunningMainFrame();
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
        if (ShowsThePart(*frame)) {
            QuitWhenIdle();
        } else {
            m_titleWatch = connect(frame, &QWidget::windowTitleChanged, this, [this, frame] {
                if (!ShowsThePart(*frame)) return;
                disconnect(m_titleWatch);
                QuitWhenIdle();
            });
        }
        return true;
    }

  private:
    static bool ShowsThePart(const CMainFrame& frame)
    {
        return frame.windowTitle().startsWith(QString::fromStdString(kPart.filename().string()));
    }

    static void QuitWhenIdle()
    {
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    }

    QMetaObject::Connection m_titleWatch;
};

void InstallFirstPaintReport()
{
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new CFirstPaintReport(application));
    QTimer::singleShot(kGiveUpMs, application, [] { QCoreApplication::exit(1); });
}

int RunReportingProgram(int argc, char** argv)
{
    qAddPreRoutine(InstallFirstPaintReport);
    return RunMirvex(argc, argv);
}

// ---- the benchmark: fresh processes ------------------------------------------------------------

struct CStart
{
    std::int64_t toFirstPaintNs = 0;
    std::int64_t processorAtPaintNs = 0;
    std::int64_t processorSettledNs = 0;
};

// The environment of the child: this one with the report switched on, the platform (xcb unless
// one is named) and the program's own settings and data folders under home.
std::vector<std::string> ChildEnvironment(const std::filesystem::path& home)
{
    std::vector<std::string> variables;
    const std::vector<std::string> own{
        std::string(kReportVariable) + "=1",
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

// Starts this program as the reporting child with the part and waits for its end; nothing when
// the child failed (its standard error is left in home/stderr.txt).
std::optional<CStart> StartOnce(const std::filesystem::path& home)
{
    std::vector<std::string> environment = ChildEnvironment(home);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string part = kPart.string();
    char* argv[] = {program.data(), part.data(), nullptr};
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
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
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
    std::istringstream(report) >> paintedNs >> processorAtPaintNs;
    if (paintedNs == 0) return std::nullopt;
    return CStart{paintedNs - launchedNs, processorAtPaintNs, ProcessorNs(usage)};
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
    // The first start makes the settings and copies the libraries into the data folder.
    if (!StartOnce(home)) state.SkipWithError("the program did not start; see its stderr.txt");
    for (auto _ : state) {
        const std::optional<CStart> start = StartOnce(home);
        if (!start) {
            state.SkipWithError("the program did not start; see its stderr.txt");
            break;
        }
        state.SetIterationTime(static_cast<double>(start->toFirstPaintNs) * 1e-9);
        state.counters["CpuAtPaint"] = static_cast<double>(start->processorAtPaintNs) * 1e-9;
        state.counters["CpuSettled"] = static_cast<double>(start->processorSettledNs) * 1e-9;
    }
    if (!state.error_occurred()) std::filesystem::remove_all(home);
}
BENCHMARK(FirstStart)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kReportVariable)) return RunReportingProgram(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
