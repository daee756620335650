#pragma once
// What the benchmarks that run the program's windows share: Google Benchmark's arguments read,
// windows on Qt's offscreen platform unless QT_QPA_PLATFORM (or Platform) says otherwise, settings
// in a folder of the benchmark's own, never the user's, and the application objects made as the
// program makes them. Before runs once they are made, before the benchmarks.
#include "platform/widgets/Application.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

namespace BenchWindows {

inline int Run(int argc, char** argv, const char* Platform = "offscreen",
               const std::function<void(TApplication&)>& Before = {})
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", Platform);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    int qtArgc = 1;
    TQtApplication qtApplication(qtArgc, argv);
    TApplication application;
    application.SetTitle(QStringLiteral("Orvalune"));
    if (Before)
        Before(application);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}
