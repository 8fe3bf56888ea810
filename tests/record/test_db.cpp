/*
 * Tests DbConnection and DbRecordset against a temporary SQLite database made by TempDb. The
 * DbLayer fixture opens one connection per test and binds one recordset to it. Each test then
 * opens selects, moves through rows, reads fields by position and type, writes fields back through
 * update, and checks the stored rows through TempDb's own queries on another connection. A failing
 * step must return false or an empty optional and report on standard error, which several tests
 * capture and search. FileSizeLimit lowers the process's file size limit for one scope so that a
 * commit cannot reach the disk.
 */
#include "platform/db.h"

#include "temp_db.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <optional>
#include <sqlite3.h>
#include <string_view>
#include <sys/resource.h>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class DbLayer : public testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT here ends the test before its body if the temporary database cannot be opened.
        // Binding the connection next means every rs.open in the tests runs on it.
        ASSERT_TRUE(conn.open(TempDb::kConnection));
        rs.setConnection(&conn);
    }

    // The first column of every row of the open recordset, in its order.
    std::vector<int> ids()
    {
        std::vector<int> out;
        // An empty recordset gives an empty vector without reading any field.
        if (!rs.moveFirst()) return out;
        do {
            if (auto id = rs.fieldInt32(0)) out.push_back(*id);
        } while (rs.moveNext() && rs.fieldInt32(0));
        return out;
    }

    // Members are destroyed in reverse order, so rs and conn go before db and the TempDb outlives
    // the connection bound to it.
    TempDb db;
    DbConnection conn;
    DbRecordset rs;
};

// Both ends are included: range(1, 3) gives {1, 2, 3}, and first > last gives an empty vector.
std::vector<int> range(int first, int last)
{
    std::vector<int> out;
    for (int i = first; i <= last; ++i)
        out.push_back(i);
    return out;
}

TEST_F(DbLayer, TrendWindowQueriesReturnTheirBlockInTimeOrder)
{
    // A ring that wrapped: ids 1..100 are the newest rows, 101..400 older.
    const QDateTime t0(QDate(2024, 3, 1), QTime(8, 0, 0));
    // The second block starts 300 seconds after t0, just after the 300 older rows, so ordering by
    // date and time puts ids 101..400 before 1..100.
    db.fillRing("pv_data", 101, 300, t0, 1);
    db.fillRing("pv_data", 1, 100, t0.addSecs(300), 1);

    // The bounds come larger first, yet 241 rows are expected, which is 341 − 101 + 1, so the
    // layer must take a between's bounds in either order.
    ASSERT_TRUE(rs.open("select * from  pv_data where w_id  between 341 and 101 order by "
                        "w_date,w_time"));
    EXPECT_EQ(rs.recordCount(), 241);
    EXPECT_EQ(ids(), range(101, 341));
    rs.close();

    // Outside 51..350 are ids 1..50 and 351..400, and time order places the older 351..400 first.
    ASSERT_TRUE(rs.open("select * from  pv_data where w_id not between 51 and 350 order by "
                        "w_date,w_time "));
    std::vector<int> expected = range(351, 400);
    for (int id : range(1, 50))
        expected.push_back(id);
    EXPECT_EQ(ids(), expected);
    rs.close();

    // Table names in any case.
    db.fillRing("Lpv_wdjl", 1, 20, t0, 10);
    // The table was filled as Lpv_wdjl but is queried as lpv_wdjl, which SQLite matches because
    // table names ignore case.
    ASSERT_TRUE(rs.open("select * from  lpv_wdjl where lw_id  between 15 and 6 order by "
                        "w_date,w_time"));
    EXPECT_EQ(ids(), range(6, 15));
}

TEST_F(DbLayer, FieldsReadByPositionAndType)
{
    // Each case stores one literal in the untyped column v and lists what each typed read must
    // give, where nullopt means the read must fail.
    struct Case {
        const char* stored;
        std::optional<int32_t> asInt;
        std::optional<double> asDouble;
        std::optional<float> asSingle;
    };
    // The int reads round halves to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Values
    // outside int32, such as 2147483648 and -2147483649, fail as int but read as double and float.
    // 1e300 fits a double but not a float, so only the single read fails. NULL and text fail every
    // read.
    const Case cases[] = {
        {"7", 7, 7.0, 7.0f},
        {"-3", -3, -3.0, -3.0f},
        {"2.5", 2, 2.5, 2.5f},
        {"3.5", 4, 3.5, 3.5f},
        {"-2.5", -2, -2.5, -2.5f},
        {"0.1", 0, 0.1, 0.1f},
        {"2147483647", 2147483647, 2147483647.0, 2147483647.0f},
        {"2147483648", std::nullopt, 2147483648.0, 2147483648.0f},
        {"-2147483649.0", std::nullopt, -2147483649.0, -2147483649.0f},
        {"1e300", std::nullopt, 1e300, std::nullopt},
        {"NULL", std::nullopt, std::nullopt, std::nullopt},
        {"'text'", std::nullopt, std::nullopt, std::nullopt},
    };
    // Column v has no declared type, so SQLite keeps each literal's own storage class: integer,
    // real, NULL or text.
    std::string sql = "CREATE TABLE t (n INTEGER PRIMARY KEY, v);";
    for (const auto& c : cases)
        sql += std::string("INSERT INTO t (v) VALUES (") + c.stored + ");";
    db.exec(sql);

    // Ordering by n returns the rows in insert order, matching the order of cases.
    ASSERT_TRUE(rs.open("select * from t order by n"));
    for (const auto& c : cases) {
        EXPECT_EQ(rs.fieldInt32(1), c.asInt) << c.stored;
        EXPECT_EQ(rs.fieldDouble(1), c.asDouble) << c.stored;
        EXPECT_EQ(rs.fieldSingle(1), c.asSingle) << c.stored;
        EXPECT_EQ(rs.fieldIsNull(1), std::string_view(c.stored) == "NULL") << c.stored;
        EXPECT_FALSE(rs.fieldDouble(2)) << "position past the last column";
        EXPECT_FALSE(rs.fieldDouble(-1));
        // The move off the last case row is still expected to succeed. It lands past the end,
        // where the reads below fail.
        ASSERT_TRUE(rs.moveNext());
    }
    // Past the last row every read fails, and so does a further move.
    EXPECT_FALSE(rs.fieldInt32(0));
    EXPECT_FALSE(rs.fieldIsNull(1)) << "no row, so no null field either";
    EXPECT_FALSE(rs.moveNext());
    // moveFirst works again after the recordset has run past its end, so the rows can be read a
    // second time.
    EXPECT_TRUE(rs.moveFirst());
    EXPECT_EQ(rs.fieldInt32(1), 7);
}

TEST_F(DbLayer, EmptySelectTakesANewRowAndUpdateStoresIt)
{
    ASSERT_TRUE(rs.open("select * from  pv_data where w_id=5"));
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_FALSE(rs.moveFirst());
    // With no current row, a field write fails until addNew supplies one.
    EXPECT_FALSE(rs.setFieldInt32(0, 5)) << "no row to write into";
    ASSERT_TRUE(rs.addNew());
    // The new row counts at once, before update stores it.
    EXPECT_EQ(rs.recordCount(), 1);
    ASSERT_TRUE(rs.setFieldInt32(0, 5));
    ASSERT_TRUE(rs.setFieldDouble(1, 45000));
    ASSERT_TRUE(rs.setFieldDouble(2, 0.5));
    ASSERT_TRUE(rs.setFieldSingle(3, 12.34f));
    ASSERT_TRUE(rs.update());
    rs.close();

    // Another connection sees the row; the fields not set are null.
    const auto rows = db.query("select * from pv_data");
    ASSERT_EQ(rows.size(), 1u);
    // db.query gives every cell as a double. That is why the float 12.34f is compared as
    // double(12.34f), and why the unset column reads as NaN.
    EXPECT_EQ(rows[0][0], 5);
    EXPECT_EQ(rows[0][1], 45000);
    EXPECT_EQ(rows[0][2], 0.5);
    EXPECT_EQ(rows[0][3], double(12.34f));
    EXPECT_TRUE(std::isnan(rows[0][4]));

    // Overwriting changes only the fields set.
    db.exec("UPDATE pv_data SET w_op = 9");
    ASSERT_TRUE(rs.open("select * from  pv_data where w_id=5"));
    ASSERT_TRUE(rs.setFieldSingle(3, -1.5f));
    ASSERT_TRUE(rs.update());
    EXPECT_EQ(rs.fieldSingle(3), -1.5f);
    EXPECT_EQ(db.query("select w_pv, w_op from pv_data"),
              (std::vector<std::vector<double>>{{-1.5, 9}}));

    // A field set to no value is stored as NULL, over a value too.
    ASSERT_TRUE(rs.setFieldNull(4));
    EXPECT_TRUE(rs.fieldIsNull(4));
    ASSERT_TRUE(rs.update());
    EXPECT_EQ(db.value("select count(*) from pv_data where w_op is null and w_pv = -1.5"), 1);
}

TEST_F(DbLayer, FailingStepsReportToTheCaller)
{
    // A recordset with no connection cannot open, and its record count tests false.
    DbRecordset unbound;
    EXPECT_FALSE(unbound.open("select * from  sl_void"));
    EXPECT_FALSE(unbound.recordCount());

    // Everything said on standard error from here on is searched at the end of the test.
    CaptureStderr();
    // A failed open leaves the recordset closed, and addNew and update on it then fail.
    EXPECT_FALSE(rs.open("select * from  no_such_table"));
    EXPECT_FALSE(rs.isOpen());
    EXPECT_FALSE(rs.recordCount());
    EXPECT_FALSE(rs.addNew());
    EXPECT_FALSE(rs.update());

    // A select that names columns reads but cannot write back.
    ASSERT_TRUE(rs.open("select w_cur from sl_void"));
    EXPECT_EQ(rs.fieldInt32(0), 0);
    EXPECT_FALSE(rs.addNew());
    EXPECT_TRUE(rs.setFieldInt32(0, 3));
    EXPECT_FALSE(rs.update());

    // A row that went away between read and update.
    db.fillRing("pv_data", 1, 1, QDateTime(QDate(2024, 1, 1), QTime(0, 0)), 1);
    ASSERT_TRUE(rs.open("select * from  pv_data where w_id=1"));
    // The row is deleted through another connection after the recordset read it. Update then
    // fails, does not bring the row back, and says its row is no longer there.
    db.exec("DELETE FROM pv_data");
    ASSERT_TRUE(rs.setFieldInt32(0, 1));
    EXPECT_FALSE(rs.update());
    EXPECT_EQ(db.value("select count(*) from pv_data"), 0);

    // Once its connection is closed, the bound recordset can neither update nor open.
    conn.close();
    EXPECT_FALSE(rs.update());
    EXPECT_FALSE(rs.open("select * from  sl_void"));
    conn.close(); // closing again is no error
    const std::string said = GetCapturedStderr();
    EXPECT_NE(said.find("no such table: no_such_table"), std::string::npos) << said;
    EXPECT_NE(said.find("its row is no longer there"), std::string::npos) << said;
}

TEST(DbConnectionOpen, RefusesWhatIsNoDatabaseAndNeverCreatesTheFile)
{
    // The database file is absent. open must fail and create neither the file nor its folder.
    TempDb db(TempDb::Start::Missing);
    DbConnection conn;
    CaptureStderr();
    EXPECT_FALSE(conn.open(TempDb::kConnection));
    EXPECT_FALSE(std::filesystem::exists(db.file()));
    EXPECT_FALSE(std::filesystem::exists(db.file().parent_path()));

    std::filesystem::create_directories(db.file().parent_path());
    // A file of 8192 'x' bytes exists but has no SQLite header, so open reports that it is not a
    // database.
    std::ofstream(db.file()) << std::string(8192, 'x');
    EXPECT_FALSE(conn.open(TempDb::kConnection));
    EXPECT_FALSE(conn.isOpen());

    // A Data Source whose .. steps climb out of the drive folder is refused, and so is a
    // connection string with no Data Source at all.
    EXPECT_FALSE(conn.open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=d:\\..\\..\\x.mdb"));
    EXPECT_FALSE(conn.open("Provider=Microsoft.Jet.OLEDB.4.0"));
    const std::string said = GetCapturedStderr();
    EXPECT_NE(said.find("does not exist"), std::string::npos) << said;
    EXPECT_NE(said.find("not a database"), std::string::npos) << said;
    EXPECT_NE(said.find("leaves its drive folder"), std::string::npos) << said;
}

TEST(DbConnectionOpen, PutsTheDatabaseInWalMode)
{
    TempDb db;
    // The file is first switched to a rollback journal, so a later "wal" can only come from
    // conn.open.
    db.exec("PRAGMA journal_mode=DELETE");
    DbConnection conn;
    ASSERT_TRUE(conn.open(TempDb::kConnection));
    sqlite3_stmt* stmt = nullptr;
    // handle() exposes the raw sqlite3 connection, so the journal mode is read through the SQLite
    // C API rather than through the recordset.
    ASSERT_EQ(sqlite3_prepare_v2(conn.handle(), "PRAGMA journal_mode", -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
}

TEST_F(DbLayer, EachFaultIsSaidOnceUntilTheSameStepSucceeds)
{
    db.exec("DELETE FROM sl_void");
    // On an empty sl_void, each call fails at the same step, because update has no row to write.
    auto writeIds = [&] {
        rs.open("select * from  sl_void");
        rs.setFieldInt32(0, 1);
        rs.update();
        rs.close();
    };
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        // The search restarts one character after each match, so overlapping matches would also
        // count.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };

    // Five failing runs, one success, then two more failures must say the fault exactly twice. It
    // is said once for the first run and once again after the success ended it. Two newlines in
    // all mean nothing else is said.
    CaptureStderr();
    for (int i = 0; i < 5; ++i)
        writeIds();
    db.exec("INSERT INTO sl_void VALUES (0, 0, 0, 0)");
    writeIds(); // succeeds: the fault is over
    db.exec("DELETE FROM sl_void");
    writeIds();
    writeIds();
    const std::string said = GetCapturedStderr();
    EXPECT_EQ(count(said, "cannot write sl_void: it has no row to write"), 2u) << said;
    EXPECT_EQ(count(said, "\n"), 2u) << said;
    // The message must also carry the Windows-style database path.
    EXPECT_NE(said.find("d:\\Pvlog\\Rdatabj.mdb"), std::string::npos) << said;
}

} // namespace

// Sets the largest file size this process may write, for one scope.
class FileSizeLimit {
public:
    // Saves the current limit, then ignores SIGXFSZ so that writing past the limit fails with an
    // error instead of ending the process. It lowers only the soft limit and keeps the hard limit,
    // so the destructor is allowed to raise it again.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a dead process
        const rlimit limit{bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // Restores both the saved limit and the signal handler, so later tests write without a
        // cap.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(DbLayer, UpdateFailsWhenItsCommitCannotReachTheDisk)
{
    // A TRUNCATE checkpoint empties the write-ahead log, so the commit must grow that file from
    // nothing past the 1024-byte limit.
    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    CaptureStderr();
    // stored starts true, so a false result can only come from update.
    bool stored = true;
    {
        // Room for what is said, not for a page of the log.
        const FileSizeLimit noRoom(1024);
        ASSERT_TRUE(rs.open("select * from  pv_data where w_id=1"));
        ASSERT_TRUE(rs.addNew());
        ASSERT_TRUE(rs.setFieldInt32(0, 1));
        stored = rs.update();
        // Closing inside the scope ends the recordset's use before the limit is lifted.
        rs.close();
    }
    const std::string said = GetCapturedStderr();
    EXPECT_FALSE(stored);
    EXPECT_NE(said.find("cannot write pv_data"), std::string::npos) << said;
    // The failed commit leaves no row behind.
    EXPECT_EQ(db.value("select count(*) from pv_data"), 0);

    // Once there is room again the same write goes through.
    ASSERT_TRUE(rs.open("select * from  pv_data where w_id=1"));
    ASSERT_TRUE(rs.addNew());
    ASSERT_TRUE(rs.setFieldInt32(0, 1));
    EXPECT_TRUE(rs.update());
    EXPECT_EQ(db.value("select count(*) from pv_data"), 1);
}
