// The configuration window's read cycle against tz7315-sim on a
// pseudo-terminal (no line delay), through liblinkra.so,
// side by side with its four block reads called alone: the cycle should cost
// at most 1.05 times its reads. The display part alone (the cycle on a link
// that answers at once) should stay under 1 ms of CPU, and opening the window
// with its twelve tabs under 200 ms.
#include "bench_support.h"
#include "config/config1.h"
#include "core/controller_link.h"
#include "core/register_map.h"
#include "core/state.h"
#include "fake_link.h"
#include "platform/window_platform.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <iostream>
#include <memory>

namespace {

LinkLibrary* library = nullptr;

void closeWindow()
{
    if (CONFIG1* window = loadedForm<CONFIG1>()) {
        window->CloseGuard = false;
        window->unload();
    }
    disposeUnloadedForms();
}

void BM_FourReadsAlone(benchmark::State& state)
{
    std::array<int32_t, 201> values{};
    for (auto _ : state) {
        for (const regmap::Block& read : regmap::kConfigurationReads)
            library->Get_4X_DX(1, 1, read.first, read.count,
                               &values[static_cast<size_t>(regmap::configIndex(read.first))]);
        benchmark::DoNotOptimize(values);
    }
    if (values[1] == LINKRA_COMM_FAIL) state.SkipWithError("the simulator did not answer");
}

void BM_ReadCycle(benchmark::State& state)
{
    CONFIG1& window = loadForm<CONFIG1>();
    window.Timer1.setEnabled(false);
    for (auto _ : state) {
        window.Timer1.fire();
        benchmark::DoNotOptimize(window.CfgValues);
    }
    if (window.CfgValues[1] == LINKRA_COMM_FAIL)
        state.SkipWithError("the simulator did not answer");
    state.counters["rows"] = window.D_4W.count();
}

// The cycle on a link that answers at once: what the window adds to its
// reads. Argument 0: the values stay as they are (the usual case); 1: every
// value changes each cycle, as after a change of scaling.
void BM_ReadCycleDisplayOnly(benchmark::State& state)
{
    const bool changing = state.range(0) != 0;
    FakeLink fake;
    const regmap::Block& block = regmap::kConfiguration;
    for (int32_t number = block.first; number < block.first + block.count; ++number)
        fake.holding[number] = regmap::configIndex(number) % 2 ? 1 : 2;
    CONFIG1& window = loadForm<CONFIG1>();
    window.Timer1.setEnabled(false);
    int32_t alternate = 0;
    for (auto _ : state) {
        if (changing) {
            for (auto& [number, value] : fake.holding)
                value = (value + 1) % 3 + alternate;
            alternate ^= 1;
        }
        fake.calls.clear();
        window.Timer1.fire();
    }
    state.counters["rows"] = window.D_4W.count();
}

void BM_OpenWindow(benchmark::State& state)
{
    closeWindow();
    int widgets = 0;
    for (auto _ : state) {
        CONFIG1& window = loadForm<CONFIG1>();
        benchmark::DoNotOptimize(&window);
        state.PauseTiming();
        widgets = static_cast<int>(window.findChildren<QWidget*>().size());
        closeWindow();
        state.ResumeTiming();
    }
    state.counters["widgets"] = widgets;
}

BENCHMARK(BM_FourReadsAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadCycle)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadCycleDisplayOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runOnTheSimulatorLine(argc, argv, "bench_config", library, closeWindow);
}
