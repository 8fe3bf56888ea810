// Windows opened from the main window and left again, over and over, as an
// operator does all day: the time of a visit, and the heap that each visit
// leaves behind once the first visits have filled Qt's own caches (fonts,
// glyphs, the style's pixmaps of every colouring). A window that gives back
// all it took shows a growth near 0 bytes per visit.
//
//     build/bin/bench_visits
#include "core/state.h"
#include "fake_link.h"
#include "main_window/ssqx.h"
#include "platform/window_platform.h"
#include "temp_dir.h"
#include "window_visits.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdlib>
#include <malloc.h>

namespace {

constexpr int kFirstVisits = 50;

// Shown windows are painted, and unloaded ones destroyed, as by the event loop.
void runEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

size_t heapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

void visit(const WindowVisit& v)
{
    v.open();
    runEvents();
    v.leave();
    runEvents();
}

void BM_Visit(benchmark::State& state, WindowVisit v)
{
    TempDir drives;
    setenv("VEXTRAL_DRIVES", drives.path().c_str(), 1);
    resetProcessState();
    setEndProgramHandler([] {});
    FakeLink link;
    showForm<ssqx>();
    runEvents();
    for (int i = 0; i < kFirstVisits; ++i)
        visit(v);
    const size_t before = heapInUse();
    for (auto _ : state)
        visit(v);
    const size_t after = heapInUse();
    state.counters["heap_growth_B_per_visit"] =
        (double(after) - double(before)) / double(state.iterations());
    if (ssqx* main = loadedForm<ssqx>()) {
        main->CloseGuard = false;
        main->unload();
    }
    runEvents();
    setEndProgramHandler({});
    unsetenv("VEXTRAL_DRIVES");
}

const bool registered = [] {
    for (const WindowVisit& v : windowVisits())
        benchmark::RegisterBenchmark((std::string("BM_Visit/") + v.name).c_str(), BM_Visit, v)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(200);
    return true;
}();

} // namespace
