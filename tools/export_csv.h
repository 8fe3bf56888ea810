// Records as CSV (RFC 4180: comma-separated, lines ended by CR LF, UTF-8):
// a header row, then one row per record with its local time in ISO 8601
// and the eight values under the history window's names, in the recorded
// units; an empty field for a value not recorded.
#pragma once

#include "export_records.h"

#include <cstdio>
#include <string>

namespace exporter {

class CsvWriter {
public:
    // Writes onto `out`, which stays the caller's.
    explicit CsvWriter(std::FILE* out) : out_(out) {}

    void header();
    void row(const Record& record);

private:
    void time(Seconds when);

    std::FILE* out_;
    Seconds day_ = 0;
    std::string dayText_;
    std::string line_;
};

// "2024-05-17T12:00:03": a record time as ISO 8601 local time.
std::string isoTime(Seconds when);

} // namespace exporter
