// The main window's status refresh, and the whole station idling on the
// simulator with the line open.
//
//     build/bin/bench_status                          # both
//     build/bin/bench_status --benchmark_filter=Refresh
#include "bench_support.h"
#include "core/met1.h"
#include "core/state.h"
#include "main_window/ssqx.h"
#include "platform/form.h"
#include "record/mscom.h"
#include "sim_process.h"
#include "temp_dir.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A poll image with every shown element set, so that each label has a text
// of some length; `step` moves the values as a running controller does.
void fillImage(int step)
{
    for (int k = 0; k <= 13; ++k)
        PVarr[k] = 100.0f + 0.1f * float(k + step % 50);
    PVarr[7] = float(step % 12);
    PVarr[8] = float((step + 3) % 12);
    for (int k = 0; k <= 6; ++k)
        In3X33[k] = 10 * k + step % 7;
    for (int k = 0; k <= 8; ++k)
        In3X4097[k] = k + step % 3;
    for (int k = 1; k <= 7; ++k)
        Hold4XVal[k] = 50.5f + float(k + step % 5);
    for (int k = 0; k <= 15; ++k)
        Hold4353Val[k] = 1.5f * float(k + step % 4);
    for (int k = 0; k <= 7; ++k) {
        CoilSt[k] = (k + step) % 2;
        DinSt[k] = (k + step / 2) % 2;
    }
}

// The refresh alone; the repaints and layout requests it posts are handled
// outside the timing after each call, as the event loop does between ticks
// (left to pile up, Qt's posted-event compression would dominate).
// With `repaint` the handling of those events is timed too.
void refresh(benchmark::State& state, bool moving, bool repaint)
{
    resetProcessState();
    ssqx& w = loadForm<ssqx>();
    w.show();
    fillImage(0);
    QCoreApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        if (moving) fillImage(++step);
        w.RefreshStatus();
        bench::handlePostedEvents(state, repaint);
    }
    w.CloseGuard = false;
    w.unload();
    disposeUnloadedForms();
}

// The controller steady: the labels already show what the image holds.
void BM_RefreshStatus_Steady(benchmark::State& state)
{
    refresh(state, false, false);
}
// Every value changes between two refreshes.
void BM_RefreshStatus_Moving(benchmark::State& state)
{
    refresh(state, true, false);
}
// The same with the repaint of every changed label on the offscreen platform.
void BM_RefreshStatus_MovingWithRepaint(benchmark::State& state)
{
    refresh(state, true, true);
}
BENCHMARK(BM_RefreshStatus_Steady)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshStatus_Moving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshStatus_MovingWithRepaint)->Unit(benchmark::kMicrosecond);

double cpuSeconds()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

double residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The station as start-up leaves it (main window shown, poller and recorder
// loaded), the line opened on the simulator, then left alone for 60 s.
void BM_IdleStationOnSimulator(benchmark::State& state)
{
    SimProcess sim;
    setenv("LINKRA_COM1", sim.device().c_str(), 1);
    resetProcessState();
    YSpan = 1500;
    ssqx& w = showForm<ssqx>();
    hideForm<Met1>();
    hideForm<mscom>();
    w.Command9->click();

    for (auto _ : state) {
        const double cpu0 = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop idle;
        QTimer::singleShot(60000, &idle, &QEventLoop::quit);
        idle.exec();
        const double cpu = cpuSeconds() - cpu0;
        state.SetIterationTime(double(wall.elapsed()) / 1000.0);
        state.counters["cpu_s"] = cpu;
        state.counters["cpu_percent"] = 100.0 * cpu / (double(wall.elapsed()) / 1000.0);
        state.counters["rss_MB"] = residentMegabytes();
        state.counters["PV"] = PVarr[0];
    }
    w.Command10->click();
    w.CloseGuard = false;
    w.unload();
    unloadForm<Met1>();
    unloadForm<mscom>();
    disposeUnloadedForms();
}
BENCHMARK(BM_IdleStationOnSimulator)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Creates the recording database under a fresh drives folder, so that the
// windows' database work is the real one; false when the tool fails.
bool makeDatabase(const TempDir& drives)
{
    setenv("VEXTRAL_DRIVES", drives.path().c_str(), 1);
    const auto bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const auto db = drives / "d/Pvlog/Rdatabj.mdb";
    const std::string tool = (bin / "vextral-initdb").string();
    return std::system((tool + " '" + db.string() + "' >/dev/null").c_str()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    bench::prepareQt();
    QApplication app(argc, argv);
    TempDir drives;
    if (!makeDatabase(drives)) {
        std::fprintf(stderr, "bench_status: cannot create the recording database\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
