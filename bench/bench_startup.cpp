// The program's start against a bare Qt program showing what the main window shows first
// (startup_baseline.cpp: a frameless 320 x 182 window painting one JPEG and one line of text).
// Each is started as a process on the X server of DISPLAY and timed from its start to its first
// complete frame, which both report the same way (platform/widgets/FirstFrame.h); the two start
// in turn, each going first every other time, so that both see the same machine. "ratio" is the
// total time over the baseline's, "ratio_median" the median of each pair's ratio (steadier on a
// busy machine), "memory_ratio" the median of each pair's ratio of peak resident memory.
//
// ORVALUNE_STARTUP_RUNS sets the number of pairs (60 by default); ORVALUNE_STARTUP_APP names the
// program to time in place of this build's, ORVALUNE_STARTUP_BASELINE the baseline.
// ORVALUNE_STARTUP_LAUNCHER names a program that starts each of them (wine, for the Windows
// builds of both; the benchmark is then named after it). ORVALUNE_STARTUP_VARIANT names
// another build of the program (with or without some change), started in turn with the two others:
// "variant_ratio_median" is then its median ratio to the baseline, "ours_over_variant_median" the
// median of this build's time over the variant's, so that a change is judged against the spread of
// the very same run.
#include "bench/BenchRatio.h"
#include "platform/system/Registry.h"
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace {

struct TStart {
    double Seconds = 0;
    double PeakKiB = 0;
};

// The program that starts each one, found on PATH; none: each starts itself.
const QByteArray& Launcher()
{
    static const QByteArray launcher = qgetenv("ORVALUNE_STARTUP_LAUNCHER");
    return launcher;
}

// Starts Program, waits for its "first frame" line, then for its end; false when it failed.
bool TimedStart(const char* Program, TStart& Result)
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> argv;
    if (!Launcher().isEmpty())
        argv.push_back(const_cast<char*>(Launcher().constData()));
    argv.push_back(const_cast<char*>(Program));
    argv.push_back(nullptr);
    pid_t child = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return false;
    }

    // Written in text mode, the line ends in CRLF on Windows.
    const std::string marker = "first frame";
    std::string said;
    bool seen = false;
    while (!seen) {
        pollfd wait {out[0], POLLIN, 0};
        if (::poll(&wait, 1, 60000) <= 0)
            break;
        char buffer[256];
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        said.append(buffer, size_t(got));
        const size_t at = said.find(marker);
        seen = at != std::string::npos && said.find('\n', at) != std::string::npos;
    }
    Result.Seconds = BenchRatio::Seconds(std::chrono::steady_clock::now() - start);
    ::close(out[0]);
    if (!seen)
        ::kill(child, SIGKILL);

    int status = 0;
    rusage usage {};
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {}
    Result.PeakKiB = double(usage.ru_maxrss);
    return seen && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartUpToFirstFrame(benchmark::State& State)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        State.SkipWithError("no X server: run it under xvfb-run (scripts/bench does)");
        return;
    }
    // An X server resets when its last client leaves, and refuses connections meanwhile: one
    // stays connected for the whole run.
    xcb_connection_t* keeper = xcb_connect(nullptr, nullptr);
    const auto disconnect = qScopeGuard([keeper] { xcb_disconnect(keeper); });
    if (xcb_connection_has_error(keeper)) {
        State.SkipWithError("the X server of DISPLAY does not answer");
        return;
    }
    // The pointer of a fresh X server rests at the middle of the screen, over the program's
    // centred window and its source field (whose text cursor then has to be loaded) and beside
    // the baseline's window: in a corner, it is over neither, for both alike.
    if (const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(keeper)).data) {
        xcb_warp_pointer(keeper, XCB_NONE, screen->root, 0, 0, 0, 0, int16_t(screen->width_in_pixels - 1),
                         int16_t(screen->height_in_pixels - 1));
        xcb_flush(keeper);
    }
    const QByteArray variant = qgetenv("ORVALUNE_STARTUP_VARIANT");
    const QByteArray app = qEnvironmentVariableIsEmpty("ORVALUNE_STARTUP_APP") ? QByteArray(ORVALUNE_APP_PATH)
                                                                               : qgetenv("ORVALUNE_STARTUP_APP");
    const QByteArray baseline = qEnvironmentVariableIsEmpty("ORVALUNE_STARTUP_BASELINE")
                                    ? QByteArray(ORVALUNE_BASELINE_PATH)
                                    : qgetenv("ORVALUNE_STARTUP_BASELINE");
    std::vector<const char*> programs = {app.constData(), baseline.constData()};
    if (!variant.isEmpty())
        programs.push_back(variant.constData());
    // Once each first, untimed: all then start from the same warm file cache.
    for (const char* program : programs) {
        TStart ignored;
        if (!TimedStart(program, ignored)) {
            State.SkipWithError((std::string(program) + " did not report its first frame").c_str());
            return;
        }
    }

    double oursTotal = 0, baselineTotal = 0;
    std::vector<double> ratios, memoryRatios, oursPeaks, baselinePeaks, variantRatios, oursOverVariant;
    size_t first = 0;
    for (auto _ : State) {
        // Each program goes first in turn.
        TStart starts[3];
        bool done = true;
        for (size_t turn = 0; turn < programs.size(); ++turn) {
            const size_t which = (first + turn) % programs.size();
            done = TimedStart(programs[which], starts[which]) && done;
        }
        first = (first + 1) % programs.size();
        const TStart& ours = starts[0];
        const TStart& baseline = starts[1];
        if (programs.size() > 2) {
            variantRatios.push_back(starts[2].Seconds / baseline.Seconds);
            oursOverVariant.push_back(ours.Seconds / starts[2].Seconds);
        }
        if (!done) {
            State.SkipWithError("a start did not report its first frame");
            return;
        }
        oursTotal += ours.Seconds;
        baselineTotal += baseline.Seconds;
        ratios.push_back(ours.Seconds / baseline.Seconds);
        memoryRatios.push_back(ours.PeakKiB / baseline.PeakKiB);
        oursPeaks.push_back(ours.PeakKiB);
        baselinePeaks.push_back(baseline.PeakKiB);
        State.SetIterationTime(ours.Seconds);
    }
    BenchRatio::Report(State, oursTotal, baselineTotal, ratios);
    State.counters["ours_peak_kib"] = BenchRatio::Median(oursPeaks);
    State.counters["baseline_peak_kib"] = BenchRatio::Median(baselinePeaks);
    State.counters["memory_ratio"] = BenchRatio::Median(memoryRatios);
    if (!variantRatios.empty()) {
        State.counters["variant_ratio_median"] = BenchRatio::Median(variantRatios);
        State.counters["ours_over_variant_median"] = BenchRatio::Median(oursOverVariant);
        // The spread of the pairs: their middle half lies between these.
        std::sort(oursOverVariant.begin(), oursOverVariant.end());
        State.counters["ours_over_variant_q1"] = oursOverVariant[oursOverVariant.size() / 4];
        State.counters["ours_over_variant_q3"] = oursOverVariant[oursOverVariant.size() * 3 / 4];
    }
    State.SetLabel("the program against a bare Qt window, to the first frame");
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Both on X11 (Linux's builds), with the switch that makes them report their first frame; the program finds
    // its decompiler's location already set, in a folder of the benchmark's own, and so asks
    // nothing before showing its window.
    QTemporaryDir config, runtime;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // Started by a launcher, the programs are Windows', on their system's own platform.
    if (Launcher().isEmpty())
        qputenv("QT_QPA_PLATFORM", "xcb");
    else
        qunsetenv("QT_QPA_PLATFORM");
    qputenv("ORVALUNE_FIRST_FRAME_EXIT", "1");
    {
        TRegistry registry;
        registry.OpenKey(QStringLiteral("Software\\Orvalune"), true);
        registry.WriteString(QStringLiteral("vmex_path"), QStringLiteral("/x/vmex.jar"));
    }
    // Sixty pairs: with thirty, the median ratio moved by several hundredths from run to run.
    const int runs = qEnvironmentVariableIsSet("ORVALUNE_STARTUP_RUNS")
                         ? std::max(1, qEnvironmentVariableIntValue("ORVALUNE_STARTUP_RUNS"))
                         : 60;
    // Started by another program (wine), the run is named after it.
    const std::string launcher = QFileInfo(QString::fromLocal8Bit(Launcher())).fileName().toStdString();
    const std::string name = launcher.empty() ? "BM_StartUpToFirstFrame" : "BM_StartUpToFirstFrame/" + launcher;
    benchmark::RegisterBenchmark(name.c_str(), BM_StartUpToFirstFrame)
        ->Iterations(runs)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
