// A decompile run through the main window, its decompiler's output shown in the console and
// copied to our standard output, against the same decompiler started directly with its output
// thrown away (the baseline). Both run in the same loop, in turn, so that they see the same
// machine; java alone varies by a quarter from one start to the next, hence the many pairs.
// "ratio" is the runs' total time over the direct starts', "ratio_median" the median of the
// ratios of each pair (steadier on a busy machine), and the console may add at most 5 %.
//
// A third start in the same loop tells what part of that any reader pays: the decompiler writing
// into a pipe that a bare loop empties at the pace the program keeps in a flood, with neither
// window nor console ("pipe_*"); "over_pipe_median" is the median of the run's ratio to it.
//
// The stand-in decompiler is the one the tests build; ORVALUNE_STANDIN_JAR may name another.
// Windows go to Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "bench/BenchRatio.h"
#include "bench/BenchWindows.h"
#include "forms/DecompileJob.h"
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
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

QString StandInJar()
{
    const QString given = qEnvironmentVariable("ORVALUNE_STANDIN_JAR");
    return given.isEmpty() ? QStringLiteral(ORVALUNE_STANDIN_JAR) : given;
}

using BenchRatio::Seconds;

// Starts Program with its standard output into a pipe (its errors thrown away) and empties the
// pipe every kPaceMs, reading what it holds then, until the program closes it; true when the
// program ended with 0.
bool BarePipeRun(const QString& Program, const QStringList& Arguments, const QString& Folder,
                 const QStringList& Environment)
{
    constexpr int kPaceMs = 5;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    ::fcntl(fds[0], F_SETPIPE_SZ, 1 << 20);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const QByteArray folder = QFile::encodeName(Folder);
    posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    std::vector<QByteArray> strings;
    const auto pointers = [&](const QStringList& List) {
        std::vector<char*> result;
        for (const QString& item : List) {
            strings.push_back(item.toLocal8Bit());
            result.push_back(strings.back().data());
        }
        result.push_back(nullptr);
        return result;
    };
    strings.reserve(size_t(Arguments.size() + Environment.size() + 1));
    std::vector<char*> argv = pointers(QStringList {Program} + Arguments);
    std::vector<char*> envp = pointers(Environment);
    const QByteArray program = QFile::encodeName(Program);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        return false;
    }
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    std::vector<char> buffer(1 << 20);
    for (bool open = true; open;) {
        const timespec pace {0, kPaceMs * 1000000L};
        ::nanosleep(&pace, nullptr);
        for (;;) {
            const ssize_t n = ::read(fds[0], buffer.data(), buffer.size());
            if (n == 0)
                open = false;
            if (n <= 0 || size_t(n) < buffer.size())
                break;
        }
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Our standard output goes nowhere while this lives, as under a desktop session: being no
// terminal, it gets no copy of the decompiler's output.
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
    const QStringList environment = TProcess::ChildEnvironment(QProcessEnvironment::systemEnvironment()).toStringList();
    const auto piped = [&] {
        return BarePipeRun(java, {QStringLiteral("-jar"), jar, source}, QFileInfo(jar).absolutePath(), environment)
               && QFileInfo(result).size() > 0;
    };
    const auto throughConsole = [&] {
        TQuietStdout quiet;
        main->IB_DecompilerClick(main.get());
        // The click starts the run; it is over once its job has gone.
        while (!main->findChildren<TDecompileJob*>().isEmpty()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return QFileInfo(result).size() > 0;
    };

    double consoleTotal = 0, directTotal = 0, pipeTotal = 0;
    std::vector<double> ratios, pipeRatios, overPipe;
    int first = 0;
    for (auto _ : State) {
        // In turn, each first every third time, so that none always follows another.
        double times[3] = {};
        bool done = true;
        for (int turn = 0; turn < 3; ++turn) {
            const int which = (first + turn) % 3;
            const auto start = std::chrono::steady_clock::now();
            done = (which == 0 ? throughConsole() : which == 1 ? direct() : piped()) && done;
            times[which] = Seconds(std::chrono::steady_clock::now() - start);
            QFile::remove(result);
        }
        first = (first + 1) % 3;
        if (!done) {
            State.SkipWithError("a decompile gave no result");
            return;
        }
        const auto [console, plain, pipe] = times;
        consoleTotal += console;
        directTotal += plain;
        pipeTotal += pipe;
        ratios.push_back(console / plain);
        pipeRatios.push_back(pipe / plain);
        overPipe.push_back(console / pipe);
        State.SetIterationTime(console);
    }
    BenchRatio::Report(State, consoleTotal, directTotal, ratios);
    State.counters["pipe_ms"] = pipeTotal * 1e3 / double(ratios.size());
    State.counters["pipe_ratio"] = pipeTotal / directTotal;
    State.counters["pipe_ratio_median"] = BenchRatio::Median(pipeRatios);
    State.counters["over_pipe_median"] = BenchRatio::Median(overPipe);
    State.SetLabel(QStringLiteral("%1 lines").arg(State.range(0)).toStdString());
}

BENCHMARK(BM_DecompileRunWithConsole)->Arg(100000)->Iterations(120)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchWindows::Run(argc, argv);
}
