// The trend chart's redraw on a real picture box (offscreen platform) and the
// load of the newest records from a full ring.
#include "core/state.h"
#include "platform/picture_box.h"
#include "trend/trend_chart.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>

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
    fillFullWindow(chart);
    const trend::YScale scale = trend::sharedScale(1500, 0);
    for (auto _ : state) {
        chart.RedrawChart(scale);
        benchmark::DoNotOptimize(box.image().constBits()); // the drawing is done, not queued
    }
}
BENCHMARK(BM_RedrawChartZoom4FullWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
