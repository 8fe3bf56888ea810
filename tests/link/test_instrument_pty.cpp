// Instrument operations end to end: over a real pseudo-terminal against a libmodbus RTU server.
// The peer addresses its tables by 1-based reference numbers: wire address a is number a + 1.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "linkra.h"
#include "modbus_peer.h"
#include "pty_link.h"

namespace {

using Misbehaviour = ModbusPeer::Misbehaviour;
constexpr int32_t Slave = PtyLink::PeerSlave;
constexpr int32_t Fail = LINKRA_COMM_FAIL;

using InstrumentPty = PtyLink;

TEST_F(InstrumentPty, writesAndReadsASegmentTimeInMilliseconds)
{
    // Segment 3 of the program times: wire address 57526.
    EXPECT_EQ(Set_2604PRTime(Port, Slave, 3, 10), 2);
    EXPECT_EQ(peer.holding(57527), 0x0009);
    EXPECT_EQ(peer.holding(57528), 0x27C0);

    peer.setInput(57527, 0x0009);
    peer.setInput(57528, 0x27C0);
    EXPECT_EQ(Get_2604PRTime(Port, Slave, 3), 10);
}

TEST_F(InstrumentPty, readsAndWritesFixedRegistersAsTheirRowsSay)
{
    peer.setHolding(6, -5);
    EXPECT_EQ(Get_Limit_A(Port, Slave), -5);
    peer.setInput(1001, 0xFFFB);
    EXPECT_EQ(Get_FUJIPXR_PV(Port, Slave), 0xFFFB);

    EXPECT_EQ(Set_818SV(Port, Slave, 300), 6);
    EXPECT_EQ(peer.holding(5), 300);
    EXPECT_EQ(Set_2604AM(Port, Slave, 2, -10000), 55536);
    EXPECT_EQ(peer.holding(1298), 55536);

    for (int k = 0; k < 8; ++k)
        peer.setHolding(1 + k, 0x8000 + k);
    int32_t v[8] = {};
    EXPECT_EQ(Get_JETTER_8DD(Port, Slave, v), 0x8000);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(v[k], 0x8000 + k) << k;
    EXPECT_EQ(Get_JETTER_DD(Port, Slave, 99), 0x8007);
}

TEST_F(InstrumentPty, giveTheirMismatchResultForAnExceptionReplyAndFailOnAWrongCrc)
{
    peer.misbehave(Misbehaviour::Exception);
    EXPECT_EQ(Set_2604LP1SV(Port, Slave, 3, 1), -2);
    EXPECT_EQ(Get_FUJIPXR_PV(Port, Slave), -22);
    EXPECT_EQ(Get_FUJIPXR_SV(Port, Slave), Fail);

    peer.misbehave(Misbehaviour::WrongCrc);
    EXPECT_EQ(Get_FUJIPXR_PV(Port, Slave), Fail);
    EXPECT_EQ(Get_EuPV(Port, Slave), Fail);
    EXPECT_EQ(peer.requests(), 5); // no operation sent twice
}

// The West reads flush nothing after their read, so only the discard before each request keeps
// a late reply from being taken for the next one.
TEST_F(InstrumentPty, neverTakeALateReplyForTheNextOne)
{
    peer.setInput(2, 111);
    peer.setInput(3, 222);
    peer.setLateDelay(std::chrono::milliseconds(400));
    peer.misbehave(Misbehaviour::LateReply, 1);
    EXPECT_EQ(Get_WestPV(Port, Slave), Fail);
    ASSERT_TRUE(peer.waitForReplies(1)); // the late reply now waits unread on the line
    EXPECT_EQ(Get_WestSV(Port, Slave), 222);
    EXPECT_EQ(peer.requests(), 2);
}

// A pause after the send lets an operation take a reply that one without a pause, with the
// same time-out, has given up on: 155 ms lies midway between their two waits.
TEST_F(InstrumentPty, aPauseBeforeTheReadTakesALateReply)
{
    peer.setHolding(1, 0xFF9C); // Get_Computer_S: holding register 1, signed
    peer.setHolding(5, 0xFF9C); // Get_Over_A: holding register 5, signed
    peer.setLateDelay(std::chrono::milliseconds(155));
    struct Run {
        int32_t withoutPause = 0, withPause = 0;
        bool lateReplyCame = false;
        int requests = 0;
    };
    checkOnTime(
        [&]() -> std::optional<Run> {
            const int before = peer.requests();
            const int replied = peer.replies();
            Run run;
            peer.misbehave(Misbehaviour::LateReply, 1);
            const auto first = std::chrono::steady_clock::now();
            run.withoutPause = Get_Over_A(Port, Slave);
            run.lateReplyCame = peer.waitForReplies(replied + 1);
            peer.misbehave(Misbehaviour::LateReply, 1);
            const auto second = std::chrono::steady_clock::now();
            run.withPause = Get_Computer_S(Port, Slave);
            run.requests = peer.requests() - before;
            peer.waitForReplies(replied + 2); // its time counts, taken or not
            if (!onTime(first) || !onTime(second)) return std::nullopt;
            return run;
        },
        [](const Run& run) {
            EXPECT_EQ(run.withoutPause, Fail); // given up, not sent again
            EXPECT_TRUE(run.lateReplyCame);
            EXPECT_EQ(run.withPause, -100);
            EXPECT_EQ(run.requests, 2);
        });
}

TEST_F(InstrumentPty, sendOnceToASilentPeerAndNothingForAnUnknownLoop)
{
    peer.misbehave(Misbehaviour::Silent);
    EXPECT_EQ(Get_Over_A(Port, Slave), Fail);
    EXPECT_EQ(Get_2604PV(Port, Slave, 3), Fail);
    EXPECT_EQ(peer.requests(), 1);
}

} // namespace
