// vextral-export: the records of the station's recording database as CSV and
// as a chart, read while the station may go on recording.
#include "export_chart.h"
#include "export_csv.h"
#include "export_options.h"

#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using namespace exporter;

int fail(const std::string& what)
{
    std::fprintf(stderr, "vextral-export: %s\n", what.c_str());
    return 1;
}

std::string describe(const Options& o)
{
    return std::string(o.ring == &trend::kFastTrend ? "one-second" : "ten-second") + " records (" +
           o.ring->table + ")";
}

std::string rangeText(const Range& range)
{
    if (!range.from && !range.to) return "in the ring";
    std::string text;
    if (range.from) text += "from " + isoTime(*range.from);
    if (range.to) text += std::string(range.from ? " " : "") + "to " + isoTime(*range.to);
    return text;
}

// The chart spans the range asked for; an open end ends at the records.
std::unique_ptr<Chart> makeChart(const Options& o, RecordReader& reader)
{
    const Seconds now = toSeconds(Clock::stamp());
    const Seconds from = o.range.from.value_or(reader.first(o.range).value_or(now));
    const Seconds to = o.range.to.value_or(reader.last(o.range).value_or(from));
    return std::make_unique<Chart>(*o.ring, from, to);
}

// Qt's notices (a runtime folder it made up, a font it stood in for) are no
// concern of an export; what fails is said by the export itself.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "vextral-export: %s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv)
{
    const auto options = parseOptions(argc, argv);
    if (!options) return 1;
    if (options->help) {
        printUsage();
        return 0;
    }
    if (options->version) {
        std::puts("vextral-export " VEXTRAL_VERSION);
        return 0;
    }

    std::string why;
    const auto file = options->db.empty() ? stationDatabase(why) : options->db;
    if (!file) return fail("the station's recording database: " + why);
    const auto reader = RecordReader::open(*file, *options->ring, why);
    if (!reader) return fail(why);

    // Written over, the database would be lost.
    for (const std::string& out : {options->csv, options->png}) {
        std::error_code ec;
        if (!out.empty() && out != "-" && std::filesystem::equivalent(out, *file, ec))
            return fail(out + " is the recording database; it is only read");
    }

    std::FILE* csv = nullptr;
    if (options->csv == "-")
        csv = stdout;
    else if (!options->csv.empty() && !(csv = std::fopen(options->csv.c_str(), "wb")))
        return fail(options->csv + ": cannot write: " + std::strerror(errno));

    // The chart's text needs Qt's fonts, which need an application; it never
    // shows a window.
    std::unique_ptr<QGuiApplication> app;
    std::unique_ptr<Chart> chart;
    int qtArgc = 1;
    if (!options->png.empty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(quietQt);
        app = std::make_unique<QGuiApplication>(qtArgc, argv);
        chart = makeChart(*options, *reader);
    }

    CsvWriter writer(csv);
    if (csv) writer.header();
    long long count = 0;
    if (!reader->select(options->range, why)) return fail(file->string() + ": " + why);
    for (Record r; reader->next(r, why); ++count) {
        if (csv) writer.row(r);
        if (chart) chart->add(r);
    }
    if (!why.empty()) return fail(file->string() + ": cannot read: " + why);
    if (count == 0)
        std::fprintf(stderr, "vextral-export: no %s %s\n", describe(*options).c_str(),
                     rangeText(options->range).c_str());

    if (csv && (std::fflush(csv) != 0 || std::ferror(csv)))
        return fail((csv == stdout ? std::string("standard output") : options->csv) +
                    ": cannot write");
    if (csv && csv != stdout && std::fclose(csv) != 0) return fail(options->csv + ": cannot write");
    if (chart) {
        const QString title =
            QString::fromStdString("TZ7315, " + describe(*options) + ", " + isoTime(chart->from()) +
                                   " to " + isoTime(chart->to()));
        if (!chart->draw(title).save(QString::fromStdString(options->png), "PNG"))
            return fail(options->png + ": cannot write the chart");
    }
    return 0;
}
