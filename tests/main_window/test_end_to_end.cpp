// The main window on the simulated controller through the real liblinkra.so:
// Open, the poller's reads, a set-point write and a coil toggle, and what the
// panel shows after the next poll.
#include "main_window_fixture.h"

#include "sim_process.h"

#include <cstdlib>

namespace {

class EndToEnd : public MainWindowTest {
protected:
    void SetUp() override
    {
        setenv("LINKRA_COM1", sim.device().c_str(), 1);
        MainWindowTest::SetUp();
        w->Command9->click(); // port 1, 19200, even, address 1
    }

    void TearDown() override
    {
        if (ssqx* main = loadedForm<ssqx>()) main->Command10->click();
        MainWindowTest::TearDown();
        unsetenv("LINKRA_COM1");
    }

    // One poll cycle, then one tick of the main loop.
    void pollAndRefresh()
    {
        loadedForm<Met1>()->Timer1.fire();
        w->Timer1.fire();
    }

    SimProcess sim;
};

} // namespace

TEST_F(EndToEnd, SetPointReachesTheControllerAndShowsAfterThePoll)
{
    pollAndRefresh();
    EXPECT_EQ(w->D_4W(2).text(), "100") << "the simulator's SV1 at start";
    w->T_3RW(2).setText("25.5");
    w->T_3RW_GotFocus(2);
    w->Command11->click();
    EXPECT_TRUE(sim.took("write holding 3 255"));
    EXPECT_TRUE(w->Command11->isHidden());
    EXPECT_EQ(w->D_4W(2).text(), "100") << "nothing is read back at once";
    pollAndRefresh();
    EXPECT_EQ(w->D_4W(2).text(), "25.5");
}

TEST_F(EndToEnd, AutoManualSwitchesTheControllerToManual)
{
    pollAndRefresh();
    EXPECT_EQ(w->D_1RW(0).text(), "自动");
    w->Command19->click();
    EXPECT_TRUE(sim.took("write coil 1 1"));
    pollAndRefresh();
    EXPECT_EQ(w->D_1RW(0).text(), "手动");
    w->Command19->click();
    EXPECT_TRUE(sim.took("write coil 1 0"));
    pollAndRefresh();
    EXPECT_EQ(w->D_1RW(0).text(), "自动");
}
