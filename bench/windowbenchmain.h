// The start of every window benchmark: Qt's offscreen platform unless another is chosen, the
// test services and the registered classes, then the benchmarks named on the command line.
#pragma once

#include "cuts/parts/registerparts.h"
#include "support/testservices.h"

#include <QApplication>
#include <benchmark/benchmark.h>

inline int RunWindowBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    SetApplicationServices(&TestApplicationServices());
    RegisterPartFileClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
