// vextral-export: the records of the station's recording database as CSV and
// as a chart, read while the station may go on recording.
#include "export_chart.h"
#include "export_csv.h"
#include "export_options.h"
#include "export_output.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <unistd.h>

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
           std::string(o.ring->ring->shownName) + ")";
}

std::string rangeText(const Range& range)
{
    if (!range.from && !range.to) return "in the ring";
    std::string text;
    if (range.from) text += "from " + isoInstant(*range.from);
    if (range.to) text += std::string(range.from ? " " : "") + "to " + isoInstant(*range.to);
    return text;
}

// The chart spans the range asked for; an open end ends at the records, and
// with none at all the chart is of the present moment.
std::unique_ptr<Chart> makeChart(const Options& o, RecordReader& reader, std::string& why)
{
    const Seconds now = nowInstant();
    const auto span = reader.span(o.range, why);
    if (!why.empty()) return nullptr;
    const Seconds from = o.range.from.value_or(span ? span->first : now);
    const Seconds to = o.range.to.value_or(span ? std::max(span->second, from) : from);
    return std::make_unique<Chart>(*o.ring, from, to);
}

// Qt's notices (a runtime folder it made up, a font it stood in for) are no
// concern of an export; what fails is said by the export itself.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "vextral-export: %s\n", message.toLocal8Bit().constData());
}

// The CSV's stream: standard output, or the file, which is none of the
// database's own.
std::FILE* openCsv(const Options& o, const std::filesystem::path& db, std::string& why)
{
    if (o.csv.empty()) return nullptr;
    if (o.csv == "-") {
        if (const auto what = databaseFileOf(STDOUT_FILENO, db))
            why = "standard output is " + *what + "; it is only read";
        return why.empty() ? stdout : nullptr;
    }
    const int fd = openOutput(o.csv, db, why);
    return fd < 0 ? nullptr : fdopen(fd, "wb");
}

// Writes every record of the range in the ring's order; the count, or -1
// when the read fails.
long long writeRecords(const Options& o, RecordReader& reader, std::FILE* csv, Chart* chart,
                       std::string& why)
{
    CsvWriter writer(csv, o.format);
    if (csv) writer.header();
    if (!reader.rewind(why)) return -1;
    long long count = 0;
    Record r;
    for (RecordReader::Step step; (step = reader.next(r, why)) != RecordReader::Step::End;) {
        if (step == RecordReader::Step::Failed) return -1;
        if (step == RecordReader::Step::Skipped) {
            std::fprintf(stderr,
                         "vextral-export: record %d of %.*s skipped: its date lies outside the "
                         "years %d to %d\n",
                         r.id, int(o.ring->ring->shownName.size()), o.ring->ring->shownName.data(),
                         kFirstYear, kLastYear);
            continue;
        }
        if (!o.range.holds(r.instant())) continue;
        ++count;
        if (csv) writer.row(r);
        if (chart) chart->add(r);
    }
    return count;
}

int finishCsv(const Options& o, std::FILE* csv)
{
    const std::string name = csv == stdout ? std::string("standard output") : o.csv;
    if (std::fflush(csv) != 0 || std::ferror(csv)) return fail(name + ": cannot write");
    if (csv != stdout && std::fclose(csv) != 0) return fail(name + ": cannot write");
    return 0;
}

int saveChart(const Options& o, const std::filesystem::path& db, const Chart& chart)
{
    std::string why;
    const int fd = openOutput(o.png, db, why);
    if (fd < 0) return fail(why);
    QFile file;
    const QString title =
        QString::fromStdString("TZ7315, " + describe(o) + ", " + isoInstant(chart.from()) + " to " +
                               isoInstant(chart.to()));
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) ||
        !chart.draw(title).save(&file, "PNG") || !file.flush())
        return fail(o.png + ": cannot write the chart");
    return 0;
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

    // Both outputs are known to be none of the database's before either is
    // written.
    if (!options->png.empty())
        if (const auto refused = whyRefused(options->png, *file)) return fail(*refused);
    std::FILE* csv = openCsv(*options, *file, why);
    if (!why.empty()) return fail(why);

    // The chart's text needs Qt's fonts, which need an application; it never
    // shows a window.
    std::unique_ptr<QGuiApplication> app;
    std::unique_ptr<Chart> chart;
    int qtArgc = 1;
    if (!options->png.empty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(quietQt);
        app = std::make_unique<QGuiApplication>(qtArgc, argv);
        chart = makeChart(*options, *reader, why);
        if (!chart) return fail(file->string() + ": cannot read: " + why);
    }

    const long long count = writeRecords(*options, *reader, csv, chart.get(), why);
    if (count < 0) return fail(file->string() + ": cannot read: " + why);
    if (count == 0)
        std::fprintf(stderr, "vextral-export: no %s %s\n", describe(*options).c_str(),
                     rangeText(options->range).c_str());
    if (csv && finishCsv(*options, csv) != 0) return 1;
    return chart ? saveChart(*options, *file, *chart) : 0;
}
