// The encoding of record dates and times, pinned by literal pairs: the
// station's clock and the fixtures that write and expect records agree with it.
#include "platform/clock.h"
#include "temp_db.h"

#include <gtest/gtest.h>

TEST(RecordStamp, TheClockEncodesEachDateAndTimeAsItsDayNumberAndFraction)
{
    for (const StampPair& p : kStampPairs) {
        const RecordStamp s = Clock::toStamp(p.at);
        EXPECT_EQ(s.date, p.date) << p.what;
        EXPECT_EQ(s.time, p.time) << p.what;
    }
}

TEST(RecordStamp, AStampStandsForItsDateAndWholeSecond)
{
    for (const StampPair& p : kStampPairs) {
        const QDateTime whole(
            p.at.date(), QTime(p.at.time().hour(), p.at.time().minute(), p.at.time().second()));
        EXPECT_EQ(Clock::fromStamp({p.date, p.time}), whole) << p.what;
    }
}

TEST(RecordStamp, TheFixturesEncodeAsTheTableSays)
{
    for (const StampPair& p : kStampPairs) {
        EXPECT_EQ(TempDb::oleDate(p.at), p.date) << p.what;
        EXPECT_EQ(TempDb::oleTime(p.at), p.time) << p.what;
    }
}
