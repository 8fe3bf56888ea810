#pragma once
// What every page test shares: a fresh process state and database folder,
// the pages it opens loaded as OpenPage loads them (not shown), and at the
// end those pages unloaded whatever their guard says and destroyed.
#include "close_form.h"
#include "core/state.h"
#include "fake_link.h"
#include "platform/window_platform.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

class PageFixture : public testing::Test {
public:
    // The page, loaded as OpenPage would create it, with what it asked of
    // the line on loading done; closed when the test ends.
    template <class Page> Page& open()
    {
        closes_.push_back(&closeForm<Page>);
        Page& page = loadForm<Page>();
        settleLine();
        return page;
    }

protected:
    // In the constructor, so that the members of a derived fixture (a line
    // to the simulator) start from the fresh state and keep what they set.
    PageFixture()
    {
        setenv("VEXTRAL_DRIVES", drives.path().c_str(), 1);
        resetProcessState();
    }
    ~PageFixture() override { unsetenv("VEXTRAL_DRIVES"); }

    // Before the members go, so that a page's last writes still find its link.
    void TearDown() override
    {
        for (auto close : closes_)
            close();
        disposeUnloadedForms();
        resetProcessState();
    }

    TempDir drives;

private:
    std::vector<void (*)()> closes_;
};

// A page test on the fake link.
class PageTest : public PageFixture {
protected:
    FakeLink link;
};
