// The recorder on files that are not what it expects: a missing one is made,
// an id no record can have starts the ring again, a table without the
// record's columns and another program's file are named and never written.
#include "platform/db_make.h"
#include "record/recording.h"
#include "recorder_fixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

std::string bytesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `text` said once and nothing else, and the windows' words for the fault.
void expectSaidOnce(const std::string& said, const std::string& text, const char* words)
{
    EXPECT_EQ(count(said, text), 1u) << said;
    EXPECT_EQ(count(said, "\n"), 1u) << said;
    EXPECT_EQ(NotRecording, words);
}

constexpr const char* kIntegrityOk =
    "select count(*) from pragma_integrity_check where integrity_check = 'ok'";

class RecorderWithMissingFile : public RecorderTest {
protected:
    RecorderWithMissingFile() : RecorderTest(TempDb::Start::Missing) {}
};

TEST_F(RecorderWithMissingFile, MakesItAsVextralInitdbDoesAndRecordsIntoIt)
{
    CaptureStderr();
    load();
    tick(0);
    run(2);
    const std::string said = GetCapturedStderr();
    EXPECT_EQ(db.value(kIntegrityOk), 1);
    EXPECT_EQ(rows("pv_data").size(), 3u);
    EXPECT_EQ(ids(), (std::vector<double>{3, 3, 1, 1}));
    EXPECT_EQ(count(said, "was missing; it is made anew, empty, and the records go into it"), 1u)
        << said;
    EXPECT_EQ(count(said, "\n"), 1u) << said;
    EXPECT_EQ(NotRecording, "");

    // The tables and index of vextral-initdb, in its words.
    const auto schemaOf = [](const TempDb& d) {
        return d.query("select count(*), sum(length(sql)) from sqlite_master");
    };
    TempDb made;
    EXPECT_EQ(schemaOf(db), schemaOf(made));
}

// An id that no record can have is taken as 0, so the next record is 1; an
// id in range, and 0 of a fresh file, is taken as it is, without a word.
TEST_F(RecorderTest, TakesAnIdOutsideTheRingAsZeroAndSaysSoOnce)
{
    struct Case {
        double stored;
        double next;
        bool said;
    };
    const Case cases[] = {
        {-2147483648.0, 1, true}, {-1, 1, true},     {2147483647.0, 1, true},
        {65501, 1, true},         {0, 1, false},     {1, 2, false},
        {65499, 65500, false},    {65500, 1, false},
    };
    load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        db.exec("UPDATE sl_void SET w_cur = " + std::to_string(int64_t(c.stored)) +
                ", lw_cur = " + std::to_string(int64_t(c.stored)));
        CaptureStderr();
        tick(10000);
        tick(1000); // the id written is read back, in range
        const std::string said = GetCapturedStderr();
        EXPECT_EQ(
            db.value("select count(*) from pv_data where w_id = " + std::to_string(int(c.next))),
            1);
        EXPECT_EQ(ids()[2], c.next) << "Lpv_wdjl alike";
        EXPECT_EQ(count(said, "outside 1..65500; the next record is 1"), c.said ? 2u : 0u) << said;
        EXPECT_EQ(count(said, "sl_void holds " + std::to_string(int64_t(c.stored))),
                  c.said ? 2u : 0u)
            << said;
        EXPECT_EQ(count(said, "\n"), c.said ? 2u : 0u) << said;
    }
}

// A ring table without the columns of a record is named; nothing is written
// into it, and the other ring records as ever.
TEST_F(RecorderTest, NamesARingTableWithoutTheRecordsColumnsAndWritesNothingIntoIt)
{
    db.exec("DROP TABLE pv_data; CREATE TABLE pv_data (w_id INTEGER PRIMARY KEY, w_date REAL, "
            "w_time REAL)");
    CaptureStderr();
    load();
    tick(0);
    run(3);
    const std::string said = GetCapturedStderr();
    EXPECT_EQ(db.value("select count(*) from pv_data"), 0);
    EXPECT_EQ(rows("Lpv_wdjl").size(), 1u);
    expectSaidOnce(said, "cannot write pv_data: it has 3 columns, a record needs 11",
                   "pv_data lacks columns");
}

// Another program's SQLite file at the path: never switched to WAL, written
// or changed; said once, and the windows show that nothing is recorded.
TEST_F(RecorderWithMissingFile, LeavesAForeignFileByteForByte)
{
    struct Case {
        const char* what;
        const char* sql;
    };
    const Case cases[] = {
        {"no recording tables", "CREATE TABLE customers (id INTEGER, name TEXT);"
                                "INSERT INTO customers VALUES (1, 'x');"},
        {"tables of other names", "CREATE TABLE sl_voids (a, b, c, d); CREATE TABLE pv (a);"
                                  "CREATE INDEX pv_data ON pv (a);"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec.reset();
        std::filesystem::remove(db.file());
        std::filesystem::create_directories(db.file().parent_path());
        sqlite3* other = nullptr; // the other program, in the rollback-journal mode
        ASSERT_EQ(sqlite3_open(db.file().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        const std::string before = bytesOf(db.file());
        CaptureStderr();
        load();
        tick(0);
        run(3);
        const std::string said = GetCapturedStderr();
        EXPECT_EQ(bytesOf(db.file()), before);
        for (const char* end : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(std::filesystem::exists(db.file().string() + end)) << end;
        expectSaidOnce(said, "it is not a recording database", "not a recording database");
    }
}

// What stands at the path and is no file is named, not made over.
TEST_F(RecorderWithMissingFile, NamesWhatStandsAtThePath)
{
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path&);
        const char* said;
        const char* words;
    };
    const Case cases[] = {
        {"a directory",
         [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
         "is a directory, not a database file", "a directory at its path"},
        {"a FIFO", [](const std::filesystem::path& p) { mkfifo(p.c_str(), 0600); },
         "is a FIFO, not a database file", "a FIFO at its path"},
        {"a device",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/null", p); },
         "is a character device, not a database file", "a character device at its path"},
        {"a link that loops",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink(p.filename(), p); },
         "is a symbolic link that loops, not a database file",
         "a symbolic link that loops at its path"},
    };
    std::filesystem::create_directories(db.file().parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec.reset();
        c.make(db.file());
        CaptureStderr();
        load();
        tick(0);
        run(2);
        const std::string said = GetCapturedStderr();
        expectSaidOnce(said, db.file().string() + " " + c.said, c.words);
        EXPECT_NE(pathKind(db.file()), PathKind::File);
        rec.reset();
        std::filesystem::remove(db.file());
    }
}

} // namespace
