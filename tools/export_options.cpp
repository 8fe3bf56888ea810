/*
 * Reads the command line with getopt_long into Options. Each option passes through take(), which
 * sets its field at once, except that --from and --to are parsed into a Bound of local seconds.
 * Once every option is read, checkTogether turns the bounds into instants and checks the options
 * that depend on one another. After that, the CSV defaults to standard output. Any error is one
 * line on standard error and yields no Options.
 */
#include "export_options.h"

#include <cstdio>
#include <cstring>
#include <getopt.h>

namespace exporter {

namespace {

// The ids start at 256 so that none equals a character getopt_long can return, such as '?' for an
// error.
enum Option { Ring = 256, From, To, Db, Csv, Png, Excel, DecimalComma, Header, Help, Version };

// The all-null entry ends the table for getopt_long.
const option kOptions[] = {
    {"ring", required_argument, nullptr, Ring},
    {"from", required_argument, nullptr, From},
    {"to", required_argument, nullptr, To},
    {"db", required_argument, nullptr, Db},
    {"csv", required_argument, nullptr, Csv},
    {"png", required_argument, nullptr, Png},
    {"excel", no_argument, nullptr, Excel},
    {"decimal-comma", no_argument, nullptr, DecimalComma},
    {"header", required_argument, nullptr, Header},
    {"help", no_argument, nullptr, Help},
    {"version", no_argument, nullptr, Version},
    {nullptr, 0, nullptr, 0},
};

// The digits text[at..at+count) as a number, or -1 when one is no digit.
int digits(std::string_view text, size_t at, size_t count)
{
    // Example: digits("2024-10-27", 5, 2) reads '1' then '0' and gives 10; a position past the end
    // also gives -1.
    int n = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9') return -1;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

// It always returns false, so callers can write `return fail(...)` or `x || fail(...)`.
bool fail(const char* what, const char* text)
{
    std::fprintf(stderr, "vextral-export: %s: '%s'\n", what, text);
    return false;
}

// A bound as the command line gave it, resolved once all options are read.
struct Bound {
    // A null text means the option was not given, and resolve leaves the bound open.
    const char* text = nullptr;
    Seconds local = 0;
};

bool setTime(Bound& bound, const char* name, const char* text)
{
    // The bound keeps the text so that resolve can quote it when the clocks skip that time.
    const auto local = parseTime(text);
    if (local) {
        bound = {text, *local};
        return true;
    }
    std::fprintf(stderr,
                 "vextral-export: %s takes a local time YYYY-MM-DD[ HH:MM[:SS]] of the years "
                 "%d to %d, not '%s'\n",
                 name, kFirstYear, kLastYear, text);
    return false;
}

// The instant of a local bound: of a time that comes twice the first for
// --from and the last for --to; none for a time the clocks skip.
bool resolve(std::optional<Seconds>& instant, const Bound& bound, const char* name, bool last)
{
    if (!bound.text) return true;
    // readingsOf gives how many offsets this local time occurs under: 0 in a skipped hour, and
    // more than one in a repeated one.
    const Readings r = readingsOf(bound.local);
    if (r.count == 0) {
        std::fprintf(stderr,
                     "vextral-export: %s %s does not exist in local time: the clocks skip it\n",
                     name, bound.text);
        return false;
    }
    // Example: if the readings of 02:30 are +7200 then +3600, --from gives local - 7200 and --to
    // gives local - 3600, the later instant.
    instant = bound.local - r.offsets[size_t(last ? r.count - 1 : 0)];
    return true;
}

bool setRing(Options& o, const char* text)
{
    if (std::strcmp(text, "fast") == 0)
        o.ring = &trend::kFastTrend;
    else if (std::strcmp(text, "slow") == 0)
        o.ring = &trend::kSlowTrend;
    else
        return fail("--ring is fast or slow, not", text);
    return true;
}

bool setHeader(Options& o, const char* text)
{
    if (std::strcmp(text, "zh") == 0)
        o.format.names = HeaderNames::Station;
    else if (std::strcmp(text, "en") == 0)
        o.format.names = HeaderNames::English;
    else
        return fail("--header is zh or en, not", text);
    return true;
}

// Reads one option; `from` and `to` wait for resolve().
bool take(Options& o, int id, const char* value, Bound& from, Bound& to)
{
    switch (id) {
    case Ring:
        return setRing(o, value);
    case From:
        return setTime(from, "--from", value);
    case To:
        return setTime(to, "--to", value);
    case Db:
        o.db = value;
        // The `||` calls fail only for an empty value; o.db is set, but the parse then stops.
        return !o.db.empty() || fail("--db takes a file name", value);
    case Csv:
        o.csv = value;
        return !o.csv.empty() || fail("--csv takes a file name or -", value);
    case Png:
        o.png = value;
        // "-" is refused because the chart is only written to a file.
        return (!o.png.empty() && o.png != "-") || fail("--png takes a file name", value);
    case Excel:
        // The assignment yields true, so a flag option always succeeds.
        return o.format.excel = true;
    case DecimalComma:
        return o.format.decimalComma = true;
    case Header:
        return setHeader(o, value);
    case Help:
        return o.help = true;
    case Version:
        return o.version = true;
    }
    // No id in kOptions reaches here; any other id fails the parse.
    return false;
}

// What only the whole command line tells.
bool checkTogether(Options& o, const Bound& from, const Bound& to)
{
    // Both bounds are resolved before they are compared, because --from and --to can pick
    // different readings of the same repeated time.
    if (!resolve(o.range.from, from, "--from", false) || !resolve(o.range.to, to, "--to", true))
        return false;
    // The comparison is on instants; equal bounds pass.
    if (o.range.from && o.range.to && *o.range.from > *o.range.to) {
        std::fprintf(stderr, "vextral-export: --from lies after --to\n");
        return false;
    }
    // --decimal-comma is refused without --excel, because a comma before the decimals would clash
    // with ',' as the plain form's separator.
    if (o.format.decimalComma && !o.format.excel) {
        std::fprintf(stderr, "vextral-export: --decimal-comma needs --excel, whose fields are "
                             "separated by ';'\n");
        return false;
    }
    return true;
}

} // namespace

std::optional<Seconds> parseTime(std::string_view text)
{
    // Only three lengths are accepted: 10 for a date, 16 with minutes, 19 with seconds. The
    // separators are then checked at fixed positions.
    if (text.size() != 10 && text.size() != 16 && text.size() != 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-') return std::nullopt;
    if (text.size() > 10 && (text[10] != ' ' || text[13] != ':')) return std::nullopt;
    if (text.size() == 19 && text[16] != ':') return std::nullopt;
    // A non-digit reaches dateTime as -1, and dateTime's empty result rejects the text together
    // with impossible dates.
    const auto midnight = dateTime(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    if (!midnight) return std::nullopt;
    if (text.size() == 10) return midnight;
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2);
    const int second = text.size() == 19 ? digits(text, 17, 2) : 0;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    // Example: "2024-10-27 02:30" gives midnight + 2*3600 + 30*60 = midnight + 9000.
    return *midnight + hour * 3600 + minute * 60 + second;
}

std::optional<Options> parseOptions(int argc, char** argv)
{
    Options o;
    Bound from, to;
    bool csvGiven = false;
    // opterr 0 keeps getopt from printing its own messages, and resetting optind lets a second
    // parse start from the first argument.
    opterr = 0;
    optind = 1;
    int id;
    while ((id = getopt_long(argc, argv, "", kOptions, nullptr)) != -1) {
        // getopt_long returns '?' both for an unknown option and for a missing value; argv[optind
        // - 1] is the word at fault.
        if (id == '?') {
            std::fprintf(stderr,
                         "vextral-export: unknown option or missing value: %s (see --help)\n",
                         argv[optind - 1]);
            return std::nullopt;
        }
        // This only records whether --csv appeared, so that an empty o.csv means "no CSV" only
        // when it was asked for.
        csvGiven = csvGiven || id == Csv;
        if (!take(o, id, optarg, from, to)) return std::nullopt;
    }
    // Any word left over that is not an option is refused.
    if (optind < argc) {
        std::fprintf(stderr, "vextral-export: unexpected argument '%s' (see --help)\n",
                     argv[optind]);
        return std::nullopt;
    }
    if (!checkTogether(o, from, to)) return std::nullopt;
    // With --png alone only the chart is written; with neither option the CSV goes to standard
    // output.
    if (!csvGiven && o.png.empty()) o.csv = "-";
    return o;
}

void printUsage()
{
    // The usage is written to standard output because --help asked for it, and main then exits
    // with 0.
    std::fputs(
        "usage: vextral-export [--ring fast|slow] [--from TIME] [--to TIME] [--db FILE]\n"
        "                      [--csv FILE] [--png FILE] [--excel [--decimal-comma]]\n"
        "                      [--header zh|en]\n"
        "Writes the records of the station's recording database as CSV and as a chart,\n"
        "in the order they were recorded. It only reads the file, also while the\n"
        "station records into it.\n"
        "\n"
        "  --ring fast|slow  the one-second records (default) or the ten-second ones\n"
        "  --from TIME       the first record's time, local: YYYY-MM-DD[ HH:MM[:SS]],\n"
        "                    a date alone its midnight, years 1900 to 9999; a time that\n"
        "                    comes twice when summer time ends is its first pass\n"
        "  --to TIME         the last record's time (its second pass); both included;\n"
        "                    default: the whole ring\n"
        "  --db FILE         read FILE instead of the station's database\n"
        "  --csv FILE        write the CSV into FILE; - (the default) is standard output;\n"
        "                    every time with its UTC offset (2024-10-27T02:30:00+01:00)\n"
        "  --excel           the CSV for a spreadsheet: a byte-order mark and ';' between\n"
        "                    the fields\n"
        "  --decimal-comma   with --excel: a comma before the decimals\n"
        "  --header zh|en    the history window's column names (default) or English ones\n"
        "  --png FILE        draw PV, SV and OP over the time of the records into FILE;\n"
        "                    without --csv, only the chart is written\n"
        "  --help, --version\n"
        "\n"
        "environment:\n"
        "  VEXTRAL_DRIVES    folder of the drive letters: the station's database is\n"
        "                    $VEXTRAL_DRIVES/d/Pvlog/Rdatabj.mdb (default\n"
        "                    $XDG_DATA_HOME/vextral/drives, else ~/.local/share/vextral/drives)\n"
        "  TZ                the time zone of the records' local times\n",
        stdout);
}

} // namespace exporter
