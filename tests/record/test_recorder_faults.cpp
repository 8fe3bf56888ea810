// The recorder on a database that fails: it never stops ticking, says each
// fault once, and records again as soon as the fault is gone.
#include "record/recording.h"
#include "recorder_fixture.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

size_t lines(const std::string& text)
{
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

class RecorderFaults : public RecorderTest {
protected:
    // Runs SQL on the recorder's own connection.
    void onRecorder(const std::string& sql)
    {
        ASSERT_EQ(sqlite3_exec(rec->connection.handle(), sql.c_str(), nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sql;
    }
    double rowCount() const { return db.value("select count(*) from pv_data").value_or(-1); }
};

TEST_F(RecorderFaults, LockedDatabase)
{
    load();
    tick(0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    CaptureStderr();
    run(3);
    const std::string said = GetCapturedStderr();
    EXPECT_EQ(LastTimeFast, TempDb::oleTime(at(12, 0, 3))) << "the tick goes on";
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(rowCount(), 1);

    tick(1000);
    EXPECT_EQ(rowCount(), 2) << "recording resumes";
    EXPECT_EQ(ids()[0], 2);
    EXPECT_NE(said.find("database is locked"), std::string::npos) << said;
    EXPECT_EQ(lines(said), 2u) << said; // the record and sl_void, each once
}

TEST_F(RecorderFaults, ReadOnlyAndFullDatabase)
{
    struct Case {
        const char* fault;
        const char* mend;
        const char* said;
    };
    const Case cases[] = {
        {"PRAGMA query_only=1", "PRAGMA query_only=0", "readonly database"},
        {"PRAGMA max_page_count=1", "PRAGMA max_page_count=1000000", "full"},
    };
    load();
    tick(0);
    for (const auto& c : cases) {
        onRecorder("PRAGMA wal_checkpoint(TRUNCATE)");
        onRecorder(c.fault);
        const double before = rowCount();
        CaptureStderr();
        // Enough rows to need pages the full database no longer has.
        for (int i = 0; i < 200; ++i)
            tick(1000);
        const std::string said = GetCapturedStderr();
        EXPECT_LT(rowCount(), before + 200) << c.fault;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_LE(lines(said), 3u) << said; // at most once for each table

        onRecorder(c.mend);
        const double mended = rowCount();
        tick(1000);
        EXPECT_EQ(rowCount(), mended + 1) << c.mend;
        EXPECT_EQ(ids()[0], db.value("select max(w_id) from pv_data")) << c.mend;
    }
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
        if (writable()) immutable_ = setImmutable(true);
    }
    ~UnwritableFile() { restore(); }
    void restore()
    {
        if (immutable_) setImmutable(false);
        immutable_ = false;
        std::filesystem::permissions(
            file_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
            std::filesystem::perm_options::add);
    }
    bool writable() const { return access(file_.c_str(), W_OK) == 0; }

private:
    bool setImmutable(bool on) const
    {
        const int fd = open(file_.c_str(), O_RDONLY);
        int flags = 0;
        bool done = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0) close(fd);
        return done;
    }

    std::filesystem::path file_;
    bool immutable_ = false;
};

TEST_F(RecorderFaults, FileReadOnlyAtLoadRecordsOnceItMayBeWritten)
{
    UnwritableFile readOnly(db.file());
    if (readOnly.writable()) GTEST_SKIP() << "no way here to make a file unwritable";
    CaptureStderr();
    load();
    run(3);
    EXPECT_EQ(LastTimeFast, TempDb::oleTime(at(12, 0, 3))) << "the tick goes on";
    EXPECT_EQ(rowCount(), 0);

    readOnly.restore();
    tick(1000);
    run(1);
    const std::string said = GetCapturedStderr();
    EXPECT_EQ(db.query("select w_id from pv_data order by w_id"), (Rows{{1}, {2}}));
    EXPECT_EQ(ids(), (std::vector<double>{2, 2, 0, 0})) << "the 10-s row is not due yet";
    EXPECT_NE(said.find("readonly database"), std::string::npos) << said;
    EXPECT_LE(lines(said), 3u) << said; // at most once for each table
}

TEST_F(RecorderFaults, CorruptTablePages)
{
    db.fillRing("pv_data", 1, 2000, at(8, 0, 0), 1);
    db.exec("UPDATE sl_void SET w_cur = 2000; PRAGMA wal_checkpoint(TRUNCATE)");
    {
        // Everything after the first page: the header still says "database".
        std::fstream f(db.file(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096);
        const std::string garbage(64 * 1024, '\xA5');
        f.write(garbage.data(), std::streamsize(garbage.size()));
    }
    load();
    CaptureStderr();
    for (int i = 0; i < 50; ++i)
        tick(1000);
    const std::string said = GetCapturedStderr();
    EXPECT_EQ(LastTimeFast, TempDb::oleTime(at(12, 0, 50)));
    EXPECT_GE(rec->FastId, 1) << "the ids go on in memory";
    EXPECT_NE(said.find("malformed"), std::string::npos) << said;
    EXPECT_LE(lines(said), 4u) << said;
}

TEST_F(RecorderFaults, SlVoidWithoutARowOrMissing)
{
    struct Case {
        const char* fault;
        const char* said;
        bool tableKept;
    };
    const Case cases[] = {
        {"DELETE FROM sl_void", "cannot write sl_void: it has no row to write", true},
        {"DROP TABLE sl_void", "cannot read sl_void: no such table: sl_void", false},
    };
    for (const auto& c : cases) {
        db.exec(std::string("DELETE FROM pv_data;") + c.fault);
        resetProcessState();
        Clock::set(at(12, 0, 0));
        load();
        CaptureStderr();
        run(3);
        const std::string said = GetCapturedStderr();
        // The recorder goes on from its own ids and cannot write them back.
        EXPECT_EQ(db.query("select w_id from pv_data order by w_id"), (Rows{{1}, {2}, {3}, {4}}))
            << c.fault;
        EXPECT_EQ(rec->SlowId, 1) << c.fault;
        if (c.tableKept) {
            EXPECT_EQ(db.value("select count(*) from sl_void"), 0);
        }
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(lines(said), 1u) << said;
    }
}

class RecorderWithoutDatabase : public RecorderTest {
protected:
    RecorderWithoutDatabase() : RecorderTest(TempDb::Start::Missing) {}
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
    EXPECT_FALSE(std::filesystem::exists(db.file())) << "the program never creates it";
    EXPECT_NE(said.find("does not exist"), std::string::npos) << said;
    EXPECT_EQ(lines(said), 1u) << said;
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
