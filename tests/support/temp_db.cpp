/*
 * Gives each test a temporary drive folder, with VEXTRAL_DRIVES pointed at it for the object's
 * lifetime and set back to its old value, or removed, afterwards. It can also fill that folder
 * with a database made by the vextral-initdb child process. Every helper that touches the database
 * opens its own short-lived connection through Db, so no connection is held between calls, and the
 * station under test can use the file in between.
 */
#include "temp_db.h"

#include <cmath>
#include <cstdlib>
#include <spawn.h>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/wait.h>

extern char** environ;

namespace {

// A connection of the fixture's own, closed when it goes.
struct Db {
    sqlite3* db = nullptr;
    explicit Db(const std::filesystem::path& file)
    {
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + file.string());
        // While another connection holds a lock, SQLite retries for up to five seconds instead of
        // failing at once with SQLITE_BUSY.
        sqlite3_busy_timeout(db, 5000);
    }
    ~Db() { sqlite3_close(db); }
    void fail(const std::string& sql) const
    {
        throw std::runtime_error(sql + ": " + sqlite3_errmsg(db));
    }
};

} // namespace

TempDb::TempDb(Start start)
{
    // The old value is saved before it is overwritten. When the variable was unset, oldDrives_
    // stays empty and the destructor unsets it again.
    if (const char* old = std::getenv("VEXTRAL_DRIVES")) oldDrives_ = old;
    setenv("VEXTRAL_DRIVES", dir_.path().c_str(), 1);
    if (start == Start::Created) create();
}

TempDb::~TempDb()
{
    if (oldDrives_)
        setenv("VEXTRAL_DRIVES", oldDrives_->c_str(), 1);
    else
        unsetenv("VEXTRAL_DRIVES");
}

void TempDb::create() const
{
    const std::string file = this->file().string();
    char* argv[] = {const_cast<char*>(VEXTRAL_INITDB_PATH), const_cast<char*>(file.c_str()),
                    nullptr};
    pid_t pid = 0;
    int status = 0;
    // Any of these throws: the spawn fails, waitpid reports another process, the tool ends by a
    // signal, or it exits with a nonzero code.
    if (posix_spawn(&pid, VEXTRAL_INITDB_PATH, nullptr, nullptr, argv, environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("vextral-initdb failed on " + file);
}

void TempDb::exec(const std::string& sql) const
{
    Db db(file());
    if (sqlite3_exec(db.db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) db.fail(sql);
}

std::vector<std::vector<double>> TempDb::query(const std::string& sql) const
{
    Db db(file());
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db.db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) db.fail(sql);
    std::vector<std::vector<double>> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto& row = rows.emplace_back();
        // Each row has exactly column_count entries. A non-null value goes through SQLite's
        // conversion to double, so text columns come out as numbers.
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            row.push_back(
                sqlite3_column_type(stmt, c) == SQLITE_NULL ? NAN : sqlite3_column_double(stmt, c));
    }
    sqlite3_finalize(stmt);
    // Any result other than SQLITE_DONE means sqlite3_step stopped with an error. The statement is
    // finalized first, so it is freed before the throw.
    if (rc != SQLITE_DONE) db.fail(sql);
    return rows;
}

std::optional<double> TempDb::value(const std::string& sql) const
{
    const auto rows = query(sql);
    // Only the first column of the first row is used; any further rows or columns are ignored.
    if (rows.empty() || rows[0].empty()) return std::nullopt;
    return rows[0][0];
}

void TempDb::fillRing(const std::string& table, int first, int count, const QDateTime& start,
                      int stepSeconds) const
{
    Db db(file());
    const std::string sql =
        "INSERT OR REPLACE INTO " + table + " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db.db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) db.fail(sql);
    // All count rows go in one transaction. For example, first 10, count 3 and step 60 give ids
    // 10, 11 and 12 at start, +60 s and +120 s, and row 11 holds 11..18 in columns 4..11.
    sqlite3_exec(db.db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < count; ++i) {
        const int id = first + i;
        // The product is taken in qint64, so a large i times stepSeconds cannot overflow int.
        const QDateTime t = start.addSecs(qint64(i) * stepSeconds);
        sqlite3_bind_int(stmt, 1, id);
        sqlite3_bind_double(stmt, 2, oleDate(t));
        sqlite3_bind_double(stmt, 3, oleTime(t));
        for (int c = 0; c < 8; ++c)
            sqlite3_bind_double(stmt, 4 + c, id + c);
        if (sqlite3_step(stmt) != SQLITE_DONE) db.fail(sql);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    if (sqlite3_exec(db.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) db.fail("COMMIT");
}

double TempDb::oleDate(const QDateTime& t)
{
    // 1 January 2000 is day 36526.
    return 36526.0 + double(QDate(2000, 1, 1).daysTo(t.date()));
}

double TempDb::oleTime(const QDateTime& t)
{
    const QTime clock = t.time();
    // Milliseconds are dropped: 06:30:00.999 gives 23400 / 86400.
    return (clock.hour() * 3600 + clock.minute() * 60 + clock.second()) / 86400.0;
}
