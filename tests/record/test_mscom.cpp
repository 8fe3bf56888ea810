/*
 * Drives the recorder form through the fixture: load() opens its connection and starts Timer1,
 * tick(ms) and run(s) move the frozen clock and fire the timer, and rows(), ids() and db.value()
 * read the database back. Each tick reads sl_void, writes a pv_data row once per clock second and
 * an Lpv_wdjl row every ten seconds, and then rewrites the ids in sl_void. The tests pin the SQL
 * sequence, the rounding of elapsed seconds, the wrapping of ids, the new-record flags, and that a
 * failing table neither stops the ticks nor repeats its error.
 */
#include "recorder_fixture.h"

#include "record/recording.h"

#include <algorithm>
#include <sqlite3.h>

namespace {

using Recorder = RecorderTest;

TEST_F(Recorder, LoadStartsTimer1At100Ms)
{
    load();
    EXPECT_TRUE(rec->connection.isOpen());
    EXPECT_TRUE(rec->Timer1.Enabled());
    EXPECT_EQ(rec->Timer1.Interval(), 100);
}

TEST_F(Recorder, StartUpCreatesItHiddenAndItRecords)
{
    // hideForm both creates the form and keeps it hidden, and the timer already runs, so a single
    // fire records one row without load() being called by the test.
    mscom& hidden = hideForm<mscom>();
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_TRUE(hidden.Timer1.Enabled());
    hidden.Timer1.fire();
    EXPECT_EQ(rows("pv_data").size(), 1u);
    EXPECT_EQ(&hideForm<mscom>(), &hidden) << "one instance";
    unloadForm<mscom>();
    disposeUnloadedForms();
}

TEST_F(Recorder, FirstTickWritesBothRowsWithTheLiveValues)
{
    load();
    tick(0);
    // Id 1, 17 May 2024 (day 45429) at noon, and no values: nothing has
    // been polled yet (the zeros of a fresh poll image are no reading).
    EXPECT_EQ(db.value("select count(*) from pv_data where w_id = 1 and w_date = 45429 and "
                       "w_time = 0.5 and coalesce(w_pv, w_op, w_sv, w_pv1, w_pv2, w_sv1, w_sv2, "
                       "w_alm1) is null"),
              1);
    EXPECT_EQ(db.value("select count(*) from Lpv_wdjl where lw_id = 1 and w_date = 45429 and "
                       "w_time = 0.5 and coalesce(w_pv, w_op, w_sv, w_pv1, w_pv2, w_sv1, w_sv2, "
                       "w_alm1) is null"),
              1);
    // After the first tick all four ids that ids() reads from sl_void are 1.
    EXPECT_EQ(ids(), (std::vector<double>{1, 1, 1, 1}));

    // Columns 3..10 take PVarr 0..7 in order, as singles, once they are read.
    for (size_t k = 0; k < PVarr.size(); ++k)
        PVarr[k] = 0.1f + float(k);
    ProcessValuesRead = true;
    tick(1000);
    const Rows fast = rows("pv_data");
    ASSERT_EQ(fast.size(), 2u);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(fast[1][3 + k], double(0.1f + float(k))) << k;
    EXPECT_EQ(fast[1][0], 2);
    // Only one second has passed, so the ten-second ring is not due yet.
    EXPECT_EQ(rows("Lpv_wdjl").size(), 1u);
}

// The statements that run on the recorder's connection, in their order: a
// select with its values in place (without the row id the layer adds), a
// write as "write" and its table.
class StatementLog {
public:
    explicit StatementLog(sqlite3* db)
    {
        // The callback fires for each statement run on the handle and passes this log back as its
        // context pointer.
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &StatementLog::onStatement, this);
    }
    // Returns what has been logged since the last call and leaves the log empty.
    std::vector<std::string> take() { return std::exchange(texts_, {}); }

private:
    // The text with its bound values in place, as the recorder once sent it.
    static int onStatement(unsigned, void* self, void* statement, void*)
    {
        char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        std::string text = expanded ? expanded : "";
        sqlite3_free(expanded);
        // The 9 characters erased are "_rowid_, ", so "select _rowid_, * from  sl_void" becomes
        // "select * from  sl_void". The at < 16 check also rejects npos. Any non-select is reduced
        // to its first double-quoted name, e.g. a write into "pv_data" becomes "write pv_data".
        if (const size_t at = text.find("_rowid_, "); text.starts_with("select") && at < 16)
            text.erase(at, 9);
        else if (const size_t q = text.find('"'); !text.starts_with("select"))
            text = "write " + text.substr(q + 1, text.find('"', q + 1) - q - 1);
        static_cast<StatementLog*>(self)->texts_.push_back(text);
        return 0;
    }
    std::vector<std::string> texts_;
};

TEST_F(Recorder, TickSendsItsSqlTextsInItsOrder)
{
    load();
    StatementLog log(rec->connection.handle());
    tick(0);
    EXPECT_EQ(log.take(), (std::vector<std::string>{
                              "select * from  sl_void",
                              "select * from  pv_data where w_id=1",
                              "write pv_data",
                              "select * from  sl_void",
                              "write sl_void",
                              "select * from  Lpv_wdjl   Where lw_id = 1",
                              "write Lpv_wdjl",
                              "select * from  sl_void",
                              "write sl_void",
                          }));
    // At 12:00:00.5 it is the same clock second, so only sl_void is read and nothing is written.
    tick(500);
    EXPECT_EQ(log.take(), std::vector<std::string>{"select * from  sl_void"});

    // An existing row is overwritten under the same texts; an id outside
    // the ring starts it again at 1.
    db.exec("UPDATE sl_void SET w_cur = -5");
    // Half a second later it is 12:00:01, which is due for pv_data but not for the ten-second
    // ring, so the Lpv_wdjl statements are absent.
    tick(500);
    EXPECT_EQ(log.take(), (std::vector<std::string>{
                              "select * from  sl_void",
                              "select * from  pv_data where w_id=1",
                              "write pv_data",
                              "select * from  sl_void",
                              "write sl_void",
                          }));
}

// The elapsed seconds round to the nearest whole number, a half to the even
// one, whichever way the clock went.
TEST_F(Recorder, ElapsedSecondsRoundHalvesToEven)
{
    struct Case {
        double lastTime; // the clock stands at 12:00:00, 0.5 of a day
        double seconds;
    };
    // 1/256 of a day is 337.5 s, and multiples of it are exact in binary, so each case is an exact
    // half: 337.5 goes to 338, 1012.5 to 1012 and 1687.5 to 1688.
    const Case cases[] = {
        {0.5 - 1.0 / 256, 338},  // 337.5 s ago
        {0.5 - 3.0 / 256, 1012}, // 1012.5 s ago
        {0.5 + 3.0 / 256, 1012}, // 1012.5 s ahead
        {0.5 - 5.0 / 256, 1688}, // 1687.5 s ago
    };
    load();
    for (const auto& c : cases) {
        LastDateFast = LastDateSlow = 45429; // the day of the frozen clock
        LastTimeFast = LastTimeSlow = c.lastTime;
        EXPECT_EQ(rec->okitime(), c.seconds) << c.lastTime;
        EXPECT_EQ(rec->Rec1_time(), c.seconds) << c.lastTime;
    }
}

TEST_F(Recorder, WritesOneRowPerClockSecond)
{
    Clock::set(at(12, 0, 0, 300));
    load();
    tick(0);
    // The first row is written at 12:00:00.3, and its stamp drops the milliseconds.
    tick(500); // 12:00:00.8, the same clock second: no row
    EXPECT_EQ(rows("pv_data").size(), 1u);
    run(3); // to 12:00:03.8
    const Rows fast = rows("pv_data");
    ASSERT_EQ(fast.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fast[size_t(i)][0], i + 1);
        EXPECT_EQ(stampOf(fast[size_t(i)]), stamp(at(12, 0, i)));
    }
    EXPECT_EQ(ids(), (std::vector<double>{4, 4, 1, 1}));
}

TEST_F(Recorder, TenSecondRowsCountFromTheFirstRow)
{
    // Starting at 03.5 shows that the ten-second rows fall at 3, 13 and 23 rather than on
    // multiples of ten.
    Clock::set(at(12, 0, 3, 500));
    load();
    tick(0);
    run(25); // to 12:00:28.5
    const Rows slow = rows("Lpv_wdjl");
    ASSERT_EQ(slow.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(stampOf(slow[size_t(i)]), stamp(at(12, 0, 3 + 10 * i))) << i;
    // One pv_data row for each second from 0 through 25, inclusive.
    EXPECT_EQ(rows("pv_data").size(), 26u);
}

TEST_F(Recorder, RowsAcrossMidnightAreOneSecondApart)
{
    Clock::set(at(23, 59, 59));
    load();
    tick(0);
    // The time fraction wraps to 0 at midnight, yet one second still counts as 1.
    EXPECT_EQ(rec->okitime(), 0);
    Clock::advance(1000);
    EXPECT_EQ(rec->okitime(), 1);
    tick(0);
    const Rows fast = rows("pv_data");
    ASSERT_EQ(fast.size(), 2u);
    EXPECT_EQ(stampOf(fast[1]), stamp(at(0, 0, 0, 0, QDate(2024, 5, 18))));
    // Column 1 is the day number, 45429 on the first row and 45430 on the next.
    EXPECT_EQ(fast[1][1], fast[0][1] + 1);
}

TEST_F(Recorder, ClockSetBackCountsAsElapsedTime)
{
    load();
    tick(0);
    tick(1000);
    // The clock goes back from 12:00:01 to 11:00:01, and the hour is counted as 3600 elapsed
    // seconds, which is enough for both rings.
    Clock::set(at(11, 0, 1));
    EXPECT_EQ(rec->okitime(), 3600);
    tick(0);
    const Rows slow = rows("Lpv_wdjl");
    ASSERT_EQ(slow.size(), 2u);
    EXPECT_EQ(slow[0][0], 2); // the newer row sorts first now
    EXPECT_EQ(stampOf(slow[0]), stamp(at(11, 0, 1)));
    const Rows fast = rows("pv_data");
    ASSERT_EQ(fast.size(), 3u);
    EXPECT_EQ(fast[0][0], 3);
    EXPECT_EQ(stampOf(fast[0]), stamp(at(11, 0, 1)));
}

TEST_F(Recorder, HeldUpTicksWriteOneRowAndFillNothingIn)
{
    load();
    tick(0);
    // Three seconds pass in one tick: a single row carries the current stamp, and no rows are made
    // up for 12:00:01 or 12:00:02.
    tick(3000);
    const Rows fast = rows("pv_data");
    ASSERT_EQ(fast.size(), 2u);
    EXPECT_EQ(fast[1][0], 2);
    EXPECT_EQ(stampOf(fast[1]), stamp(at(12, 0, 3)));
}

TEST_F(Recorder, IdsWrapAtTheEndOfTheRingAndOnesOutsideItStartItAgain)
{
    struct Case {
        int stored;
        int next;
    };
    // Each pair is the id stored in sl_void and the id the next record must take. Anything at or
    // past ID_RING, negative or 0 restarts at 1, and 65499 still has one id left.
    const Case cases[] = {{65499, 65500}, {ID_RING, 1}, {70000, 1}, {-5, 1}, {0, 1}, {41, 42}};
    load();
    for (const auto& c : cases) {
        // Row 1 exists with old values: a wrap overwrites it and adds none.
        db.exec("DELETE FROM pv_data; DELETE FROM Lpv_wdjl;");
        db.fillRing("pv_data", 1, 1, at(1, 0, 0), 1);
        db.fillRing("Lpv_wdjl", 1, 1, at(1, 0, 0), 1);
        const std::string n = std::to_string(c.stored);
        db.exec("UPDATE sl_void SET w_cur=" + n + ", w_cur2=0, lw_cur=" + n + ", lw_cur2=0");
        // Ten seconds make both rings due in this single tick.
        tick(10000);
        const std::vector<double> now = stamp(Clock::now());
        for (const char* table : {"pv_data", "Lpv_wdjl"}) {
            const Rows r = db.query(std::string("select * from ") + table +
                                    " where _rowid_=" + std::to_string(c.next));
            ASSERT_EQ(r.size(), 1u) << table << " after " << c.stored;
            EXPECT_EQ(stampOf(r[0]), now) << table << " after " << c.stored;
            // Restarting at 1 overwrites the existing row 1, whereas id 42 adds a second row.
            EXPECT_EQ(db.value(std::string("select count(*) from ") + table), c.next == 1 ? 1 : 2);
        }
        // The two second-column ids, set to 0 above, are rewritten to the new id as well.
        EXPECT_EQ(ids(), std::vector<double>(4, c.next)) << c.stored;
    }
}

TEST_F(Recorder, ReadsTheIdsAgainOnEveryTick)
{
    load();
    tick(0);
    db.exec("UPDATE sl_void SET w_cur = 500");
    // The id comes from sl_void and not from the one kept in memory, so the external 500 leads to
    // 501. SlowId stays 1 because no slow row has been due since.
    tick(1000);
    EXPECT_EQ(db.value("select max(w_id) from pv_data"), 501);
    EXPECT_EQ(rec->FastId, 501);
    EXPECT_EQ(rec->SlowId, 1);
}

TEST_F(Recorder, RaisesTheNewRecordFlagsOnlyWhileATrendWindowIsOpen)
{
    load();
    tick(0);
    EXPECT_FALSE(NewRecFast);
    EXPECT_FALSE(NewRecSlow);

    TrendOpen = true;
    tick(1000);
    EXPECT_TRUE(NewRecFast);
    EXPECT_FALSE(NewRecSlow);
    NewRecFast = false;
    tick(500); // no row, no flag
    EXPECT_FALSE(NewRecFast);
    // The slow row comes ten seconds after the first row at 12:00:00, even though that first row
    // was written while no trend window was open.
    for (int i = 0; i < 85 && !NewRecSlow; ++i)
        tick();
    EXPECT_TRUE(NewRecSlow);
    EXPECT_EQ(stampOf(rows("Lpv_wdjl").back()), stamp(at(12, 0, 10)));

    // A flag stays raised until its consumer clears it.
    TrendOpen = false;
    run(2);
    EXPECT_TRUE(NewRecFast);
    EXPECT_TRUE(NewRecSlow);
}

TEST_F(Recorder, RewritesSlVoidAfterEveryRecordEvenWhenTheRecordFails)
{
    load();
    tick(0);
    db.exec("DROP TABLE pv_data");
    testing::internal::CaptureStderr();
    // pv_data writes fail for three seconds, yet both fast ids still move from 1 to 4.
    run(3);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ids(), (std::vector<double>{4, 4, 1, 1}));
    EXPECT_EQ(rows("Lpv_wdjl").size(), 1u);
    run(7);
    EXPECT_EQ(rows("Lpv_wdjl").size(), 2u) << "the 10-s ring goes on";
    EXPECT_NE(said.find("no such table: pv_data"), std::string::npos) << said;
    // Ten failing seconds produce exactly one error line.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

} // namespace
