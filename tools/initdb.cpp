// vextral-initdb: creates the recording database that the station writes its
// records into. The station itself never creates it.
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The two ring tables share their layout; only the id column's name differs.
// Columns are read by position, so their order is fixed.
constexpr const char* kRecordColumns =
    "w_date REAL, w_time REAL, w_pv REAL, w_op REAL, w_sv REAL, w_pv1 REAL, w_pv2 REAL, "
    "w_sv1 REAL, w_sv2 REAL, w_alm1 REAL";

struct RingTable {
    const char* name;
    const char* idColumn;
};

constexpr RingTable kRings[] = {{"pv_data", "w_id"}, {"Lpv_wdjl", "lw_id"}};

std::string schema()
{
    std::string sql = "PRAGMA journal_mode=WAL;"
                      "BEGIN;"
                      "CREATE TABLE sl_void (w_cur INTEGER, w_cur2 INTEGER, lw_cur INTEGER, "
                      "lw_cur2 INTEGER);"
                      "INSERT INTO sl_void VALUES (0, 0, 0, 0);";
    for (const RingTable& t : kRings) {
        sql += std::string("CREATE TABLE ") + t.name + " (" + t.idColumn +
               " INTEGER PRIMARY KEY, " + kRecordColumns + ");";
        // The trend windows sort every block they load by date and time.
        sql += std::string("CREATE INDEX ") + t.name + "_when ON " + t.name + " (w_date, w_time);";
    }
    return sql + "COMMIT;";
}

// Creates the database at `path`; false with a message on failure.
bool create(const fs::path& path)
{
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char* error = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, schema().c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK)
        std::fprintf(stderr, "vextral-initdb: cannot create %s: %s\n", path.c_str(),
                     error ? error : sqlite3_errmsg(db));
    sqlite3_free(error);
    if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
        std::fprintf(stderr, "vextral-initdb: cannot finish %s\n", path.c_str());
        rc = SQLITE_ERROR;
    }
    return rc == SQLITE_OK;
}

// Removes the write-ahead log, shared memory and rollback journal of `path`,
// saying so on standard output; false with a message when one stays. They
// belong to the file that had the name before: a connection that still has
// it open may go on using them, and a new file at the name would take them
// for its own and lay the old file's pages over its tables.
bool removeCompanions(const fs::path& path, const char* whose)
{
    for (const char* end : {"-wal", "-shm", "-journal"}) {
        const fs::path companion = path.string() + end;
        std::error_code ec;
        if (fs::remove(companion, ec)) {
            std::printf("vextral-initdb: removed %s, left by %s\n", companion.c_str(), whose);
        } else if (ec) {
            std::fprintf(stderr, "vextral-initdb: %s: %s\n", companion.c_str(),
                         ec.message().c_str());
            return false;
        }
    }
    return true;
}

// Puts the new file in place: beside an existing one only with `replace`,
// and never with another file's write-ahead log, shared memory or journal.
bool install(const fs::path& made, const fs::path& path, bool replace)
{
    if (!replace) {
        // Beside a missing file they can only be a removed file's.
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(path, ec)) &&
            !removeCompanions(path, "a removed database file"))
            return false;
        // link() refuses an existing name, so a file made meanwhile is safe too.
        if (link(made.c_str(), path.c_str()) != 0) {
            std::fprintf(stderr, "vextral-initdb: %s: %s%s\n", path.c_str(), std::strerror(errno),
                         errno == EEXIST ? "; --replace makes it anew, and its records are lost"
                                         : "");
            return false;
        }
        return true;
    }
    if (!removeCompanions(path, "the file replaced")) return false;
    std::error_code ec;
    fs::rename(made, path, ec);
    if (ec) std::fprintf(stderr, "vextral-initdb: %s: %s\n", path.c_str(), ec.message().c_str());
    return !ec;
}

int usage(std::FILE* out = stderr)
{
    std::fprintf(out, "usage: vextral-initdb [--replace] PATH\n"
                      "Creates the recording database PATH (and its folders). An existing\n"
                      "file is left alone unless --replace is given.\n");
    return out == stderr ? 2 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool replace = false;
    fs::path path;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) return usage(stdout);
        if (std::strcmp(argv[i], "--version") == 0)
            return std::puts("vextral-initdb " VEXTRAL_VERSION) < 0;
        if (std::strcmp(argv[i], "--replace") == 0 && !replace)
            replace = true;
        else if (path.empty() && argv[i][0] != '\0' && argv[i][0] != '-')
            path = argv[i];
        else
            return usage();
    }
    if (path.empty()) return usage();

    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "vextral-initdb: %s: %s\n", path.parent_path().c_str(),
                     ec.message().c_str());
        return 1;
    }
    const fs::path made = path.string() + ".new-" + std::to_string(getpid());
    fs::remove(made, ec);
    const bool ok = create(made) && install(made, path, replace);
    fs::remove(made, ec);
    return ok ? 0 : 1;
}
