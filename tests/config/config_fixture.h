#pragma once
// A fresh process state and fake link (or the simulated controller) for each
// test of the configuration window; the window is unloaded and destroyed
// afterwards.
#include "config/config1.h"
#include "core/state.h"
#include "fake_link.h"
#include "platform/window_platform.h"
#include "sim_line.h"

#include <gtest/gtest.h>

#include <string>

// The window unloaded and destroyed, the process state fresh again.
inline void closeConfigWindow()
{
    if (CONFIG1* window = loadedForm<CONFIG1>()) {
        window->CloseGuard = false;
        window->unload();
    }
    disposeUnloadedForms();
    resetProcessState();
}

class ConfigWindowTest : public testing::Test {
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override { closeConfigWindow(); }

    // The window, loaded (not shown) as OpenPage creates it.
    CONFIG1& open()
    {
        CONFIG1& w = loadForm<CONFIG1>();
        settleLine();
        return w;
    }

    // Sets holding register 0x1000 + index at the fake controller.
    void param(int index, int32_t value) { link.holding[0x1000 + index] = value; }

    // The Set_4X_D1 calls so far as (register, value).
    std::vector<std::pair<int32_t, int32_t>> writes() const { return link.holdingWrites(); }

    FakeLink link;
};

// The window on tz7315-sim through the real liblinkra.so (SimLine).
class ConfigSimTest : public testing::Test {
protected:
    void TearDown() override { closeConfigWindow(); }

    SimLine line;
    SimProcess& sim = line.sim;
    LinkLibrary& library = line.library;
};
