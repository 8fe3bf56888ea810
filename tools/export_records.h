// The records of one ring of the recording database, read for export in the
// order they were recorded (from the ring's oldest record on), all from one
// snapshot. The connection is read-only and never writes the file or its
// companions: the shared memory of a station that records is only read, so
// the recorder goes on writing meanwhile and nothing of its log can change.
#pragma once

#include "export_zone.h"
#include "trend/trend_kind.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace exporter {

// One record: its id, its local time as recorded with the offset its place
// in the ring gives it, and the eight values of columns 3..10 (empty for a
// value not recorded).
struct Record {
    int id = 0;
    Seconds when = 0;
    int offset = 0;
    std::array<std::optional<float>, 8> values;

    Seconds instant() const { return when - offset; }
};

// Records from the instant `from` to `to`, both included; an empty bound is
// open.
struct Range {
    std::optional<Seconds> from;
    std::optional<Seconds> to;

    bool holds(Seconds instant) const
    {
        return (!from || instant >= *from) && (!to || instant <= *to);
    }
};

class RecordReader {
public:
    // Opens `file` read-only and checks that it holds the ring of `ring`; on
    // failure empty, with the reason in `why` ("no such file", "not a
    // recording database: ...").
    static std::unique_ptr<RecordReader> open(const std::filesystem::path& file,
                                              const trend::TrendKind& ring, std::string& why);
    ~RecordReader();

    // Starts a walk over the whole ring from its oldest record; each walk
    // gives the same records.
    bool rewind(std::string& why);

    enum class Step {
        Record,  // `record` holds the next one
        Skipped, // the next one has a date outside the years taken; only its id is set
        End,
        Failed, // `why` says why
    };
    Step next(Record& record, std::string& why);

    // The instants of the earliest and the latest record in `range`; empty
    // when it holds none. Walks the ring.
    std::optional<std::pair<Seconds, Seconds>> span(const Range& range, std::string& why);

private:
    RecordReader(sqlite3* db, const trend::TrendKind& ring, long long newest);
    bool prepare(int part, std::string& why);

    sqlite3* db_;
    const trend::TrendKind& ring_;
    long long newest_; // the id of the newest record, as sl_void says
    sqlite3_stmt* rows_ = nullptr;
    int part_ = 0; // 1: the ids after the newest, 2: those up to it
    PassTracker passes_;
};

// The station's recording database file: where the station records.
std::optional<std::filesystem::path> stationDatabase(std::string& why);

} // namespace exporter
