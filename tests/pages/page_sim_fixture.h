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

    bool simTook(const std::string& write) const { return line.took(write); }

    SimLine line;
    SimProcess& sim = line.sim;
    LinkLibrary& library = line.library;
    Page* page = nullptr;
};
