// A decompile run through the main window, its decompiler's output shown in the console and
// copied to our standard output, against the same decompiler started directly with its output
// thrown away (the baseline). Both run in the same loop, in turn, so that they see the same
// machine; java alone varies by a quarter from one start to the next, hence the many pairs.
// "ratio" is the runs' total time over the direct starts', "ratio_median" the median of the
// ratios of each pair (steadier on a busy machine), and the console may add at most 5 %.
//
// The stand-in decompiler is the one the tests build; ORVALUNE_STANDIN_JAR may name another.
// Windows go to Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "bench/BenchRatio.h"
#include "forms/MainForm.h"
#include "platform/system/Process.h"
#include "platform/system/Registry.h"
#include "platform/widgets/Application.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

QString StandInJar()
{
    const QString given = qEnvironmentVariable("ORVALUNE_STANDIN_JAR");
    return given.isEmpty() ? QStringLiteral(ORVALUNE_STANDIN_JAR) : given;
}

using BenchRatio::Seconds;

// Our standard output goes nowhere while this lives: the decompiler's copy is still written.
class TQuietStdout {
public:
    TQuietStdout() : FSaved(::dup(STDOUT_FILENO))
    {
        std::fflush(stdout);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    ~TQuietStdout()
    {
        ::dup2(FSaved, STDOUT_FILENO);
        ::close(FSaved);
    }

private:
    int FSaved;
};

void BM_DecompileRunWithConsole(benchmark::State& State)
{
    const QString jar = StandInJar();
    const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
    if (!QFileInfo(jar).isFile() || java.isEmpty()) {
        State.SkipWithError("the stand-in decompiler or java is missing");
        return;
    }
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("niveau.bsp"));
    const QString result = folder.filePath(QStringLiteral("niveau_d.vmf"));
    {
        QFile map(source);
        if (!map.open(QIODevice::WriteOnly)) {
            State.SkipWithError("cannot write the map");
            return;
        }
        map.write(QByteArray("LINES ") + QByteArray::number(State.range(0)) + "\n");
    }
    {
        TRegistry registry;
        registry.OpenKey(QStringLiteral("Software\\Orvalune"), true);
        registry.WriteString(QStringLiteral("vmex_path"), jar);
    }
    std::unique_ptr<TMainForm> main(new TMainForm(Application));
    main->Show();
    QCoreApplication::processEvents();
    main->E_Source->SetText(source);
    main->E_Destination->SetText(result);

    const auto direct = [&] {
        QProcess decompiler;
        decompiler.setStandardOutputFile(QProcess::nullDevice());
        decompiler.setStandardErrorFile(QProcess::nullDevice());
        decompiler.setWorkingDirectory(QFileInfo(jar).absolutePath());
        // The environment the program gives the decompiler: its character type decides how
        // java encodes what it prints.
        decompiler.setProcessEnvironment(TProcess::ChildEnvironment(QProcessEnvironment::systemEnvironment()));
        decompiler.start(java, {QStringLiteral("-jar"), jar, source});
        decompiler.waitForFinished(-1);
        return decompiler.exitCode() == 0 && QFileInfo(result).size() > 0;
    };
    const auto throughConsole = [&] {
        TQuietStdout quiet;
        main->IB_DecompilerClick(main.get());
        return QFileInfo(result).size() > 0;
    };

    double consoleTotal = 0, directTotal = 0;
    std::vector<double> ratios;
    bool first = true;
    for (auto _ : State) {
        // In turn, each first every other time, so that neither always follows the other.
        double console = 0, plain = 0;
        bool done = true;
        for (int turn = 0; turn < 2; ++turn) {
            const bool consoleNow = (turn == 0) == first;
            const auto start = std::chrono::steady_clock::now();
            done = (consoleNow ? throughConsole() : direct()) && done;
            (consoleNow ? console : plain) = Seconds(std::chrono::steady_clock::now() - start);
            QFile::remove(result);
        }
        first = !first;
        if (!done) {
            State.SkipWithError("a decompile gave no result");
            return;
        }
        consoleTotal += console;
        directTotal += plain;
        ratios.push_back(console / plain);
        State.SetIterationTime(console);
    }
    BenchRatio::Report(State, consoleTotal, directTotal, ratios);
    State.SetLabel(QStringLiteral("%1 lines").arg(State.range(0)).toStdString());
}

BENCHMARK(BM_DecompileRunWithConsole)->Arg(100000)->Iterations(120)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The setting is written in a folder of the benchmark's own, never in the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    int qtArgc = 1;
    TQtApplication qtApplication(qtArgc, argv);
    TApplication application;
    application.SetTitle(QStringLiteral("Orvalune"));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
