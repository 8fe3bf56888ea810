// One refresh tick of the output-limit-group page against tz7315-sim on a
// pseudo-terminal (no line delay), through the real liblinkra.so, side by
// side with its two reads called alone: the tick should cost at most 1.1
// times its reads. The display part alone (decoding the
// block, the 84 group cells and the enable label) is measured on a link
// that answers at once, with every cell changing on every tick.
#include "bench_support.h"
#include "core/controller_link.h"
#include "core/state.h"
#include "loud_link.h"
#include "pages/fenzuout1.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>

namespace {

LinkLibrary* library = nullptr;

// Answers every counted read of holding registers at once, with the same
// values on every tick or (changing) new ones; the page calls nothing else.
class InstantLink : public LoudLink {
public:
    explicit InstantLink(bool changing) : changing_(changing) {}
    int32_t Get_4X_DX(int32_t, int32_t, int32_t number, int32_t count, int32_t* values) override
    {
        if (changing_) ++reads_;
        for (int32_t k = 0; k < count; ++k)
            values[k] = (number + k + reads_ / 2) % 1000;
        return values[0];
    }

private:
    bool changing_;
    int32_t reads_ = 0;
};

// Group 20's upper limit, the last register of the second read, holds the
// simulator's factory 100 % when both reads were answered.
void checkAnswered(benchmark::State& state, const std::array<int32_t, 101>& buf)
{
    if (buf[0] == LINKRA_COMM_FAIL || buf[78] != 100)
        state.SkipWithError("the simulator did not answer");
}

void BM_Fenzuout1Tick(benchmark::State& state)
{
    Fenzuout1& page = loadForm<Fenzuout1>();
    for (auto _ : state)
        page.Timer1.fire();
    checkAnswered(state, page.GroupBuf);
}

void readsAlone(std::array<int32_t, 101>& buf)
{
    library->Get_4X_DX(1, 1, 0x1201, 64, &buf[0]);
    library->Get_4X_DX(1, 1, 0x1241, 32, &buf[64]);
    benchmark::DoNotOptimize(buf);
}

void BM_ReadsAlone(benchmark::State& state)
{
    std::array<int32_t, 101> buf{};
    for (auto _ : state)
        readsAlone(buf);
    checkAnswered(state, buf);
}

// The tick and its reads alone taken in turn, so that both see the same load
// of a shared machine; the counter `ratio` is the tick's time over the reads'.
void BM_TickOverReads(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Fenzuout1& page = loadForm<Fenzuout1>();
    std::array<int32_t, 101> buf{};
    Clock::duration tick{}, reads{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        page.Timer1.fire();
        const auto t1 = Clock::now();
        readsAlone(buf);
        const auto t2 = Clock::now();
        tick += t1 - t0;
        reads += t2 - t1;
    }
    checkAnswered(state, page.GroupBuf);
    const double n = static_cast<double>(state.iterations());
    state.counters["tick_us"] = std::chrono::duration<double, std::micro>(tick).count() / n;
    state.counters["reads_us"] = std::chrono::duration<double, std::micro>(reads).count() / n;
    state.counters["ratio"] =
        static_cast<double>(tick.count()) / static_cast<double>(reads.count());
}

void BM_DisplayPart(benchmark::State& state)
{
    InstantLink instant(state.range(0) != 0);
    ControllerLink* before = replaceControllerLink(&instant);
    Fenzuout1& page = loadForm<Fenzuout1>();
    for (auto _ : state)
        page.Timer1.fire();
    replaceControllerLink(before);
}

BENCHMARK(BM_Fenzuout1Tick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadsAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickOverReads)->Unit(benchmark::kMillisecond);
// Argument 0: the cells keep their texts (as while the controller holds
// still), 1: every cell changes.
BENCHMARK(BM_DisplayPart)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runOnTheSimulatorLine(argc, argv, "bench_fenzu", library, [] {
        if (Fenzuout1* page = loadedForm<Fenzuout1>()) {
            page->CloseGuard = false;
            page->unload();
        }
        disposeUnloadedForms();
    });
}
