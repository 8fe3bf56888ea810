// Windows opened from the main window and left again, over and over, as an
// operator does all day: the time of a visit, and the heap that each visit
// leaves behind once the first visits have filled Qt's own caches (fonts,
// glyphs, the style's pixmaps of every colouring). A window that gives back
// all it took shows a growth near 0 bytes per visit.
//
//     build/bin/bench_visits
#include "config/config1.h"
#include "core/state.h"
#include "fake_link.h"
#include "main_window/ssqx.h"
#include "pages/alm1.h"
#include "pages/fenzuout1.h"
#include "pages/pid1.h"
#include "pages/pidc.h"
#include "pages/tech.h"
#include "platform/window_platform.h"
#include "temp_dir.h"
#include "trend/lsqx.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdlib>
#include <malloc.h>

namespace {

constexpr int kFirstVisits = 50;

struct Visit {
    const char* window;
    void (*open)(ssqx&);
    void (*leave)();
};

template <class P, void (P::*Return)()> void leave()
{
    if (P* page = loadedForm<P>()) (page->*Return)();
}

template <QPushButton* ssqx::*Button> void click(ssqx& main)
{
    (main.*Button)->click();
}

const Visit kVisits[] = {
    {"Tech", click<&ssqx::Command14>, leave<Tech, &Tech::Command11_Click>},
    {"Fenzuout1", click<&ssqx::Command24>, leave<Fenzuout1, &Fenzuout1::Command1_Click>},
    {"CONFIG1", click<&ssqx::Command21>, leave<CONFIG1, &CONFIG1::Command11_Click>},
    {"PIDC", click<&ssqx::Command16>, leave<PIDC, &PIDC::Command2_Click>},
    {"PID1", click<&ssqx::Command22>, leave<PID1, &PID1::Command2_Click>},
    {"ALM1", click<&ssqx::Command15>, leave<ALM1, &ALM1::Command1_Click>},
    {"lsqx", [](ssqx& main) { main.Command29_Click(); }, leave<lsqx, &lsqx::Command1_Click>},
};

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

void visit(const Visit& v)
{
    v.open(*loadedForm<ssqx>());
    runEvents();
    v.leave();
    runEvents();
}

void BM_Visit(benchmark::State& state, Visit v)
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
    for (const Visit& v : kVisits)
        benchmark::RegisterBenchmark((std::string("BM_Visit/") + v.window).c_str(), BM_Visit, v)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(200);
    return true;
}();

} // namespace
