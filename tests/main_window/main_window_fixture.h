#pragma once
// A fresh main window over a fresh process state for each test, unloaded and
// destroyed afterwards.
#include "core/met1.h"
#include "core/state.h"
#include "main_window/ssqx.h"
#include "platform/window_platform.h"
#include "temp_dir.h"
#include "widget_probe.h"

#include <gtest/gtest.h>

#include <cstdlib>

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The windows' database file is this test's own (and absent unless the test makes it).
        setenv("VEXTRAL_DRIVES", drives.path().c_str(), 1);
        resetProcessState();
        setEndProgramHandler([this] { ++programEnds; });
        w = &loadForm<ssqx>();
    }

    void TearDown() override
    {
        if (ssqx* main = loadedForm<ssqx>()) {
            main->CloseGuard = false;
            main->unload();
        }
        unloadForm<Met1>();
        disposeUnloadedForms();
        setEndProgramHandler({});
        unsetenv("VEXTRAL_DRIVES");
    }

    TempDir drives;
    ssqx* w = nullptr;
    int programEnds = 0;
};
