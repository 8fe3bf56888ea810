#include "export_csv.h"

#include "trend/value_names.h"

#include <charconv>

namespace exporter {

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
constexpr Seconds kDay = 24 * 60 * 60;

// The column names, the time's first: the history window's and English.
constexpr std::array<const char*, 9> kEnglishNames{"Time", "PV",  "Output OP", "SV",     "PV1",
                                                   "PV2",  "SV1", "SV2",       "Alarm 1"};

const char* columnName(HeaderNames names, size_t column)
{
    if (names == HeaderNames::English) return kEnglishNames[column];
    return column == 0 ? "时间" : trend::kValueNames[column - 1];
}

} // namespace

// The names hold no separator, quote or line break, so no field needs quotes.
void CsvWriter::header()
{
    line_ = format_.excel ? kByteOrderMark : "";
    for (size_t c = 0; c < kEnglishNames.size(); ++c) {
        if (c > 0) line_ += format_.excel ? ';' : ',';
        line_ += columnName(format_.names, c);
    }
    line_ += kLineEnd;
    std::fputs(line_.c_str(), out_);
}

// The date is formed once a day of records; the time of day from the
// seconds.
void CsvWriter::time(const Record& record)
{
    const Seconds day = record.when / kDay;
    if (day != day_) {
        day_ = day;
        dayText_ = dateText(record.when);
    }
    line_ = dayText_;
    line_ += dayTimeText(record.when);
    line_ += offsetText(record.offset);
}

// A value is written in the fewest digits that read back as the same
// single-precision number the record holds.
void CsvWriter::value(float v)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, v);
    if (format_.decimalComma)
        for (char* c = text; c != written.ptr; ++c)
            if (*c == '.') *c = ',';
    line_.append(text, written.ptr);
}

void CsvWriter::row(const Record& record)
{
    time(record);
    for (const auto& v : record.values) {
        line_ += format_.excel ? ';' : ',';
        if (v) value(*v);
    }
    line_ += kLineEnd;
    std::fputs(line_.c_str(), out_);
}

} // namespace exporter
