// vextral-initdb, run as the run command runs it.
#include "program_run.h"
#include "temp_db.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sqlite3.h>

namespace {

// Runs vextral-initdb with `args` and returns its exit status (-1 when it
// did not exit normally); what it says is dropped.
int runInitdb(const std::vector<std::string>& args)
{
    return runProgram(VEXTRAL_INITDB_PATH, args).status;
}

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
    EXPECT_EQ(runInitdb({"--replace", db.file().string()}), 0);
    EXPECT_FALSE(std::filesystem::exists(db.file().string() + "-wal"));
    EXPECT_EQ(db.value("select w_cur from sl_void"), 0);

    // Nothing else is left beside it.
    size_t entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(db.file().parent_path()))
        ++entries;
    EXPECT_EQ(entries, 1u);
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
