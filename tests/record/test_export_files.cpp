// vextral-export beside a station that records: it never writes, empties or
// makes one of the database's own files (the database, its write-ahead log,
// shared memory and rollback journal), by whatever name or link it is given
// one, and its read leaves the log and the shared memory byte for byte as the
// recorder keeps them while still giving every committed record.
#include "export_fixture.h"

#include <fstream>

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ExportFiles : public ExportTest {
protected:
    // The recorder writes four records, 12:00:00 to 12:00:03, and keeps its
    // log open.
    void SetUp() override
    {
        ExportTest::SetUp();
        load();
        setValues({500, 20, 510, 499, 12.5f, 510, 400, 0});
        run(3);
        ASSERT_TRUE(fs::exists(companion("-wal")));
        ASSERT_TRUE(fs::exists(companion("-shm")));
    }

    fs::path companion(const std::string& suffix) const
    {
        return fs::path(db.file().string() + suffix);
    }
    // The log and the shared memory as they are now.
    std::pair<std::string, std::string> logBytes() const
    {
        return {bytesOf(companion("-wal")), bytesOf(companion("-shm"))};
    }
    // The times of the records a CSV export gives.
    static std::vector<std::string> times(const ProgramRun& run)
    {
        std::vector<std::string> out;
        for (const std::string& line : lines(run.out))
            if (line.starts_with("2024")) out.push_back(line.substr(11, 8));
        return out;
    }
    TempDir dir;
};

TEST_F(ExportFiles, RefusesEveryPathToTheDatabasesOwnFilesAndLeavesThemAsTheyWere)
{
    const std::string wal = companion("-wal"), shm = companion("-shm");
    const std::string journal = companion("-journal"); // does not exist
    fs::create_symlink(wal, dir / "wal-link");
    fs::create_symlink(dir / "wal-link", dir / "link-to-link");
    fs::create_symlink(journal, dir / "journal-link");
    fs::create_hard_link(shm, dir / "shm-hard");
    fs::create_symlink(db.file().parent_path(), dir / "pvlog");
    fs::create_symlink(db.file(), dir / "db-link");
    const std::string folder = db.file().parent_path().string();
    const std::string database = db.file().string();
    const char* kDb = "the recording database";
    const char* kWal = "the recording database's write-ahead log";
    const char* kShm = "the recording database's shared memory";
    const char* kJournal = "the recording database's rollback journal";
    const struct {
        std::string path;
        std::string what;
        std::vector<std::string> more = {};
    } cases[] = {
        {database, kDb},
        {wal, kWal},
        {shm, kShm},
        {journal, kJournal},
        {(dir / "wal-link").string(), kWal},
        {(dir / "link-to-link").string(), kWal},
        {(dir / "journal-link").string(), kJournal},
        {(dir / "shm-hard").string(), kShm},
        {(dir / "pvlog" / "Rdatabj.mdb-wal").string(), kWal},
        {(dir / "pvlog" / "Rdatabj.mdb-journal").string(), kJournal},
        {folder + "/../Pvlog/./Rdatabj.mdb-shm", kShm},
        {(dir / "db-link").string(), kDb},
        {wal, kWal, {"--db", (dir / "db-link").string()}},
        {database + "-journal", kJournal, {"--db", (dir / "pvlog" / "Rdatabj.mdb").string()}},
    };
    const auto before = logBytes();
    for (const auto& c : cases) {
        for (const char* output : {"--csv", "--png"}) {
            std::vector<std::string> args = c.more;
            args.insert(args.end(), {output, c.path});
            const ProgramRun run = exportRecords(args);
            EXPECT_EQ(run.status, 1) << c.path;
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err,
                      "vextral-export: " + c.path + " is " + c.what + "; it is only read\n");
        }
    }
    // Standard output opened onto the log, without emptying it.
    const ProgramRun onto =
        runProgram("/bin/sh", {"-c", "exec \"$0\" 1<>\"$1\"", VEXTRAL_EXPORT_PATH, wal});
    EXPECT_EQ(onto.status, 1);
    EXPECT_EQ(onto.err,
              "vextral-export: standard output is " + std::string(kWal) + "; it is only read\n");

    EXPECT_EQ(logBytes(), before);
    EXPECT_FALSE(fs::exists(journal));
    tick(1000);
    EXPECT_EQ(db.value("select count(*) from pv_data"), 5);
}

// The recorder commits its record after its last read: the export still
// gives it, and neither the log nor the shared memory changes by its read.
TEST_F(ExportFiles, AnExportBesideTheRecorderSeesEveryCommittedRecordAndWritesNothing)
{
    const auto before = logBytes();
    const ProgramRun first = exportRecords();
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(times(first),
              (std::vector<std::string>{"12:00:00", "12:00:01", "12:00:02", "12:00:03"}));
    EXPECT_EQ(logBytes(), before);

    tick(1000);
    EXPECT_EQ(times(exportRecords()), (std::vector<std::string>{"12:00:00", "12:00:01", "12:00:02",
                                                                "12:00:03", "12:00:04"}));
    const ProgramRun slow = exportRecords({"--ring", "slow", "--png", (dir / "c.png").string()});
    EXPECT_EQ(slow.status, 0);
    EXPECT_EQ(slow.err, "");
}

// A copy of the files taken while the recorder writes is what a station
// killed in its stride leaves: a log nobody keeps. It is read as it is.
TEST_F(ExportFiles, TheLogOfAStationThatDiedIsReadAndLeftAsItIs)
{
    tick(1000);
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::copy_file(companion(suffix), dir / (std::string("copy.mdb") + suffix));
    const auto wal = bytesOf(dir / "copy.mdb-wal"), shm = bytesOf(dir / "copy.mdb-shm");
    const ProgramRun run = exportRecords({"--db", (dir / "copy.mdb").string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(times(run), (std::vector<std::string>{"12:00:00", "12:00:01", "12:00:02", "12:00:03",
                                                    "12:00:04"}));
    EXPECT_EQ(bytesOf(dir / "copy.mdb-wal"), wal);
    EXPECT_EQ(bytesOf(dir / "copy.mdb-shm"), shm);
    EXPECT_FALSE(fs::exists(dir / "copy.mdb-journal"));
}

} // namespace
