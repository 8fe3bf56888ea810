// The chart's arithmetic on its own: zoom levels, grid rows, value mappings,
// label points and times, Y-axis labels, the cursor's point.
#include "trend/trend_axis.h"

#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>

using namespace trend;

namespace {

constexpr double kSecond = 1.0 / 86400;

// Times are fractions of a day: clock(12, 0, 0) = 43200 x kSecond = 0.5.
double clock(int h, int m, int s)
{
    return (h * 3600 + m * 60 + s) * kSecond;
}

} // namespace

TEST(TrendAxis, EveryZoomLevelEndsAtPoint240AndLabelsEvery1500Twips)
{
    const struct {
        int zoom;
        float xStep;
        int firstIdx;
    } rows[] = {{1, 150, 180}, {2, 75, 120}, {3, 50, 60}, {4, 37.5f, 0}};
    // Both identities hold at each level; for example, zoom 3 gives 60 + 3 x 60 = 240 and 50 x 3 x
    // 10 = 1500.
    for (const auto& row : rows) {
        const ZoomLevel* level = zoomLevel(row.zoom);
        ASSERT_NE(level, nullptr) << row.zoom;
        EXPECT_EQ(level->xStep, row.xStep);
        EXPECT_EQ(level->firstIdx, row.firstIdx);
        EXPECT_EQ(level->firstIdx + row.zoom * 60, 240);
        EXPECT_EQ(level->xStep * row.zoom * 10, 1500);
    }
    // Levels exist only for zooms 1 to 4; any other zoom gives null.
    for (int outside : {0, 5, -1})
        EXPECT_EQ(zoomLevel(outside), nullptr) << outside;
}

TEST(TrendAxis, GridRowsRoundHalvesToEven)
{
    const int expected[] = {0, 312, 625, 938, 1250, 1562, 1875, 2188, 2500};
    // Row i lies at 7500 i / 24 = 312.5 i, and the halves go to the even neighbour: 312.5 to 312,
    // 937.5 to 938, 1562.5 to 1562.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(gridRowY(i), expected[i]) << i;
    EXPECT_EQ(gridRowY(24), 7500);
}

TEST(TrendAxis, SharedScaleAndOffset)
{
    const struct {
        int span, min;
        float scaleY;
        int32_t offset;
    } rows[] = {
        {1500, 0, 5, 0},        {500, 100, 15, 1500},
        {0, 100, 0, 0},                                    // a zero span divides nothing
        {100, 1000, 75, 75000},                            // beyond 16 bits: kept, the plot clips
        {500, -100, 15, -1500}, {7, 1, 7500.0f / 7, 1071}, // 1071.43
    };
    // scaleY = 7500 / span and offset = min x scaleY kept whole: span 500 with min 100 gives 15
    // and 1500, while span 7 with min 1 gives 1071.43, kept as 1071.
    for (const auto& row : rows) {
        const YScale s = sharedScale(row.span, row.min);
        EXPECT_FLOAT_EQ(s.scaleY, row.scaleY) << row.span << " " << row.min;
        EXPECT_EQ(s.offset, row.offset) << row.span << " " << row.min;
    }
}

TEST(TrendAxis, ValuesOnTheSharedRangeAndTheFixedAxis)
{
    const double h = 7508;
    const YScale range = sharedScale(500, 100);
    // A value maps to h - (v x scaleY - offset), so 350 gives 350 x 15 - 1500 = 3750 above h.
    EXPECT_EQ(sharedY(100, range, h), h);
    EXPECT_EQ(sharedY(600, range, h), h - 7500);
    EXPECT_EQ(sharedY(350, range, h), h - 3750);
    // A zero span puts every value on the base line.
    EXPECT_EQ(sharedY(1234, sharedScale(0, 50), h), h);
    // v x 62.5 in double precision: 1.5 x 62.5 = 93.75.
    EXPECT_EQ(percentY(0, h, 625), h - 625);
    EXPECT_EQ(percentY(0, h, 0), h);
    // 120 x 62.5 = 7500 fills the height; -10 at base 625 gives -625, which cancels the base and
    // lands on h.
    EXPECT_EQ(percentY(120, h, 0), h - 7500);
    EXPECT_EQ(percentY(1.5f, h, 625), h - 625 - 94);
    EXPECT_EQ(percentY(-10, h, 625), h);
}

TEST(TrendAxis, GapsFromFiveMinutesOnAndAcrossMidnight)
{
    // A gap starts at exactly five minutes and 4:59 is none; a later time that reads earlier,
    // whether over midnight or after the clock is set back, is a gap too.
    EXPECT_FALSE(isGap(clock(12, 4, 59), clock(12, 0, 0)));
    EXPECT_TRUE(isGap(clock(12, 5, 0), clock(12, 0, 0)));
    EXPECT_TRUE(isGap(clock(0, 0, 0), clock(23, 59, 59)));
    EXPECT_FALSE(isGap(clock(12, 0, 1), clock(12, 0, 0)));
    EXPECT_TRUE(isGap(clock(11, 0, 0), clock(12, 0, 0))); // clock set back
}

// Label j stands at x = 1500 j, where the ruler reads point FirstIdx + j x zoom x 10.
TEST(TrendAxis, LabelPointsAreZoomTimesTenApart)
{
    // 180 + 8 x 1 x 10 = 260 and 0 + 8 x 4 x 10 = 320; the loop then checks that the cursor at
    // each label's x reads that label's point.
    EXPECT_EQ(labelPoint(0, 1, 180), 180);
    EXPECT_EQ(labelPoint(6, 1, 180), 240);
    EXPECT_EQ(labelPoint(8, 1, 180), 260);
    EXPECT_EQ(labelPoint(0, 4, 0), 0);
    EXPECT_EQ(labelPoint(8, 4, 0), 320);
    for (int zoom = 1; zoom <= 4; ++zoom) {
        const ZoomLevel* level = zoomLevel(zoom);
        for (int j = 0; j <= 8; ++j)
            EXPECT_EQ(cursorPoint(1500 * j, level->xStep, level->firstIdx),
                      labelPoint(j, zoom, level->firstIdx))
                << "zoom " << zoom << " label " << j;
    }
}

TEST(TrendAxis, LiveLabelsAfterTheNewestRecord)
{
    const struct {
        double time;
        int zoom, k;
        const char* text;
        double dayAdded;
    } rows[] = {
        {clock(12, 0, 0), 1, 1, "12:00:10", 0},   {clock(12, 0, 0), 1, 2, "12:00:20", 0},
        {clock(12, 0, 0), 1, 10, "12:01:40", 0},  {clock(12, 0, 0), 1, 20, "12:03:20", 0},
        {clock(12, 0, 0), 4, 2, "12:01:20", 0},   {clock(12, 0, 0), 3, 20, "12:10:00", 0},
        {clock(23, 59, 55), 1, 1, "00:00:05", 1}, {clock(23, 59, 55), 1, 2, "00:00:15", 1},
        {clock(23, 59, 0), 4, 20, "00:12:20", 1},
    };
    for (const auto& row : rows) {
        // Label k reads k x zoom x 10 seconds after the newest record: zoom 3 with k 20 adds 600
        // s, and 23:59:00 plus 4 x 20 x 10 = 800 s passes midnight, giving 00:12:20 and one day
        // more.
        const RecordStamp s = liveLabelStamp({40000, row.time}, row.zoom, row.k);
        EXPECT_EQ(timeText(s.time), row.text) << row.zoom << " " << row.k;
        EXPECT_EQ(s.date, 40000 + row.dayAdded) << row.text;
    }
}

TEST(TrendAxis, YAxisLabels)
{
    const struct {
        int span, min;
        std::array<int32_t, 7> labels;
    } rows[] = {
        {1500, 0, {0, 250, 500, 750, 1000, 1250, 1500}},
        {500, 100, {100, 183, 267, 350, 433, 517, 600}},
        {0, 1000, {1000, 1000, 1000, 1000, 1000, 1000, 1000}},
        {1000, -200, {-200, -33, 133, 300, 467, 633, 800}},
        {3000, 30000, {30000, 30500, 31000, 31500, 32000, 32500, 33000}},
    };
    // The seven labels step span / 6 from min, rounded: 100 + 500 / 6 = 183.3 shows 183, and 100 +
    // 1000 / 6 = 266.7 shows 267.
    for (const auto& row : rows)
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(yAxisLabel(k, row.span, row.min), row.labels[k])
                << row.span << " " << row.min << " " << k;
}

TEST(TrendAxis, CursorPointStaysWithinTheArrays)
{
    const struct {
        int v, zoom, point;
    } rows[] = {
        {0, 1, 180},     {-1, 1, 180}, {75, 1, 180}, {76, 1, 181}, {12001, 1, 260}, {12001, 2, 280},
        {12001, 3, 300}, {-1, 4, 0},   {18, 4, 0},   {19, 4, 1},   {12001, 4, 320}, {1500, 4, 40},
    };
    for (const auto& row : rows) {
        const ZoomLevel* level = zoomLevel(row.zoom);
        // Point = firstIdx + v / xStep, rounded: at zoom 1, 75 is exactly half a step and stays on
        // 180, 76 moves to 181, and 12001 / 150 = 80.01 gives 260.
        EXPECT_EQ(cursorPoint(row.v, level->xStep, level->firstIdx), row.point)
            << row.v << " at zoom " << row.zoom;
    }
}

TEST(TrendAxis, TimeAndDateTexts)
{
    // Times round to the nearest second: 0.4 s drops and 0.6 s carries; a hair before the day's
    // end rounds up and shows 00:00:00, -0.25 wraps to 18:00:00, and NaN shows midnight.
    EXPECT_EQ(timeText(0), "00:00:00");
    EXPECT_EQ(timeText(0.5), "12:00:00");
    EXPECT_EQ(timeText(clock(23, 59, 59)), "23:59:59");
    EXPECT_EQ(timeText(0.5 + 0.4 * kSecond), "12:00:00");
    EXPECT_EQ(timeText(0.5 + 0.6 * kSecond), "12:00:01");
    EXPECT_EQ(timeText(1 - 0.2 * kSecond), "00:00:00");
    EXPECT_EQ(timeText(-0.25), "18:00:00");
    EXPECT_EQ(timeText(std::numeric_limits<double>::quiet_NaN()), "00:00:00");

    // Day numbers count from 30 December 1899 as day 0; a number far outside the date range gives
    // empty text.
    EXPECT_EQ(dateText(37091), QLocale().toString(QDate(2001, 7, 19), QLocale::ShortFormat));
    EXPECT_EQ(dateText(0), QLocale().toString(QDate(1899, 12, 30), QLocale::ShortFormat));
    EXPECT_EQ(dateText(1e12), "");
}
