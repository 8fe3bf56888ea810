// The recorder on a database that fails: it never stops ticking, says each
// fault once, and records again as soon as the fault is gone.
#include "file_flags.h"
#include "record/recording.h"
#include "recorder_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

size_t lines(const std::string& text)
{
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

// Makes a file unwritable for one scope: by its mode bits, and where they do
// not bind (the super-user) by the immutable flag. writable() tells whether
// either took.
class UnwritableFile {
public:
    explicit UnwritableFile(std::filesystem::path file) : file_(std::move(file))
    {
        std::filesystem::permissions(file_, std::filesystem::perms::owner_read |
                                                std::filesystem::perms::group_read |
                                                std::filesystem::perms::others_read);
        if (writable()) immutable_ = setImmutable(file_, true);
    }
    ~UnwritableFile() { restore(); }
    void restore()
    {
        if (immutable_) setImmutable(file_, false);
        immutable_ = false;
        std::filesystem::permissions(
            file_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
            std::filesystem::perm_options::add);
    }
    bool writable() const { return access(file_.c_str(), W_OK) == 0; }

private:
    std::filesystem::path file_;
    bool immutable_ = false;
};

class RecorderFaults : public RecorderTest {
protected:
    void TearDown() override
    {
        rec.reset();
        reader.reset();
        readOnly.reset();
        RecorderTest::TearDown();
    }

    // A fresh database and a recorder not yet loaded, at 12:00:00.
    void fresh()
    {
        rec.reset();
        reader.reset();
        readOnly.reset();
        std::error_code ec;
        for (const char* end : {"", "-wal", "-shm", ".moved", ".moved-wal", ".moved-shm"})
            std::filesystem::remove(db.file().string() + end, ec);
        db.create();
        resetProcessState();
        Clock::set(at(12, 0, 0));
    }
    // Runs SQL on the recorder's own connection.
    void onRecorder(const std::string& sql)
    {
        ASSERT_EQ(sqlite3_exec(rec->connection.handle(), sql.c_str(), nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sql;
    }
    void initdb(const std::string& options) const
    {
        const std::string command =
            std::string(VEXTRAL_INITDB_PATH) + " " + options + " '" + db.file().string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    std::filesystem::path moved() const { return db.file().string() + ".moved"; }
    // The rows of pv_data in the file moved away, read as a window would.
    int rowsInMovedFile() const
    {
        DbConnection c;
        c.open("Data Source=d:\\Pvlog\\Rdatabj.mdb.moved");
        DbRecordset rs;
        rs.setConnection(&c);
        rs.open("select * from pv_data");
        return rs.recordCount().value_or(-1);
    }

    // Another connection on the file, as a trend window holds one.
    std::unique_ptr<DbConnection> reader;
    std::unique_ptr<UnwritableFile> readOnly;
    bool unavailable = false; // the fault cannot be made here
    sqlite3* other = nullptr; // holds the write lock while set
};

// Each fault while the recorder ticks (or, marked, before it loads), then the
// mend; the row written after the mend is in the file that the path names.
TEST_F(RecorderFaults, EachFaultIsSaidOnceAndTheRecordAfterItsMendIsInTheFile)
{
    using Step = std::function<void()>;
    struct Case {
        const char* fault;
        bool beforeLoad;
        Step makeFault;
        int faultSeconds;
        int rowsDuring; // pv_data rows of the file at the path before the mend; -1 not read
        Step mend;
        std::vector<const char*> said;
        size_t lines;
        std::vector<double> after; // id, date, time of the row after the mend
        std::vector<double> ids;   // sl_void after the mend
        int rowsInMovedFile = -1;  // the moved file keeps what was recorded into it
    };
    const double day = 45429; // 17 May 2024
    auto at12 = [](int s) { return (12 * 3600 + s) / 86400.0; };
    // clang-format off
    const Case cases[] = {
        {"locked by another connection", false,
         [&] {
             ASSERT_EQ(sqlite3_open(db.file().c_str(), &other), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
                       SQLITE_OK);
         },
         3, 1,
         [&] {
             sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
             sqlite3_close(other);
             other = nullptr;
         },
         {"database is locked"}, 2, {2, day, at12(4)}, {2, 2, 1, 1}},
        {"read-only connection", false, [&] { onRecorder("PRAGMA query_only=1"); }, 3, 1,
         [&] { onRecorder("PRAGMA query_only=0"); }, {"readonly database"}, 2, {2, day, at12(4)},
         {2, 2, 1, 1}},
        // sl_void is written in place and goes on: 200 ids while the rows did not fit.
        {"disk full", false,
         [&] {
             onRecorder("PRAGMA wal_checkpoint(TRUNCATE)");
             onRecorder("PRAGMA max_page_count=1");
         },
         200, -1, [&] { onRecorder("PRAGMA max_page_count=1000000"); },
         {"database or disk is full"}, 1, {202, day, at12(201)}, {202, 202, 21, 21}},
        // Written again through a connection opened anew.
        {"file read-only at load", true,
         [&] {
             readOnly = std::make_unique<UnwritableFile>(db.file());
             unavailable = readOnly->writable();
         },
         3, 0, [&] { readOnly.reset(); }, {"readonly database"}, 3, {1, day, at12(4)},
         {1, 1, 0, 0}},
        {"sl_void without a row", true, [&] { db.exec("DELETE FROM sl_void"); }, 3, 4,
         [&] { db.exec("INSERT INTO sl_void VALUES (0, 0, 0, 0)"); },
         {"cannot write sl_void: it has no row to write"}, 1, {1, day, at12(4)}, {1, 1, 0, 0}},
        {"sl_void missing", true, [&] { db.exec("DROP TABLE sl_void"); }, 3, -1,
         [&] { initdb("--replace"); },
         {"cannot read sl_void: no such table: sl_void", "was replaced by another file"}, 2,
         {1, day, at12(4)}, {1, 1, 0, 0}},
        {"table pages corrupt", true,
         [&] {
             db.fillRing("pv_data", 1, 2000, at(8, 0, 0), 1);
             db.exec("UPDATE sl_void SET w_cur = 2000; PRAGMA wal_checkpoint(TRUNCATE)");
             // Everything after the first page: the header still says "database".
             std::fstream f(db.file(), std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(4096);
             const std::string garbage(64 * 1024, '\xA5');
             f.write(garbage.data(), std::streamsize(garbage.size()));
         },
         3, -1, [&] { initdb("--replace"); }, {"malformed", "was replaced by another file"}, 4,
         {1, day, at12(4)}, {1, 1, 0, 0}},
        {"replaced while recording", false, [&] { initdb("--replace"); }, 3, 3, [] {},
         {"was replaced by another file"}, 1, {4, day, at12(4)}, {4, 4, 0, 0}},
        {"moved away, a new one in its place", false,
         [&] {
             std::filesystem::rename(db.file(), moved());
             initdb("");
         },
         3, 3, [] {}, {"was replaced by another file"}, 1, {4, day, at12(4)}, {4, 4, 0, 0}, 1},
        {"moved away while a window reads it", false,
         [&] {
             reader = std::make_unique<DbConnection>();
             reader->open(TempDb::kConnection);
             std::filesystem::rename(db.file(), moved());
             initdb("");
         },
         3, 3, [&] { reader.reset(); }, {"was replaced by another file"}, 1, {4, day, at12(4)},
         {4, 4, 0, 0}, 1},
        // The recorder makes it anew at once: the records from the next second on are in it.
        {"removed", false, [&] { std::filesystem::remove(db.file()); }, 3, 3, [] {},
         {"was removed; it is made anew, empty, and the records go into it"}, 1,
         {4, day, at12(4)}, {4, 4, 0, 0}},
        {"missing at start", true, [&] { std::filesystem::remove(db.file()); }, 3, 4, [] {},
         {"was missing; it is made anew, empty, and the records go into it"}, 1,
         {5, day, at12(4)}, {5, 5, 1, 1}},
    };
    // clang-format on
    std::string unmade; // the faults that cannot be made here
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        fresh();
        CaptureStderr();
        unavailable = false;
        if (c.beforeLoad) c.makeFault();
        if (unavailable) {
            GetCapturedStderr();
            unmade += std::string(unmade.empty() ? "\"" : ", \"") + c.fault + "\"";
            continue;
        }
        load();
        tick(0);
        if (!c.beforeLoad) c.makeFault();
        run(c.faultSeconds);
        EXPECT_EQ(LastTimeFast, at12(c.faultSeconds)) << "the tick goes on";
        const int during =
            c.rowsDuring < 0 ? -1 : int(db.value("select count(*) from pv_data").value_or(-2));
        c.mend();
        tick(1000);
        const std::string said = GetCapturedStderr();

        EXPECT_EQ(during, c.rowsDuring);
        const Rows newest = db.query("select * from pv_data order by w_date desc, w_time desc");
        EXPECT_FALSE(newest.empty());
        if (!newest.empty()) {
            EXPECT_EQ(std::vector<double>(newest[0].begin(), newest[0].begin() + 3), c.after);
        }
        EXPECT_EQ(ids(), c.ids);
        for (const char* text : c.said)
            EXPECT_NE(said.find(text), std::string::npos) << said;
        EXPECT_EQ(lines(said), c.lines) << said;
        if (c.rowsInMovedFile >= 0) {
            EXPECT_EQ(rowsInMovedFile(), c.rowsInMovedFile);
        }
    }
    // The other rows have had their checks; a fault not made checked nothing, and says so.
    if (!unmade.empty()) GTEST_SKIP() << "no way here to make the fault " << unmade;
}

// The file removed and made anew at once by vextral-initdb, while the
// recorder and a window's connection still hold the removed file with its
// log, twenty times: each new file is sound, holds no row from before it was
// made, and takes the records from the next second on.
TEST_F(RecorderFaults, AFileMadeAnewRightAfterItsRemovalTakesNothingOfTheRemovedOne)
{
    load();
    reader = std::make_unique<DbConnection>();
    ASSERT_TRUE(reader->open(TempDb::kConnection));
    DbRecordset window;
    window.setConnection(reader.get());
    CaptureStderr();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        run(3);
        window.open("select * from  pv_data");
        window.close();
        // Records still in the log: no checkpoint has put them into the file.
        ASSERT_GT(std::filesystem::file_size(db.file().string() + "-wal"), 0u);
        const std::vector<double> made = stamp(Clock::now());
        std::filesystem::remove(db.file());
        initdb("");
        // A window opened at once, before the recorder follows the file.
        auto opened = std::make_unique<DbConnection>();
        ASSERT_TRUE(opened->open(TempDb::kConnection));
        window.setConnection(opened.get());
        window.open("select * from  pv_data");
        EXPECT_EQ(window.recordCount(), 0) << "the new file shows the removed one's rows";
        window.close();
        run(2);

        EXPECT_EQ(db.value("select count(*) from pragma_integrity_check "
                           "where integrity_check = 'ok'"),
                  1);
        const Rows fast = rows("pv_data");
        ASSERT_EQ(fast.size(), 2u) << "one row a second since it was made";
        for (const auto& row : fast)
            EXPECT_GT(stampOf(row), made);
        EXPECT_EQ(ids()[0], 2);
        // That window stays on its file, which the next round removes.
        reader = std::move(opened);
    }
    window.setConnection(nullptr);
    GetCapturedStderr();
}

// A directory where the file belongs: no database can be made there.
class RecorderWithoutDatabase : public RecorderTest {
protected:
    RecorderWithoutDatabase() : RecorderTest(TempDb::Start::Missing)
    {
        std::filesystem::create_directories(db.file());
    }
};

TEST_F(RecorderWithoutDatabase, KeepsCountingAndRaisingTheFlags)
{
    CaptureStderr();
    load();
    TrendOpen = true;
    tick(0);
    EXPECT_TRUE(NewRecFast);
    EXPECT_TRUE(NewRecSlow);
    NewRecFast = NewRecSlow = false;
    run(10);
    const std::string said = GetCapturedStderr();
    EXPECT_EQ(rec->FastId, 11);
    EXPECT_EQ(rec->SlowId, 2);
    EXPECT_EQ(LastTimeFast, TempDb::oleTime(at(12, 0, 10)));
    EXPECT_TRUE(NewRecFast);
    EXPECT_TRUE(NewRecSlow);
    EXPECT_TRUE(std::filesystem::is_directory(db.file())) << "nothing is made over it";
    EXPECT_NE(said.find(db.file().string() + " is a directory, not a database file"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("does not exist"), std::string::npos) << said;
    EXPECT_EQ(lines(said), 1u) << said;
    EXPECT_EQ(NotRecording, "a directory at its path");
}

TEST_F(RecorderWithoutDatabase, IdsWrapInMemoryToo)
{
    CaptureStderr();
    load();
    rec->FastId = ID_RING - 1;
    tick(0);
    EXPECT_EQ(rec->FastId, ID_RING);
    tick(1000);
    EXPECT_EQ(rec->FastId, 1);
    GetCapturedStderr();
}

} // namespace
