// Eight maps through the batch window, as many decompilers at once as there are cores, against the
// same eight decompiled one after the other by java alone (the baseline), in the same loop and in
// turn, so that both see the same machine. The argument is the work of each map, in milliseconds
// of the stand-in's processor time on one thread, as a decompiler at work spends it; with 0 a map
// costs only java's start, which itself keeps more than one core busy. "ratio" is the batches' total time over the
// sequences', "ratio_median" the median of the ratios of each pair. A batch is timed from its
// start to the end of its last decompiler and move; its summary box is then closed unread.
//
// The stand-in decompiler is the one the tests build; ORVALUNE_STANDIN_JAR may name another.
// ORVALUNE_BENCH_MAPS may name a folder of real maps (*.bsp) to use instead of eight stand-in maps.
// Windows go to Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "bench/BenchRatio.h"
#include "bench/BenchWindows.h"
#include "forms/BatchForm.h"
#include "forms/BatchQueue.h"
#include "forms/FileNames.h"
#include "platform/system/Process.h"
#include "platform/widgets/Application.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

constexpr int kMaps = 8;

QString StandInJar()
{
    const QString given = qEnvironmentVariable("ORVALUNE_STANDIN_JAR");
    return given.isEmpty() ? QStringLiteral(ORVALUNE_STANDIN_JAR) : given;
}

using BenchRatio::Seconds;

void BM_BatchAgainstOneAfterTheOther(benchmark::State& State)
{
    const QString jar = StandInJar();
    const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
    if (!QFileInfo(jar).isFile() || java.isEmpty()) {
        State.SkipWithError("the stand-in decompiler or java is missing");
        return;
    }
    QTemporaryDir folder;
    QStringList maps;
    const QString given = qEnvironmentVariable("ORVALUNE_BENCH_MAPS");
    if (!given.isEmpty()) {
        for (const QFileInfo& map : QDir(given).entryInfoList({QStringLiteral("*.bsp")}, QDir::Files, QDir::Name))
            if (QFile::copy(map.absoluteFilePath(), folder.filePath(map.fileName())))
                maps << folder.filePath(map.fileName());
    } else {
        for (int i = 0; i < kMaps; ++i) {
            maps << folder.filePath(QStringLiteral("carte%1.bsp").arg(i));
            QFile map(maps.back());
            // The first line tells the stand-in what work to do.
            const QByteArray work = State.range(0) > 0 ? "BUSY " + QByteArray::number(State.range(0)) + "\n" : "";
            if (!map.open(QIODevice::WriteOnly) || map.write(work + "BSP carte " + QByteArray::number(i) + "\n") <= 0)
                maps.clear();
        }
    }
    if (maps.isEmpty()) {
        State.SkipWithError("no map to decompile");
        return;
    }
    QStringList results;
    for (const QString& map : maps)
        results << FileNames::ResultName(map);
    const auto allWritten = [&] {
        for (const QString& result : results)
            if (QFileInfo(result).size() <= 0)
                return false;
        return true;
    };
    const auto removeResults = [&] {
        for (const QString& result : results)
            QFile::remove(result);
    };

    const auto oneAfterTheOther = [&] {
        for (const QString& map : maps) {
            QProcess decompiler;
            decompiler.setStandardOutputFile(QProcess::nullDevice());
            decompiler.setStandardErrorFile(QProcess::nullDevice());
            decompiler.setWorkingDirectory(QFileInfo(jar).absolutePath());
            decompiler.setProcessEnvironment(TProcess::ChildEnvironment(QProcessEnvironment::systemEnvironment()));
            decompiler.start(java, {QStringLiteral("-jar"), jar, map});
            decompiler.waitForFinished(-1);
        }
        return allWritten();
    };
    const auto throughTheBatch = [&](double& Seconds) {
        std::unique_ptr<TBatchForm> form(new TBatchForm(Application));
        TBatchForm& batch = *form;
        bool over = false;
        std::chrono::steady_clock::time_point end;
        QObject::connect(&batch, &TBatchForm::Over, [&] {
            end = std::chrono::steady_clock::now();
            over = true;
            // The summary box comes next; it is closed as soon as it shows.
            QTimer::singleShot(0, [] {
                if (QWidget* box = QApplication::activeModalWidget())
                    box->close();
            });
        });
        const auto start = std::chrono::steady_clock::now();
        if (!batch.Run(maps, folder.path(), jar, QDir::currentPath()))
            return false;
        while (!over)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        Seconds = BenchRatio::Seconds(end - start);
        QCoreApplication::processEvents();
        return batch.Queue()->Count(TBatchState::Done) == int(maps.size());
    };

    double batchTotal = 0, sequenceTotal = 0;
    std::vector<double> ratios;
    bool batchFirst = true;
    for (auto _ : State) {
        double times[2] = {};
        bool done = true;
        for (int turn = 0; turn < 2; ++turn) {
            const bool batchTurn = (turn == 0) == batchFirst;
            if (batchTurn) {
                done = throughTheBatch(times[0]) && done;
            } else {
                const auto start = std::chrono::steady_clock::now();
                done = oneAfterTheOther() && done;
                times[1] = Seconds(std::chrono::steady_clock::now() - start);
            }
            removeResults();
        }
        batchFirst = !batchFirst;
        if (!done) {
            State.SkipWithError("a decompile gave no result");
            return;
        }
        batchTotal += times[0];
        sequenceTotal += times[1];
        ratios.push_back(times[0] / times[1]);
        State.SetIterationTime(times[0]);
    }
    BenchRatio::Report(State, batchTotal, sequenceTotal, ratios);
    std::sort(ratios.begin(), ratios.end());
    State.counters["ratio_min"] = ratios.front();
    State.counters["ratio_max"] = ratios.back();
    State.SetLabel(QStringLiteral("%1 maps, %2 at once, %3 ms of work each")
                       .arg(maps.size())
                       .arg(TBatchForm::Cores())
                       .arg(State.range(0))
                       .toStdString());
}

BENCHMARK(BM_BatchAgainstOneAfterTheOther)->Arg(0)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchAgainstOneAfterTheOther)->Arg(1000)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchWindows::Run(argc, argv);
}
