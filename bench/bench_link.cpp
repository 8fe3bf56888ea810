// linkra against a libmodbus master, in the same run, over one pseudo-terminal with one
// libmodbus RTU server on its other end (a thread of this process). Google Benchmark times
// each master alone; then a paired run opens both on the port and alternates their calls, so
// that a change of load on the machine touches both alike, and prints per operation the
// median and 99th percentile of a transaction, the ratio linkra / libmodbus of the medians,
// and the CPU time per transaction of both. The coil writes are left out: their 150 ms pause
// before the read is their behaviour.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <modbus/modbus.h>
#include <string>
#include <vector>

#include "linkra.h"
#include "modbus_peer.h"

namespace {

constexpr int32_t Port = 1;
constexpr int Slave = 1;
constexpr int BaudIndex = 5; // 115200 bit/s, no parity, for both masters
constexpr int Baud = 115200;

// Set by main before any benchmark runs; LibmodbusMaster takes the device path from it, so a
// master built earlier would dereference null.
ModbusPeer* peer = nullptr;
// Buffers shared by every operation and sized for the largest request (64 registers, 16 coils);
// their contents are never checked, only the counts the calls return.
int32_t values[64];
uint16_t words[64];
uint8_t bits[16];

// Pairs one transaction in both libraries: linkra counts registers from 1 and libmodbus from
// address 0, so register 1 matches address 0 and register 100 matches address 99.
struct Operation {
    const char* name;
    std::function<bool()> linkra;
    std::function<bool(modbus_t*)> libmodbus;
};

// clang-format off
const Operation Operations[] = {
    {"read 1 holding",  [] { return Get_4X_D1(Port, Slave, 1) != LINKRA_COMM_FAIL; },
                        [](modbus_t* c) { return modbus_read_registers(c, 0, 1, words) == 1; }},
    {"read 8 holding",  [] { return Get_4X_D8(Port, Slave, 1, values) != LINKRA_COMM_FAIL; },
                        [](modbus_t* c) { return modbus_read_registers(c, 0, 8, words) == 8; }},
    {"read 64 holding", [] { return Get_4X_DX(Port, Slave, 1, 64, values) != LINKRA_COMM_FAIL; },
                        [](modbus_t* c) { return modbus_read_registers(c, 0, 64, words) == 64; }},
    {"read 16 input",   [] { return Get_3X_DX(Port, Slave, 1, 16, values) != LINKRA_COMM_FAIL; },
                        [](modbus_t* c) { return modbus_read_input_registers(c, 0, 16, words) == 16; }},
    {"write 1 holding", [] { return Set_4X_D1(Port, Slave, 100, 1234) != LINKRA_COMM_FAIL; },
                        [](modbus_t* c) { return modbus_write_register(c, 99, 1234) == 1; }},
    {"read 16 coils",   [] { return Get_0X_B16(Port, Slave, 1, values) != LINKRA_COMM_FAIL; },
                        [](modbus_t* c) { return modbus_read_bits(c, 0, 16, bits) == 16; }},
};
// clang-format on

struct LinkraPort {
    // ok is true only when the open returns LINKRA_OK, but the destructor closes the port in
    // either case.
    LinkraPort() { ok = OpenPort_Modbus(Port, BaudIndex, 0) == LINKRA_OK; }
    ~LinkraPort() { ClosePort_Modbus(Port); }
    bool ok;
};

struct LibmodbusMaster {
    // On any failure the context is freed and ctx is left null, which is the only signal callers
    // check.
    LibmodbusMaster()
    {
        ctx = modbus_new_rtu(peer->device().c_str(), Baud, 'N', 8, 1);
        if (ctx && modbus_set_slave(ctx, Slave) == 0 && modbus_connect(ctx) == 0) return;
        if (ctx) modbus_free(ctx);
        ctx = nullptr;
    }
    ~LibmodbusMaster()
    {
        if (!ctx) return;
        modbus_close(ctx);
        modbus_free(ctx);
    }
    modbus_t* ctx;
};

// Stops at the first failed transaction and marks the benchmark as failed, so no time measured on
// failing calls is reported.
void runAlone(benchmark::State& state, const std::function<bool()>& transact)
{
    for (auto _ : state)
        if (!transact()) {
            state.SkipWithError("transaction failed");
            return;
        }
}

// The lambdas capture op by reference, which stays valid because Operations is a namespace-scope
// array. Each run opens its master on entry and closes it when the lambda returns, so only one
// master holds the line at a time.
void registerBenchmarks()
{
    for (const Operation& op : Operations) {
        benchmark::RegisterBenchmark(("linkra/" + std::string(op.name)).c_str(),
                                     [&op](benchmark::State& state) {
                                         LinkraPort port;
                                         if (!port.ok) return state.SkipWithError("no port");
                                         runAlone(state, op.linkra);
                                     });
        benchmark::RegisterBenchmark(("libmodbus/" + std::string(op.name)).c_str(),
                                     [&op](benchmark::State& state) {
                                         LibmodbusMaster master;
                                         if (!master.ctx) return state.SkipWithError("no port");
                                         runAlone(state, [&] { return op.libmodbus(master.ctx); });
                                     });
    }
}

// CLOCK_THREAD_CPUTIME_ID counts only the calling thread, so CPU time spent by the server thread
// is not charged to either master.
double threadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

struct Timing {
    std::vector<double> wallUs;
    double cpuUs = 0;
    int failures = 0;

    // Records the wall time of every call for the percentiles and sums CPU time; a failed call is
    // still timed and only counted.
    void time(const std::function<bool()>& call)
    {
        double cpu = threadCpuUs();
        auto start = std::chrono::steady_clock::now();
        bool ok = call();
        auto end = std::chrono::steady_clock::now();
        cpuUs += threadCpuUs() - cpu;
        wallUs.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        failures += ok ? 0 : 1;
    }
    double percentile(double p) const
    {
        std::vector<double> v = wallUs;
        std::sort(v.begin(), v.end());
        // Uses the nearest rank after rounding. With 5000 samples, p = 0.5 gives index
        // 0.5*4999+0.5 = 2500, and p = 0.99 gives 4949.51, which truncates to 4949.
        return v.empty() ? 0 : v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
    }
    // CPU time is averaged over every call made, failed ones included.
    double cpuPerCall() const { return wallUs.empty() ? 0 : cpuUs / wallUs.size(); }
};

void printPaired(int rounds)
{
    LibmodbusMaster master; // first: linkra's exclusive open would keep it out
    LinkraPort port;
    if (!master.ctx || !port.ok) {
        std::printf("paired run: cannot open both masters\n");
        return;
    }
    std::printf("\npaired run, %d transactions of each master per operation (115200 bit/s):\n",
                rounds);
    std::printf("%-16s %21s %21s %6s %18s\n", "", "linkra median/p99", "libmodbus median/p99",
                "ratio", "CPU linkra/libm.");
    for (const Operation& op : Operations) {
        Timing l, m;
        auto libmodbus = [&] { return op.libmodbus(master.ctx); };
        // Even rounds time linkra before libmodbus and odd rounds after it, so neither master
        // always goes first; each still gets exactly `rounds` calls.
        for (int r = 0; r < rounds; ++r) {
            if (r % 2 == 0) l.time(op.linkra);
            m.time(libmodbus);
            if (r % 2 == 1) l.time(op.linkra);
        }
        // The ratio divides the linkra median by the libmodbus median, so a value below 1 means
        // linkra was faster.
        std::printf("%-16s %9.1f / %6.1f us %9.1f / %6.1f us %6.2f %7.1f / %5.1f us%s\n", op.name,
                    l.percentile(0.5), l.percentile(0.99), m.percentile(0.5), m.percentile(0.99),
                    l.percentile(0.5) / m.percentile(0.5), l.cpuPerCall(), m.cpuPerCall(),
                    l.failures + m.failures ? "  (failed transactions)" : "");
    }
}

} // namespace

int main(int argc, char** argv)
{
    ModbusPeer server(Slave);
    peer = &server;
    server.assignPort(Port);
    // Fills addresses 1 to 128, enough for the 64-register reads: holding n holds 11n, input n
    // holds 13n, and a coil is on when n is a multiple of 3. For example, holding 100 holds 1100
    // until the first write sets it to 1234.
    for (int n = 1; n <= 128; ++n) {
        server.setHolding(n, n * 11);
        server.setInput(n, n * 13);
        server.setCoil(n, n % 3 == 0);
    }
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs after the Google Benchmark report, so its table is printed last; each operation takes
    // 5000 rounds per master.
    printPaired(5000);
    return 0;
}
