// The program page: one refresh tick with a full program, the opening from
// the main window, and the upload beside its three reads alone on the
// simulator.
//
//     build-bench/bin/bench_tech
//     build-bench/bin/bench_tech --benchmark_filter=Upload
#include "bench_support.h"
#include "core/controller_link.h"
#include "core/link_service.h"
#include "core/state.h"
#include "main_window/open_page.h"
#include "main_window/ssqx.h"
#include "pages/tech.h"
#include "platform/form.h"
#include "temp_dir.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <array>
#include <chrono>
#include <cstdlib>

namespace {

// 24 segments, twelve settings and a poll image whose texts change with
// `step`, as after an upload and while the operator edits.
void fillProgram(Tech& page, int step)
{
    for (int s = 1; s <= 24; ++s) {
        page.SegTemp[s] = 100 + 37 * ((s + step) % 9) - 20;
        page.SegTime[s] = 10 + (s * 7 + step) % 90;
        page.SegIO[s] = (s + step) % 2;
        page.SegPidGroup[s] = (s + step) % 6;
        page.SegLimitGroup[s] = (s + step) % 21;
        page.SegNAlm[s] = (s + step + 1) % 2;
    }
    for (int k = 0; k < 16; ++k)
        page.SettingsBuf[k] = k + step % 3;
    Hold4XVal[6] = float(step % 9);
    PVarr[0] = 25.5f + float(step % 10);
}

// One Timer1 tick: status bar, settings labels, 144 cells and the preview.
// The repaints it posts are handled outside the timing, as the event loop
// does between ticks; with `repaint` they are timed too.
void refreshTick(benchmark::State& state, bool repaint)
{
    resetProcessState();
    Tech& page = loadForm<Tech>();
    page.Timer1.setEnabled(false);
    page.Timer2.setEnabled(false);
    page.show();
    QCoreApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fillProgram(page, ++step);
        state.ResumeTiming();
        page.Timer1.fire();
        bench::handlePostedEvents(state, repaint);
    }
    page.CloseGuard = false;
    page.unload();
    disposeUnloadedForms();
}

void BM_TechRefreshTick(benchmark::State& state)
{
    refreshTick(state, false);
}
void BM_TechRefreshTickWithRepaint(benchmark::State& state)
{
    refreshTick(state, true);
}
BENCHMARK(BM_TechRefreshTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TechRefreshTickWithRepaint)->Unit(benchmark::kMicrosecond);

// "Curve Set" on the main window until the page is shown and painted.
void BM_TechOpenPage(benchmark::State& state)
{
    TempDir drives;
    setenv("VEXTRAL_DRIVES", drives.path().c_str(), 1);
    resetProcessState();
    ssqx& main = showForm<ssqx>();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        Tech& page = OpenPage<Tech>();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(page.isVisible());
        state.PauseTiming();
        page.Command11_Click();
        disposeUnloadedForms();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    main.CloseGuard = false;
    main.unload();
    disposeUnloadedForms();
    unsetenv("VEXTRAL_DRIVES");
}
BENCHMARK(BM_TechOpenPage)->Unit(benchmark::kMillisecond);

// The upload on the simulator beside the same three 64-register reads made
// directly through the library, in the same run.
// Replies take the time of their bytes on a 19200 bit/s line, as at a
// controller.
SimLine& simulator()
{
    static SimLine line({"--line-delay"});
    return line;
}

void threeReads(ControllerLink& link, std::array<int32_t, 251>& buf)
{
    for (int block = 0; block < 3; ++block)
        link.Get_4X_DX(1, 1, 0x2011 + 64 * block, 64, &buf[1 + 64 * block]);
}

// Each iteration makes the three reads alone, then the upload, one right
// after the other, so that both see the same line; the counters give the
// time of each and their ratio.
void BM_UploadBesideThreeReads(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    ControllerLink& link = simulator().library;
    Tech& page = loadForm<Tech>();
    page.Timer1.setEnabled(false);
    page.Timer2.setEnabled(false);
    std::array<int32_t, 251> buf{};
    Clock::duration reads{}, upload{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        threeReads(link, buf);
        const auto t1 = Clock::now();
        page.Command1A_Click();
        linkService().drain();
        const auto t2 = Clock::now();
        reads += t1 - t0;
        upload += t2 - t1;
    }
    if (buf[1] == LINKRA_COMM_FAIL || page.SegmentBuf[1] == LINKRA_COMM_FAIL)
        state.SkipWithError("no reply from the simulator");
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / double(state.iterations());
    };
    state.counters["reads_ms"] = ms(reads);
    state.counters["upload_ms"] = ms(upload);
    state.counters["ratio"] = ms(upload) / ms(reads);
    page.CloseGuard = false;
    page.unload();
    disposeUnloadedForms();
}
BENCHMARK(BM_UploadBesideThreeReads)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

} // namespace
