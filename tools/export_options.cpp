#include "export_options.h"

#include <QDateTime>
#include <cstdio>
#include <cstring>
#include <getopt.h>

namespace exporter {

namespace {

enum Option { Ring = 256, From, To, Db, Csv, Png, Help, Version };

const option kOptions[] = {
    {"ring", required_argument, nullptr, Ring},
    {"from", required_argument, nullptr, From},
    {"to", required_argument, nullptr, To},
    {"db", required_argument, nullptr, Db},
    {"csv", required_argument, nullptr, Csv},
    {"png", required_argument, nullptr, Png},
    {"help", no_argument, nullptr, Help},
    {"version", no_argument, nullptr, Version},
    {nullptr, 0, nullptr, 0},
};

// The digits text[at..at+count) as a number, or -1 when one is no digit.
int digits(std::string_view text, size_t at, size_t count)
{
    int n = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9') return -1;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

bool fail(const char* what, const char* text)
{
    std::fprintf(stderr, "vextral-export: %s: '%s'\n", what, text);
    return false;
}

bool setTime(std::optional<Seconds>& bound, const char* name, const char* text)
{
    bound = parseTime(text);
    if (bound) return true;
    std::fprintf(stderr, "vextral-export: %s takes a local time YYYY-MM-DD HH:MM[:SS], not '%s'\n",
                 name, text);
    return false;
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

bool take(Options& o, int id, const char* value)
{
    switch (id) {
    case Ring:
        return setRing(o, value);
    case From:
        return setTime(o.range.from, "--from", value);
    case To:
        return setTime(o.range.to, "--to", value);
    case Db:
        o.db = value;
        return !o.db.empty() || fail("--db takes a file name", value);
    case Csv:
        o.csv = value;
        return !o.csv.empty() || fail("--csv takes a file name or -", value);
    case Png:
        o.png = value;
        return (!o.png.empty() && o.png != "-") || fail("--png takes a file name", value);
    case Help:
        o.help = true;
        return true;
    case Version:
        o.version = true;
        return true;
    }
    return false;
}

} // namespace

std::optional<Seconds> parseTime(std::string_view text)
{
    if (text.size() != 16 && text.size() != 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        (text.size() == 19 && text[16] != ':'))
        return std::nullopt;
    const QDate date(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    const QTime time(digits(text, 11, 2), digits(text, 14, 2),
                     text.size() == 19 ? digits(text, 17, 2) : 0);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    // As a wall-clock reading: no time zone may move it.
    return toSeconds(Clock::toStamp(QDateTime(date, time, Qt::UTC)));
}

std::optional<Options> parseOptions(int argc, char** argv)
{
    Options o;
    bool csvGiven = false;
    opterr = 0;
    optind = 1;
    int id;
    while ((id = getopt_long(argc, argv, "", kOptions, nullptr)) != -1) {
        if (id == '?') {
            std::fprintf(stderr,
                         "vextral-export: unknown option or missing value: %s (see --help)\n",
                         argv[optind - 1]);
            return std::nullopt;
        }
        csvGiven = csvGiven || id == Csv;
        if (!take(o, id, optarg)) return std::nullopt;
    }
    if (optind < argc) {
        std::fprintf(stderr, "vextral-export: unexpected argument '%s' (see --help)\n",
                     argv[optind]);
        return std::nullopt;
    }
    if (o.range.from && o.range.to && *o.range.from > *o.range.to) {
        std::fprintf(stderr, "vextral-export: --from lies after --to\n");
        return std::nullopt;
    }
    if (!csvGiven && o.png.empty()) o.csv = "-";
    return o;
}

void printUsage()
{
    std::fputs(
        "usage: vextral-export [--ring fast|slow] [--from TIME] [--to TIME] [--db FILE]\n"
        "                      [--csv FILE] [--png FILE]\n"
        "Writes the records of the station's recording database as CSV and as a chart.\n"
        "It only reads the file, also while the station records into it.\n"
        "\n"
        "  --ring fast|slow  the one-second records (default) or the ten-second ones\n"
        "  --from TIME       the first record's time, local: YYYY-MM-DD HH:MM[:SS]\n"
        "  --to TIME         the last record's time (both included; default: the whole ring)\n"
        "  --db FILE         read FILE instead of the station's database\n"
        "  --csv FILE        write the CSV into FILE; - (the default) is standard output\n"
        "  --png FILE        draw PV, SV and OP over the time of the records into FILE;\n"
        "                    without --csv, only the chart is written\n"
        "  --help, --version\n"
        "\n"
        "environment:\n"
        "  VEXTRAL_DRIVES    folder of the drive letters: the station's database is\n"
        "                    $VEXTRAL_DRIVES/d/Pvlog/Rdatabj.mdb (default\n"
        "                    $XDG_DATA_HOME/vextral/drives, else ~/.local/share/vextral/drives)\n",
        stdout);
}

} // namespace exporter
