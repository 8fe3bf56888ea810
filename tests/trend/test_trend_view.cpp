// The trend of the main window on a real database: set-up, live step, zoom,
// ruler cursor, paging, Y-range editor, keys and release.
#include "trend_window_fixture.h"

#include "core/numbers.h"
#include "platform/twips.h"
#include "recording_canvas.h"
#include "widget_probe.h"

#include <array>

namespace {

constexpr std::uint32_t kYellow = 0xFFFF00;

// A tick of the window's main loop, when the loop is running.
void tick(ssqx& w)
{
    if (w.Timer1.Enabled()) w.Timer1.fire();
}

// The recorder's next one-second record, as the main loop sees it.
void newRecord(ssqx& w)
{
    NewRecFast = true;
    Clock::advance(1000);
    tick(w);
}

} // namespace

class MainWindowTrend : public TrendWindowTest {};

TEST_F(MainWindowTrend, SetUpLoadsTheNewestRecordsAndStartsLive)
{
    recordFast(1, 1000, 1000);
    ssqx& w = openMain();
    TrendProbe p = chartOf(w);
    EXPECT_TRUE(TrendOpen);
    EXPECT_TRUE(w.CloseGuard);
    EXPECT_EQ(p.records.curId(), 1000);
    EXPECT_EQ(p.chart.Zoom, 1);
    EXPECT_EQ(p.chart.WinSpan, 241);
    EXPECT_EQ(p.chart.LiveCount, 241);
    EXPECT_EQ(idAt(p, 1), 760);
    EXPECT_EQ(idAt(p, 241), 1000);
    EXPECT_FALSE(p.hc->isEnabled());
    EXPECT_FALSE(p.hc->tabStop());
    EXPECT_FALSE(p.Command3->isEnabled()); // F2 Zoom in
    EXPECT_FALSE(p.Command7->isEnabled()); // F6 Left
    EXPECT_FALSE(p.Command2->isEnabled() || p.Command6->isEnabled());
    EXPECT_TRUE(p.Command4->isEnabled() && p.Command5->isEnabled() && p.Command8->isEnabled());
    EXPECT_TRUE(p.YKD->isVisibleTo(&w) && p.Command26->isVisibleTo(&w));
    EXPECT_EQ(p.YKD->text(), "");
    EXPECT_EQ(p.YKD1->text(), "0");
    EXPECT_EQ(p.Command5->text(), "F4 Gauge");
    EXPECT_EQ(p.Label11->text(), "Range");
    EXPECT_EQ(p.Label9->text(), "Y轴最大值");
    const char* fixed[] = {"-10", "10", "30", "50", "70", "90", "110"};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(p.Label6(k).text(), fixed[k]);
    EXPECT_TRUE(p.panel.redrawTimer().Enabled());
    // The first drawing labelled the axis with the newest records' times.
    EXPECT_EQ(p.Label4(6).text(), "14:59:58"); // record 999 at point 240, 2 s before now
    EXPECT_EQ(p.pt->scaleWidth(), 12008);
    EXPECT_EQ(p.pt->scaleHeight(), 7508);
}

namespace {

// A ring younger than the live view's block: both windows put its records
// at their right end, the newest at point 241, as a full ring has it; the
// points before them hold no record.
struct YoungRing {
    const char* name;
    bool history;         // the history window on ten-second records, else the main window
    int records;          // ids 1..records, the newest one step before now
    int firstPoint;       // the point of record 1
    const char* leftTime; // label 0, point 180 at zoom 1; none where no record is
    QDate leftDate;
    // Labels 6, 7 and 8: the record before the newest (point 240) and the
    // two steps after it.
    const char* labels[3];
};

const YoungRing kYoungRings[] = {
    {"history8", true, 8, 234, "", {}, {"14:59:40", "15:01:20", "15:03:00"}},
    {"main80", false, 80, 162, "14:58:58", {2026, 3, 14}, {"14:59:58", "15:00:08", "15:00:18"}},
    {"main240", false, 240, 2, "14:58:58", {2026, 3, 14}, {"14:59:58", "15:00:08", "15:00:18"}},
    // A full block, as before.
    {"history241", true, 241, 1, "14:49:40", {2026, 3, 14}, {"14:59:40", "15:01:20", "15:03:00"}},
};

void PrintTo(const YoungRing& row, std::ostream* os)
{
    *os << row.name;
}

} // namespace

class YoungRingView : public TrendWindowTest, public testing::WithParamInterface<YoungRing> {};

TEST_P(YoungRingView, RecordsStandAtTheRightEndUnderTheNewestTime)
{
    const YoungRing& row = GetParam();
    if (row.history)
        recordSlow(1, row.records, row.records);
    else
        recordFast(1, row.records, row.records);
    TrendProbe p = row.history ? chartOf(openHistory()) : chartOf(openMain());
    EXPECT_EQ(p.records.curId(), row.records);
    for (int n = 1; n < row.firstPoint; ++n) {
        ASSERT_EQ(idAt(p, n), -1) << n;
        ASSERT_EQ(p.chart.TrendTime[n], 0) << n;
        ASSERT_EQ(p.chart.TrendDate[n], 0) << n;
        ASSERT_EQ(p.chart.GapMark[n], 0) << n;
    }
    for (int n = row.firstPoint; n <= 241; ++n)
        ASSERT_EQ(idAt(p, n), n - row.firstPoint + 1) << n;
    EXPECT_EQ(p.chart.GapMark[row.firstPoint], row.firstPoint) << "the recording starts here";
    for (int n = row.firstPoint + 1; n <= 241; ++n)
        ASSERT_EQ(p.chart.GapMark[n], 0) << n;
    EXPECT_EQ(p.chart.TrendDate[241], 46095); // 14 March 2026
    EXPECT_EQ(p.Label4(0).text(), row.leftTime);
    EXPECT_EQ(p.Label7(0).text(), row.leftDate.isValid()
                                      ? QLocale().toString(row.leftDate, QLocale::ShortFormat)
                                      : QString());
    for (int j = 6; j <= 8; ++j) {
        EXPECT_EQ(p.Label4(j).text(), row.labels[j - 6]) << j;
        EXPECT_EQ(p.Label7(j).text(), QLocale().toString(QDate(2026, 3, 14), QLocale::ShortFormat))
            << j;
    }
}

INSTANTIATE_TEST_SUITE_P(, YoungRingView, testing::ValuesIn(kYoungRings),
                         [](const testing::TestParamInfo<YoungRing>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MainWindowTrend, LiveStepSetsTheYAxisAndAppendsEachNewRecord)
{
    recordFast(1, 1000, 1000);
    ssqx& w = openMain();
    TrendProbe p = chartOf(w);
    YMin = 100;
    YSpan = 500;
    PVarr[0] = 123.5f;
    PVarr[5] = -7;
    ProcessValuesRead = true;
    tick(w);
    const char* axis[] = {"100", "183", "267", "350", "433", "517", "600"};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(p.Label5(k).text(), axis[k]) << k;
    EXPECT_EQ(p.chart.LiveCount, 241) << "no new record yet";

    newRecord(w);
    EXPECT_FALSE(NewRecFast);
    EXPECT_EQ(p.chart.LiveCount, 242);
    EXPECT_EQ(p.chart.AppendIdx, 242);
    EXPECT_EQ(p.chart.TrendData[242][0], 123.5f);
    EXPECT_EQ(p.chart.TrendData[242][5], -7);
    const RecordStamp now = Clock::stamp();
    EXPECT_EQ(p.chart.TrendDate[242], now.date);
    EXPECT_EQ(p.chart.TrendTime[242], now.time);
    EXPECT_EQ(p.chart.GapMark[242], 0);
    EXPECT_EQ(idAt(p, 241), 1000) << "the loaded points stay";
}

TEST_F(MainWindowTrend, ReloadAfterTwentyRecordsPerZoomLevel)
{
    for (int zoom = 1; zoom <= 4; ++zoom) {
        db.exec("DELETE FROM pv_data");
        recordFast(1, 2000, 1000);
        ssqx& w = openMain();
        TrendProbe p = chartOf(w);
        for (int z = 1; z < zoom; ++z)
            p.panel.Command4_Click();
        ASSERT_EQ(p.chart.Zoom, zoom);
        PVarr[0] = 5555;
        ProcessValuesRead = true;
        const int threshold = 241 + 20 * zoom;
        for (int n = 242; n < threshold; ++n)
            newRecord(w);
        EXPECT_EQ(p.chart.LiveCount, threshold - 1) << zoom;
        EXPECT_EQ(idAt(p, 241), 1000) << zoom;
        // The recorder has moved on meanwhile; the next record reloads.
        db.exec("UPDATE sl_void SET w_cur = 1100");
        newRecord(w);
        EXPECT_EQ(p.records.curId(), 1100) << zoom;
        EXPECT_EQ(p.chart.LiveCount, 241) << zoom;
        EXPECT_EQ(idAt(p, 240), 1099) << zoom;
        EXPECT_EQ(p.chart.TrendData[241][0], 5555) << "point 241 takes the live values";
        EXPECT_EQ(p.chart.TrendData[242][0], 0) << zoom;
        w.CloseGuard = false;
        w.unload();
        disposeUnloadedForms();
    }
}

TEST_F(MainWindowTrend, ZoomInAfterAppendingReloadsAtTheNextRecord)
{
    recordFast(1, 1000, 1000);
    ssqx& w = openMain();
    TrendProbe p = chartOf(w);
    p.panel.Command4_Click(); // zoom 2
    for (int n = 242; n <= 275; ++n)
        newRecord(w);
    ASSERT_EQ(p.chart.LiveCount, 275);
    p.panel.Command3_Click(); // zoom 1: 60 + 275 - 241 points shown
    EXPECT_EQ(p.chart.LiveCount, 275) << "zooming loads nothing";
    PVarr[0] = 42;
    ProcessValuesRead = true;
    newRecord(w);
    EXPECT_EQ(p.chart.LiveCount, 241);
    EXPECT_EQ(p.chart.TrendData[241][0], 42);
}

TEST_F(MainWindowTrend, ZoomStepsItsButtonsAndTheSliderSteps)
{
    ssqx& w = openMain();
    TrendProbe p = chartOf(w);
    const struct {
        bool out;
        int zoom;
        double xStep; // twips per point
        int step;
        bool zoomInEnabled, zoomOutEnabled;
    } steps[] = {
        {true, 2, 75, 75, true, true},     {true, 3, 50, 50, true, true},
        {true, 4, 37.5, 38, true, false},  {true, 4, 37.5, 38, true, false}, // F1 at level 4
        {false, 3, 50, 50, true, true},    {false, 2, 75, 75, true, true},
        {false, 1, 150, 150, false, true}, {false, 1, 150, 150, false, true}, // F2 at level 1
    };
    for (const auto& s : steps) {
        int key = s.out ? 112 : 113;
        w.Form_KeyDown(key, 0);
        EXPECT_EQ(p.chart.Zoom, s.zoom);
        EXPECT_EQ(p.chart.XStep, s.xStep);
        EXPECT_EQ(p.hc->smallChange(), s.step);
        EXPECT_EQ(p.hc->largeChange(), s.step);
        EXPECT_EQ(p.Command3->isEnabled(), s.zoomInEnabled) << s.zoom;
        EXPECT_EQ(p.Command4->isEnabled(), s.zoomOutEnabled) << s.zoom;
    }
}

TEST_F(MainWindowTrend, RulerOnStopsTheLoopAndTheCursorReadsThePoints)
{
    recordFast(1, 1000, 1000);
    ssqx& w = openMain();
    TrendProbe p = chartOf(w);
    int f4 = 115;
    w.Form_KeyDown(f4, 0);
    EXPECT_TRUE(p.panel.rulerOn());
    EXPECT_FALSE(w.Timer1.Enabled());
    EXPECT_TRUE(p.hc->isEnabled());
    EXPECT_EQ(p.Command5->text(), "F4 复原");
    EXPECT_EQ(p.Line1->borderColor(), 0xFFFFFF00);
    EXPECT_EQ(p.Line1->x1(), 1);
    EXPECT_EQ(p.Line1->y2(), 330);

    p.hc->setValue(1500); // 10 points right of point 180: point 190
    EXPECT_EQ(p.Line1->borderColor(), 0xFFC000C0);
    EXPECT_EQ(p.Line1->x1(), 1500);
    EXPECT_EQ(p.Line1->y2(), 7500);
    // Record 949, 52 s before now; channel k holds 949 + k.
    EXPECT_EQ(w.Label2(9).text(), QLocale().toString(QDate(2026, 3, 14), QLocale::ShortFormat));
    EXPECT_EQ(w.Label2(10).text(), "14:59:08");
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(w.D_3W(k).text(), QString::number(949 + k)) << k;
        EXPECT_EQ(rgbOf(&w.D_3W(k)), kYellow) << k;
    }
    EXPECT_EQ(w.D_3W(0).text(), "949"); // record 949 is point 190
    EXPECT_EQ(rgbOf(&w.Label2(9)), kYellow);
    // The clock leaves the cursor's labels alone.
    w.Timer3.fire();
    EXPECT_EQ(w.Label2(10).text(), "14:59:08");

    Clock::advance(10'000);
    recordFast(1001, 5, 1005);
    w.Form_KeyDown(f4, 0);
    EXPECT_FALSE(p.panel.rulerOn());
    EXPECT_TRUE(w.Timer1.Enabled());
    EXPECT_FALSE(p.hc->isEnabled());
    EXPECT_EQ(p.hc->value(), 0);
    EXPECT_EQ(p.Command5->text(), "F4 标尺");
    EXPECT_EQ(p.Line1->borderColor(), 0xFF00FF00);
    EXPECT_EQ(p.Line1->x1(), 0);
    EXPECT_EQ(p.records.curId(), 1005) << "ruler off loads the newest records";
    tick(w);
    EXPECT_EQ(rgbOf(&w.Label2(9)), 0x80FF80u);
    EXPECT_EQ(rgbOf(&w.D_3W(0)), 0xFFC0FFu);
}

TEST_F(MainWindowTrend, CursorPointAtZoom4LeftEndReadsPointZero)
{
    recordFast(1, 1000, 1000);
    ssqx& w = openMain();
    TrendProbe p = chartOf(w);
    for (int z = 0; z < 3; ++z)
        p.panel.Command4_Click();
    p.panel.Command5_Click();
    p.hc->setValue(18); // below 19: point 0, which no load fills: no value, no time
    EXPECT_EQ(w.D_3W(0).text(), "");
    EXPECT_EQ(w.Label2(10).text(), "");
    p.hc->setValue(19);
    EXPECT_EQ(w.D_3W(0).text(), "760");
}

TEST_F(MainWindowTrend, PagingTowardOlderRecordsAndBack)
{
    recordFast(1, 2000, 2000);
    ssqx& w = openMain();
    TrendProbe p = chartOf(w);
    int f7 = 118, f6 = 117;
    w.Form_KeyDown(f7, 0);
    EXPECT_EQ(p.records.pageOff(), 1);
    EXPECT_FALSE(w.Timer1.Enabled());
    EXPECT_TRUE(p.Command7->isEnabled());
    EXPECT_EQ(p.chart.WinEnd, 1940);
    EXPECT_EQ(p.chart.WinSpan, 321);
    EXPECT_EQ(p.chart.LiveCount, 321);
    EXPECT_EQ(idAt(p, 1), 1620);
    EXPECT_EQ(idAt(p, 321), 1940);
    w.Form_KeyDown(f7, 0);
    EXPECT_EQ(idAt(p, 321), 1880);

    // New records do not move a paged window.
    Clock::advance(60'000);
    recordFast(2001, 10, 2010);
    w.Form_KeyDown(f6, 0);
    EXPECT_EQ(p.records.pageOff(), 1);
    EXPECT_EQ(idAt(p, 321), 1940);
    EXPECT_FALSE(w.Timer1.Enabled());
    w.Form_KeyDown(f6, 0);
    EXPECT_EQ(p.records.pageOff(), 0);
    EXPECT_EQ(p.records.curId(), 2010);
    EXPECT_EQ(idAt(p, 241), 2010);
    EXPECT_TRUE(w.Timer1.Enabled());
    EXPECT_FALSE(p.Command7->isEnabled());
    w.Form_KeyDown(f6, 0); // F6 at the live view: its guard refuses
    EXPECT_EQ(p.records.pageOff(), 0);
}

TEST_F(MainWindowTrend, PagingStopsAtTheOldestRecord)
{
    const struct {
        int records;  // ids 1..records, newest = records, the ring not gone round
        int accepted; // pages F7 loads before it is refused
    } rows[] = {
        {381, 0},             // the first page back would reach past id 1
        {382, 1}, {60, 0},    // at most 60 records: nothing older to page to
        {50, 0},  {1000, 11}, // 1000 - 60 x 11 = 340 > 321; 12 pages would leave 280
    };
    for (const auto& row : rows) {
        db.exec("DELETE FROM pv_data");
        recordFast(1, row.records, row.records);
        ssqx& w = openMain();
        TrendProbe p = chartOf(w);
        for (int i = 0; i < row.accepted; ++i) {
            p.panel.Command8_Click();
            ASSERT_FALSE(p.records.atOldest()) << row.records << " page " << i + 1;
        }
        const int32_t shownEnd = p.chart.WinEnd;
        int f7 = 118;
        w.Form_KeyDown(f7, 0);
        EXPECT_TRUE(p.records.atOldest()) << row.records;
        EXPECT_FALSE(p.Command8->isEnabled());
        EXPECT_EQ(p.records.pageOff(), row.accepted + 1);
        EXPECT_EQ(p.chart.WinEnd, shownEnd) << "nothing loaded";
        EXPECT_FALSE(w.Timer1.Enabled());
        EXPECT_TRUE(p.Command7->isEnabled());
        const int pages = p.records.pageOff();
        w.Form_KeyDown(f7, 0); // refused by its guard now
        EXPECT_EQ(p.records.pageOff(), pages);
        // F6 goes back one page: to the live view when none was accepted.
        int f6 = 117;
        w.Form_KeyDown(f6, 0);
        EXPECT_FALSE(p.records.atOldest());
        EXPECT_TRUE(p.Command8->isEnabled());
        EXPECT_EQ(w.Timer1.Enabled(), row.accepted == 0) << row.records;
        // PageOff was one past the page shown, so F6 reloads that same page.
        EXPECT_EQ(p.chart.WinEnd, row.accepted == 0 ? p.records.curId() : shownEnd) << row.records;
        w.CloseGuard = false;
        w.unload();
        disposeUnloadedForms();
    }
}

// A ring that has gone round holds 65500 records: the oldest is the one
// after the newest id, and paging runs on across the end of the ids into it.
TEST_F(MainWindowTrend, PagingAroundAWrappedRing)
{
    const struct {
        int newest;       // CurId; the ids above it are the oldest records
        int page;         // PageOff of the page loaded
        int winEnd;       // the id of its newest record
        int points[4][2]; // point, the id it holds
    } rows[] = {
        {60, 1, 65500, {{1, 65180}, {321, 65500}}}, // into the top of the ids
        {60, 2, 65440, {{1, 65120}, {321, 65440}}},
        {300, 1, 240, {{1, 65420}, {81, 65500}, {82, 1}, {321, 240}}}, // across the end
        {40000, 546, 7240, {{1, 6920}, {321, 7240}}},
        {40000, 547, 7180, {{1, 6860}, {321, 7180}}}, // past 60 x 546, the 16-bit limit
        {40000, 1086, 40340, {{1, 40020}, {321, 40340}}},
        // The last page: the 321 oldest records, not the newest ones after them.
        {40000, 1087, 40321, {{1, 40001}, {321, 40321}}},
    };
    int filled = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.newest << " page " << row.page);
        if (row.newest != filled) {
            db.exec("DELETE FROM pv_data");
            recordFastWrapped(row.newest);
            filled = row.newest;
        }
        ssqx& w = openMain();
        TrendProbe p = chartOf(w);
        EXPECT_TRUE(p.records.ringWrapped());
        p.records.seekPage(row.page - 1);
        p.panel.Command8_Click();
        EXPECT_FALSE(p.records.atOldest());
        EXPECT_EQ(p.records.pageOff(), row.page);
        EXPECT_EQ(p.chart.WinEnd, row.winEnd);
        for (const auto& [point, id] : row.points)
            if (point) {
                EXPECT_EQ(idAt(p, point), id) << "point " << point;
            }
        w.CloseGuard = false;
        w.unload();
        disposeUnloadedForms();
    }
}

// From the live view of both windows on full rings, by key F7 in the main
// window and the slider's left end in the history window: the last page
// reached holds the oldest record, and the next step older is refused.
TEST_F(MainWindowTrend, PagingReachesTheOldestRecordOfAFullWrappedRingAndStopsThere)
{
    recordFastWrapped(40000);
    db.fillRing("Lpv_wdjl", 40001, 25500, Clock::now().addSecs(-655000), 10);
    db.fillRing("Lpv_wdjl", 1, 40000, Clock::now().addSecs(-400000), 10);
    db.exec("UPDATE sl_void SET lw_cur = 40000");
    // 65500 records back from 15:00:00 on 14 March 2026: 18 h 11 min 40 s of
    // one-second records, 7 d 13 h 56 min 40 s of ten-second ones.
    const QDateTime oldestFast(QDate(2026, 3, 13), QTime(20, 48, 20));
    const QDateTime oldestSlow(QDate(2026, 3, 7), QTime(1, 3, 20));
    auto walk = [&](auto& window, const QDateTime& oldest, bool bySlider) {
        TrendProbe p = chartOf(window);
        if (bySlider) p.panel.Command5_Click(); // the ruler on
        auto f7 = [&] {
            int key = 118;
            if (!bySlider) {
                window.Form_KeyDown(key, 0);
                return;
            }
            p.hc->setValue(0);
            p.hc->setValue(-1);
        };
        int accepted = 0;
        for (f7(); !p.records.atOldest() && accepted < 2000; f7())
            ++accepted;
        EXPECT_EQ(accepted, 1087); // 60 x 1087 + 321 reaches past 65500 records
        EXPECT_EQ(p.records.pageOff(), 1088);
        EXPECT_FALSE(p.Command8->isEnabled());
        EXPECT_EQ(p.chart.WinEnd, 40321) << "the refused F7 loads nothing";
        EXPECT_EQ(idAt(p, 1), 40001);
        EXPECT_EQ(p.chart.TrendDate[1], TempDb::oleDate(oldest));
        EXPECT_EQ(p.chart.TrendTime[1], TempDb::oleTime(oldest));
        EXPECT_EQ(idAt(p, 321), 40321);
        f7();
        EXPECT_EQ(p.records.pageOff(), 1088) << "refused by its guard";
    };
    {
        SCOPED_TRACE("main window");
        walk(openMain(), oldestFast, false);
    }
    {
        SCOPED_TRACE("history window");
        walk(openHistory(), oldestSlow, true);
    }
}

TEST_F(MainWindowTrend, SliderEndsPage)
{
    recordFast(1, 2000, 2000);
    ssqx& w = openMain();
    TrendProbe p = chartOf(w);
    p.panel.Command5_Click();
    p.hc->setValue(-1);
    EXPECT_EQ(p.records.pageOff(), 1);
    EXPECT_EQ(idAt(p, 321), 1940);
    EXPECT_EQ(w.D_3W(0).text(), QString::number(1620 + 179)) << "the cursor reads point 180";

    p.hc->setValue(12001);
    EXPECT_EQ(p.records.pageOff(), 0);
    EXPECT_TRUE(w.Timer1.Enabled()) << "the live view runs, the ruler stays on";
    EXPECT_TRUE(p.panel.rulerOn());
    // The main loop writes live values into yellow labels; the clock leaves its labels.
    PVarr[0] = 77;
    tick(w);
    EXPECT_EQ(w.D_3W(0).text(), singleText(77));
    EXPECT_EQ(rgbOf(&w.D_3W(0)), kYellow);
    const QString cursorTime = w.Label2(10).text();
    w.Timer3.fire();
    EXPECT_EQ(w.Label2(10).text(), cursorTime);
}

TEST_F(MainWindowTrend, RulerOffAfterPagingKeepsThePagingState)
{
    recordFast(1, 2000, 2000);
    ssqx& w = openMain();
    TrendProbe p = chartOf(w);
    for (int i = 0; i < 3; ++i)
        p.panel.Command8_Click();
    p.panel.Command5_Click();
    Clock::advance(200'000);
    recordFast(2001, 100, 2100);
    p.panel.Command5_Click(); // ruler off: the newest records live
    EXPECT_EQ(p.records.pageOff(), 3);
    EXPECT_TRUE(p.Command7->isEnabled());
    EXPECT_TRUE(w.Timer1.Enabled());
    EXPECT_EQ(idAt(p, 241), 2100);
    p.panel.Command7_Click(); // two pages back from the new CurId, the loop still running
    EXPECT_EQ(p.chart.WinEnd, 2100 - 120);
    EXPECT_TRUE(w.Timer1.Enabled());
    newRecord(w); // LiveCount 322: past every threshold
    EXPECT_EQ(p.chart.LiveCount, 241);
    EXPECT_EQ(idAt(p, 240), 2099);
}

TEST_F(MainWindowTrend, YRangeEditorAcceptsAndRefuses)
{
    const struct {
        const char *hi, *lo;
        bool accepted;
        int16_t yMin, yMax, ySpan;
    } rows[] = {
        {"", "0", true, 0, 0, 0}, // the design texts
        {"1000", "1000", true, 1000, 1000, 0},
        {"1500", "-200", true, -200, 1500, 1700},
        {"36000", "0", true, 0, 7, 7}, // 36000 does not fit: YMax and YSpan keep theirs
        {"500abc", "100", true, 100, 500, 400},
        {"36001", "0", false, 7, 7, 7},
        {"-12001", "-20000", false, 7, 7, 7},
        {"36000", "35001", false, 7, 7, 7},
        {"100", "200", false, 7, 7, 7},
        {"100.5", "0.5", true, 0, 100, 100}, // halves to even
    };
    ssqx& w = openMain();
    TrendProbe p = chartOf(w);
    for (const auto& row : rows) {
        YMin = YMax = YSpan = 7;
        p.YKD->setText(QString::fromUtf8(row.hi));
        p.YKD1->setText(QString::fromUtf8(row.lo));
        EXPECT_EQ(p.panel.Command26_Click(), row.accepted) << row.hi << " " << row.lo;
        EXPECT_EQ(YMin, row.yMin) << row.hi << " " << row.lo;
        EXPECT_EQ(YMax, row.yMax) << row.hi << " " << row.lo;
        EXPECT_EQ(YSpan, row.ySpan) << row.hi << " " << row.lo;
        EXPECT_EQ(p.YKD->text(), QString::fromUtf8(row.hi));
        EXPECT_TRUE(p.Command26->isVisibleTo(&w)) << "the main window keeps its editor shown";
    }
    // A zero span: every Y-axis label reads YMin.
    p.YKD->setText("");
    p.YKD1->setText("0");
    p.Command26->click();
    tick(w);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(p.Label5(k).text(), "0");
}

TEST_F(MainWindowTrend, TrendKeysActThroughTheirGuardsAlone)
{
    recordFast(1, 2000, 2000);
    ssqx& w = openMain();
    TrendProbe p = chartOf(w);
    p.Command4->setEnabled(false);
    int f1 = 112;
    w.Form_KeyDown(f1, 0);
    EXPECT_EQ(p.chart.Zoom, 2) << "a disabled button does not stop its key";
    for (int key : {114, 116}) { // F3 and F5 do nothing
        int code = key;
        w.Form_KeyDown(code, 0);
    }
    EXPECT_EQ(p.chart.Zoom, 2);
    EXPECT_FALSE(p.panel.rulerOn());
    EXPECT_EQ(p.records.pageOff(), 0);
    EXPECT_TRUE(w.Timer1.Enabled());
}

// The keys are wired by their order in a table: each one clicked runs its own handler.
TEST_F(MainWindowTrend, EachFunctionKeyClickedRunsItsOwnHandler)
{
    recordFast(1, 2000, 2000);
    ssqx& w = openMain();
    TrendProbe p = chartOf(w);
    const struct {
        const char* key;
        int zoom, pageOff;
        bool ruler;
    } clicks[] = {
        {"Command4", 2, 0, false}, {"Command3", 1, 0, false}, {"Command8", 1, 1, false},
        {"Command7", 1, 0, false}, {"Command5", 1, 0, true},  {"Command5", 1, 0, false},
    };
    for (const auto& c : clicks) {
        p.named<QPushButton>(c.key)->click();
        EXPECT_EQ(p.chart.Zoom, c.zoom) << c.key;
        EXPECT_EQ(p.records.pageOff(), c.pageOff) << c.key;
        EXPECT_EQ(p.panel.rulerOn(), c.ruler) << c.key;
    }
}

TEST_F(MainWindowTrend, RedrawTimerRedrawsFromTheArraysAlone)
{
    recordFast(1, 1000, 1000);
    ssqx& w = openMain();
    TrendProbe p = chartOf(w);
    p.chart.TrendTime[240] = 0.5;
    db.exec("DELETE FROM pv_data");
    p.panel.redrawTimer().fire();
    EXPECT_EQ(p.Label4(6).text(), "12:00:00");
    EXPECT_EQ(idAt(p, 241), 1000);
}

TEST_F(MainWindowTrend, ReleaseOnlyWhenTheCloseGoesAhead)
{
    ssqx& w = openMain();
    TrendProbe p = chartOf(w);
    w.close();
    EXPECT_EQ(loadedForm<ssqx>(), &w);
    EXPECT_TRUE(TrendOpen);
    EXPECT_TRUE(p.records.isOpen());
    w.CloseGuard = false;
    w.unload();
    EXPECT_FALSE(TrendOpen);
    EXPECT_FALSE(p.records.holdsConnection());
}

TEST_F(MainWindowTrend, MissingDatabaseLeavesAnEmptyWorkingChart)
{
    std::filesystem::remove(db.file());
    ssqx& w = openMain();
    TrendProbe p = chartOf(w);
    EXPECT_EQ(p.records.curId(), 0);
    EXPECT_EQ(p.Label4(0).text(), "");
    newRecord(w);
    EXPECT_EQ(p.chart.LiveCount, 242);
    p.panel.Command8_Click();
    p.panel.Command7_Click();
    p.panel.Command5_Click();
    p.hc->setValue(3000);
    p.panel.Command5_Click();
    EXPECT_FALSE(p.panel.rulerOn());
}

// Every time label names the record drawn at its place, the one the ruler
// reads there: at each zoom level, in the live view once the records of
// labels 7 and 8 have come, and in a paged view.
class TimeLabels : public TrendWindowTest {
protected:
    template <class Window> void expectEachNamesItsRecord(bool* newRecord, int recordSeconds)
    {
        for (int zoom = 1; zoom <= 4; ++zoom) {
            Window& w = loadForm<Window>();
            TrendProbe p = chartOf(w);
            for (int z = 1; z < zoom; ++z)
                p.panel.Command4_Click();
            for (int n = 1; n < 20 * zoom; ++n) {
                *newRecord = true;
                Clock::advance(1000 * recordSeconds);
                w.Timer1.fire();
            }
            ASSERT_EQ(p.chart.LiveCount, 240 + 20 * zoom);
            expectRulerReadsThem(w, p, zoom);
            p.panel.Command8_Click(); // a page older
            ASSERT_EQ(p.chart.WinSpan, 321);
            expectRulerReadsThem(w, p, zoom);
            w.CloseGuard = false;
            w.unload();
            disposeUnloadedForms();
        }
    }

    // Puts the ruler on each label's place, from the right, and expects it to
    // read the label's date and time there.
    template <class Window>
    static void expectRulerReadsThem(Window& w, const TrendProbe& p, int zoom)
    {
        std::array<QString, 9> times, dates;
        for (int j = 0; j < 9; ++j) {
            times[j] = p.Label4(j).text();
            dates[j] = p.Label7(j).text();
        }
        p.panel.Command5_Click();
        for (int j = 8; j >= 0; --j) {
            p.hc->setValue(1500 * j);
            EXPECT_EQ(w.Label2(10).text(), times[j]) << "zoom " << zoom << " label " << j;
            EXPECT_EQ(w.Label2(9).text(), dates[j]) << "zoom " << zoom << " label " << j;
        }
        p.panel.Command5_Click();
    }
};

TEST_F(TimeLabels, OfTheMainWindowNameTheRecordsTheRulerReadsThere)
{
    recordFast(1, 2000, 2000);
    expectEachNamesItsRecord<ssqx>(&NewRecFast, 1);
}

TEST_F(TimeLabels, OfTheHistoryWindowNameTheRecordsTheRulerReadsThere)
{
    recordSlow(1, 2000, 2000);
    expectEachNamesItsRecord<lsqx>(&NewRecSlow, 10);
}

namespace {

// The y in window twips at which a PV2 of `value` is drawn in `p`, and the
// vertical centre of fixed-axis label k beside the plot.
double pv2Height(const TrendProbe& p, float value)
{
    RecordingCanvas canvas;
    Canvas* plot = p.chart.pt;
    p.chart.pt = &canvas;
    for (int n = 0; n < trend::kPoints - 1; ++n)
        p.chart.TrendData[n][4] = value;
    p.view.redraw();
    p.chart.pt = plot;
    const auto pv2 = canvas.inColour(0xFFC04000);
    return twipsGeometry(p.pt0).Top + (pv2.empty() ? -1e9 : pv2.front().y1);
}
double labelCentre(const TrendProbe& p, int k)
{
    const TwipsRect r = twipsGeometry(&p.Label6(k));
    return r.Top + r.Height / 2.0;
}

} // namespace

// A constant PV2 of 50 stands at the height of the label 50 right of the
// plot in the main window, halfway between 40 and 60 in the history window.
TEST_F(MainWindowTrend, Pv2StandsAtTheHeightOfTheLabelsItsValueIsBetween)
{
    TrendProbe main = chartOf(openMain());
    ASSERT_EQ(main.Label6(3).text(), "50");
    EXPECT_NEAR(pv2Height(main, 50), labelCentre(main, 3), TwipsPerPixel);
    EXPECT_NEAR(pv2Height(main, 90), labelCentre(main, 5), TwipsPerPixel);

    TrendProbe history = chartOf(openHistory());
    ASSERT_EQ(history.Label6(2).text(), "40");
    ASSERT_EQ(history.Label6(3).text(), "60");
    EXPECT_NEAR(pv2Height(history, 50), (labelCentre(history, 2) + labelCentre(history, 3)) / 2,
                TwipsPerPixel);
    EXPECT_NEAR(pv2Height(history, 100), labelCentre(history, 5), TwipsPerPixel);
}
