// End to end: the simulated controller on a pseudo-terminal, the real
// liblinkra.so, the poller, the recorder on a real database and the main
// window's live trend; the clock is moved on by hand, one second a step.
#include "core/controller_link.h"
#include "core/met1.h"
#include "record/mscom.h"
#include "sim_process.h"
#include "trend_window_fixture.h"

#include <cstdlib>

namespace {

class LiveTrendOnTheSimulator : public TrendWindowTest {
protected:
    void SetUp() override
    {
        TrendWindowTest::SetUp();
        setenv("LINKRA_COM1", sim.device().c_str(), 1);
        before = replaceControllerLink(&library);
        // The test gives every tick itself: a real tick that fell due during
        // a slow set-up would write a record of its own in a poller's yield.
        recorder = &hideForm<mscom>();
        recorder->Timer1.setEnabled(false);
        poller = &hideForm<Met1>();
        main = &showForm<ssqx>();
        main->Command9_Click(); // Open with the default line set-up
        poller->Timer1.setEnabled(false);
        main->Timer1.setEnabled(false);
        poller->Timer1.fire(); // the scaling block first
        main->T_3RW(2).setText("300");
        main->Command11_Click(); // SV1 300
    }
    void TearDown() override
    {
        main->Command10_Click();
        TrendWindowTest::TearDown();
        // The program never unloads the poller and the recorder; the test does.
        unloadForm<Met1>();
        unloadForm<mscom>();
        disposeUnloadedForms();
        replaceControllerLink(before);
    }

    // One clock second: a poll, the recorder's tick, the main loop's tick.
    void second(int seconds = 1)
    {
        Clock::advance(1000 * seconds);
        poller->Timer1.fire();
        recorder->Timer1.fire();
        if (ssqx* w = loadedForm<ssqx>()) w->Timer1.fire();
        if (lsqx* h = loadedForm<lsqx>()) h->Timer1.fire();
    }

    SimProcess sim{{"--step", "5"}};
    LinkLibrary library{LINKRA_LIBRARY_PATH};
    ControllerLink* before = nullptr;
    mscom* recorder = nullptr;
    Met1* poller = nullptr;
    ssqx* main = nullptr;
};

} // namespace

TEST_F(LiveTrendOnTheSimulator, NewRecordsAppearInTheMainWindowsLiveTrend)
{
    TrendProbe p = chartOf(*main);
    std::vector<std::array<float, 6>> polled;
    for (int s = 0; s < 5; ++s) {
        second();
        polled.push_back({PVarr[0], PVarr[1], PVarr[2], PVarr[3], PVarr[4], PVarr[5]});
    }
    ASSERT_EQ(p.chart.LiveCount, 246);
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(p.chart.TrendData[242 + i][k], polled[i][k]) << i << " " << k;
    EXPECT_EQ(p.chart.TrendData[246][5], 300) << "SV1 as the controller reports it";
    EXPECT_EQ(p.chart.TrendTime[246], Clock::stamp().time);

    // Twenty records reload the chart from the database. The ring is fresh,
    // so its rows fill points 222..241 in time order with the values polled.
    for (int s = 0; s < 15; ++s)
        second();
    EXPECT_EQ(p.chart.LiveCount, 241);
    ASSERT_EQ(p.records.curId(), 20);
    EXPECT_EQ(recorder->FastId, 20);
    const auto rows = db.query("SELECT w_pv, w_sv1 FROM pv_data ORDER BY w_id");
    ASSERT_EQ(rows.size(), 20u);
    for (int n = 222; n <= 241; ++n) {
        EXPECT_EQ(p.chart.TrendData[n][0], static_cast<float>(rows[n - 222][0])) << n;
        EXPECT_EQ(p.chart.TrendData[n][5], 300) << n;
    }
    EXPECT_EQ(p.chart.TrendData[226][0], polled[4][0]);
    EXPECT_FALSE(trend::hasValue(p.chart.TrendData[221][0])) << "no record before the first";
    EXPECT_EQ(p.chart.TrendData[241][5], 300) << "the live point after the reload";
}
