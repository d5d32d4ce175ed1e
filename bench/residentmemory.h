// The process's resident memory as Linux reports it, for benchmarks that measure the peak of one
// piece of work: lower the peak to what is resident now (ResetPeakResident), do the work, and
// read the peak (field "VmHWM:") against what was resident before ("VmRSS:"). CPeakRound does
// all of it for one round of a benchmark's loop.
#pragma once

#include "core/heappolicy.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

// The process's resident memory in megabytes as /proc/self/status gives it: field "VmRSS:" now,
// "VmHWM:" its peak. 0 when it cannot be read.
inline double ResidentMegabytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field))
            return std::strtod(line.c_str() + field.size(), nullptr) / 1024;
    return 0.0;
}

// Lowers the peak resident memory to the memory resident now (Linux: "5" to clear_refs), so that
// the peak that follows is the work's own; false when the system does not allow it.
inline bool ResetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// The peak of one round of a benchmark's work above what was resident before it, with the timing
// paused around the measuring. Start first gives what the earlier rounds freed back to the system:
// the heap would otherwise hand it to this round without its pages counting again, and the peak
// would be less than the round's own.
class CPeakRound
{
  public:
    // Before the work: false, and the benchmark skipped with an error, when the peak cannot be
    // reset (the loop then ends, its timing still paused).
    [[nodiscard]] bool Start(benchmark::State& state)
    {
        state.PauseTiming();
        GiveFreedMemoryBack();
        if (!ResetPeakResident()) {
            state.SkipWithError("the peak resident memory cannot be reset");
            return false;
        }
        m_before = ResidentMegabytes("VmRSS:");
        state.ResumeTiming();
        return true;
    }
    // After the work: the largest peak of the rounds so far, in megabytes.
    double End()
    {
        m_peak = std::max(m_peak, ResidentMegabytes("VmHWM:") - m_before);
        return m_peak;
    }

  private:
    double m_before = 0.0;
    double m_peak = 0.0;
};

// Rounds of a benchmark each on fresh work: make, untimed, builds what the round works on (a
// pointer); work, timed, does the round and gives the figure to report, or nothing once it has
// skipped the benchmark with an error; what make built is dropped untimed. Reports the last
// figure under the name given and the peak of the rounds as "peakMB".
template <class Make, class Work>
void MeasureFreshRounds(benchmark::State& state, const char* figure, Make make, Work work)
{
    CPeakRound round;
    double peak = 0.0;
    double value = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto made = make();
        state.ResumeTiming();
        if (!round.Start(state)) break;
        const std::optional<double> done = work(*made);
        if (!done) break;
        value = *done;
        peak = round.End();
        state.PauseTiming();
        made.reset();
        state.ResumeTiming();
    }
    state.counters[figure] = value;
    state.counters["peakMB"] = peak;
}
