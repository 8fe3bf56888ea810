// The fixture of the end-to-end link tests.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <optional>

#include "linkra.h"
#include "modbus_peer.h"

// A peer on its own pseudo-terminal, opened as `Port` with the program's default line
// (19200 bit/s, even parity) and closed at the end.
class PtyLink : public ::testing::Test {
public:
    static constexpr int32_t Port = 3;
    static constexpr int32_t PeerSlave = 1;
    // A timed case leaves this much or more between each reply and the wait it must fall on
    // the right side of, so that a reply this late still shows what the case means to show.
    static constexpr std::chrono::milliseconds Slack{20};
    static constexpr int MaxAttempts = 5;

protected:
    void SetUp() override
    {
        peer.assignPort(Port);
        ASSERT_EQ(OpenPort_Modbus(Port, 2, 2), LINKRA_OK);
    }
    void TearDown() override { ClosePort_Modbus(Port); }

    // A case about when a reply comes shows what the library does only if the peer answered
    // as planned, which a busy machine can keep it from. `attempt` runs the case once and
    // returns its outcome, or nothing when the peer fell behind (see onTime); then it runs
    // again on a fresh line, at most MaxAttempts times in all, and `check` judges the first
    // outcome that came on time.
    template <class Attempt, class Check> void checkOnTime(Attempt attempt, Check check)
    {
        for (int k = 0; k < MaxAttempts; ++k) {
            if (k > 0) {
                peer.replug(); // nothing of the last attempt stays on the line
                ASSERT_EQ(OpenPort_Modbus(Port, 2, 2), LINKRA_OK);
            }
            if (std::optional outcome = attempt()) return check(*outcome);
        }
        ADD_FAILURE() << "the peer never kept within " << Slack.count() << " ms of its plan in "
                      << MaxAttempts << " runs: the machine is too busy to tell";
    }

    // The peer wrote its replies since `called` no more than Slack later than planned.
    bool onTime(std::chrono::steady_clock::time_point called) const
    {
        const std::chrono::microseconds lag = peer.lagSince(called);
        if (lag <= Slack) return true;
        std::cout << "The peer fell " << lag.count() / 1000 << " ms behind its plan: run again\n";
        return false;
    }

    // A read the peer answers properly, to see that nothing of an earlier reply is left.
    void expectCleanRead()
    {
        peer.misbehave(ModbusPeer::Misbehaviour::None);
        peer.setHolding(4097, 0x1234);
        int before = peer.requests();
        EXPECT_EQ(Get_4X_D1(Port, PeerSlave, 4097), 0x1234);
        EXPECT_EQ(peer.requests(), before + 1);
    }

    ModbusPeer peer{PeerSlave};
};
