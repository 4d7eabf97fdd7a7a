// Entry point shared by the benchmarks that need widgets.
#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>
#include <functional>

// Runs the registered benchmarks inside a QApplication (offscreen unless a platform is chosen).
// AtEnd releases what the benchmarks keep between runs while the application object still exists.
inline int runWidgetBenchmarks(int argc, char **argv, const std::function<void()> &AtEnd = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (AtEnd)
        AtEnd();
    return 0;
}
