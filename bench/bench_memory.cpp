// The program's memory after a batch, against the program idle: its resident memory once N maps
// whose decompilers print 20,000 lines each have gone through the batch window (as many at once
// as there are cores), the window still open on their list, for N = 100, 300 and 1000, over its
// resident memory with the main window shown and nothing run ("ratio"). A second batch of as
// many maps follows, in a new batch window as the main window makes one ("second_ratio"): memory
// is bounded by the maps that run, not by those done, and does not grow from one batch to the
// next. "lines_kib" and "lines_packed_kib" are the memory of a thousand ended maps' lines, kept as
// they were taken and packed.
//
// The stand-in decompiler is the one the tests build; ORVALUNE_STANDIN_JAR may name another.
// Windows go to the X server that DISPLAY names (scripts/bench gives one), as the program's do,
// its share counted in the idle memory as in the rest; without one, or when QT_QPA_PLATFORM says
// otherwise, to Qt's offscreen platform.
#include "bench/BenchWindows.h"
#include "forms/BatchForm.h"
#include "forms/BatchQueue.h"
#include "forms/MainForm.h"
#include "forms/Settings.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ConsoleLines.h"
#include "tests/support/StandInLines.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kLines = 20000;

QString StandInJar()
{
    const QString given = qEnvironmentVariable("ORVALUNE_STANDIN_JAR");
    return given.isEmpty() ? QStringLiteral(ORVALUNE_STANDIN_JAR) : given;
}

// This process's resident memory, in KiB.
qint64 ResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Lets the windows settle: posted events, deferred deletions, paints.
void Settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Owned by the application, as the program's main window is.
TMainForm* Main = nullptr;
qint64 IdleKiB = 0;

// A batch of the maps through a new batch window of the main window; false when a map failed.
bool RunBatch(const QStringList& Maps, const QString& Folder, std::unique_ptr<TBatchForm>& Batch)
{
    Batch.reset();
    Settle();
    Batch = std::make_unique<TBatchForm>(Main);
    bool over = false;
    QObject::connect(Batch.get(), &TBatchForm::Over, [&over] {
        over = true;
        // The summary box comes next; it is closed as soon as it shows.
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
    });
    if (!Batch->Run(Maps, Folder, StandInJar(), QDir::currentPath()))
        return false;
    while (!over)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Settle();
    for (const QString& map : Maps)
        QFile::remove(Folder + u'/' + QFileInfo(map).completeBaseName() + QStringLiteral("_d.vmf"));
    return Batch->Queue()->Count(TBatchState::Done) == int(Maps.size());
}

void BM_MemoryAfterABatch(benchmark::State& State)
{
    if (!QFileInfo(StandInJar()).isFile() || QStandardPaths::findExecutable(QStringLiteral("java")).isEmpty()) {
        State.SkipWithError("the stand-in decompiler or java is missing");
        return;
    }
    QTemporaryDir folder;
    QStringList maps;
    for (int i = 0; i < State.range(0); ++i) {
        maps << folder.filePath(QStringLiteral("carte%1.bsp").arg(i));
        QFile map(maps.back());
        if (!map.open(QIODevice::WriteOnly) || map.write("LINES " + QByteArray::number(kLines) + "\n") <= 0) {
            State.SkipWithError("no map to decompile");
            return;
        }
    }
    std::unique_ptr<TBatchForm> batch;
    qint64 first = 0, second = 0;
    for (auto _ : State) {
        if (!RunBatch(maps, folder.path(), batch)) {
            State.SkipWithError("a map was not decompiled");
            return;
        }
        first = ResidentKiB();
        if (!RunBatch(maps, folder.path(), batch)) {
            State.SkipWithError("a map was not decompiled");
            return;
        }
        second = ResidentKiB();
    }
    batch.reset();
    Settle();
    State.counters["idle_kib"] = double(IdleKiB);
    State.counters["after_kib"] = double(first);
    State.counters["second_kib"] = double(second);
    State.counters["ratio"] = double(first) / double(IdleKiB);
    State.counters["second_ratio"] = double(second) / double(IdleKiB);
    State.SetLabel(QStringLiteral("%1 maps of %2 lines, %3 at once")
                       .arg(maps.size())
                       .arg(kLines)
                       .arg(TBatchForm::Cores())
                       .toStdString());
}

// What packing gives: a thousand ended maps' last thousand lines, kept as taken, then packed.
void BM_EndedLinesPackedOrNot(benchmark::State& State)
{
    const QByteArray output = TestSupport::StandInLines(1, kLines, kLines);
    qint64 taken = 0, packed = 0;
    for (auto _ : State) {
        std::vector<std::unique_ptr<TConsoleLines>> lines;
        for (int map = 0; map < 1000; ++map) {
            lines.push_back(std::make_unique<TConsoleLines>());
            lines.back()->WriteUtf8(output);
            // Shown as it ends: kept as taken.
            lines.back()->SetOnWritten([] {});
            lines.back()->Finish(1000);
            lines.back()->Take();
        }
        for (const auto& each : lines)
            taken += each->Footprint();
        for (const auto& each : lines) {
            each->SetOnWritten(nullptr);
            each->Pack();
            packed += each->Footprint();
        }
    }
    const double iterations = double(std::max<benchmark::IterationCount>(State.iterations(), 1));
    State.counters["lines_kib"] = double(taken) / 1024 / iterations;
    State.counters["lines_packed_kib"] = double(packed) / 1024 / iterations;
    State.counters["ratio"] = double(packed) / double(taken);
}

BENCHMARK(BM_EndedLinesPackedOrNot)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryAfterABatch)->Arg(100)->Arg(300)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchWindows::Run(argc, argv, qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb",
                             [](TApplication& Application) {
                                 // The program idle: its main window shown, the decompiler's
                                 // location known, nothing run.
                                 TSettings().SetVmexPath(StandInJar());
                                 Main = new TMainForm(&Application);
                                 Main->Show();
                                 Settle();
                                 IdleKiB = ResidentKiB();
                             });
}
