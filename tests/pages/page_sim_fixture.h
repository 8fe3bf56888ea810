#pragma once
// A page on the simulated controller (SimLine) for each end-to-end test,
// loaded as OpenPage loads it; unloaded and destroyed afterwards.
#include "core/state.h"
#include "platform/window_platform.h"
#include "sim_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

template <class Page> class PageOnTheSimulator : public testing::Test {
protected:
    void SetUp() override { page = &loadForm<Page>(); }

    void TearDown() override
    {
        if (Page* open = loadedForm<Page>()) {
            open->CloseGuard = false;
            open->unload();
        }
        disposeUnloadedForms();
        resetProcessState();
    }

    // Whether the simulator took `write` ("write holding REGISTER VALUE").
    bool simTook(const std::string& write) const
    {
        const auto writes = sim.writes();
        return std::find(writes.begin(), writes.end(), write) != writes.end();
    }

    SimLine line;
    SimProcess& sim = line.sim;
    LinkLibrary& library = line.library;
    Page* page = nullptr;
};
