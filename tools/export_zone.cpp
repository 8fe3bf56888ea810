/*
 * Converts between the records' scale of seconds, calendar dates and ISO 8601 text, and asks the
 * system's zone for offsets through localtime_r. Dates go to and from day numbers through dayOf
 * and civilOf, which count in 400-year eras of 146097 days with years starting in March, so a leap
 * day falls last. A local time's possible offsets come from the offsets a day either side of it,
 * tested by converting back. PassTracker keeps the last record's instant and a cached day, so
 * offsetOf must be called in the order the records were recorded.
 */
#include "export_zone.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace exporter {

namespace {

constexpr Seconds kDay = 24 * 60 * 60;
// The day number of 1 January 1970, where the system's clock counts from.
constexpr Seconds kUnixDay = 25569;

struct Civil {
    int year, month, day;
};

// Rounds toward minus infinity, so a time before midnight of day 0 still falls on day -1:
// floorDiv(-1, 86400) gives -(86400 / 86400) = -1.
Seconds floorDiv(Seconds a, Seconds b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The day number of a calendar date (proleptic Gregorian).
Seconds dayOf(int year, int month, int day)
{
    // Example, 1970-01-01: y = 1969, era = 4, yearOfEra = 369, dayOfYear = 306 (January counts as
    // month 10 of the March year), dayOfEra = 135080; 4 * 146097 + 135080 - 719468 = 0, plus
    // kUnixDay gives 25569.
    const Seconds y = year - (month <= 2);
    const Seconds era = floorDiv(y, 400);
    const Seconds yearOfEra = y - era * 400;
    const Seconds dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const Seconds dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468 + kUnixDay;
}

Civil civilOf(Seconds dayNumber)
{
    const Seconds z = dayNumber - kUnixDay + 719468;
    const Seconds era = floorDiv(z, 146097);
    const Seconds dayOfEra = z - era * 146097;
    const Seconds yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const Seconds dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const Seconds mp = (5 * dayOfYear + 2) / 153;
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    return {int(yearOfEra + era * 400 + (month <= 2)), month,
            int(dayOfYear - (153 * mp + 2) / 5 + 1)};
}

// The bounds recordTime accepts, from midnight of 1 January 1900 to the last second of 31 December
// 9999.
const Seconds kFirstSecond = dayOf(kFirstYear, 1, 1) * kDay;
const Seconds kLastSecond = dayOf(kLastYear, 12, 31) * kDay + kDay - 1;

// Whether the zone reads `instant` at `offset`.
bool readsAt(Seconds local, int offset)
{
    return offsetAt(local - offset) == offset;
}

} // namespace

std::optional<Seconds> recordTime(double date, double time)
{
    // The date's whole part counts days and the time is a fraction of a day, rounded to the
    // nearest second. The negated test below also rejects NaN, since every comparison with NaN is
    // false.
    const double total = std::floor(date) * double(kDay) + std::nearbyint(time * double(kDay));
    if (!(total >= double(kFirstSecond) && total <= double(kLastSecond))) return std::nullopt;
    return Seconds(total);
}

std::optional<Seconds> dateTime(int year, int month, int day)
{
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    const Seconds first = dayOf(year, month, 1);
    const Seconds next = month == 12 ? dayOf(year + 1, 1, 1) : dayOf(year, month + 1, 1);
    // The month's length is the gap between its first day and the next month's: February 2024
    // gives 29, so day 30 is rejected.
    if (day > next - first) return std::nullopt;
    return (first + day - 1) * kDay;
}

std::string dateText(Seconds local)
{
    const Civil c = civilOf(floorDiv(local, kDay));
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT", c.year, c.month, c.day);
    return text;
}

std::string dayTimeText(Seconds local)
{
    // The second of the day, e.g. 9000 prints as 02:30:00.
    const auto second = int(local - floorDiv(local, kDay) * kDay);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", second / 3600, second / 60 % 60,
                  second % 60);
    return text;
}

std::string offsetText(int offset)
{
    // Works on the magnitude and prints the sign apart, so 7200 gives "+02:00"; any seconds left
    // over are dropped.
    const int minutes = std::abs(offset) / 60;
    char text[16];
    std::snprintf(text, sizeof text, "%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return text;
}

std::string isoText(Seconds local, int offset)
{
    return dateText(local) + dayTimeText(local) + offsetText(offset);
}

std::string isoInstant(Seconds instant)
{
    const int offset = offsetAt(instant);
    return isoText(instant + offset, offset);
}

int monthOf(Seconds local)
{
    const Civil c = civilOf(floorDiv(local, kDay));
    return c.year * 12 + c.month - 1;
}

Seconds monthStart(int month)
{
    // Inverts monthOf: 2024 * 12 + 9 gives year 2024, month 10.
    return dayOf(month / 12, month % 12 + 1, 1) * kDay;
}

Seconds nowInstant()
{
    // time() counts from 1970, so adding the seconds of day 25569 moves it onto the records'
    // scale.
    return Seconds(std::time(nullptr)) + kUnixDay * kDay;
}

int offsetAt(Seconds instant)
{
    const std::time_t t = std::time_t(instant - kUnixDay * kDay);
    std::tm reading{};
    // A failed conversion gives offset 0, which reads the time as UTC.
    if (!localtime_r(&t, &reading)) return 0;
    return int(reading.tm_gmtoff);
}

// No zone changes its offset twice within three days, so the offsets a day
// before and a day after are the two a local time can be read at.
Readings readingsOf(Seconds local)
{
    const int before = offsetAt(local - kDay), after = offsetAt(local + kDay);
    Readings r;
    if (readsAt(local, before)) r.offsets[size_t(r.count++)] = before;
    if (after != before && readsAt(local, after)) r.offsets[size_t(r.count++)] = after;
    // Two readings only arise when the offset falls, so the larger one is the earlier pass: 02:30
    // on a day going from +2 to +1 yields {7200, 3600}.
    if (r.count == 2 && r.offsets[0] < r.offsets[1]) std::swap(r.offsets[0], r.offsets[1]);
    return r;
}

// A day whose neighbours have one offset has it all day: read once a day.
Readings PassTracker::readings(Seconds local)
{
    const Seconds day = floorDiv(local, kDay);
    if (day == cachedDay_) return {1, {cachedOffset_, 0}};
    // Checks offsets at the instants bounding the day with a day's margin; cachedDay_ starts at
    // -1, a day before any taken year.
    const int before = offsetAt((day - 1) * kDay), after = offsetAt((day + 2) * kDay);
    if (before != after) return readingsOf(local);
    cachedDay_ = day;
    cachedOffset_ = before;
    return {1, {before, 0}};
}

int PassTracker::offsetOf(Seconds local)
{
    const Readings r = readings(local);
    int offset = r.offsets[0];
    // In a skipped hour neither offset reads, so the one a day before is used.
    if (r.count == 0)
        offset = offsetAt(local - kDay);
    else if (r.count == 2 && last_ && local - r.offsets[0] < *last_)
        offset = r.offsets[1];
    last_ = local - offset;
    return offset;
}

} // namespace exporter
