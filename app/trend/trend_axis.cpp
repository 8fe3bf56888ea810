/*
 * Does the chart's arithmetic. It looks up zoom rows, rounds coordinates half to even, maps values
 * to y, steps label times forward, and turns day fractions and day numbers into text.
 */
#include "trend/trend_axis.h"

#include "core/numbers.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace trend {

namespace {

// At every level firstIdx + zoom x 60 = 240 and zoom x 10 points span 1500 twips.
constexpr ZoomLevel kZoomLevels[] = {
    {1, 150.0f, 180},
    {2, 75.0f, 120},
    {3, 50.0f, 60},
    {4, 37.5f, 0},
};

// Just under five minutes of a day: the gap test's limit and the live labels' step base.
constexpr double kFiveMinutes = 0.00347222;
constexpr double kSecondsPerDay = 86400;
// Day 0 of the date numbers: for example, 2.5 gives 1900-01-01.
const QDate kOleEpoch(1899, 12, 30);
// The dates a label can show (years 100 to 9999, as the record format allows).
constexpr double kFirstDay = -657434, kLastDay = 2958465;

} // namespace

const ZoomLevel* zoomLevel(int zoom)
{
    for (const ZoomLevel& level : kZoomLevels)
        if (level.zoom == zoom) return &level;
    return nullptr;
}

double roundEven(double x)
{
    // Under the default rounding mode, nearbyint rounds halves to even: 2.5 becomes 2 and 3.5
    // becomes 4.
    return std::nearbyint(x);
}

bool isGap(double time, double previous)
{
    // Times are fractions of a day. Ten-second records lie about 0.000116 apart, well under the
    // limit.
    return std::fabs(time - previous) > kFiveMinutes;
}

int gridRowY(int i)
{
    // For example, row 1 is at 312 and row 3 at 938 (from 937.5), and row 24 is at 7500.
    return roundHalfEven<int>(312.5 * i).value_or(0);
}

YScale sharedScale(int ySpan, int yMin)
{
    YScale scale;
    // A zero span leaves scaleY at 0, so every value lies on the base line. A span of 150 gives 50
    // twips per unit.
    if (ySpan != 0) scale.scaleY = static_cast<float>(7500.0 / ySpan);
    if (yMin != 0)
        scale.offset = roundHalfEven<int32_t>(scale.scaleY * static_cast<float>(yMin)).value_or(0);
    return scale;
}

double sharedY(float v, const YScale& scale, double h)
{
    const float scaled = v * scale.scaleY;
    // With scaleY 50 and yMin 100, the offset is 5000, so v = 100 lands on h.
    return h + scale.offset - roundEven(scaled);
}

double percentY(float v, double h, double offset)
{
    // A value of 120 lies 7500 twips above h - offset.
    return h - offset - roundEven(static_cast<double>(v) * kPercentScale);
}

int labelPoint(int j, int zoom, int firstIdx)
{
    return j * zoom * 10 + firstIdx;
}

RecordStamp liveLabelStamp(RecordStamp last, int zoom, int k)
{
    // With zoom 1 and k = 1, the step is about 0.000116 of a day, which is 10 s. Passing midnight
    // moves the date on by one day.
    const float step = static_cast<float>(zoom * kFiveMinutes / 30 * k);
    RecordStamp next{last.date, last.time + step};
    if (next.time > 1) {
        next.date += 1;
        next.time -= 1;
    }
    return next;
}

int32_t yAxisLabel(int k, int ySpan, int yMin)
{
    // A span of 150 gives a step of 25, so label 3 is yMin + 75.
    const float step = static_cast<float>(ySpan / 6.0);
    const float value = static_cast<float>(k) * step;
    return roundHalfEven<int32_t>(value).value_or(0) + yMin;
}

int cursorPoint(int v, float xStep, int firstIdx)
{
    // This guards the division. The result is clamped to points 0..322: v = 300 at step 150 and
    // first point 180 gives 182.
    if (xStep <= 0) return firstIdx;
    const int i = roundHalfEven<int>(v / static_cast<double>(xStep)).value_or(0) + firstIdx;
    return std::clamp(i, 0, kPoints - 1);
}

QString timeText(double time)
{
    if (!std::isfinite(time)) time = 0;
    // A value of 0.999999 rounds to 86400 and so wraps to 00:00:00. A value of -0.25 gives -21600,
    // which moves up to 18:00:00.
    double seconds = std::fmod(roundEven(std::fmod(time, 1.0) * kSecondsPerDay), kSecondsPerDay);
    if (seconds < 0) seconds += kSecondsPerDay;
    return QTime(0, 0).addSecs(static_cast<int>(seconds)).toString(QStringLiteral("HH:mm:ss"));
}

QString dateText(double date)
{
    // Outside years 100..9999, or for a non-finite value, the label stays empty.
    if (!std::isfinite(date) || date < kFirstDay || date > kLastDay) return {};
    const QDate day = kOleEpoch.addDays(static_cast<qint64>(std::floor(date)));
    return QLocale().toString(day, QLocale::ShortFormat);
}

QString labelTime(const RecordStamp& s)
{
    return hasRecord(s) ? timeText(s.time) : QString();
}

QString labelDate(const RecordStamp& s)
{
    return hasRecord(s) ? dateText(s.date) : QString();
}

} // namespace trend
