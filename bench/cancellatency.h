// How long a long run takes to return once it is cancelled, wherever it is when the cancel comes.
// The run is timed uncancelled (after a first run that warms up), then started again `cancels`
// times on a thread of its own and cancelled at moments spread over its whole length (one moment
// drawn at random, from a fixed seed, in each of `cancels` equal slices of it). For each cancel the
// time from the request to the run's return is measured on the wall clock and in the run's thread's
// CPU time (which a loaded machine does not stretch). The counters report the worst of them, not
// the median: a cancel is only as quick as its slowest phase.
//
//   worst_ms, worst_cpu_ms   the slowest return after a cancel (wall, thread CPU)
//   median_ms                the middle one (wall)
//   run_ms                   the uncancelled run
//   late, worst_late_ms      the cancels that returned later than the run would have ended
//                            without them (wall), and by how much the latest did (0: none); a
//                            cancel should never cost more than finishing
//   finished_first           runs that ended before their cancel came (they measure nothing)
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
#include <chrono>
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

struct CCancelledRun
{
    bool finishedFirst = false;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
};

// Runs once, cancelled `after` the start (never, when after is negative); answers the latency.
template <class Run>
CCancelledRun RunCancelledAfter(Run& run, CClock::duration after, double& runSeconds)
{
    CCancelSource cancel;
    CClock::time_point returned{};
    double cpuAtReturn = 0.0;
    std::optional<decltype(run(CCancelToken()))> made;
    const CClock::time_point start = CClock::now();
    std::thread worker([&] {
        const CScopedThreadServices services(TestApplicationServices());
        made.emplace(run(cancel.GetToken()));
        returned = CClock::now();
        cpuAtReturn = ThreadSeconds(CLOCK_THREAD_CPUTIME_ID);
    });
    CCancelledRun result;
    if (after < CClock::duration::zero()) {
        worker.join();
        runSeconds = std::chrono::duration<double>(returned - start).count();
        return result;
    }
    clockid_t workerClock{};
    pthread_getcpuclockid(worker.native_handle(), &workerClock);
    // Waiting for the moment is the point of the measure, not a synchronisation.
    std::this_thread::sleep_until(start + after);
    const double cpuAtCancel = ThreadSeconds(workerClock);
    const CClock::time_point asked = CClock::now();
    cancel.Cancel();
    worker.join();
    result.finishedFirst = returned < asked;
    result.wallSeconds = std::chrono::duration<double>(returned - asked).count();
    result.cpuSeconds = cpuAtReturn - cpuAtCancel;
    return result;
}

template <class Run>
void Measure(benchmark::State& state, Run run, int cancels)
{
    std::mt19937 random(58);
    std::uniform_real_distribution<double> within(0.0, 1.0);
    double runSeconds = 0.0;
    std::vector<double> wall;
    std::vector<double> cpu;
    int finishedFirst = 0;
    int late = 0;
    double worstLate = 0.0;
    for (auto _ : state) {
        // The first run warms the caches and the allocator; the second one gives the length.
        RunCancelledAfter(run, CClock::duration(-1), runSeconds);
        RunCancelledAfter(run, CClock::duration(-1), runSeconds);
        for (int i = 0; i < cancels; ++i) {
            const double moment = runSeconds * (i + within(random)) / cancels;
            double unused = 0.0;
            const CCancelledRun cancelled = RunCancelledAfter(
                run,
                std::chrono::duration_cast<CClock::duration>(std::chrono::duration<double>(moment)),
                unused);
            if (cancelled.finishedFirst) {
                ++finishedFirst;
                continue;
            }
            wall.push_back(cancelled.wallSeconds);
            cpu.push_back(cancelled.cpuSeconds);
            const double beyondEnd = cancelled.wallSeconds - (runSeconds - moment);
            if (beyondEnd > 0) {
                ++late;
                worstLate = std::max(worstLate, beyondEnd);
            }
        }
        const double worst = wall.empty() ? 0.0 : *std::max_element(wall.begin(), wall.end());
        state.SetIterationTime(worst);
    }
    std::vector<double> sorted = wall;
    std::sort(sorted.begin(), sorted.end());
    state.counters["worst_ms"] = sorted.empty() ? 0.0 : sorted.back() * 1000.0;
    state.counters["median_ms"] = sorted.empty() ? 0.0 : sorted[sorted.size() / 2] * 1000.0;
    state.counters["worst_cpu_ms"] =
        cpu.empty() ? 0.0 : *std::max_element(cpu.begin(), cpu.end()) * 1000.0;
    state.counters["run_ms"] = runSeconds * 1000.0;
    state.counters["late"] = late;
    state.counters["worst_late_ms"] = worstLate * 1000.0;
    state.counters["finished_first"] = finishedFirst;
}

// The settings of a cancel-latency benchmark (->Apply): one round of cancels, its time the worst.
inline void Settings(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace CANCEL_LATENCY
