// One poll tick of Met1 against tz7315-sim on a pseudo-terminal (no line
// delay), through the real liblinkra.so, side by side with the same link
// transactions called alone. The tick should cost at most 1.1 times its
// transactions: the yields and the decoding add next to nothing.
#include "bench_support.h"
#include "core/controller_link.h"
#include "core/met1.h"
#include "core/state.h"
#include "platform/form.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <iostream>
#include <memory>

namespace {

LinkLibrary* library = nullptr;

// The transactions of one tick, without the poller around them.
void transactionsAlone(bool withScalingBlock)
{
    static std::array<int32_t, 64> buf;
    if (withScalingBlock) library->Get_4X_DX(1, 1, 4102, 32, buf.data());
    library->Get_3X_DX(1, 1, 1, 16, buf.data());
    library->Get_3X_DX(1, 1, 33, 8, buf.data());
    library->Get_3X_DX(1, 1, 4097, 16, buf.data());
    library->Get_4X_DX(1, 1, 1, 8, buf.data());
    library->Get_4X_DX(1, 1, 4353, 16, buf.data());
    library->Get_1X_B16(1, 1, 1, buf.data());
    library->Get_0X_B16(1, 1, 1, buf.data());
    benchmark::DoNotOptimize(buf);
}

void pollTick(bool withScalingBlock)
{
    Met1& poller = loadForm<Met1>();
    poller.CfgTick = withScalingBlock ? 0 : 1;
    poller.Timer1.fire();
    benchmark::DoNotOptimize(PVarr);
}

void report(benchmark::State& state, int transactions)
{
    state.counters["transactions"] = transactions;
    if (PVarr[1] == -888.8f) state.SkipWithError("the simulator did not answer");
}

// Argument 1: a scaling tick (eight transactions), 0: a live tick (seven).
void BM_PollTick(benchmark::State& state)
{
    const bool scaling = state.range(0) != 0;
    for (auto _ : state)
        pollTick(scaling);
    report(state, scaling ? 8 : 7);
}

void BM_TransactionsAlone(benchmark::State& state)
{
    const bool scaling = state.range(0) != 0;
    for (auto _ : state)
        transactionsAlone(scaling);
    report(state, scaling ? 8 : 7);
}

BENCHMARK(BM_PollTick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransactionsAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runOnTheSimulatorLine(argc, argv, "bench_poll", library, [] {
        unloadForm<Met1>();
        disposeUnloadedForms();
    });
}
