// The records of one ring of the recording database, read for export: from a
// read-only connection that never writes the file and, the file being in WAL
// mode, never keeps the recorder from writing while it reads.
#pragma once

#include "platform/clock.h"
#include "trend/trend_kind.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace exporter {

// A time as a whole number of seconds on the records' own scale (the day
// number times 86400 plus the second of the day), so that times compare and
// subtract as plain numbers. Local wall-clock time, as the records hold it.
using Seconds = long long;
Seconds toSeconds(const RecordStamp& stamp);
RecordStamp toStamp(Seconds s);

// One record: its time and the eight values of columns 3..10 (empty for a
// value not recorded).
struct Record {
    Seconds when = 0;
    std::array<std::optional<float>, 8> values;
};

// Records from `from` to `to`, both included; an empty bound is open.
struct Range {
    std::optional<Seconds> from;
    std::optional<Seconds> to;
};

class RecordReader {
public:
    // Opens `file` read-only and checks that it holds the ring of `ring`; on
    // failure empty, with the reason in `why` ("no such file", "not a
    // recording database: ...").
    static std::unique_ptr<RecordReader> open(const std::filesystem::path& file,
                                              const trend::TrendKind& ring, std::string& why);
    ~RecordReader();

    // The times of the oldest and the newest record in `range`; empty when it
    // holds none or the read fails.
    std::optional<Seconds> first(const Range& range);
    std::optional<Seconds> last(const Range& range);

    // Starts reading the records of `range` in time order, all from one
    // snapshot of the file; false with the reason in `why`.
    bool select(const Range& range, std::string& why);
    // The next record; false after the last one, or when the read fails
    // (then `why` is set).
    bool next(Record& record, std::string& why);

private:
    RecordReader(sqlite3* db, const trend::TrendKind& ring);
    sqlite3_stmt* prepare(const std::string& sql, const Range& range, std::string& why);
    std::optional<Seconds> end(const Range& range, const char* direction);

    sqlite3* db_;
    const trend::TrendKind& ring_;
    sqlite3_stmt* rows_ = nullptr;
};

// The station's recording database file: where the station records.
std::optional<std::filesystem::path> stationDatabase(std::string& why);

} // namespace exporter
