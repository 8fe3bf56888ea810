#include "db.h"

#include "db_make.h"
#include "db_path.h"
#include "db_sql.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Owns a prepared statement.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

std::string quotedName(std::string_view name)
{
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

// Runs a pragma: SQLITE_OK with its first result in `value`, else the error
// code with the message in `value`.
int pragma(sqlite3* db, std::string_view sql, std::string& value)
{
    Statement s;
    int rc = sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &s.stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(s.stmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(s.stmt, 0) : nullptr;
        value = text ? reinterpret_cast<const char*>(text) : "";
        return SQLITE_OK;
    }
    value = sqlite3_errmsg(db);
    return rc;
}

} // namespace

// ---- connection

DbConnection::~DbConnection()
{
    close();
}

bool DbConnection::open(std::string_view connectionString)
{
    close();
    dataSource_ = connectionStringValue(connectionString, "Data Source");
    if (dataSource_.empty())
        return failOpen("the connection string names no Data Source", SQLITE_CANTOPEN);
    std::string why;
    const auto path = mapWindowsPath(dataSource_, why);
    if (!path)
        return failOpen("the path cannot be mapped onto this machine: " + why, SQLITE_CANTOPEN);
    const PathKind kind = pathKind(*path);
    if (kind == PathKind::Missing)
        return failOpen("the file " + path->string() + " does not exist", SQLITE_CANTOPEN);
    if (kind != PathKind::File)
        return failOpen(path->string() + " is " + std::string(pathKindText(kind)) +
                            ", not a database file",
                        SQLITE_CANTOPEN);
    path_ = *path;
    db_ = openFile();
    if (!db_) return false;
    reportSuccess("open", "");
    return true;
}

// Whether the file at `path` has a table of a recording database. It is
// asked on a read-only connection of its own, so that another program's file
// is not touched at all: not switched to WAL, not written, not rolled back.
// SQLITE_OK when it is one, else the code with the reason in `why`.
static int checkRecordingDatabase(const std::filesystem::path& path, std::string& why)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string found;
    if (rc == SQLITE_OK) {
        rc = pragma(db, schema::kCountRecordingTables.text, found);
    }
    if (rc != SQLITE_OK) {
        why = found.empty() ? sqlite3_errmsg(db) : found;
    } else if (found == "0") {
        why = "it is not a recording database (it has no sl_void, pv_data and Lpv_wdjl); it is "
              "left as it is";
        rc = SQLITE_NOTADB;
    }
    sqlite3_close_v2(db);
    return rc;
}

// Opens path_ in WAL mode with the busy time-out; nullptr (reported) when it
// cannot be opened or is no recording database.
sqlite3* DbConnection::openFile()
{
    std::string why;
    if (const int rc = checkRecordingDatabase(path_, why); rc != SQLITE_OK) {
        failOpen(why, rc);
        return nullptr;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        failOpen(sqlite3_errmsg(db), sqlite3_errcode(db));
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // The first read of the file: it tells a file that is no database.
    std::string mode;
    const int rc = pragma(db, schema::kWalMode, mode);
    if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT) {
        failOpen(mode, rc);
        sqlite3_close_v2(db);
        return nullptr;
    }
    // Without WAL the database still works, only readers and the writer may
    // then wait for one another.
    if (rc != SQLITE_OK || mode != "wal")
        reportFailure("switch to WAL mode", "", rc != SQLITE_OK ? mode : "the mode stays " + mode,
                      rc);
    // Every committed row reaches the disk before the update returns.
    std::string ignored;
    pragma(db, schema::kFullSync, ignored);
    return db;
}

void DbConnection::regainWrite()
{
    if (!db_ || sqlite3_db_readonly(db_, "main") != 1 || access(path_.c_str(), W_OK) != 0) return;
    sqlite3* fresh = openFile();
    if (!fresh) return;
    if (sqlite3_db_readonly(fresh, "main") != 0) {
        sqlite3_close_v2(fresh);
        return;
    }
    sqlite3_close_v2(db_);
    db_ = fresh;
    reportSuccess("open", "");
}

bool DbConnection::failOpen(std::string_view reason, int code)
{
    reportFailure("open", "", reason, code);
    return false;
}

void DbConnection::close()
{
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void DbConnection::reportFailure(std::string_view operation, std::string_view table,
                                 std::string_view reason, int code)
{
    lastError_ = code & 0xff;
    std::string key = std::string(operation) + '\n' + std::string(table) + '\n';
    if (!standingFaults_.insert(key + std::string(reason)).second) return;
    std::string what = std::string(operation);
    if (!table.empty()) what.append(" ").append(table);
    std::fprintf(stderr, "vextral: recording database %s: cannot %s: %.*s\n", dataSource_.c_str(),
                 what.c_str(), int(reason.size()), reason.data());
}

void DbConnection::reportSuccess(std::string_view operation, std::string_view table)
{
    const std::string key = std::string(operation) + '\n' + std::string(table) + '\n';
    auto it = standingFaults_.lower_bound(key);
    while (it != standingFaults_.end() && it->starts_with(key))
        it = standingFaults_.erase(it);
}

// ---- recordset

bool DbRecordset::open(std::string_view sql)
{
    close();
    if (!connection_ || !connection_->isOpen()) return false;
    const SqlPlan plan = translateSql(sql);
    table_ = plan.table;
    // A select that cannot carry the row id (a view, a table without row ids)
    // still reads, it only cannot be written back.
    if (!plan.withRowid.empty() && fetch(plan.withRowid, true, {}, Unprepared::Quiet)) {
        updatable_ = true;
    } else if (!fetch(plan.text, false, {}, Unprepared::Report)) {
        return false;
    }
    return opened();
}

bool DbRecordset::open(const schema::Statement& statement, std::initializer_list<int64_t> values)
{
    close();
    if (!connection_ || !connection_->isOpen()) return false;
    table_ = statement.table;
    if (!fetch(statement.text, statement.rowidFirst, values, Unprepared::Report)) return false;
    updatable_ = statement.rowidFirst;
    return opened();
}

bool DbRecordset::opened()
{
    open_ = true;
    current_ = 0;
    connection_->reportSuccess("read", table_);
    return true;
}

// Column `c` of the statement's current row.
DbRecordset::Value DbRecordset::valueOf(sqlite3_stmt* stmt, int c)
{
    switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(stmt, c);
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, c);
    case SQLITE_NULL:
        return std::monostate{};
    default:
        return Other{};
    }
}

// Runs `text` with `values` bound and keeps all of its rows; with
// `rowidFirst` the first column is the row id. Reports and returns false when
// SQLite fails.
bool DbRecordset::fetch(std::string_view text, bool rowidFirst,
                        std::initializer_list<int64_t> values, Unprepared unprepared)
{
    sqlite3* db = connection_->handle();
    Statement s;
    int rc = sqlite3_prepare_v2(db, text.data(), int(text.size()), &s.stmt, nullptr);
    if (rc != SQLITE_OK) {
        if (unprepared == Unprepared::Report) fail("read", sqlite3_errmsg(db), rc);
        return false;
    }
    int param = 1;
    for (const int64_t v : values)
        sqlite3_bind_int64(s.stmt, param++, v);
    const int first = rowidFirst ? 1 : 0;
    const int count = sqlite3_column_count(s.stmt);
    columns_.clear();
    for (int c = first; c < count; ++c)
        columns_.emplace_back(sqlite3_column_name(s.stmt, c));
    rows_.clear();
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        Row row;
        if (rowidFirst) row.rowid = sqlite3_column_int64(s.stmt, 0);
        for (int c = first; c < count; ++c)
            row.values.push_back(valueOf(s.stmt, c));
        row.changed.assign(row.values.size(), false);
        rows_.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        fail("read", sqlite3_errmsg(db), rc);
        rows_.clear();
        return false;
    }
    return true;
}

void DbRecordset::close()
{
    open_ = false;
    updatable_ = false;
    rows_.clear();
    columns_.clear();
    current_ = 0;
}

std::optional<int> DbRecordset::recordCount() const
{
    if (!open_) return std::nullopt;
    return int(rows_.size());
}

std::optional<int> DbRecordset::fieldCount() const
{
    if (!open_) return std::nullopt;
    return int(columns_.size());
}

bool DbRecordset::moveFirst()
{
    if (!open_ || rows_.empty()) return false;
    current_ = 0;
    return true;
}

bool DbRecordset::moveNext()
{
    if (!open_ || current_ >= rows_.size()) return false;
    ++current_;
    return true;
}

const DbRecordset::Value* DbRecordset::currentValue(int column) const
{
    if (!open_ || current_ >= rows_.size() || column < 0 || size_t(column) >= columns_.size())
        return nullptr;
    return &rows_[current_].values[size_t(column)];
}

std::optional<double> DbRecordset::fieldDouble(int column) const
{
    const Value* v = currentValue(column);
    if (!v) return std::nullopt;
    if (const auto* i = std::get_if<int64_t>(v)) return double(*i);
    if (const auto* d = std::get_if<double>(v)) return *d;
    return std::nullopt;
}

std::optional<int32_t> DbRecordset::fieldInt32(int column) const
{
    const Value* v = currentValue(column);
    if (!v) return std::nullopt;
    if (const auto* i = std::get_if<int64_t>(v)) {
        if (*i < INT32_MIN || *i > INT32_MAX) return std::nullopt;
        return int32_t(*i);
    }
    const auto* d = std::get_if<double>(v);
    if (!d) return std::nullopt;
    const double whole = std::nearbyint(*d); // the default rounding: half to even
    if (!(whole >= INT32_MIN && whole <= INT32_MAX)) return std::nullopt;
    return int32_t(whole);
}

std::optional<float> DbRecordset::fieldSingle(int column) const
{
    const auto d = fieldDouble(column);
    if (!d || std::fabs(*d) > FLT_MAX) return std::nullopt;
    return float(*d);
}

bool DbRecordset::fieldIsNull(int column) const
{
    const Value* v = currentValue(column);
    return v && std::holds_alternative<std::monostate>(*v);
}

bool DbRecordset::setField(int column, Value value)
{
    if (!currentValue(column)) return false;
    rows_[current_].values[size_t(column)] = value;
    rows_[current_].changed[size_t(column)] = true;
    return true;
}

bool DbRecordset::setFieldInt32(int column, int32_t value)
{
    return setField(column, int64_t(value));
}
bool DbRecordset::setFieldDouble(int column, double value)
{
    return setField(column, value);
}
bool DbRecordset::setFieldSingle(int column, float value)
{
    return setField(column, double(value));
}
bool DbRecordset::setFieldNull(int column)
{
    return setField(column, std::monostate{});
}

bool DbRecordset::addNew()
{
    if (!open_ || !updatable_) return false;
    Row row;
    row.values.resize(columns_.size());
    row.changed.assign(columns_.size(), false);
    rows_.push_back(std::move(row));
    current_ = rows_.size() - 1;
    return true;
}

bool DbRecordset::update()
{
    if (!open_ || !connection_ || !connection_->isOpen()) return false;
    if (current_ >= rows_.size()) {
        fail("write", "it has no row to write", SQLITE_NOTFOUND);
        return false;
    }
    if (!updatable_) {
        fail("write", "the select cannot be written back", SQLITE_MISUSE);
        return false;
    }
    connection_->regainWrite();
    Row& row = rows_[current_];
    const auto rowid = store(row);
    if (!rowid) return false;
    row.rowid = rowid;
    row.changed.assign(row.changed.size(), false);
    connection_->reportSuccess("write", table_);
    return true;
}

// The insert of an added row or the update of a read one, with one parameter
// per changed field (and the row id last for an update); it returns the row id.
std::string DbRecordset::storeStatement(const Row& row) const
{
    std::string names, values, sets;
    for (size_t c = 0; c < columns_.size(); ++c) {
        if (!row.changed[c]) continue;
        const char* comma = names.empty() ? "" : ",";
        names.append(comma).append(quotedName(columns_[c]));
        values.append(comma).append("?");
        sets.append(comma).append(quotedName(columns_[c])).append("=?");
    }
    if (!row.rowid)
        return "INSERT INTO " + quotedName(table_) +
               (names.empty() ? " DEFAULT VALUES" : " (" + names + ") VALUES (" + values + ")") +
               " RETURNING _rowid_";
    if (sets.empty()) // nothing changed: a statement that only finds the row
        return "SELECT _rowid_ FROM " + quotedName(table_) + " WHERE _rowid_=?";
    return "UPDATE " + quotedName(table_) + " SET " + sets + " WHERE _rowid_=? RETURNING _rowid_";
}

// Stores the row; its row id after the store, or empty (reported) on failure.
std::optional<int64_t> DbRecordset::store(const Row& row)
{
    sqlite3* db = connection_->handle();
    const std::string sql = storeStatement(row);
    Statement s;
    if (const int rc = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &s.stmt, nullptr);
        rc != SQLITE_OK) {
        fail("write", sqlite3_errmsg(db), rc);
        return std::nullopt;
    }
    int param = 1;
    for (size_t c = 0; c < columns_.size(); ++c) {
        if (!row.changed[c]) continue;
        const Value& v = row.values[c];
        if (const auto* i = std::get_if<int64_t>(&v))
            sqlite3_bind_int64(s.stmt, param++, *i);
        else if (const auto* d = std::get_if<double>(&v))
            sqlite3_bind_double(s.stmt, param++, *d);
        else // only set fields are bound, and none is set to a text
            sqlite3_bind_null(s.stmt, param++);
    }
    if (row.rowid) sqlite3_bind_int64(s.stmt, param, *row.rowid);
    int rc = sqlite3_step(s.stmt);
    if (rc != SQLITE_ROW) {
        fail("write", rc == SQLITE_DONE ? "its row is no longer there" : sqlite3_errmsg(db),
             rc == SQLITE_DONE ? SQLITE_NOTFOUND : rc);
        return std::nullopt;
    }
    const int64_t rowid = sqlite3_column_int64(s.stmt, 0);
    // The change commits when the statement runs to its end: that is where a
    // full disk or an I/O error shows.
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        fail("write", sqlite3_errmsg(db), rc);
        return std::nullopt;
    }
    return rowid;
}

void DbRecordset::fail(std::string_view operation, std::string_view reason, int code) const
{
    connection_->reportFailure(operation, table_, reason, code);
}
