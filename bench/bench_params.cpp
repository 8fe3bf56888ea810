// The ticks of the PID-group page (one 32-register read and thirty labels)
// and of the alarm page (one 16-register read and eight labels) against
// tz7315-sim through liblinkra.so beside this program, side by side with
// their reads alone; and the display half of each tick alone, with every
// label changing. A tick should cost at most 1.1 times its read, and its
// display well under a millisecond of CPU.
//
//     build/bin/bench_params
//     build/bin/bench_params --benchmark_filter=Display
//
// The simulator answers in about a tenth of a millisecond, so a busy machine
// moves the figures more than the page does: compare ticks and reads with
//     --benchmark_repetitions=12 --benchmark_enable_random_interleaving=true
#include "core/controller_link.h"
#include "core/state.h"
#include "offscreen.h"
#include "pages/alm1.h"
#include "pages/pid1.h"
#include "platform/form.h"
#include "sim_process.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <iostream>
#include <memory>

namespace {

LinkLibrary* library = nullptr;

// The page shown, as the operator has it. The repaints that its labels post
// are handled outside the timing, as the event loop does between two ticks.
template <class Page> Page& shownPage()
{
    Page& page = showForm<Page>();
    QCoreApplication::processEvents();
    return page;
}

template <class Page> void closePage()
{
    if (Page* page = loadedForm<Page>()) {
        page->CloseGuard = false;
        page->unload();
    }
    disposeUnloadedForms();
}

// Between two iterations, also of the reads alone, so that both sides pay
// the same for stopping the clock.
void settle(benchmark::State& state)
{
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
}

void expectAnswer(benchmark::State& state, int32_t first)
{
    if (first == LINKRA_COMM_FAIL) state.SkipWithError("the simulator did not answer");
}

void BM_Pid1Tick(benchmark::State& state)
{
    PID1& page = shownPage<PID1>();
    for (auto _ : state) {
        page.Timer1_Timer();
        settle(state);
    }
    expectAnswer(state, page.PidGroupBuf[0]);
    closePage<PID1>();
}

void BM_Pid1ReadAlone(benchmark::State& state)
{
    std::array<int32_t, 51> buf{};
    for (auto _ : state) {
        library->Get_4X_DX(1, 1, 0x1401, 32, buf.data());
        benchmark::DoNotOptimize(buf);
        settle(state);
    }
    expectAnswer(state, buf[0]);
}

void BM_Alm1Tick(benchmark::State& state)
{
    ALM1& page = shownPage<ALM1>();
    for (auto _ : state) {
        page.Timer1_Timer();
        settle(state);
    }
    expectAnswer(state, page.AlarmBuf[0]);
    closePage<ALM1>();
}

void BM_Alm1ReadAlone(benchmark::State& state)
{
    std::array<int32_t, 51> buf{};
    for (auto _ : state) {
        library->Get_4X_DX(1, 1, 0x101, 16, buf.data());
        benchmark::DoNotOptimize(buf);
        settle(state);
    }
    expectAnswer(state, buf[0]);
}

// The display half alone. Argument 1: each pass gives every element another
// value, so that every label takes a new text; 0: a steady controller.
template <class Page, size_t N>
void display(benchmark::State& state, std::array<int32_t, N> Page::*buffer, int count)
{
    Page& page = shownPage<Page>();
    const bool moving = state.range(0) != 0;
    int step = 0;
    for (auto _ : state) {
        if (moving) ++step;
        for (int j = 0; j < count; ++j)
            (page.*buffer)[j] = 1000 + 7 * j + step % 100;
        page.ShowBlock();
        settle(state);
    }
    closePage<Page>();
}

void BM_Pid1Display(benchmark::State& state)
{
    display(state, &PID1::PidGroupBuf, 32);
}

void BM_Alm1Display(benchmark::State& state)
{
    display(state, &ALM1::AlarmBuf, 16);
}

BENCHMARK(BM_Pid1Tick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pid1ReadAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Alm1Tick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Alm1ReadAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pid1Display)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Alm1Display)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    bench::prepareQt();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    auto sim = std::make_unique<SimProcess>();
    setenv("LINKRA_COM1", sim->device().c_str(), 1);
    LinkLibrary besideUs(LinkLibrary::besideProgram());
    library = &besideUs;
    replaceControllerLink(library);
    PortNo = 1;
    SlaveAddr = 1;
    if (library->OpenPort_Modbus(1, 2, 2) != 0) {
        std::cerr << "bench_params: cannot open the simulator's line " << sim->device() << "\n";
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    library->ClosePort_Modbus(1);
    replaceControllerLink(nullptr);
    return 0;
}
