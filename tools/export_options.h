// The command line of vextral-export.
#pragma once

#include "export_records.h"

#include <optional>
#include <string>
#include <string_view>

namespace exporter {

struct Options {
    const trend::TrendKind* ring = &trend::kFastTrend;
    Range range;
    std::string db;  // empty: the station's database
    std::string csv; // "-": standard output; empty: no CSV
    std::string png; // empty: no chart
    bool help = false;
    bool version = false;
};

// Reads the command line; a bad one is said in one line on standard error
// and gives nothing. Without --csv the CSV goes to standard output, unless
// only a chart is asked for.
std::optional<Options> parseOptions(int argc, char** argv);

// A local time "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS"; empty for any
// other text or a date or time that does not exist.
std::optional<Seconds> parseTime(std::string_view text);

void printUsage();

} // namespace exporter
