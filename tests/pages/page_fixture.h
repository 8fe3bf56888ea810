#pragma once
// A fresh process state, fake link and database folder for each page test;
// the page is unloaded and destroyed afterwards.
#include "core/state.h"
#include "fake_link.h"
#include "platform/window_platform.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

template <class Page> class PageTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("VEXTRAL_DRIVES", drives.path().c_str(), 1);
        resetProcessState();
    }

    void TearDown() override
    {
        if (Page* page = loadedForm<Page>()) {
            page->CloseGuard = false;
            page->unload();
        }
        disposeUnloadedForms();
        unsetenv("VEXTRAL_DRIVES");
    }

    // The page, loaded (not shown) as OpenPage would create it.
    Page& open() { return loadForm<Page>(); }

    TempDir drives;
    FakeLink link;
};
