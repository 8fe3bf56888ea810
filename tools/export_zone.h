// Times of the export: the records' local wall-clock times and the instants
// they stand for in the system's time zone (TZ). A record holds its local
// time without an offset, so in the hour that comes twice when summer time
// ends its time alone names two instants, and a time in the hour the clocks
// skip when it begins names none; the ring's order tells which pass a record
// of a repeated hour belongs to.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace exporter {

// A time as a whole number of seconds on the records' own scale (the day
// number times 86400 plus the second of the day), so that times compare and
// subtract as plain numbers. A local time and an instant (its UTC reading,
// the local time less its offset) are both counted so.
using Seconds = long long;

// Only the years 1900 to 9999 are taken, in the records and on the command
// line; any time on the scale lies within a few hundred billion seconds of
// zero, so no sum of two overflows.
inline constexpr int kFirstYear = 1900, kLastYear = 9999;

// A record's date and time of day as stored, when they lie in those years;
// empty for any other pair, NaN and infinities included.
std::optional<Seconds> recordTime(double date, double time);
// Midnight of a date of those years; empty for a date that does not exist
// or lies outside them.
std::optional<Seconds> dateTime(int year, int month, int day);

// "2024-10-27T02:30:00+02:00": a local time with its offset in ISO 8601.
std::string isoText(Seconds local, int offset);
// The same for an instant, at the offset the zone gives it.
std::string isoInstant(Seconds instant);
// "2024-10-27T", "02:30:00" and "+02:00": a local time's date and time of
// day, and an offset.
std::string dateText(Seconds local);
std::string dayTimeText(Seconds local);
std::string offsetText(int offset);
// The year and month of a local time, and the first day of a month
// counted from year 0 (year * 12 + month - 1).
int monthOf(Seconds local);
Seconds monthStart(int month);

// The present instant, by the system's clock.
Seconds nowInstant();

// The offset east of UTC, in seconds, that the zone gives an instant.
int offsetAt(Seconds instant);

// The offsets at which a local time is read: none in a skipped hour, two in
// a repeated one (the first pass's first), else one.
struct Readings {
    int count = 0;
    std::array<int, 2> offsets{};
};
Readings readingsOf(Seconds local);

// The offsets of records taken in the order they were recorded: a time of a
// repeated hour belongs to the first pass unless the record before it lies
// later than that. A time the clocks skipped (a clock set by hand) takes the
// offset before the change.
class PassTracker {
public:
    int offsetOf(Seconds local);

private:
    Readings readings(Seconds local);

    std::optional<Seconds> last_; // the instant of the record before
    Seconds cachedDay_ = -1;      // a local day without a change of offset
    int cachedOffset_ = 0;
};

} // namespace exporter
