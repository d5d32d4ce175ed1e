// How long a long run takes to return once it is cancelled, wherever it is when the cancel comes,
// and whether that ever costs more than letting it finish.
// The run's work is measured uncancelled in its thread's CPU time (the middle of three runs after
// one that warms up), then the run is started again `cancels` times on a thread of its own and
// cancelled once its thread has done a share of that work, the shares spread over the whole run
// (one drawn at random, from a fixed seed, in each of `cancels` equal slices of it). For each
// cancel the time from the request to the run's return is measured on the wall clock and in the
// thread's CPU time. Each cancelled run is paired with a run started right after it and left to
// finish, watched from the same share of its work: what finishing costs from there. On a loaded
// machine one run takes twice as long as another a minute later, the same wall-clock moment finds
// two runs at different places, and a thread waits for a processor for tens of milliseconds, so
// only a pair taken at the same point of the work tells whether a cancel cost more than
// finishing, and only the CPU time tells that apart from waiting. The counters report the worst
// of them, not the median: a cancel is only as quick as its slowest phase.
//
//   worst_ms, worst_cpu_ms   the slowest return after a cancel (wall, thread CPU)
//   median_ms                the middle one (wall)
//   run_ms, run_cpu_ms       the uncancelled run (the middle of the paired runs; wall, thread CPU)
//   late, worst_late_ms      the cancels that returned later than their paired run finished, from
//                            the same point (wall; by more than 0.1 ms), and by how much the
//                            latest did (0: none)
//   late_cpu,                the same in thread CPU: the cancels that cost more work than
//   worst_late_cpu_ms        finishing; a cancel should never do so
//   end_cancel_ms,           for the cancels in the last 30 % of the work, where finishing costs
//   end_finish_ms            least: the middle return after the cancel and the middle time the
//                            paired runs took from the same points to their end (wall)
//   end_cancel_cpu_ms,       the same two in thread CPU
//   end_finish_cpu_ms
//   finished_first           runs that ended before their cancel came (they measure nothing)
//   unpaired                 cancels whose paired run ended before the same point (a run that
//                            did less work; they are left out of the comparison with finishing)
//
// The benchmark's own time is the worst wall latency. `run` does the whole work once with the
// token it is given and returns what it made; it is called on a worker thread, which installs the
// test services first. The latency ends when the work returns: what it made is thrown away on the
// measuring thread afterwards, as a job hands its results back before they are discarded.
#pragma once

#include "core/canceltoken.h"
#include "support/testservices.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <pthread.h>
#include <random>
#include <thread>
#include <time.h>
#include <vector>

namespace CANCEL_LATENCY {

using CClock = std::chrono::steady_clock;

// The CPU time a thread has used, in seconds.
inline double ThreadSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One run watched from a moment of its work to its return.
struct CWatchedRun
{
    bool finishedFirst = false;  // it returned before the moment
    double wallSeconds = 0.0;    // from the moment to the return
    double cpuSeconds = 0.0;     // the run's thread's CPU time in the same span
    double runSeconds = 0.0;     // from the start to the return
    double runCpuSeconds = 0.0;  // the run's thread's CPU time from its start to the return
};

enum class EAtMoment
{
    Cancel,  // the run is cancelled at the moment
    Watch,   // the run goes on to finish
};

// Runs once on a thread of its own and, once the thread has spent `moment` seconds of CPU time,
// reads its clocks and cancels it or lets it go on; a negative moment only times the whole run.
// The moment is one of work done, not of time passed: on a loaded machine the same wall-clock
// moment finds two runs at different places.
template <class Run>
CWatchedRun RunWatched(Run& run, double moment, EAtMoment atMoment)
{
    // How often the worker's clock is read while its moment is awaited.
    constexpr auto kPoll = std::chrono::microseconds(50);
    CCancelSource cancel;
    CClock::time_point returned{};
    double cpuAtReturn = 0.0;
    std::atomic<bool> done{false};
    std::optional<decltype(run(CCancelToken()))> made;
    const CClock::time_point start = CClock::now();
    std::thread worker([&] {
        const CScopedThreadServices services(TestApplicationServices());
        made.emplace(run(cancel.GetToken()));
        returned = CClock::now();
        cpuAtReturn = ThreadSeconds(CLOCK_THREAD_CPUTIME_ID);
        done.store(true, std::memory_order_release);
    });
    CWatchedRun result;
    if (moment < 0.0) {
        worker.join();
        result.runSeconds = std::chrono::duration<double>(returned - start).count();
        result.runCpuSeconds = cpuAtReturn;
        return result;
    }
    clockid_t workerClock{};
    pthread_getcpuclockid(worker.native_handle(), &workerClock);
    // Waiting for the moment is the point of the measure, not a synchronisation. A clock read
    // after the worker has ended gives 0, and the next look sees it done.
    double cpuAtMoment = 0.0;
    while (!done.load(std::memory_order_acquire) &&
           (cpuAtMoment = ThreadSeconds(workerClock)) < moment)
        std::this_thread::sleep_for(kPoll);
    const CClock::time_point at = CClock::now();
    if (atMoment == EAtMoment::Cancel) cancel.Cancel();
    worker.join();
    result.finishedFirst = returned < at;
    result.wallSeconds = std::chrono::duration<double>(returned - at).count();
    result.cpuSeconds = cpuAtReturn - cpuAtMoment;
    result.runSeconds = std::chrono::duration<double>(returned - start).count();
    result.runCpuSeconds = cpuAtReturn;
    return result;
}

// The middle value (the upper one of an even count); 0 for none.
inline double Median(std::vector<double> values)
{
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

inline double Largest(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

// Cancels that came later than a cost of finishing: how many, and by how much the latest did.
// Costs within kSameCost of each other are the same: a cancel that lands where the work reads no
// cancel until its end costs what finishing does, and the clocks and the watching thread's
// wake-ups differ by tens of microseconds between two runs.
struct CBeyondFinishing
{
    static constexpr double kSameCost = 1e-4;
    int count = 0;
    double worst = 0.0;

    void Add(double cancelCost, double finishingCost)
    {
        if (cancelCost <= finishingCost + kSameCost) return;
        ++count;
        worst = std::max(worst, cancelCost - finishingCost);
    }
};

template <class Run>
void Measure(benchmark::State& state, Run run, int cancels)
{
    // Cancels this far into the work or later are near its end, where finishing costs least.
    constexpr double kNearEnd = 0.7;
    constexpr int kLengthRuns = 3;
    std::mt19937 random(58);
    std::uniform_real_distribution<double> within(0.0, 1.0);
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<double> finished;
    std::vector<double> finishedCpu;
    std::vector<double> endCancels;
    std::vector<double> endFinishes;
    std::vector<double> endCancelsCpu;
    std::vector<double> endFinishesCpu;
    CBeyondFinishing lateWall;
    CBeyondFinishing lateCpu;
    int finishedFirst = 0;
    int unpaired = 0;
    constexpr double kNever = -1.0;
    for (auto _ : state) {
        // The first run warms the caches and the allocator; the middle one of the next three
        // gives the work (CPU time) the moments are spread over.
        RunWatched(run, kNever, EAtMoment::Watch);
        std::vector<double> lengths;
        for (int i = 0; i < kLengthRuns; ++i)
            lengths.push_back(RunWatched(run, kNever, EAtMoment::Watch).runCpuSeconds);
        const double runCpuSeconds = Median(lengths);
        for (int i = 0; i < cancels; ++i) {
            const double share = (i + within(random)) / cancels;
            const double moment = runCpuSeconds * share;
            const CWatchedRun cancelled = RunWatched(run, moment, EAtMoment::Cancel);
            const CWatchedRun paired = RunWatched(run, moment, EAtMoment::Watch);
            finished.push_back(paired.runSeconds);
            finishedCpu.push_back(paired.runCpuSeconds);
            if (cancelled.finishedFirst) {
                ++finishedFirst;
                continue;
            }
            wall.push_back(cancelled.wallSeconds);
            cpu.push_back(cancelled.cpuSeconds);
            if (paired.finishedFirst) {
                ++unpaired;
                continue;
            }
            lateWall.Add(cancelled.wallSeconds, paired.wallSeconds);
            lateCpu.Add(cancelled.cpuSeconds, paired.cpuSeconds);
            if (share >= kNearEnd) {
                endCancels.push_back(cancelled.wallSeconds);
                endFinishes.push_back(paired.wallSeconds);
                endCancelsCpu.push_back(cancelled.cpuSeconds);
                endFinishesCpu.push_back(paired.cpuSeconds);
            }
        }
        state.SetIterationTime(Largest(wall));
    }
    state.counters["worst_ms"] = Largest(wall) * 1000.0;
    state.counters["median_ms"] = Median(wall) * 1000.0;
    state.counters["worst_cpu_ms"] = Largest(cpu) * 1000.0;
    state.counters["run_ms"] = Median(finished) * 1000.0;
    state.counters["run_cpu_ms"] = Median(finishedCpu) * 1000.0;
    state.counters["late"] = lateWall.count;
    state.counters["worst_late_ms"] = lateWall.worst * 1000.0;
    state.counters["late_cpu"] = lateCpu.count;
    state.counters["worst_late_cpu_ms"] = lateCpu.worst * 1000.0;
    state.counters["end_cancel_ms"] = Median(endCancels) * 1000.0;
    state.counters["end_finish_ms"] = Median(endFinishes) * 1000.0;
    state.counters["end_cancel_cpu_ms"] = Median(endCancelsCpu) * 1000.0;
    state.counters["end_finish_cpu_ms"] = Median(endFinishesCpu) * 1000.0;
    state.counters["finished_first"] = finishedFirst;
    state.counters["unpaired"] = unpaired;
}

// The settings of a cancel-latency benchmark (->Apply): one round of cancels, its time the worst.
inline void Settings(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace CANCEL_LATENCY
