// What keeping each Java's version is worth: the Javas weighed before every run, with the versions
// learnt at an earlier run (ours) against learning them anew (the baseline, as without keeping
// them), for a Java that has a release file and for one that must be asked `java -version`. Each
// is the real java of the build, behind a launcher of its own.
#include "bench/BenchRatio.h"
#include "platform/core/TestHooks.h"
#include "platform/system/JavaFinder.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using BenchRatio::Seconds;

// A Java home whose bin/java runs the real one; with its release file when Release.
bool MakeJava(const QString& Home, bool Release)
{
    QDir().mkpath(Home + QStringLiteral("/bin"));
    QFile launcher(Home + QStringLiteral("/bin/java"));
    const QByteArray script = "#!/bin/sh\nexec '" ORVALUNE_REAL_JAVA "' \"$@\"\n";
    if (!launcher.open(QIODevice::WriteOnly) || launcher.write(script) != script.size()
        || !launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    QFile release(Home + QStringLiteral("/release"));
    return !Release || (release.open(QIODevice::WriteOnly) && release.write("JAVA_VERSION=\"17.0.15\"\n") > 0);
}

void BM_JavaVersionsKept(benchmark::State& State)
{
    QTemporaryDir Dir;
    const bool Release = State.range(0) != 0;
    if (!Dir.isValid() || !MakeJava(Dir.filePath(QStringLiteral("jvm/jdk")), Release)
        || !QDir().mkpath(Dir.filePath(QStringLiteral("vide")))) {
        State.SkipWithError("no Java home could be made");
        return;
    }
    const QByteArray Path = qgetenv("PATH"), JavaHome = qgetenv("JAVA_HOME");
    qputenv("PATH", QFile::encodeName(Dir.filePath(QStringLiteral("vide"))));
    qunsetenv("JAVA_HOME");
    TestHooks::JavaInstallFolder = Dir.filePath(QStringLiteral("jvm"));
    double Ours = 0, Baseline = 0;
    std::vector<double> Ratios;
    for (auto _ : State) {
        ForgetJavaVersions();
        const auto Start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(FindJavas());
        const auto Middle = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(FindJavas());
        const auto End = std::chrono::steady_clock::now();
        Baseline += Seconds(Middle - Start);
        Ours += Seconds(End - Middle);
        Ratios.push_back(Seconds(End - Middle) / Seconds(Middle - Start));
        State.SetIterationTime(Seconds(End - Middle));
    }
    qputenv("PATH", Path);
    if (!JavaHome.isEmpty())
        qputenv("JAVA_HOME", JavaHome);
    TestHooks::JavaInstallFolder.clear();
    BenchRatio::Report(State, Ours, Baseline, Ratios);
    State.SetLabel(Release ? "release file" : "java -version");
}
BENCHMARK(BM_JavaVersionsKept)->Arg(1)->Arg(0)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication App(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
