// The seven reads of a poll tick through liblinkra.so against tz7315-sim on three lines: one
// that answers at once, a silent one, and one whose replies come 200 ms late (later than the
// first time-out, within the resend's). With LINKRA_BEFORE naming another liblinkra.so (an
// earlier build), the same ticks run through it too, one after the other in the same run, and
// a paired run then alternates healthy ticks of both. Each run counts the reads of a tick that
// failed.
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "sim_process.h"

namespace {

using Counted = int32_t (*)(int32_t, int32_t, int32_t, int32_t, int32_t*);
using Bits = int32_t (*)(int32_t, int32_t, int32_t, int32_t*);
using Open = int32_t (*)(int32_t, int32_t, int32_t);
using Close = int32_t (*)(int32_t);

// The operations of one liblinkra.so, resolved by name.
struct Library {
    explicit Library(const std::string& path) : handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
    {
        if (!handle) return;
        get4X = reinterpret_cast<Counted>(dlsym(handle, "Get_4X_DX"));
        get3X = reinterpret_cast<Counted>(dlsym(handle, "Get_3X_DX"));
        get1X = reinterpret_cast<Bits>(dlsym(handle, "Get_1X_B16"));
        get0X = reinterpret_cast<Bits>(dlsym(handle, "Get_0X_B16"));
        open = reinterpret_cast<Open>(dlsym(handle, "OpenPort_Modbus"));
        close = reinterpret_cast<Close>(dlsym(handle, "ClosePort_Modbus"));
    }
    ~Library()
    {
        if (handle) dlclose(handle);
    }
    bool ok() const { return handle && get4X && get3X && get1X && get0X && open && close; }

    void* handle;
    Counted get4X = nullptr, get3X = nullptr;
    Bits get1X = nullptr, get0X = nullptr;
    Open open = nullptr;
    Close close = nullptr;
};

// One tick's reads on `port`; returns how many of them failed.
int pollTick(const Library& link, int32_t* buf, int32_t port = 1)
{
    int failed = 0;
    failed += link.get3X(port, 1, 1, 16, buf) == -8888;
    failed += link.get3X(port, 1, 33, 8, buf) == -8888;
    failed += link.get3X(port, 1, 4097, 16, buf) == -8888;
    failed += link.get4X(port, 1, 1, 8, buf) == -8888;
    failed += link.get4X(port, 1, 4353, 16, buf) == -8888;
    failed += link.get1X(port, 1, 1, buf) == -8888;
    failed += link.get0X(port, 1, 1, buf) == -8888;
    return failed;
}

struct Line {
    const char* name;
    std::vector<std::string> options;
    int iterations; // 0: as many as Google Benchmark wants
};

const Line Lines[] = {
    {"healthy", {"--step", "60000"}, 0},
    {"silent", {"--step", "60000", "--silent"}, 4},
    {"late 200 ms", {"--step", "60000", "--slow", "200"}, 8},
};

void runTicks(benchmark::State& state, const std::string& path, const Line& line)
{
    Library link(path);
    if (!link.ok()) return state.SkipWithError(("cannot load " + path).c_str());
    SimProcess sim(line.options);
    setenv("LINKRA_COM1", sim.device().c_str(), 1);
    if (link.open(1, 2, 0) != 0) return state.SkipWithError("the line does not open");
    int32_t buf[64];
    int64_t failed = 0;
    for (auto _ : state)
        failed += pollTick(link, buf);
    link.close(1);
    state.counters["failed reads per tick"] =
        benchmark::Counter(static_cast<double>(failed), benchmark::Counter::kAvgIterations);
}

void registerLibrary(const char* label, const std::string& path)
{
    for (const Line& line : Lines) {
        auto* b = benchmark::RegisterBenchmark(
            (std::string("poll tick/") + line.name + "/" + label).c_str(),
            [path, &line](benchmark::State& state) { runTicks(state, path, line); });
        b->Unit(benchmark::kMillisecond)->UseRealTime();
        if (line.iterations) b->Iterations(line.iterations);
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Healthy ticks of this build and of `before` in turn, each library on a simulator of its own,
// so that a change of load on the machine touches both alike.
void printPaired(const std::string& before, int rounds)
{
    Library now(LINKRA_LIBRARY_PATH), then(before);
    SimProcess simNow({"--step", "60000"}), simThen({"--step", "60000"});
    setenv("LINKRA_COM1", simNow.device().c_str(), 1);
    setenv("LINKRA_COM2", simThen.device().c_str(), 1);
    if (!now.ok() || !then.ok() || now.open(1, 2, 0) != 0 || then.open(2, 2, 0) != 0) {
        std::printf("paired run: cannot open both lines\n");
        return;
    }
    std::vector<double> nowMs, thenMs;
    int32_t buf[64];
    auto time = [&](const Library& link, int32_t port, std::vector<double>& out) {
        auto start = std::chrono::steady_clock::now();
        pollTick(link, buf, port);
        out.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    };
    for (int r = 0; r < rounds; ++r) {
        time(r % 2 ? now : then, r % 2 ? 1 : 2, r % 2 ? nowMs : thenMs);
        time(r % 2 ? then : now, r % 2 ? 2 : 1, r % 2 ? thenMs : nowMs);
    }
    now.close(1);
    then.close(2);
    std::printf("\npaired run, %d healthy ticks of each: this build %.3f ms, before %.3f ms "
                "(median), ratio %.3f\n",
                rounds, median(nowMs), median(thenMs), median(nowMs) / median(thenMs));
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerLibrary("this build", LINKRA_LIBRARY_PATH);
    if (const char* before = std::getenv("LINKRA_BEFORE")) registerLibrary("before", before);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (const char* before = std::getenv("LINKRA_BEFORE")) printPaired(before, 2000);
    return 0;
}
