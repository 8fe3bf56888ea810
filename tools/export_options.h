// The command line of vextral-export.
#pragma once

#include "export_csv.h"
#include "export_records.h"

#include <optional>
#include <string>
#include <string_view>

namespace exporter {

struct Options {
    const trend::TrendKind* ring = &trend::kFastTrend;
    Range range;     // instants
    std::string db;  // empty: the station's database
    std::string csv; // "-": standard output; empty: no CSV
    std::string png; // empty: no chart
    CsvFormat format;
    bool help = false;
    bool version = false;
};

// Reads the command line; a bad one is said in one line on standard error
// and gives nothing. Without --csv the CSV goes to standard output, unless
// only a chart is asked for. A --from or --to time is local: one that comes
// twice (the hour repeated when summer time ends) is its first pass for
// --from and its second for --to; one that the clocks skip is refused.
std::optional<Options> parseOptions(int argc, char** argv);

// A local time "YYYY-MM-DD", "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS"
// (a date alone is its midnight) of the years 1900 to 9999; empty for any
// other text or a date or time that does not exist on the calendar.
std::optional<Seconds> parseTime(std::string_view text);

void printUsage();

} // namespace exporter
