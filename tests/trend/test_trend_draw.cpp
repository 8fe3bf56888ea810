// DrawGrid, DrawTrend and RedrawChart through a recording canvas: the lines
// drawn (count, ends, pen) and the label texts.
#include "recording_canvas.h"
#include "trend/trend_chart.h"

#include <QLabel>
#include <QLocale>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace trend;

namespace {

constexpr double kSecond = 1.0 / 86400;
constexpr double kH = 7508;

// A chart on a recording canvas with its 9 + 9 labels.
struct ChartFixture {
    explicit ChartFixture(const TrendKind& kind = kFastTrend) : chart(kind)
    {
        chart.pt = &canvas;
        for (int j = 0; j < 9; ++j) {
            labels.push_back(std::make_unique<QLabel>());
            chart.Label4[j] = labels.back().get();
            labels.push_back(std::make_unique<QLabel>());
            chart.Label7[j] = labels.back().get();
        }
    }
    // Point n at 10:00:00 + n seconds of day 40000.
    void fillClock()
    {
        for (int n = 1; n < kPoints - 1; ++n) {
            chart.TrendTime[n] = 10 * 3600 * kSecond + n * kSecond;
            chart.TrendDate[n] = 40000;
        }
    }
    void setZoom(int zoom)
    {
        chart.Zoom = static_cast<int16_t>(zoom);
        chart.SetZoom();
    }
    QString time(int j) const { return chart.Label4[j]->text(); }
    QString date(int j) const { return chart.Label7[j]->text(); }

    RecordingCanvas canvas;
    TrendChart chart;
    std::vector<std::unique_ptr<QLabel>> labels;
};

// A day in the system's short date format.
QString shortDate(int year, int month, int day)
{
    return QLocale().toString(QDate(year, month, day), QLocale::ShortFormat);
}

} // namespace

TEST(TrendDraw, GridIs62DottedLinesInTheGridColour)
{
    ChartFixture f;
    f.chart.DrawGrid();
    ASSERT_EQ(f.canvas.lines.size(), 62u);
    EXPECT_EQ(f.canvas.back, kPlotBackColour);
    EXPECT_EQ(f.canvas.fore, kGridColour);
    std::set<double> rows, columns;
    for (const DrawnLine& l : f.canvas.lines) {
        EXPECT_EQ(l.width, 1);
        EXPECT_EQ(l.style, DrawStyle::Dot);
        EXPECT_EQ(l.colour, kGridColour);
        if (l.y1 == l.y2) {
            EXPECT_EQ(l.x1, 0);
            EXPECT_EQ(l.x2, 12008);
            rows.insert(l.y1);
        } else {
            EXPECT_EQ(l.x1, l.x2);
            EXPECT_EQ(l.y1, 0);
            EXPECT_EQ(l.y2, kH);
            columns.insert(l.x1);
        }
    }
    EXPECT_EQ(rows.size(), 25u); // the two border rows coincide with rows 0 and 24
    EXPECT_TRUE(rows.count(312) && rows.count(938) && rows.count(1562) && rows.count(7500));
    EXPECT_EQ(columns.size(), 34u); // 9000 is also column 24
    EXPECT_TRUE(columns.count(8) && columns.count(9000) && columns.count(12000));
    EXPECT_TRUE(columns.count(375) && columns.count(11625));
}

TEST(TrendDraw, CurvesAreSixSegmentsPerPointInTheirPensAndOrder)
{
    ChartFixture f;
    f.chart.TrendData[180][2] = 750; // SV
    f.chart.TrendData[181][0] = 300; // PV
    f.chart.DrawTrend(sharedScale(1500, 0));
    // Live view at zoom 1 after load: points 180..240, 60 steps.
    ASSERT_EQ(f.canvas.lines.size(), 6u * 60);
    const DrawnLine* first = f.canvas.lines.data();
    const QRgb colours[] = {0xFF004000, 0xFFFF0000, 0xFF808000, 0xFFFF00FF, 0xFFC04000, 0xFF0000FF};
    const int widths[] = {2, 2, 1, 1, 1, 1};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(first[c].colour, colours[c]) << c;
        EXPECT_EQ(first[c].width, widths[c]) << c;
        EXPECT_EQ(first[c].style, DrawStyle::Solid);
        EXPECT_EQ(first[c].x1, 0);
        EXPECT_EQ(first[c].x2, 150);
    }
    EXPECT_EQ(first[0].y1, kH - 3750); // SV 750 of 1500
    EXPECT_EQ(first[0].y2, kH);
    EXPECT_EQ(first[1].y1, kH);
    EXPECT_EQ(first[1].y2, kH - 1500); // PV 300
    EXPECT_EQ(first[2].y1, kH - 625);  // OP 0 on -10..110
    EXPECT_EQ(first[4].y1, kH - 625);  // PV2 0 on -10..110 too
    const DrawnLine& lastSv = f.canvas.lines[6 * 59];
    EXPECT_EQ(lastSv.x1, 8850);
    EXPECT_EQ(lastSv.x2, 9000);
}

// A point without a value breaks its curve: no segment to or from it; the
// other curves and the points around it are drawn as before.
TEST(TrendDraw, APointWithoutAValueBreaksItsCurve)
{
    ChartFixture f;
    f.chart.TrendData[200][0] = kNoValue; // PV
    f.chart.TrendData[210][0] = kNoValue; // and the next two points
    f.chart.TrendData[211][0] = kNoValue; // of another break
    f.chart.TrendData[220][4] = kNoValue; // PV2
    f.chart.DrawTrend(sharedScale(1500, 0));
    std::set<double> pvFrom, pv2From;
    for (const DrawnLine& l : f.canvas.inColour(0xFFFF0000))
        pvFrom.insert(l.x1);
    for (const DrawnLine& l : f.canvas.inColour(0xFFC04000))
        pv2From.insert(l.x1);
    EXPECT_EQ(pvFrom.size(), 60u - 2 - 3);
    for (int from : {199, 200, 209, 210, 211})
        EXPECT_EQ(pvFrom.count((from - 180) * 150.0), 0u) << from;
    for (int from : {198, 201, 208, 212})
        EXPECT_EQ(pvFrom.count((from - 180) * 150.0), 1u) << from;
    EXPECT_EQ(pv2From.size(), 60u - 2);
    EXPECT_EQ(f.canvas.inColour(0xFF004000).size(), 60u) << "SV unbroken";
}

TEST(TrendDraw, SegmentCountAndEndsFollowZoomAndAppendedPoints)
{
    const struct {
        int zoom, appendIdx, steps;
        double lastX2;
    } rows[] = {
        {1, 241, 60, 9000},  {2, 241, 120, 9000},  {3, 241, 180, 9000}, {4, 241, 240, 9000},
        {1, 250, 69, 10350}, {4, 321, 320, 12000}, {3, 260, 199, 9950},
    };
    for (const auto& row : rows) {
        ChartFixture f;
        f.setZoom(row.zoom);
        f.chart.AppendIdx = row.appendIdx;
        f.chart.DrawTrend(sharedScale(1500, 0));
        ASSERT_EQ(f.canvas.lines.size(), 6u * row.steps) << row.zoom << " " << row.appendIdx;
        EXPECT_EQ(f.canvas.lines.back().x2, row.lastX2) << row.zoom << " " << row.appendIdx;
    }
}

TEST(TrendDraw, SegmentEndsRoundHalvesToEvenAtZoom4)
{
    ChartFixture f;
    f.setZoom(4);
    f.chart.DrawTrend(sharedScale(1500, 0));
    // 37.5 -> 38, 75, 112.5 -> 112, 150
    const double ends[] = {38, 75, 112, 150};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.canvas.lines[6 * i].x2, ends[i]) << i;
}

TEST(TrendDraw, GapMarkersAreDashedYellowLinesAtUnroundedX)
{
    ChartFixture f;
    f.setZoom(4);
    f.chart.GapMark[1] = 1;
    f.chart.GapMark[3] = 3;
    f.chart.GapMark[240] = 240;
    f.chart.GapMark[241] = 241; // beyond the last point shown at LiveCount 241
    f.chart.DrawTrend(sharedScale(1500, 0));
    const auto gaps = f.canvas.inColour(kGapColour);
    ASSERT_EQ(gaps.size(), 3u);
    EXPECT_EQ(gaps[0].x1, 37.5);
    EXPECT_EQ(gaps[1].x1, 112.5);
    EXPECT_EQ(gaps[2].x1, 9000);
    for (const DrawnLine& g : gaps) {
        EXPECT_EQ(g.style, DrawStyle::Dash);
        EXPECT_EQ(g.width, 1);
        EXPECT_EQ(g.x1, g.x2);
        EXPECT_EQ(g.y1, 0);
        EXPECT_EQ(g.y2, 9000);
    }
    // One more live point brings point 241 into view.
    f.chart.LiveCount = 242;
    f.canvas.lines.clear();
    f.chart.DrawTrend(sharedScale(1500, 0));
    EXPECT_EQ(f.canvas.inColour(kGapColour).size(), 4u);
}

TEST(TrendDraw, SharedRangeWithOffsetAndZeroSpan)
{
    ChartFixture f;
    f.chart.TrendData[180][0] = 100;
    f.chart.TrendData[181][0] = 600;
    f.chart.TrendData[180][3] = 350;
    f.chart.DrawTrend(sharedScale(500, 100));
    EXPECT_EQ(f.canvas.lines[1].y1, kH);
    EXPECT_EQ(f.canvas.lines[1].y2, kH - 7500);
    EXPECT_EQ(f.canvas.lines[3].y1, kH - 3750);

    f.canvas.lines.clear();
    f.chart.DrawTrend(sharedScale(0, 100));
    for (const DrawnLine& l : f.canvas.lines)
        if (l.colour != 0xFF808000 && l.colour != 0xFFC04000) {
            EXPECT_EQ(l.y1, kH);
            EXPECT_EQ(l.y2, kH);
        }
}

// OP and PV2 are drawn on the fixed axis that the labels right of the plot
// show: label k (0 at the bottom) stands at grid row k x 1250 above the base
// line, and a value equal to its text lies there.
TEST(TrendDraw, OpAndPv2StandAtTheHeightOfTheirAxisLabels)
{
    const struct {
        const TrendKind* kind;
        int labels[7];
    } windows[] = {
        {&kFastTrend, {-10, 10, 30, 50, 70, 90, 110}},
        {&kSlowTrend, {0, 20, 40, 60, 80, 100, 120}},
    };
    for (const auto& window : windows)
        for (int k = 0; k < 7; ++k) {
            ChartFixture f(*window.kind);
            for (int n = 180; n <= 181; ++n) {
                f.chart.TrendData[n][1] = float(window.labels[k]);
                f.chart.TrendData[n][4] = float(window.labels[k]);
            }
            f.chart.DrawTrend(sharedScale(1500, 0));
            for (int c : {2, 4}) { // OP, PV2 in drawing order
                EXPECT_EQ(f.canvas.lines[c].y1, kH - 1250 * k) << window.labels[k] << " " << c;
                EXPECT_EQ(f.canvas.lines[c].y2, kH - 1250 * k) << window.labels[k] << " " << c;
            }
        }
    // A constant 50 in the history window: halfway between its labels 40 and 60.
    ChartFixture f(kSlowTrend);
    f.chart.TrendData[180][4] = f.chart.TrendData[181][4] = 50;
    f.chart.DrawTrend(sharedScale(1500, 0));
    EXPECT_EQ(f.canvas.lines[4].y1, kH - 3125);
}

TEST(TrendDraw, TimeLabelsAtEveryZoomLevel)
{
    // Point n holds 10:00:00 + n s; the labels start at the point at the
    // left edge (180, 120, 60, 0) and lie zoom x 10 points apart. Point 0
    // holds no record: its label shows no time.
    const char* const labels[4][9] = {
        {"10:03:00", "10:03:10", "10:03:20", "10:03:30", "10:03:40", "10:03:50", "10:04:00",
         "10:04:10", "10:04:20"},
        {"10:02:00", "10:02:20", "10:02:40", "10:03:00", "10:03:20", "10:03:40", "10:04:00",
         "10:04:20", "10:04:40"},
        {"10:01:00", "10:01:30", "10:02:00", "10:02:30", "10:03:00", "10:03:30", "10:04:00",
         "10:04:30", "10:05:00"},
        {"", "10:00:40", "10:01:20", "10:02:00", "10:02:40", "10:03:20", "10:04:00", "10:04:40",
         "10:05:20"},
    };
    for (int zoom = 1; zoom <= 4; ++zoom) {
        ChartFixture f;
        f.fillClock();
        f.chart.WinSpan = kPageSpan; // a paged view: every label from its point
        f.setZoom(zoom);
        f.chart.DrawTrend(sharedScale(1500, 0));
        for (int j = 0; j < 9; ++j) {
            EXPECT_EQ(f.time(j), labels[zoom - 1][j]) << "zoom " << zoom << " label " << j;
            EXPECT_EQ(f.date(j), zoom == 4 && j == 0 ? QString() : shortDate(2009, 7, 6)); // 40000
        }
    }
}

TEST(TrendDraw, LiveLabelsSevenAndEightPerWindow)
{
    const struct {
        const TrendKind* kind;
        int zoom;
        const char *six, *seven, *eight;
        bool nextDay;
        double newest;
    } rows[] = {
        {&kFastTrend, 1, "12:00:00", "12:00:10", "12:00:20", false, 0.5},
        {&kSlowTrend, 1, "12:00:00", "12:01:40", "12:03:20", false, 0.5},
        {&kFastTrend, 2, "12:00:00", "12:00:20", "12:00:40", false, 0.5},
        {&kFastTrend, 1, "23:59:55", "00:00:05", "00:00:15", true, 1 - 5 * kSecond},
    };
    // Label 6 names point 240; labels 7 and 8 the times their records will have.
    for (const auto& row : rows) {
        ChartFixture f(*row.kind);
        f.setZoom(row.zoom);
        f.chart.TrendTime[240] = row.newest;
        f.chart.TrendDate[240] = 40000;
        f.chart.DrawTrend(sharedScale(1500, 0));
        EXPECT_EQ(f.time(6), row.six);
        EXPECT_EQ(f.time(7), row.seven);
        EXPECT_EQ(f.time(8), row.eight);
        const QString day = shortDate(2009, 7, 6), next = shortDate(2009, 7, 7); // 40000, 40001
        EXPECT_EQ(f.date(6), day);
        EXPECT_EQ(f.date(7), row.nextDay ? next : day) << row.seven;
        EXPECT_EQ(f.date(8), row.nextDay ? next : day) << row.eight;
    }
}

// Once its record has come, a live label names it, as the ruler reads it.
TEST(TrendDraw, LiveLabelsNameTheirAppendedRecords)
{
    ChartFixture f;
    f.fillClock();
    f.chart.TrendTime[250] += 3 * kSecond; // the recording was held up for 3 s
    f.chart.AppendIdx = 250;               // label 7's record has come, label 8's not
    f.chart.DrawTrend(sharedScale(1500, 0));
    EXPECT_EQ(f.time(6), "10:04:00");
    EXPECT_EQ(f.time(7), "10:04:13");
    EXPECT_EQ(f.time(8), "10:04:20") << "from label 6's record";
}

// Nothing of day 0 (30 December 1899) ever shows: a point without a record
// has no time, and the live labels after it none either.
TEST(TrendDraw, EmptyPointsShowNoTime)
{
    ChartFixture f;
    f.chart.DrawTrend(sharedScale(1500, 0));
    for (int j = 0; j < 9; ++j) {
        EXPECT_EQ(f.time(j), "") << j;
        EXPECT_EQ(f.date(j), "") << j;
    }
}

TEST(TrendDraw, RedrawClearsThenDrawsGridBeforeTheTrendAtTheCurrentZoom)
{
    ChartFixture f;
    f.chart.Zoom = 4; // not yet applied: the redraw applies it
    f.chart.RedrawChart(sharedScale(1500, 0));
    EXPECT_EQ(f.canvas.clears, 1);
    ASSERT_EQ(f.canvas.lines.size(), 62u + 6 * 240);
    for (size_t i = 0; i < 62; ++i)
        EXPECT_EQ(f.canvas.lines[i].colour, kGridColour);
    EXPECT_EQ(f.chart.FirstIdx, 0);
    EXPECT_EQ(f.chart.XStep, 37.5f);
}

TEST(TrendDraw, PointsPastTheArraysAreNeverRead)
{
    ChartFixture f;
    f.setZoom(4);
    f.chart.LiveCount = 400;
    f.chart.AppendIdx = 400;
    f.chart.DrawTrend(sharedScale(1500, 0));
    // Segments up to point 322, the last one the arrays hold.
    EXPECT_EQ(f.canvas.lines.size(), 6u * 322);
}

TEST(TrendDraw, ClearPointsLeavesPoint322AndSetZoomIgnoresBadLevels)
{
    ChartFixture f;
    for (int n : {0, 1, 321, 322}) {
        f.chart.TrendData[n][0] = 5;
        f.chart.TrendData[n][8] = 5;
        f.chart.TrendTime[n] = 0.5;
        f.chart.TrendDate[n] = 40000;
    }
    f.chart.TrendData[1][9] = 7;
    f.chart.ClearPoints();
    for (int n : {0, 1, 321}) {
        EXPECT_EQ(f.chart.TrendData[n][0], 0);
        EXPECT_EQ(f.chart.TrendData[n][8], 0);
        EXPECT_EQ(f.chart.TrendTime[n], 0);
        EXPECT_EQ(f.chart.TrendDate[n], 0);
    }
    EXPECT_EQ(f.chart.TrendData[322][0], 5);
    EXPECT_EQ(f.chart.TrendTime[322], 0.5);
    EXPECT_EQ(f.chart.TrendData[1][9], 7); // channels past 8 are never filled

    f.setZoom(3);
    f.chart.Zoom = 7;
    f.chart.SetZoom();
    EXPECT_EQ(f.chart.XStep, 50);
    EXPECT_EQ(f.chart.FirstIdx, 60);
}

// The block of ids a page reads: its bounds as the select takes them, in
// either order, and whether it lies across the end of the ring.
TEST(TrendDraw, HistoryBlocksAndTheirBounds)
{
    const struct {
        const TrendKind* kind;
        int32_t end, span, start;
        bool wraps;
        int32_t first, second;
    } rows[] = {
        {&kFastTrend, 1000, 241, 759, false, 1000, 760},
        {&kFastTrend, 241, 241, 0, false, 241, 1},
        {&kFastTrend, 100, 241, 65359, true, 101, 65359},
        {&kFastTrend, 0, 241, 65259, true, 1, 65259},
        {&kSlowTrend, 5000, 321, 4679, false, 5000, 4680},
        {&kSlowTrend, -60, 321, 65119, true, -59, 65119},
    };
    for (const auto& row : rows) {
        TrendChart chart(*row.kind);
        chart.WinEnd = row.end;
        chart.WinSpan = row.span;
        const TrendChart::HistoryBlock block = chart.historyBlock();
        EXPECT_EQ(block.wraps, row.wraps) << row.end;
        EXPECT_EQ(block.first, row.first) << row.end;
        EXPECT_EQ(block.second, row.second) << row.end;
        EXPECT_EQ(chart.WinStart, row.start) << row.end;
    }
}
