// vextral-initdb, run as the run command runs it.
#include "program_run.h"
#include "temp_db.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs vextral-initdb with `args` and returns its exit status (-1 when it
// did not exit normally); what it says on standard output goes to `said`.
int runInitdb(const std::vector<std::string>& args, std::string* said = nullptr)
{
    const ProgramRun run = runProgram(VEXTRAL_INITDB_PATH, args);
    if (said) *said = run.out;
    return run.status;
}

// 1 when SQLite finds the file sound.
constexpr const char* kIntegrityOk =
    "select count(*) from pragma_integrity_check where integrity_check = 'ok'";

struct ColumnInfo {
    std::string name;
    std::string type;
    bool primaryKey;
    bool operator==(const ColumnInfo&) const = default;
};

std::vector<ColumnInfo> columns(const std::filesystem::path& file, const std::string& table)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, ("PRAGMA table_info(" + table + ")").c_str(), -1, &stmt, nullptr);
    std::vector<ColumnInfo> out;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out.push_back({reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                       reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)),
                       sqlite3_column_int(stmt, 5) == 1});
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

std::vector<ColumnInfo> ringColumns(const char* id)
{
    std::vector<ColumnInfo> out{{id, "INTEGER", true}};
    for (const char* name :
         {"w_date", "w_time", "w_pv", "w_op", "w_sv", "w_pv1", "w_pv2", "w_sv1", "w_sv2", "w_alm1"})
        out.push_back({name, "REAL", false});
    return out;
}

TEST(Initdb, CreatesTheThreeTablesInTheirColumnOrder)
{
    TempDb db; // made by vextral-initdb, folders included
    EXPECT_EQ(columns(db.file(), "sl_void"),
              (std::vector<ColumnInfo>{{"w_cur", "INTEGER", false},
                                       {"w_cur2", "INTEGER", false},
                                       {"lw_cur", "INTEGER", false},
                                       {"lw_cur2", "INTEGER", false}}));
    EXPECT_EQ(columns(db.file(), "pv_data"), ringColumns("w_id"));
    EXPECT_EQ(columns(db.file(), "Lpv_wdjl"), ringColumns("lw_id"));
    EXPECT_EQ(db.query("select * from sl_void"), (std::vector<std::vector<double>>{{0, 0, 0, 0}}));
    EXPECT_EQ(db.value("select count(*) from pv_data"), 0);
    for (const char* table : {"pv_data", "Lpv_wdjl"}) {
        const std::string plan =
            "EXPLAIN QUERY PLAN select * from " + std::string(table) + " order by w_date, w_time";
        // The index serves the sort: no temporary tree is built.
        EXPECT_EQ(db.query(plan).size(), 1u) << table;
    }
}

TEST(Initdb, LeavesAnExistingFileAloneUnlessToldToReplaceIt)
{
    TempDb db;
    db.exec("UPDATE sl_void SET w_cur = 77");
    EXPECT_EQ(runInitdb({db.file().string()}), 1);
    EXPECT_EQ(db.value("select w_cur from sl_void"), 77);

    // A write-ahead log of the old file must not be laid over the new one.
    std::ofstream(db.file().string() + "-wal") << "stale";
    std::ofstream(db.file().string() + "-journal") << "stale";
    EXPECT_EQ(runInitdb({"--replace", db.file().string()}), 0);
    EXPECT_FALSE(std::filesystem::exists(db.file().string() + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(db.file().string() + "-journal"));
    EXPECT_EQ(db.value("select w_cur from sl_void"), 0);

    // Nothing else is left beside it.
    size_t entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(db.file().parent_path()))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

// A log, shared memory or journal beside a missing file can only be a
// removed file's, which its connections may still use: a new file must not
// take them for its own.
TEST(Initdb, MakesAMissingFileWithoutTheCompanionsOfARemovedOne)
{
    TempDb db;
    db.exec("UPDATE sl_void SET w_cur = 77");
    const std::string file = db.file().string();
    // A connection on the file, with a record in its log.
    sqlite3* old = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &old, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_exec(old,
                 "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                 "UPDATE sl_void SET w_cur = 78",
                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(std::filesystem::exists(file + "-wal"));
    ASSERT_TRUE(std::filesystem::exists(file + "-shm"));
    std::ofstream(file + "-journal") << "hot";
    std::filesystem::remove(file);

    std::string said;
    ASSERT_EQ(runInitdb({file}, &said), 0);
    for (const char* end : {"-wal", "-shm", "-journal"}) {
        EXPECT_NE(said.find("removed " + file + end), std::string::npos) << said;
        EXPECT_FALSE(std::filesystem::exists(file + end)) << end;
    }
    EXPECT_EQ(db.value(kIntegrityOk), 1);
    EXPECT_EQ(db.value("select w_cur from sl_void"), 0) << "a new file";

    // The old connection goes on in its own file, which no path names.
    EXPECT_EQ(sqlite3_exec(old, "UPDATE sl_void SET w_cur = 79", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(db.value("select w_cur from sl_void"), 0);
    sqlite3_close_v2(old);
    EXPECT_EQ(db.value("select w_cur from sl_void"), 0);

    // An existing file keeps its companions, and nothing is said.
    std::ofstream(file + "-journal") << "its own";
    ASSERT_EQ(runInitdb({file}, &said), 1);
    EXPECT_TRUE(std::filesystem::exists(file + "-journal"));
    EXPECT_EQ(said, "");
    std::filesystem::remove(file + "-journal");
}

// What stands at the path before and after: its kind and, for a link, where it points.
std::string standing(const std::filesystem::path& path)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return "nothing";
    if (S_ISLNK(st.st_mode)) return "link to " + std::filesystem::read_symlink(path).string();
    if (S_ISDIR(st.st_mode)) return "directory";
    if (S_ISFIFO(st.st_mode)) return "fifo";
    if (S_ISCHR(st.st_mode)) return "char device";
    return S_ISREG(st.st_mode) ? "file" : "other";
}

// Whatever is at the path and is no regular file is refused, with or without
// --replace, in one line that says what it is; it is left as it was.
TEST(Initdb, RefusesAPathThatIsNoRegularFile)
{
    TempDb db(TempDb::Start::Missing);
    const std::filesystem::path dir = db.file().parent_path();
    struct Case {
        const char* what;
        std::function<std::filesystem::path()> make;
        const char* said;
    };
    const Case cases[] = {
        {"a directory",
         [&] {
             std::filesystem::create_directories(dir / "Rdatabj.mdb");
             return dir / "Rdatabj.mdb";
         },
         "it is a directory, not a database file"},
        {"a FIFO",
         [&] {
             mkfifo((dir / "fifo.mdb").c_str(), 0600);
             return dir / "fifo.mdb";
         },
         "it is a FIFO, not a database file"},
        {"a character device", [] { return std::filesystem::path("/dev/null"); },
         "it is a character device, not a database file"},
        {"a link to a device",
         [&] {
             std::filesystem::create_symlink("/dev/null", dir / "null.mdb");
             return dir / "null.mdb";
         },
         "it is a character device, not a database file"},
        {"a link that loops",
         [&] {
             std::filesystem::create_symlink("loop.mdb", dir / "loop.mdb");
             return dir / "loop.mdb";
         },
         "it is a symbolic link that loops, not a database file"},
        {"a link to nothing",
         [&] {
             std::filesystem::create_symlink("gone.mdb", dir / "dangling.mdb");
             return dir / "dangling.mdb";
         },
         "it is a symbolic link to nothing, not a database file"},
    };
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path path = c.make();
        const std::string before = standing(path);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{path.string()}, {"--replace", path.string()}}) {
            const ProgramRun run = runProgram(VEXTRAL_INITDB_PATH, args);
            EXPECT_EQ(run.status, 1) << args.size();
            EXPECT_EQ(run.err, "vextral-initdb: " + path.string() + ": " + c.said +
                                   "; it is left "
                                   "as it is\n");
            EXPECT_EQ(standing(path), before);
        }
    }
    EXPECT_EQ(standing(dir / "gone.mdb"), "nothing") << "a dangling link is not followed";
}

TEST(Initdb, RefusesAWrongCommandLine)
{
    TempDb db(TempDb::Start::Missing);
    const std::string file = db.file().string();
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"--force", file}, {file, file}, {"--replace"}, {""}})
        EXPECT_EQ(runInitdb(args), 2) << args.size();
    EXPECT_FALSE(std::filesystem::exists(db.file()));
}

} // namespace
