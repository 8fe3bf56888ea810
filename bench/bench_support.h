#pragma once
// What the benchmarks share: the main of a benchmark on the simulator's line,
// and the handling of the events that a timed step posts.
#include "offscreen.h"
#include "sim_line.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <exception>
#include <iostream>
#include <memory>

namespace bench {

// Handles the repaints and layout requests a timed step posted: within the
// timing with `timed`, else outside it, as the event loop does between ticks
// (left to pile up, Qt's posted-event compression would dominate).
inline void handlePostedEvents(benchmark::State& state, bool timed)
{
    if (timed) {
        QCoreApplication::processEvents();
        return;
    }
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
}

// The main of a benchmark on the simulator (no line delay) on port 1, through
// the real liblinkra.so, which `library` points to while the benchmarks run;
// `closeWindows` runs after them. 1 when the line does not open.
inline int runOnTheSimulatorLine(int argc, char** argv, const char* program, LinkLibrary*& library,
                                 void (*closeWindows)())
{
    bench::prepareQt();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    std::unique_ptr<SimLine> line;
    try {
        line = std::make_unique<SimLine>(std::vector<std::string>{});
    } catch (const std::exception& e) {
        std::cerr << program << ": the simulator's line does not open: " << e.what() << "\n";
        return 1;
    }
    library = &line->library;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    closeWindows();
    library = nullptr;
    return 0;
}

} // namespace bench
