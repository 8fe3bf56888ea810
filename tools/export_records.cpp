#include "export_records.h"

#include "platform/db_path.h"
#include "platform/db_schema.h"
#include "record/recording.h"

#include <cfloat>
#include <cmath>
#include <sqlite3.h>

namespace exporter {

namespace {

namespace fs = std::filesystem;

// A reader waits this long for the recorder only while the log is recovered.
constexpr int kBusyTimeoutMs = 5000;

// A value beyond the range of a single is read as the infinity of its sign.
std::optional<float> valueAt(sqlite3_stmt* s, int column)
{
    if (sqlite3_column_type(s, column) == SQLITE_NULL) return std::nullopt;
    const double v = sqlite3_column_double(s, column);
    if (std::fabs(v) > FLT_MAX && std::isfinite(v)) return float(std::copysign(INFINITY, v));
    return float(v);
}

// A file: URI of `file` with every byte but letters, digits and /._~-
// escaped, so that no character of the name reads as a parameter.
std::string uriOf(const fs::path& file, const char* parameters)
{
    std::string uri = "file://";
    for (const unsigned char c : fs::absolute(file).string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') ||
                           std::string_view("/._~-").find(char(c)) != std::string_view::npos;
        if (plain) {
            uri += char(c);
            continue;
        }
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        uri += hex;
    }
    return uri + parameters;
}

// A read-only connection in one read transaction. With `mapOnly` the shared
// memory of the log is mapped read-only (readonly_shm): a recorder's is never
// written, nor truncated as the first user of a file truncates it, and SQLite
// reads the log itself where nobody keeps the shared memory up. Such a
// connection needs the shared memory to exist; the first read tells.
sqlite3* connect(const fs::path& file, bool mapOnly)
{
    sqlite3* db = nullptr;
    const std::string uri = uriOf(file, mapOnly ? "?mode=ro&readonly_shm=1" : "?mode=ro");
    sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_exec(db, std::string(schema::kSnapshot).c_str(), nullptr, nullptr, nullptr);
    return db;
}

int prepareStatement(sqlite3* db, const schema::Statement& statement, sqlite3_stmt** s)
{
    return sqlite3_prepare_v2(db, statement.text.data(), int(statement.text.size()), s, nullptr);
}

// The first read of the file: the columns of the ring table, or the error.
int probe(sqlite3* db, const trend::TrendKind& ring, int& columns)
{
    sqlite3_stmt* s = nullptr;
    const int rc = prepareStatement(db, ring.ring->columns, &s);
    columns = rc == SQLITE_OK ? sqlite3_column_count(s) : 0;
    sqlite3_finalize(s);
    return rc;
}

// The newest id of the ring from sl_void; 0 (the ids in their order) when
// it holds none.
long long newestId(sqlite3* db, const trend::TrendKind& ring)
{
    sqlite3_stmt* s = nullptr;
    long long id = 0;
    const int column = ring.ring->newestColumn;
    if (prepareStatement(db, schema::kFirstPositions, &s) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW && column < sqlite3_column_count(s))
        id = sqlite3_column_int64(s, column);
    sqlite3_finalize(s);
    return id;
}

// A file that is none, or none to be read: the reason, else empty.
std::string whyNotAFile(const fs::path& file)
{
    std::error_code ec;
    const fs::file_type type = fs::status(file, ec).type();
    const bool unknown = ec && type == fs::file_type::none; // e.g. a folder not to be searched
    if (type == fs::file_type::not_found || unknown)
        return file.string() + ": " + (unknown ? ec.message() : "no such file");
    if (type != fs::file_type::regular)
        return file.string() + ": not a recording database (not a file)";
    return {};
}

} // namespace

std::optional<fs::path> stationDatabase(std::string& why)
{
    return mapWindowsPath(connectionStringValue(kRecordingConnection, "Data Source"), why);
}

RecordReader::RecordReader(sqlite3* db, const trend::TrendKind& ring, long long newest)
    : db_(db), ring_(ring), newest_(newest)
{
}

RecordReader::~RecordReader()
{
    sqlite3_finalize(rows_);
    sqlite3_close_v2(db_);
}

std::unique_ptr<RecordReader> RecordReader::open(const fs::path& file, const trend::TrendKind& ring,
                                                 std::string& why)
{
    why = whyNotAFile(file);
    if (!why.empty()) return nullptr;
    sqlite3* db = connect(file, true);
    int columns = 0;
    int rc = probe(db, ring, columns);
    if ((rc & 0xff) == SQLITE_CANTOPEN) { // no shared memory yet: it makes its own
        sqlite3_close_v2(db);
        db = connect(file, false);
        rc = probe(db, ring, columns);
    }
    std::unique_ptr<RecordReader> reader(new RecordReader(db, ring, 0));
    const int primary = rc & 0xff;
    if (rc == SQLITE_OK && columns < schema::kRingColumns) {
        why = file.string() + ": not a recording database (too few columns in " +
              std::string(ring.ring->shownName) + ")";
    } else if (primary == SQLITE_ERROR || primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
        why = file.string() + ": not a recording database (" + sqlite3_errmsg(db) + ")";
    } else if (rc != SQLITE_OK) { // unreadable, locked, ...
        why = file.string() + ": cannot read: " + sqlite3_errmsg(db);
    }
    if (!why.empty()) return nullptr;
    reader->newest_ = newestId(db, ring);
    return reader;
}

// The ring's order has two runs: first the ids after the newest (the lap
// before), then those up to it; each in the order of the ids.
bool RecordReader::prepare(int part, std::string& why)
{
    sqlite3_finalize(rows_);
    rows_ = nullptr;
    part_ = part;
    if (prepareStatement(db_, part == 1 ? ring_.ring->lapBefore : ring_.ring->lapUpTo, &rows_) !=
        SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        sqlite3_finalize(rows_);
        rows_ = nullptr;
        return false;
    }
    sqlite3_bind_int64(rows_, 1, newest_);
    return true;
}

bool RecordReader::rewind(std::string& why)
{
    passes_ = PassTracker();
    return prepare(1, why);
}

RecordReader::Step RecordReader::next(Record& record, std::string& why)
{
    while (rows_) {
        const int rc = sqlite3_step(rows_);
        if (rc == SQLITE_DONE) {
            if (part_ == 1 && prepare(2, why)) continue;
            if (part_ == 1) return Step::Failed;
            sqlite3_finalize(rows_);
            rows_ = nullptr;
            break;
        }
        if (rc != SQLITE_ROW) {
            why = sqlite3_errmsg(db_);
            sqlite3_finalize(rows_);
            rows_ = nullptr;
            return Step::Failed;
        }
        record.id = sqlite3_column_int(rows_, schema::kIdColumn);
        const auto when = recordTime(sqlite3_column_double(rows_, schema::kDateColumn),
                                     sqlite3_column_double(rows_, schema::kTimeColumn));
        if (!when) return Step::Skipped;
        record.when = *when;
        record.offset = passes_.offsetOf(*when);
        for (size_t k = 0; k < record.values.size(); ++k)
            record.values[k] = valueAt(rows_, schema::kFirstValueColumn + int(k));
        return Step::Record;
    }
    return Step::End;
}

std::optional<std::pair<Seconds, Seconds>> RecordReader::span(const Range& range, std::string& why)
{
    std::optional<std::pair<Seconds, Seconds>> found;
    if (!rewind(why)) return found;
    Record r;
    for (Step step; (step = next(r, why)) != Step::End;) {
        if (step == Step::Failed) return std::nullopt;
        if (step == Step::Skipped || !range.holds(r.instant())) continue;
        if (!found) found = {r.instant(), r.instant()};
        found->first = std::min(found->first, r.instant());
        found->second = std::max(found->second, r.instant());
    }
    return found;
}

} // namespace exporter
