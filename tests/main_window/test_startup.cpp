// Start-up: the splash hands over to the main window, the hidden poller and
// the hidden recorder after seven 200 ms ticks and one 100 ms tick.
#include "main_window_fixture.h"

#include "main_window/frm_splash.h"
#include "record/mscom.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sqlite3.h>
#include <string>

namespace {

// Fixture for a start with the database file already made. Each test calls startStation itself, so
// SetUp only resets the process state, points the drives root at the fixture's temporary tree and
// runs the init tool on the file the recorder writes into.
class Startup : public MainWindowTest {
protected:
    void SetUp() override
    {
        resetProcessState();
        // The handler counts end-program requests in programEnds.
        setEndProgramHandler([this] { ++programEnds; });
        setenv("VEXTRAL_DRIVES", drives.path().c_str(), 1);
        // The recorder that start-up loads writes into it.
        const auto db = drives / "d/Pvlog/Rdatabj.mdb";
        // The init tool runs through the shell with the path in single quotes. A non-zero exit is
        // a fatal failure in SetUp, so the test body does not run against a missing or half-made
        // file.
        ASSERT_EQ(
            std::system((std::string(VEXTRAL_INITDB_PATH) + " '" + db.string() + "'").c_str()), 0);
    }
    void TearDown() override
    {
        // While CloseGuard is set the splash refuses to close, as the close-request test shows. It
        // is cleared first so the unload succeeds whenever a test leaves the splash loaded.
        if (frmSplash* splash = loadedForm<frmSplash>()) splash->CloseGuard = false;
        unloadForm<frmSplash>();
        unloadForm<mscom>();
        MainWindowTest::TearDown();
    }
};

} // namespace

// Drives the splash's timers by hand. Timer2 counts SplashTicks up on its first six firings; the
// seventh sets it back to 0, stops Timer2 and starts Timer1; one firing of Timer1 then replaces
// the splash with the main window, the poller and the recorder.
TEST_F(Startup, SplashTicksSevenTimesThenShowsTheMainWindowAndLoadsPollerAndRecorder)
{
    startStation();
    frmSplash* splash = loadedForm<frmSplash>();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->Label1->text(), "系统正在初始化数据引擎，请稍后。。。。。。");
    // YSpan is checked again after the hand-over, so start-up must leave it at 1500.
    EXPECT_EQ(YSpan, 1500);
    EXPECT_EQ(splash->Timer2.Interval(), 200);
    EXPECT_EQ(splash->Timer1.Interval(), 100);
    EXPECT_TRUE(splash->Timer2.Enabled());
    EXPECT_FALSE(splash->Timer1.Enabled());

    for (int tick = 1; tick <= 6; ++tick) {
        splash->Timer2.fire();
        EXPECT_EQ(splash->SplashTicks, tick);
        EXPECT_FALSE(splash->Timer1.Enabled());
    }
    // On the seventh tick nothing new is loaded yet; the hand-over waits for Timer1.
    splash->Timer2.fire();
    EXPECT_EQ(splash->SplashTicks, 0);
    EXPECT_FALSE(splash->Timer2.Enabled());
    EXPECT_TRUE(splash->Timer1.Enabled());
    EXPECT_EQ(loadedForm<ssqx>(), nullptr) << "nothing else before the last tick";
    EXPECT_EQ(loadedForm<Met1>(), nullptr);

    splash->Timer1.fire();
    EXPECT_EQ(loadedForm<frmSplash>(), nullptr);
    ssqx* main = loadedForm<ssqx>();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    Met1* poller = loadedForm<Met1>();
    ASSERT_NE(poller, nullptr);
    EXPECT_FALSE(poller->isVisible());
    EXPECT_FALSE(poller->Timer1.Enabled()) << "the poller waits for Open";
    mscom* recorder = loadedForm<mscom>();
    ASSERT_NE(recorder, nullptr);
    EXPECT_FALSE(recorder->isVisible());
    EXPECT_TRUE(recorder->Timer1.Enabled()) << "the recorder records from start-up on";
    EXPECT_EQ(YSpan, 1500);
}

// The same hand-over on running Qt timers. With the intervals checked above it is due after about
// 7 × 200 + 100 = 1500 ms, and the 20 ms check quits as soon as the main window is loaded.
TEST_F(Startup, OnThePlatformsTimersTheMainWindowFollowsTheSplash)
{
    startStation();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (loadedForm<ssqx>()) loop.quit();
    });
    check.start(20);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit); // a start-up that never comes
    loop.exec();
    // A start-up that reached the minute bound fails here instead of hanging.
    ASSERT_NE(loadedForm<ssqx>(), nullptr);
    EXPECT_EQ(loadedForm<frmSplash>(), nullptr);
    EXPECT_TRUE(loadedForm<ssqx>()->isVisible());
    EXPECT_FALSE(loadedForm<Met1>()->Timer1.Enabled());
}

// A refused close must not disturb the count. After three ticks the splash stays loaded, visible
// and ticking, and four more ticks plus Timer1 still hand over on the seventh tick.
TEST_F(Startup, ACloseRequestOnTheSplashIsRefusedAndTheHandOverComesOnTime)
{
    startStation();
    frmSplash* splash = loadedForm<frmSplash>();
    ASSERT_NE(splash, nullptr);
    for (int tick = 1; tick <= 3; ++tick)
        splash->Timer2.fire();
    // As a window manager's close key or a session manager asks.
    EXPECT_FALSE(splash->close());
    EXPECT_EQ(loadedForm<frmSplash>(), splash);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->Timer2.Enabled());
    EXPECT_EQ(splash->SplashTicks, 3);

    for (int tick = 4; tick <= 7; ++tick)
        splash->Timer2.fire();
    splash->Timer1.fire();
    EXPECT_EQ(loadedForm<frmSplash>(), nullptr);
    ASSERT_NE(loadedForm<ssqx>(), nullptr);
    EXPECT_TRUE(loadedForm<ssqx>()->isVisible());
    ASSERT_NE(loadedForm<Met1>(), nullptr);
    ASSERT_NE(loadedForm<mscom>(), nullptr);
    EXPECT_TRUE(loadedForm<mscom>()->Timer1.Enabled());
}

namespace {

// A first start: a fresh home without a database.
class FirstStart : public MainWindowTest {
protected:
    // No init tool runs here, so the database file does not exist when the station starts.
    void SetUp() override
    {
        resetProcessState();
        setEndProgramHandler([this] { ++programEnds; });
        setenv("VEXTRAL_DRIVES", drives.path().c_str(), 1);
    }
    void TearDown() override
    {
        if (frmSplash* splash = loadedForm<frmSplash>()) splash->CloseGuard = false;
        unloadForm<frmSplash>();
        unloadForm<mscom>();
        MainWindowTest::TearDown();
    }
    std::filesystem::path file() const { return drives / "d/Pvlog/Rdatabj.mdb"; }
    // A value of a select on the file, or -1 when it cannot be read.
    double value(const std::string& sql) const
    {
        sqlite3* db = nullptr;
        double out = -1;
        sqlite3_stmt* stmt = nullptr;
        // Any failure to open, prepare or step leaves -1. A NULL result, such as max(w_id) over an
        // empty table, reads as 0.0 through sqlite3_column_double.
        if (sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            out = sqlite3_column_double(stmt, 0);
        // Finalize and close run on every path, and both accept a null handle.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return out;
    }
    // Runs the platform's timers until `done`, for at most a minute.
    static void runUntil(const std::function<bool()>& done)
    {
        // No failure is raised when the minute runs out; callers check their condition again
        // afterwards.
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (done()) loop.quit();
        });
        check.start(20);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

} // namespace

TEST_F(FirstStart, MakesTheDatabaseSaysSoOnceAndRecordsIntoIt)
{
    // Stderr is captured from before the start so that the station's message about the missing
    // file is caught.
    testing::internal::CaptureStderr();
    startStation();
    // value gives -1 while the file or the table is missing, so the wait ends only once a row is
    // written.
    runUntil([&] { return value("select count(*) from pv_data") >= 1; });
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_GE(value("select count(*) from pv_data"), 1) << "a first record";
    // integrity_check yields a single row 'ok' for a sound file, so the count is 1.
    EXPECT_EQ(value("select count(*) from pragma_integrity_check where integrity_check = 'ok'"), 1);
    const std::string made = "was missing; it is made anew, empty, and the records go into it";
    ASSERT_NE(said.find(made), std::string::npos) << said;
    // When the first and last occurrences sit at the same place, the message appears exactly once.
    EXPECT_EQ(said.find(made), said.rfind(made)) << "said once: " << said;
    size_t lines = 0; // of the station's own; the platform may add its notes
    for (size_t at = said.find("vextral:"); at != std::string::npos;
         at = said.find("vextral:", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << said;
}

TEST_F(FirstStart, LeavesAnExistingFileAsItWas)
{
    ASSERT_EQ(
        std::system((std::string(VEXTRAL_INITDB_PATH) + " '" + file().string() + "'").c_str()), 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    // This adds a notes table, a pv_data row with w_id 1, and both sl_void cursors set to 1. The
    // TRUNCATE checkpoint writes the WAL back into the main file, so the byte snapshot below holds
    // them.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('batch 7');"
                           "INSERT INTO pv_data (w_id, w_date, w_time, w_pv) VALUES (1, 45000, "
                           "0.5, 812.5); UPDATE sl_void SET w_cur = 1, w_cur2 = 1;"
                           "PRAGMA wal_checkpoint(TRUNCATE)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const auto bytes = [&] {
        std::ifstream in(file(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    // The total length of the schema's SQL text changes if a table is added or rewritten.
    const double schema = value("select sum(length(sql)) from sqlite_master");

    startStation();
    // Read right after startStation, before any timer has run.
    EXPECT_EQ(bytes(), before) << "the splash makes nothing over it";
    // A w_id of 2 or more is a record written after the inserted row 1.
    runUntil([&] { return value("select max(w_id) from pv_data") >= 2; });
    EXPECT_EQ(value("select sum(length(sql)) from sqlite_master"), schema);
    EXPECT_EQ(value("select w_pv from pv_data where w_id = 1 and w_date = 45000"), 812.5);
    EXPECT_EQ(value("select count(*) from notes where text = 'batch 7'"), 1);
}
