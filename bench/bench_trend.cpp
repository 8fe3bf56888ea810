// The trend chart's redraw on a real picture box (offscreen platform) and the
// load of the newest records from a full ring.
#include "core/state.h"
#include "main_window/ssqx.h"
#include "platform/db.h"
#include "platform/picture_box.h"
#include "temp_db.h"
#include "trend/trend_chart.h"
#include "trend/trend_panel.h"

#include <QLabel>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A paged window at zoom 4: 320 segments per curve and a gap marker at every point.
void fillFullWindow(trend::TrendChart& chart)
{
    chart.Zoom = 4;
    chart.WinSpan = trend::kPageSpan;
    chart.LiveCount = trend::kPageSpan;
    chart.AppendIdx = trend::kPageSpan;
    for (int n = 1; n <= trend::kPageSpan; ++n) {
        chart.TrendDate[n] = 46000;
        chart.TrendTime[n] = 0.5 + n / 8640.0;
        for (int c = 0; c < 8; ++c)
            chart.TrendData[n][c] = static_cast<float>(700 + 500 * std::sin(n / 20.0 + c));
        chart.GapMark[n] = static_cast<int16_t>(n);
    }
}

void BM_RedrawChartZoom4FullWindow(benchmark::State& state)
{
    PictureBox box;
    box.resize(800, 500);
    box.setScaleSize(12008, 7508);
    trend::TrendChart chart(trend::kFastTrend);
    chart.pt = &box;
    std::vector<std::unique_ptr<QLabel>> labels; // the 9 time and 9 date labels it sets
    for (int j = 0; j < 9; ++j) {
        chart.Label4[j] = labels.emplace_back(std::make_unique<QLabel>()).get();
        chart.Label7[j] = labels.emplace_back(std::make_unique<QLabel>()).get();
    }
    fillFullWindow(chart);
    const trend::YScale scale = trend::sharedScale(1500, 0);
    for (auto _ : state) {
        chart.RedrawChart(scale);
        benchmark::DoNotOptimize(box.image().constBits()); // the drawing is done, not queued
    }
}
BENCHMARK(BM_RedrawChartZoom4FullWindow)->Unit(benchmark::kMillisecond);

// A recording database whose one-second ring is full and has gone round:
// the newest id is 30000, the oldest 30001.
class FullRing {
public:
    FullRing()
    {
        const QDateTime now(QDate(2026, 3, 14), QTime(15, 0, 0));
        db.fillRing("pv_data", 30001, 35500, now.addSecs(-65500), 1);
        db.fillRing("pv_data", 1, 30000, now.addSecs(-30000), 1);
        db.exec("UPDATE sl_void SET w_cur = 30000, w_cur2 = 30000");
    }
    TempDb db;
};

void BM_LoadNewestFullRing(benchmark::State& state)
{
    FullRing ring;
    resetProcessState();
    YSpan = 1500;
    ssqx& w = loadForm<ssqx>();
    auto& panel = dynamic_cast<trend::TrendPanel&>(w.trend());
    for (auto _ : state)
        panel.LoadNewest();
    if (panel.CurId != 30000 || panel.chart.TrendData[241][0] != 30000)
        state.SkipWithError("the newest records were not loaded");
    w.CloseGuard = false;
    w.unload();
    disposeUnloadedForms();
}
BENCHMARK(BM_LoadNewestFullRing)->Unit(benchmark::kMillisecond);

// The window query of LoadNewest alone, for comparison: 241 rows by id,
// sorted by date and time, read into a recordset.
void BM_WindowQueryAlone(benchmark::State& state)
{
    FullRing ring;
    DbConnection connection;
    connection.open(TempDb::kConnection);
    DbRecordset rs;
    rs.setConnection(&connection);
    for (auto _ : state) {
        rs.open(
            "select * from  pv_data where w_id  between 30000 and 29760 order by w_date,w_time");
        rs.close();
    }
}
BENCHMARK(BM_WindowQueryAlone)->Unit(benchmark::kMillisecond);

} // namespace
