#include "export_csv.h"

#include "trend/value_names.h"

#include <charconv>

namespace exporter {

namespace {

constexpr const char* kTimeName = "时间";
constexpr const char* kLineEnd = "\r\n";

} // namespace

std::string isoTime(Seconds when)
{
    const QDateTime t = Clock::fromStamp(toStamp(when));
    return t.toString("yyyy-MM-ddTHH:mm:ss").toStdString();
}

// The names hold no comma, quote or line break, so no field needs quotes.
void CsvWriter::header()
{
    line_ = kTimeName;
    for (const char* name : trend::kValueNames)
        line_.append(",").append(name);
    line_ += kLineEnd;
    std::fputs(line_.c_str(), out_);
}

// The date is formed once a day of records; the time of day from the
// seconds.
void CsvWriter::time(Seconds when)
{
    const Seconds day = toSeconds({toStamp(when).date, 0});
    if (day != day_ || dayText_.empty()) {
        day_ = day;
        dayText_ = isoTime(day).substr(0, 11); // "2024-05-17T"
    }
    const auto second = int(when - day);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", second / 3600, second / 60 % 60,
                  second % 60);
    line_ = dayText_;
    line_ += text;
}

// A value is written in the fewest digits that read back as the same
// single-precision number the record holds.
void CsvWriter::row(const Record& record)
{
    time(record.when);
    for (const auto& value : record.values) {
        line_ += ',';
        if (!value) continue;
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, *value);
        line_.append(text, written.ptr);
    }
    line_ += kLineEnd;
    std::fputs(line_.c_str(), out_);
}

} // namespace exporter
