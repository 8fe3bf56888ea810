// The window's loop while the poller polls tz7315-sim through the real
// liblinkra.so on a line that answers, one that is silent and one whose
// replies come 300 ms late, with the configuration window open and without:
// how late a posted event runs (p50, p99, max over the run), how long after
// its click an operator's write reaches the link, and how soon after a dead
// line answers again the values are live.
#include "config/config1.h"
#include "core/controller_link.h"
#include "core/link_service.h"
#include "core/met1.h"
#include "core/state.h"
#include "core/write_holding.h"
#include "offscreen.h"
#include "platform/form.h"
#include "sim_process.h"
#include "temp_dir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The library with the time of each holding-register write as it starts.
class TimedLink : public LinkLibrary {
public:
    using LinkLibrary::LinkLibrary;
    int32_t Set_4X_D1(int32_t port, int32_t slave, int32_t number, int32_t value) override
    {
        lastWrite = Clock::now().time_since_epoch().count();
        return LinkLibrary::Set_4X_D1(port, slave, number, value);
    }
    std::atomic<Clock::rep> lastWrite{0};
};

// Runs the window's loop for `ms`, posting an event every 20 ms and noting
// how late each one ran.
std::vector<double> loopDelays(int ms)
{
    std::vector<double> delays;
    QElapsedTimer run;
    run.start();
    while (run.elapsed() < ms) {
        const auto posted = Clock::now();
        bool ran = false;
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                delays.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - posted).count());
                ran = true;
            },
            Qt::QueuedConnection);
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
        while (!ran)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return delays;
}

double quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

enum Line { Healthy, Silent, Late300 };
const std::vector<std::string> kOptions[] = {{}, {"--silent"}, {"--slow", "300"}};

// Puts `link` in place on the simulator's device as port 1 and opens it through the service;
// the link that was in place is returned.
ControllerLink* openOn(const SimProcess& sim, ControllerLink& link)
{
    setenv("LINKRA_COM1", sim.device().c_str(), 1);
    ControllerLink* before = replaceControllerLink(&link);
    PortNo = SlaveAddr = 1;
    linkService().ask([](LinkService::Line& line) {
        line.link.OpenPort_Modbus(1, 2, 2);
        return false;
    });
    return before;
}

void BM_WindowLoop(benchmark::State& state)
{
    const Line kind = Line(state.range(0));
    const bool config = state.range(1) != 0;
    resetProcessState();
    SimProcess sim(kOptions[kind]);
    TimedLink link(LINKRA_LIBRARY_PATH);
    ControllerLink* before = openOn(sim, link);
    Met1& poller = hideForm<Met1>();
    poller.setPolling(true);
    if (config) hideForm<CONFIG1>();
    std::vector<double> delays, writes;
    for (auto _ : state) {
        const std::vector<double> d = loopDelays(3000);
        delays.insert(delays.end(), d.begin(), d.end());
        // A command's click: its write reaches the link this much later.
        link.lastWrite = 0;
        const auto click = Clock::now();
        WriteHolding(3, 250);
        while (link.lastWrite == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        writes.push_back(std::chrono::duration<double, std::milli>(
                             Clock::duration(link.lastWrite.load()) - click.time_since_epoch())
                             .count());
    }
    state.counters["delay_p50_ms"] = quantile(delays, 0.5);
    state.counters["delay_p99_ms"] = quantile(delays, 0.99);
    state.counters["delay_max_ms"] = quantile(delays, 1.0);
    state.counters["click_to_write_max_ms"] = quantile(writes, 1.0);
    poller.setPolling(false);
    if (config) {
        if (CONFIG1* w = loadedForm<CONFIG1>()) w->CloseGuard = false;
        unloadForm<CONFIG1>();
    }
    unloadForm<Met1>();
    linkService().drain();
    disposeUnloadedForms();
    linkService().ask([](LinkService::Line& line) {
        line.link.ClosePort_Modbus(1);
        return false;
    });
    replaceControllerLink(before);
}

// A silent line that answers again: how long until the process values are
// read again (the poller probing the dead line once a tick).
void BM_ValuesLiveAfterADeadLine(benchmark::State& state)
{
    resetProcessState();
    TempDir faults;
    const std::string file = (faults.path() / "faults").string();
    SimProcess sim({"--fault-file", file});
    LinkLibrary link(LINKRA_LIBRARY_PATH);
    ControllerLink* before = openOn(sim, link);
    Met1& poller = hideForm<Met1>();
    poller.setPolling(true);
    std::vector<double> live;
    for (auto _ : state) {
        std::FILE* f = std::fopen(file.c_str(), "w");
        std::fputs("--silent\n", f);
        std::fclose(f);
        sim.signal(SIGHUP);
        loopDelays(3000);
        f = std::fopen(file.c_str(), "w");
        std::fclose(f);
        sim.signal(SIGHUP);
        const auto back = Clock::now();
        QElapsedTimer guard;
        guard.start();
        while (!ProcessValuesRead && guard.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        live.push_back(std::chrono::duration<double, std::milli>(Clock::now() - back).count());
        loopDelays(1000);
    }
    state.counters["live_again_max_ms"] = quantile(live, 1.0);
    poller.setPolling(false);
    unloadForm<Met1>();
    linkService().drain();
    disposeUnloadedForms();
    replaceControllerLink(before);
}

BENCHMARK(BM_WindowLoop)
    ->ArgsProduct({{Healthy, Silent, Late300}, {0, 1}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValuesLiveAfterADeadLine)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
