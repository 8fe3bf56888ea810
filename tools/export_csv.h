// Records as CSV: a header row, then one row per record with its local time
// and UTC offset in ISO 8601 ("2024-10-27T02:30:00+02:00", the same time
// with +01:00 on the second pass of a repeated hour) and the eight values in
// the recorded units; an empty field for a value not recorded.
//
// The plain form is RFC 4180: comma-separated, lines ended by CR LF, UTF-8,
// the history window's names. The spreadsheet form (`excel`) is what a
// spreadsheet on a Chinese or European desktop opens as it stands: a
// byte-order mark, CR LF, fields separated by ';', and with `decimalComma` a
// comma before the decimals.
#pragma once

#include "export_records.h"

#include <cstdio>
#include <string>

namespace exporter {

enum class HeaderNames { Station, English };

struct CsvFormat {
    bool excel = false;
    bool decimalComma = false; // only with excel
    HeaderNames names = HeaderNames::Station;
};

class CsvWriter {
public:
    // Writes onto `out`, which stays the caller's.
    CsvWriter(std::FILE* out, CsvFormat format) : out_(out), format_(format) {}

    void header();
    void row(const Record& record);

private:
    void time(const Record& record);
    void value(float v);

    std::FILE* out_;
    CsvFormat format_;
    Seconds day_ = -1;
    std::string dayText_;
    std::string line_;
};

} // namespace exporter
