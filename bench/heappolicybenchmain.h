// The start of a benchmark of the program's work: the program's heap policy and its note of memory
// running out first (core/heappolicy.h, core/memoryshortage.h), so that what is measured is what
// the program does, whatever the benchmarks before it did; then the test services and the
// benchmarks named on the command line.
#pragma once

#include "core/heappolicy.h"
#include "core/memoryshortage.h"
#include "support/testservices.h"

#include <benchmark/benchmark.h>

inline int RunBenchmarksWithHeapPolicy(int argc, char** argv)
{
    SetHeapPolicy();
    InstallMemoryShortageNote();
    SetApplicationServices(&TestApplicationServices());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
