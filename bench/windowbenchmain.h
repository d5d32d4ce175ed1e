// The start of every window benchmark: Qt's offscreen platform unless another is chosen, the
// test services and the registered classes, then the benchmarks named on the command line. The
// offscreen platform is kept off GLX: under xvfb-run it would otherwise reach the X server's GL
// for the 3D view's widget and crash in Qt's flush of the window.
#pragma once

#include "cuts/parts/registerparts.h"
#include "support/testservices.h"

#include <QApplication>
#include <benchmark/benchmark.h>

inline int RunWindowBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("QT_QPA_OFFSCREEN_NO_GLX"))
            qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    }
    QApplication application(argc, argv);
    SetApplicationServices(&TestApplicationServices());
    RegisterPartFileClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
