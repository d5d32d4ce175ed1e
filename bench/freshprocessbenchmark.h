// The benchmarks whose every repetition starts fresh processes of the benchmark program itself:
// what a process pays once (the loader, memory the heap has never held, a driver's set-up) hides
// behind rounds repeated inside one process. The children report their own times, and the
// benchmark gives each repetition the time they report.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>

// The file of the running benchmark program, to start again as a child.
inline std::filesystem::path ThisProgramFile()
{
    return std::filesystem::read_symlink("/proc/self/exe");
}

// Registers run under name: one iteration a repetition, timed by hand in milliseconds, repeated
// repetitions times and reported as the aggregates over them.
inline benchmark::internal::Benchmark*
RegisterFreshProcessBenchmark(const char* name, void (*run)(benchmark::State&), int repetitions)
{
    return benchmark::RegisterBenchmark(name, run)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(repetitions)
        ->ReportAggregatesOnly(true);
}
