// The fixture of the end-to-end link tests.
#pragma once

#include <gtest/gtest.h>

#include "linkra.h"
#include "modbus_peer.h"

// A peer on its own pseudo-terminal, opened as `Port` with the program's default line
// (19200 bit/s, even parity) and closed at the end.
class PtyLink : public ::testing::Test {
public:
    static constexpr int32_t Port = 3;
    static constexpr int32_t PeerSlave = 1;

protected:
    void SetUp() override
    {
        peer.assignPort(Port);
        ASSERT_EQ(OpenPort_Modbus(Port, 2, 2), LINKRA_OK);
    }
    void TearDown() override { ClosePort_Modbus(Port); }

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
