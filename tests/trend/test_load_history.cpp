// LoadHistory on a real SQLite file: the wrap and no-wrap blocks and their
// bounds, short blocks at the block's end, missing ids, gap marks, a missing
// database.
#include "platform/db.h"
#include "temp_db.h"
#include "trend/trend_chart.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace trend;

namespace {

const QDateTime kNoon(QDate(2026, 3, 14), QTime(12, 0, 0));

struct LoadFixture {
    explicit LoadFixture(const TrendKind& kind = kFastTrend) : chart(kind)
    {
        chart.clockDate = &date;
        chart.clockTime = &time;
    }
    void load(int32_t end, int32_t span)
    {
        DbConnection connection;
        connection.open(TempDb::kConnection);
        DbRecordset rs;
        rs.setConnection(&connection);
        chart.WinEnd = end;
        chart.WinSpan = span;
        chart.LoadHistory(rs);
    }
    // The id of the record at point n: the fill puts id + c in channel c.
    // The id of the record at point n (channel 0 holds it), -1 for a point without a value.
    int idAt(int n) const
    {
        const float v = chart.TrendData[n][0];
        return hasValue(v) ? static_cast<int>(v) : -1;
    }

    TempDb db;
    TrendChart chart;
    QLabel date, time;
};

} // namespace

TEST(LoadHistory, BlockWithoutWrapHoldsTheIdsUpToWinEndInTimeOrder)
{
    LoadFixture f;
    f.db.fillRing("pv_data", 1, 1000, kNoon, 1);
    f.load(1000, 241);
    EXPECT_EQ(f.chart.WinStart, 759);
    EXPECT_EQ(f.idAt(1), 760);
    EXPECT_EQ(f.idAt(241), 1000);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(f.chart.TrendData[120][c], 879 + c) << c;
    EXPECT_EQ(f.chart.TrendTime[241], 44199 / 86400.0); // 12:16:39, record 1000
    EXPECT_EQ(f.chart.TrendDate[241], 46095);           // 14 March 2026
    EXPECT_EQ(f.idAt(242), 0);
    EXPECT_EQ(f.idAt(0), -1) << "no load fills point 0: it holds no value";
    // Point 180 stands at the left edge at zoom 1.
    EXPECT_EQ(f.date.text(), QLocale().toString(QDate(2026, 3, 14), QLocale::ShortFormat));
    EXPECT_EQ(f.time.text(), "12:15:38"); // record 939

    f.load(241, 241); // WinStart 0: ids 1..241
    EXPECT_EQ(f.chart.WinStart, 0);
    EXPECT_EQ(f.idAt(1), 1);
    EXPECT_EQ(f.idAt(241), 241);
}

TEST(LoadHistory, BlockAcrossTheEndOfTheRingTakesTheOldestIdsFirst)
{
    LoadFixture f;
    // The ring has gone round: ids 65200..65500 are older than 1..100.
    f.db.fillRing("pv_data", 65200, 301, kNoon, 1);
    f.db.fillRing("pv_data", 1, 100, kNoon.addSecs(301), 1);
    f.load(100, 241);
    EXPECT_EQ(f.chart.WinStart, 65359);
    EXPECT_EQ(f.idAt(1), 65360);
    EXPECT_EQ(f.idAt(141), 65500);
    EXPECT_EQ(f.idAt(142), 1);
    EXPECT_EQ(f.idAt(241), 100);
    for (int n = 2; n <= 241; ++n)
        EXPECT_EQ(f.chart.GapMark[n], 0) << n;
}

TEST(LoadHistory, PagedBlockOfTheHistoryWindow)
{
    LoadFixture f(kSlowTrend);
    f.db.fillRing("Lpv_wdjl", 1, 500, kNoon, 10);
    f.load(400, 321);
    EXPECT_EQ(f.idAt(1), 80);
    EXPECT_EQ(f.idAt(321), 400);
    EXPECT_EQ(f.idAt(322), 0);
    for (int n = 2; n <= 321; ++n)
        EXPECT_EQ(f.chart.GapMark[n], 0) << n;
}

TEST(LoadHistory, FewerRowsThanTheWindowFillItsLastPoints)
{
    LoadFixture f;
    f.db.fillRing("pv_data", 1, 50, kNoon, 1);
    f.load(50, 241); // the wrap query of a fresh ring
    EXPECT_EQ(f.idAt(192), 1);
    EXPECT_EQ(f.idAt(241), 50);
    EXPECT_EQ(f.chart.TrendTime[241], 43249 / 86400.0); // 12:00:49, record 50
    EXPECT_EQ(f.chart.GapMark[192], 192);               // noon lies far from the time 0 before it
    for (int n = 193; n <= 241; ++n)
        EXPECT_EQ(f.chart.GapMark[n], 0) << n;
    for (int n = 1; n <= 191; ++n) {
        EXPECT_EQ(f.idAt(n), -1) << n;
        EXPECT_EQ(f.chart.TrendTime[n], 0) << n;
        EXPECT_EQ(f.chart.GapMark[n], 0) << n;
    }
    // The first point shown at zoom 1 holds no record: no date, no time.
    EXPECT_EQ(f.time.text(), "");
    EXPECT_EQ(f.date.text(), "");
}

// A record without values (NULL, what the poll could not read) gives points
// without a value; a file written before such records existed holds the
// failure value decoded, which loads as it is; a point without a record
// holds no value either.
TEST(LoadHistory, RecordsWithoutValuesGivePointsWithoutAValue)
{
    LoadFixture f;
    f.db.fillRing("pv_data", 1, 10, kNoon, 1);
    f.db.exec("UPDATE pv_data SET w_pv = NULL, w_op = NULL, w_sv = NULL, w_pv1 = NULL, "
              "w_pv2 = NULL, w_sv1 = NULL, w_sv2 = NULL, w_alm1 = NULL WHERE w_id = 5;"
              "UPDATE pv_data SET w_pv = -888.8 WHERE w_id = 6");
    f.load(10, 241); // records 1..10 at points 232..241
    for (int c = 0; c < 8; ++c)
        EXPECT_FALSE(hasValue(f.chart.TrendData[236][c])) << c;
    EXPECT_EQ(f.chart.TrendTime[236], 43204 / 86400.0) << "12:00:04, its time kept";
    EXPECT_EQ(f.chart.TrendData[237][0], -888.8f);
    EXPECT_EQ(f.chart.TrendData[237][1], 7);
    EXPECT_EQ(f.idAt(235), 4);
    EXPECT_FALSE(hasValue(f.chart.TrendData[231][0]));
}

TEST(LoadHistory, MissingIdsArePackedWithoutHoles)
{
    LoadFixture f;
    f.db.fillRing("pv_data", 1, 1000, kNoon, 1);
    f.db.exec("DELETE FROM pv_data WHERE w_id BETWEEN 800 AND 809");
    f.load(1000, 241);
    EXPECT_EQ(f.idAt(10), -1);
    EXPECT_EQ(f.idAt(11), 760);
    EXPECT_EQ(f.idAt(50), 799);
    EXPECT_EQ(f.idAt(51), 810);
    EXPECT_EQ(f.idAt(241), 1000);
    EXPECT_EQ(f.chart.GapMark[51], 0) << "ten seconds are no gap";
    EXPECT_EQ(f.chart.GapMark[11], 11);
}

TEST(LoadHistory, GapMarksFromFiveMinutesAndAcrossMidnight)
{
    const struct {
        int secondsApart;
        QTime firstTime;
        bool gap;
    } rows[] = {
        {299, QTime(12, 0, 0), false},
        {300, QTime(12, 0, 0), true},
        {301, QTime(12, 0, 0), true},
        // The next record lies on the next day, at 00:00:00.
        {1, QTime(23, 59, 59), true},
    };
    for (const auto& row : rows) {
        LoadFixture f;
        const QDateTime first(QDate(2026, 3, 14), row.firstTime);
        f.db.fillRing("pv_data", 1, 1, first, 1);
        f.db.fillRing("pv_data", 2, 1, first.addSecs(row.secondsApart), 1);
        f.load(2, 3); // the records at points 2 and 3, after an empty point
        EXPECT_EQ(f.chart.GapMark[1], 0) << row.secondsApart;
        EXPECT_EQ(f.chart.GapMark[2], 2) << row.secondsApart;
        EXPECT_EQ(f.chart.GapMark[3] != 0, row.gap) << row.secondsApart;
    }
    // A first record within five minutes after midnight has no gap before it.
    LoadFixture f;
    f.db.fillRing("pv_data", 1, 2, QDateTime(QDate(2026, 3, 14), QTime(0, 4, 0)), 1);
    f.load(2, 2);
    EXPECT_EQ(f.chart.GapMark[1], 0);
}

TEST(LoadHistory, ReloadClearsWhatTheLastLoadLeft)
{
    LoadFixture f;
    f.db.fillRing("pv_data", 1, 1000, kNoon, 1);
    f.load(1000, 321);
    f.db.exec("DELETE FROM pv_data WHERE w_id > 100");
    f.chart.GapMark[300] = 300;
    f.load(100, 241);
    EXPECT_EQ(f.idAt(141), -1);
    EXPECT_EQ(f.idAt(142), 1);
    EXPECT_EQ(f.idAt(241), 100);
    EXPECT_EQ(f.idAt(321), 0);
    EXPECT_EQ(f.chart.GapMark[300], 0);
}

TEST(LoadHistory, MissingDatabaseOrTableLeavesNoPointARecord)
{
    for (bool fileThere : {false, true}) {
        LoadFixture f;
        f.db.fillRing("pv_data", 1, 500, kNoon, 1);
        if (fileThere)
            f.db.exec("DROP TABLE pv_data");
        else
            std::filesystem::remove(f.db.file());
        f.load(500, 241);
        for (int n = 0; n <= 321; ++n) {
            ASSERT_EQ(f.idAt(n), n <= 241 ? -1 : 0) << n << ": the block's points hold no value";
            ASSERT_EQ(f.chart.TrendTime[n], 0) << n;
        }
        EXPECT_EQ(f.time.text(), "");
    }
}
