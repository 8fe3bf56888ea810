#pragma once
#include <QDateTime>

// A date and time of day in the encoding of the records: the whole day number
// of an OLE Automation date (days since 30 December 1899) and the time of day
// as a fraction of a day, to the whole second.
struct RecordStamp {
    double date = 0;
    double time = 0;
};

// The station's clock. Everything that takes the current date or time (the
// recorder, the clock labels, the live trend) reads it here, so that tests can
// set it and move it on instead of waiting.
class Clock {
public:
    // The current local date and time: the system's, or the one a test set.
    static QDateTime now();
    // The current date and time as a record stamp, from one reading.
    static RecordStamp stamp() { return toStamp(now()); }

    // Freezes the clock at `t`; it then moves only by advance() or set().
    static void set(const QDateTime& t);
    static void advance(qint64 milliseconds);
    // Back to the system clock.
    static void useSystem();

    static RecordStamp toStamp(const QDateTime& t);
    // The local date and time a stamp stands for.
    static QDateTime fromStamp(const RecordStamp& stamp);
};
