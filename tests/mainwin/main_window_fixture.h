#pragma once
// A fresh main window over a fresh process state for each test, unloaded and
// destroyed afterwards.
#include "core/ssqx.h"
#include "core/state.h"
#include "platform/window_platform.h"

#include <gtest/gtest.h>

// The back colour of a control as 0xRRGGBB.
inline std::uint32_t rgbOf(const QWidget* control)
{
    return backColor(control).rgb() & 0xFFFFFF;
}

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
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
        disposeUnloadedForms();
        setEndProgramHandler({});
    }

    ssqx* w = nullptr;
    int programEnds = 0;
};
