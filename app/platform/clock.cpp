/*
 * Gives the program one clock that follows the system time or stays frozen where a test set it,
 * and converts between QDateTime and the records' day-number-plus-day-fraction stamps.
 */
#include "clock.h"

#include <cmath>
#include <optional>

namespace {

// Only the user-interface thread reads or sets the clock.
std::optional<QDateTime> frozen;

const QDate kOleEpoch(1899, 12, 30);
constexpr double kSecondsPerDay = 24 * 60 * 60;

} // namespace

QDateTime Clock::now()
{
    return frozen ? *frozen : QDateTime::currentDateTime();
}

void Clock::set(const QDateTime& t)
{
    frozen = t;
}

void Clock::advance(qint64 milliseconds)
{
    if (frozen) *frozen = frozen->addMSecs(milliseconds);
}

void Clock::useSystem()
{
    frozen.reset();
}

RecordStamp Clock::toStamp(const QDateTime& t)
{
    const int seconds = t.time().msecsSinceStartOfDay() / 1000;
    // Milliseconds are dropped before the fraction is taken: 06:00:00.900 gives 21600 seconds and
    // a time of 0.25.
    return {double(kOleEpoch.daysTo(t.date())), seconds / kSecondsPerDay};
}

QDateTime Clock::fromStamp(const RecordStamp& stamp)
{
    const qint64 total = qint64(std::nearbyint(stamp.time * kSecondsPerDay));
    // Floor division, so a negative fraction borrows whole days: total -3600 gives spareDays -1
    // and 82800 seconds, 23:00 of the day before.
    const qint64 spareDays = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    const QDate date = kOleEpoch.addDays(qint64(std::floor(stamp.date)) + spareDays);
    const int seconds = int(total - spareDays * 86400);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(seconds * 1000));
}
