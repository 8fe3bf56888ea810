#pragma once
#include "platform/db_schema.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The recording database as the windows reach it, on SQLite: a connection
// opened with an OLE DB connection string, and recordsets that hold the rows
// of one select (a client-side snapshot) and write changed rows back
// (optimistically, by row id). Every operation reports failure to its caller,
// which skips that step; no operation throws.
//
// A failure that comes from the database (file missing, table missing,
// locked, read-only, full, corrupt) is also said once on standard error when
// it starts, and again only after the same operation on the same table has
// succeeded in between.

class DbConnection {
public:
    DbConnection() = default;
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // Opens the file that the connection string's Data Source names (a Windows
    // path, mapped onto this machine by mapWindowsPath), in WAL mode with a
    // busy time-out. Never creates the file. A path that names no regular
    // file is refused, saying what it names; a file with none of the
    // recording tables is refused without being changed at all. An open connection is
    // closed first.
    bool open(std::string_view connectionString);
    // Closing a closed connection is no error.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }

    // The fault reporting that this connection's recordsets share; `code`
    // is the SQLite result code of the failure.
    void reportFailure(std::string_view operation, std::string_view table, std::string_view reason,
                       int code);
    void reportSuccess(std::string_view operation, std::string_view table);

    // A file that could only be read when it was opened leaves the connection
    // read-only; once the file may be written again, the connection is opened
    // anew, so that writing resumes. Does nothing for a writable connection.
    void regainWrite();

    // How long a statement waits for another connection's write lock before
    // it fails; short, because the waiting is done on the user-interface thread.
    static constexpr int kBusyTimeoutMs = 50;

    // The primary SQLite result code of the last failure reported on this
    // connection (of its open, while it is closed); 0 before any.
    int lastError() const { return lastError_; }

private:
    bool failOpen(std::string_view reason, int code);
    sqlite3* openFile();

    sqlite3* db_ = nullptr;
    std::string dataSource_;
    std::filesystem::path path_;
    std::set<std::string> standingFaults_;
    int lastError_ = 0;
};

class DbRecordset {
public:
    // The connection that open() and update() use; it must outlive their calls.
    void setConnection(DbConnection* connection) { connection_ = connection; }

    // Runs the select and keeps its rows; the first row is current. A
    // recordset that is open is closed first. The text is taken in the
    // original engine's dialect (translateSql).
    bool open(std::string_view sql);
    // The same for a statement of the recording database, with its values
    // bound in order; its rows can be written back when it selects the row id
    // first.
    bool open(const schema::Statement& statement, std::initializer_list<int64_t> values = {});
    // Closing a closed recordset is no error.
    void close();
    bool isOpen() const { return open_; }

    // The number of rows, the added ones included.
    std::optional<int> recordCount() const;
    // The number of columns of the select.
    std::optional<int> fieldCount() const;
    // moveFirst fails on an empty recordset; moveNext fails past the last row.
    bool moveFirst();
    bool moveNext();

    // A field of the current row by position; empty when there is no current
    // row, the position is out of range, the field is null or its value does
    // not fit the type (whole numbers from fractions round half to even).
    std::optional<int32_t> fieldInt32(int column) const;
    std::optional<double> fieldDouble(int column) const;
    std::optional<float> fieldSingle(int column) const;
    // Whether the field of the current row holds no value (SQL NULL).
    bool fieldIsNull(int column) const;

    bool setFieldInt32(int column, int32_t value);
    bool setFieldDouble(int column, double value);
    bool setFieldSingle(int column, float value);
    // Stores no value (SQL NULL) in the field.
    bool setFieldNull(int column);

    // Appends an empty row and makes it current; only a "select * from
    // <table>" recordset can take one.
    bool addNew();
    // Stores the changed fields of the current row: an added row is inserted,
    // a read row is updated by its row id.
    bool update();

private:
    // No value (NULL), a number, or a text or blob, which the program never
    // stores and reads as no number.
    struct Other {};
    using Value = std::variant<std::monostate, int64_t, double, Other>;
    struct Row {
        std::optional<int64_t> rowid; // empty for an added row not yet stored
        std::vector<Value> values;
        std::vector<bool> changed;
    };

    // How fetch() treats a statement that SQLite cannot prepare.
    enum class Unprepared { Report, Quiet };
    bool fetch(std::string_view text, bool rowidFirst, std::initializer_list<int64_t> values,
               Unprepared unprepared);
    bool opened();
    static Value valueOf(sqlite3_stmt* stmt, int c);
    const Value* currentValue(int column) const;
    bool setField(int column, Value value);
    std::string storeStatement(const Row& row) const;
    std::optional<int64_t> store(const Row& row);
    void fail(std::string_view operation, std::string_view reason, int code) const;

    DbConnection* connection_ = nullptr;
    bool open_ = false;
    bool updatable_ = false;
    std::string table_;
    std::vector<std::string> columns_;
    std::vector<Row> rows_;
    size_t current_ = 0; // rows_.size() when past the last row
};
