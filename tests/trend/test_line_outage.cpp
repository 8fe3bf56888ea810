// A line outage while the station records: the poller, the recorder on a real
// database and both trend windows, against a fake link that stops answering
// for five seconds. What the poll could not read is recorded as no value and
// drawn as a break in each curve.
#include "core/met1.h"
#include "fake_link.h"
#include "record/mscom.h"
#include "recording_canvas.h"
#include "trend_window_fixture.h"

#include <cmath>

namespace {

constexpr QRgb kPvColour = 0xFFFF0000;

class LineOutage : public TrendWindowTest {
protected:
    void SetUp() override
    {
        TrendWindowTest::SetUp();
        // K thermocouple, one decimal: PV 25.0, SV1 30.0.
        link.holding[0x1010] = 1;
        link.input[1] = 250;
        link.input[6] = 300;
        // Every tick is given by the test.
        recorder = &hideForm<mscom>();
        recorder->Timer1.setEnabled(false);
        poller = &hideForm<Met1>();
        main = &showForm<ssqx>();
        main->Timer1.setEnabled(false);
    }
    void TearDown() override
    {
        TrendWindowTest::TearDown();
        unloadForm<Met1>();
        unloadForm<mscom>();
        disposeUnloadedForms();
    }

    // Clock seconds: a poll while the line is open, the recorder's tick and
    // the main loop's tick.
    void run(int seconds)
    {
        for (int s = 0; s < seconds; ++s) {
            Clock::advance(1000);
            if (lineOpen) poller->Timer1.fire();
            recorder->Timer1.fire();
            main->Timer1.fire();
        }
    }
    void open()
    {
        main->Command9_Click();
        poller->Timer1.setEnabled(false); // ticked by run()
        lineOpen = true;
    }
    void close()
    {
        main->Command10_Click();
        lineOpen = false;
    }

    // The PV segments that a redraw of `p` draws, by the point they start at.
    static std::set<int> pvSegmentsFrom(const TrendProbe& p)
    {
        RecordingCanvas canvas;
        Canvas* plot = p.chart.pt;
        p.chart.pt = &canvas;
        p.view.redraw();
        p.chart.pt = plot;
        std::set<int> from;
        for (const DrawnLine& l : canvas.inColour(kPvColour))
            from.insert(p.chart.FirstIdx + int(std::lround(l.x1 / p.chart.XStep)));
        return from;
    }

    FakeLink link;
    mscom* recorder = nullptr;
    Met1* poller = nullptr;
    ssqx* main = nullptr;
    bool lineOpen = false;
};

std::vector<double> pvColumn(const TempDb& db, const std::string& table)
{
    std::vector<double> pv;
    for (const auto& row : db.query("select w_pv from " + table + " order by w_date, w_time"))
        pv.push_back(row[0]);
    return pv;
}

} // namespace

TEST_F(LineOutage, RecordsNoValueWhileTheLineIsOutAndBothWindowsBreakTheirCurves)
{
    run(3); // before Open
    open();
    run(15);
    link.failing = {"Get_3X_DX", "Get_4X_DX", "Get_1X_B16", "Get_0X_B16"};
    run(5);
    link.failing.clear();
    run(30);

    // One-second rows: none from before Open, none from the outage, whose
    // polls left -8888 in the image; 25.0 from the other seconds.
    const std::vector<double> fast = pvColumn(db, "pv_data");
    ASSERT_EQ(fast.size(), 53u);
    for (size_t i = 0; i < fast.size(); ++i) {
        const bool none = i < 3 || (i >= 18 && i < 23);
        if (none)
            EXPECT_TRUE(std::isnan(fast[i])) << "row " << i << " holds " << fast[i];
        else
            EXPECT_EQ(fast[i], 25.0) << "row " << i;
    }
    EXPECT_EQ(db.value("select count(*) from pv_data where coalesce(w_op, w_sv, w_pv1, w_pv2, "
                       "w_sv1, w_sv2, w_alm1) is not null and w_pv is null"),
              0)
        << "a row without PV holds no other value either";
    // Ten-second rows at 1, 11, ..., 51 s: before Open, a reading, the outage, three readings.
    const std::vector<double> slow = pvColumn(db, "Lpv_wdjl");
    ASSERT_EQ(slow.size(), 6u);
    EXPECT_TRUE(std::isnan(slow[0]));
    EXPECT_EQ(slow[1], 25.0);
    EXPECT_TRUE(std::isnan(slow[2]));
    EXPECT_EQ(slow[3], 25.0);

    // The main window on the newest rows: records 1..53 at points 189..241,
    // those before Open at 189..191, the outage's at 207..211. The curve
    // breaks there and joins again after; no curve leads to the first record.
    TrendProbe p = chartOf(*main);
    p.records.loadNewest();
    for (int n = 207; n <= 211; ++n) {
        ASSERT_TRUE(std::isnan(p.chart.TrendData[n][0])) << n;
        EXPECT_EQ(trend::timeText(p.chart.TrendTime[n]),
                  trend::timeText(p.chart.TrendTime[206] + (n - 206) / 86400.0))
            << "a point without values keeps its time " << n;
    }
    const std::set<int> drawn = pvSegmentsFrom(p);
    for (int n = 180; n < 240; ++n) {
        const bool touchesNoValue = n <= 191 || (n >= 206 && n <= 211);
        EXPECT_EQ(drawn.count(n), touchesNoValue ? 0u : 1u) << "segment from point " << n;
    }
    // The ruler on a point of the outage: its date and time, no values.
    p.panel.Command5_Click();
    p.hc->setValue((209 - 180) * 150);
    EXPECT_EQ(main->Label2(10).text(), trend::timeText(p.chart.TrendTime[209]));
    EXPECT_NE(main->Label2(10).text(), "00:00:00");
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(main->D_3W(k).text(), "") << k;
    p.hc->setValue((212 - 180) * 150);
    EXPECT_EQ(main->D_3W(0).text(), "25");

    // The history window on its six rows at points 236..241: breaks at the
    // outage's point 238 and joins again from point 239 on.
    lsqx& h = openHistory();
    TrendProbe hp = chartOf(h);
    ASSERT_TRUE(std::isnan(hp.chart.TrendData[238][0]));
    const std::set<int> historyDrawn = pvSegmentsFrom(hp);
    for (int n = 180; n < 240; ++n) {
        const bool touchesNoValue = n <= 238; // no record before 236; 236 and 238 have no value
        EXPECT_EQ(historyDrawn.count(n), touchesNoValue ? 0u : 1u) << "segment from point " << n;
    }
}

TEST_F(LineOutage, LivePointsThePollCouldNotReadHaveNoValue)
{
    open();
    run(2);
    TrendProbe p = chartOf(*main);
    ASSERT_EQ(p.chart.TrendData[p.chart.AppendIdx][0], 25.0f);
    link.failing = {"Get_3X_DX"};
    run(1);
    const int n = p.chart.AppendIdx;
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE(std::isnan(p.chart.TrendData[n][k])) << k;
    EXPECT_GT(p.chart.TrendTime[n], 0) << "the point keeps its time";

    // Close: nothing is polled any more, and the live points have no value.
    link.failing.clear();
    run(1);
    EXPECT_EQ(p.chart.TrendData[p.chart.AppendIdx][0], 25.0f);
    close();
    run(1);
    EXPECT_TRUE(std::isnan(p.chart.TrendData[p.chart.AppendIdx][0]));
    EXPECT_TRUE(
        std::isnan(*db.value("select w_pv from pv_data order by w_date desc, w_time desc")));
}
