#include "export_records.h"

#include "platform/db_path.h"
#include "record/recording.h"

#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace exporter {

namespace {

constexpr Seconds kDay = 24 * 60 * 60;
// Columns of a ring row, by position as the station reads them.
constexpr int kDateColumn = 1, kTimeColumn = 2, kFirstValueColumn = 3;
constexpr int kRecordColumns = 11;
// A reader waits this long for the recorder only while the log is recovered.
constexpr int kBusyTimeoutMs = 5000;

std::optional<float> valueAt(sqlite3_stmt* s, int column)
{
    if (sqlite3_column_type(s, column) == SQLITE_NULL) return std::nullopt;
    return float(sqlite3_column_double(s, column));
}

// A select of the ring's rows in a range of ?1 to ?2 (days, the date and
// time of day added); the index on (w_date, w_time) gives the order.
std::string rangeQuery(const trend::TrendKind& ring, const std::string& what,
                       const std::string& order)
{
    return "select " + what + " from " + ring.table +
           " where w_date + w_time >= ?1 and w_date + w_time < ?2 order by " + order;
}

} // namespace

Seconds toSeconds(const RecordStamp& stamp)
{
    return Seconds(std::floor(stamp.date)) * kDay + Seconds(std::nearbyint(stamp.time * kDay));
}

RecordStamp toStamp(Seconds s)
{
    const Seconds day = s >= 0 ? s / kDay : -((-s + kDay - 1) / kDay);
    return {double(day), double(s - day * kDay) / double(kDay)};
}

std::optional<std::filesystem::path> stationDatabase(std::string& why)
{
    return mapWindowsPath(connectionStringValue(kRecordingConnection, "Data Source"), why);
}

RecordReader::RecordReader(sqlite3* db, const trend::TrendKind& ring) : db_(db), ring_(ring) {}

RecordReader::~RecordReader()
{
    sqlite3_finalize(rows_);
    sqlite3_close_v2(db_);
}

std::unique_ptr<RecordReader> RecordReader::open(const std::filesystem::path& file,
                                                 const trend::TrendKind& ring, std::string& why)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_type type = fs::status(file, ec).type();
    const bool unknown = ec && type == fs::file_type::none; // e.g. a folder not to be searched
    if (type == fs::file_type::not_found || unknown) {
        why = file.string() + ": " + (unknown ? ec.message() : "no such file");
        return nullptr;
    }
    if (type != fs::file_type::regular) {
        why = file.string() + ": not a recording database (not a file)";
        return nullptr;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        why = file.string() + ": cannot read: " + sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    std::unique_ptr<RecordReader> reader(new RecordReader(db, ring));
    // The first read of the file tells a file that is no database, and one
    // without the ring table.
    sqlite3_stmt* probe = nullptr;
    const std::string sql = std::string("select * from ") + ring.table + " limit 0";
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &probe, nullptr);
    const int columns = rc == SQLITE_OK ? sqlite3_column_count(probe) : 0;
    sqlite3_finalize(probe);
    const int primary = rc & 0xff;
    if (rc == SQLITE_OK && columns < kRecordColumns) {
        why = file.string() + ": not a recording database (too few columns in " + ring.table + ")";
        return nullptr;
    }
    if (primary == SQLITE_ERROR || primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
        why = file.string() + ": not a recording database (" + sqlite3_errmsg(db) + ")";
        return nullptr;
    }
    if (rc != SQLITE_OK) { // unreadable, locked, ...
        why = file.string() + ": cannot read: " + sqlite3_errmsg(db);
        return nullptr;
    }
    return reader;
}

// Prepares `sql`, which takes the range's bounds as ?1 and ?2 in seconds.
// The bounds are widened by half a second so that a record made at the
// bound's second is in, whatever the rounding of its stored time.
sqlite3_stmt* RecordReader::prepare(const std::string& sql, const Range& range, std::string& why)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        sqlite3_finalize(s);
        return nullptr;
    }
    const double lowest = -std::numeric_limits<double>::max();
    const double highest = std::numeric_limits<double>::max();
    sqlite3_bind_double(s, 1, range.from ? (double(*range.from) - 0.5) / kDay : lowest);
    sqlite3_bind_double(s, 2, range.to ? (double(*range.to) + 0.5) / kDay : highest);
    return s;
}

std::optional<Seconds> RecordReader::end(const Range& range, const char* direction)
{
    std::string why;
    const std::string d = direction;
    sqlite3_stmt* s =
        prepare(rangeQuery(ring_, "w_date, w_time", "w_date" + d + ", w_time" + d + " limit 1"),
                range, why);
    std::optional<Seconds> found;
    if (s && sqlite3_step(s) == SQLITE_ROW)
        found = toSeconds({sqlite3_column_double(s, 0), sqlite3_column_double(s, 1)});
    sqlite3_finalize(s);
    return found;
}

std::optional<Seconds> RecordReader::first(const Range& range)
{
    return end(range, "");
}

std::optional<Seconds> RecordReader::last(const Range& range)
{
    return end(range, " desc");
}

bool RecordReader::select(const Range& range, std::string& why)
{
    sqlite3_finalize(rows_);
    rows_ = prepare(rangeQuery(ring_, "*", std::string("w_date, w_time, ") + ring_.idColumn), range,
                    why);
    return rows_ != nullptr;
}

bool RecordReader::next(Record& record, std::string& why)
{
    if (!rows_) return false;
    const int rc = sqlite3_step(rows_);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) why = sqlite3_errmsg(db_);
        sqlite3_finalize(rows_);
        rows_ = nullptr;
        return false;
    }
    record.when = toSeconds(
        {sqlite3_column_double(rows_, kDateColumn), sqlite3_column_double(rows_, kTimeColumn)});
    for (size_t k = 0; k < record.values.size(); ++k)
        record.values[k] = valueAt(rows_, kFirstValueColumn + int(k));
    return true;
}

} // namespace exporter
