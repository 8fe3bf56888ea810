// The poller against tz7315-sim on a pseudo-terminal, through the real
// liblinkra.so: one poll of every block lands in the image as the
// simulated controller holds it.
#include "core/controller_link.h"
#include "core/link_service.h"
#include "core/met1.h"
#include "core/scaling_block.h"
#include "core/state.h"
#include "core/write_holding.h"
#include "line_hold.h"
#include "platform/form.h"
#include "sim_line.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

namespace {

class PollerOnTheSimulator : public testing::Test {
protected:
    void TearDown() override
    {
        unloadForm<Met1>();
        disposeUnloadedForms();
    }

    template <size_t N> std::vector<int32_t> readHolding(int32_t number, int32_t count)
    {
        std::array<int32_t, N> values{};
        library.Get_4X_DX(1, 1, number, count, values.data());
        return {values.begin(), values.begin() + count};
    }

    SimLine line;
    SimProcess& sim = line.sim;
    LinkLibrary& library = line.library;
};

TEST_F(PollerOnTheSimulator, OneTickLandsEveryBlockInTheImage)
{
    WriteHolding(3, 255); // SV1 25.5
    linkService().drain();
    library.Set_0X_Bit1(1, 1, 1); // manual
    Met1& poller = hideForm<Met1>();
    poller.Timer1.fire();

    // The scaling block of a K thermocouple in degC with one decimal.
    EXPECT_EQ(std::vector<int32_t>(CfgReg.begin(), CfgReg.begin() + 32), readHolding<32>(4102, 32));
    EXPECT_EQ(TempUnit, 0);
    EXPECT_EQ(InType1, 0); // K
    EXPECT_EQ(Dot1, 1);

    // Raw blocks as the controller holds them, decoded as they came.
    std::array<int32_t, 16> values{};
    library.Get_3X_DX(1, 1, 1, 16, values.data());
    EXPECT_TRUE(std::equal(values.begin(), values.end(), In3X.begin()));
    // The frozen process sits at its ambient 25.0 (noise under a tenth) with
    // no output yet.
    const std::map<int32_t, float> ambient = {{249, 24.9f}, {250, 25.0f}, {251, 25.1f}};
    ASSERT_EQ(ambient.count(In3X[0]), 1u) << In3X[0];
    EXPECT_EQ(PVarr[0], ambient.at(In3X[0]));
    EXPECT_EQ(In3X[1], 0);
    EXPECT_EQ(PVarr[1], 0.0f);
    EXPECT_EQ(PVarr[5], 25.5f); // SV1 as the controller reports it
    EXPECT_EQ(std::vector<int32_t>(Hold4X.begin(), Hold4X.begin() + 8), readHolding<8>(1, 8));
    EXPECT_EQ(Hold4X[2], 255);
    EXPECT_EQ(Hold4XVal[2], 25.5f);
    EXPECT_EQ(Hold4XVal[3], 50.0f); // SV2 50.0 from the factory
    EXPECT_EQ(std::vector<int32_t>(poller.PidRaw.begin(), poller.PidRaw.begin() + 16),
              readHolding<16>(4353, 16));
    EXPECT_EQ(poller.PidRaw[0], 300);
    EXPECT_EQ(Hold4353Val[0], 30.0f); // the factory band, 30.0
    // The factory PID parameters in use (band 30.0, integral 240 s,
    // derivative 60.0 s for both outputs), decoded in place and rounded.
    EXPECT_EQ(std::vector<int32_t>(In3X33.begin(), In3X33.begin() + 9),
              (std::vector<int32_t>{0, 30, 240, 60, 30, 240, 60, 0, 0}));
    // A stopped program: its target and set value are SV1, 25.5 rounded to 26.
    EXPECT_EQ(In3X4097[0], 0);
    EXPECT_EQ(In3X4097[1], 26);
    EXPECT_EQ(In3X4097[2], 26);
    library.Get_3X_DX(1, 1, 4097, 16, values.data());
    EXPECT_TRUE(std::equal(values.begin() + 3, values.end(), In3X4097.begin() + 3));

    int32_t bytes[2] = {};
    library.Get_1X_B16(1, 1, 1, bytes);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(DinSt[k], (bytes[0] >> k) & 1) << "input " << k + 1;
    EXPECT_EQ(CoilSt[0], 1); // manual
    library.Get_0X_B16(1, 1, 1, bytes);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(CoilSt[k], (bytes[0] >> k) & 1) << "coil " << k + 1;

    const std::vector<std::string> writes = sim.writes();
    EXPECT_NE(std::find(writes.begin(), writes.end(), "write holding 3 255"), writes.end());
    EXPECT_NE(std::find(writes.begin(), writes.end(), "write coil 1 1"), writes.end());
}

TEST_F(PollerOnTheSimulator, AClosedPortLeavesCommFailInEveryBlock)
{
    library.ClosePort_Modbus(1);
    Met1& poller = hideForm<Met1>();
    poller.Timer1.fire();
    EXPECT_EQ(CfgReg[0], LINKRA_COMM_FAIL);
    EXPECT_EQ(TempUnit, 0) << "a failed scaling read keeps the selectors";
    EXPECT_EQ(In3X[15], LINKRA_COMM_FAIL);
    EXPECT_EQ(PVarr[1], -888.8f);
    EXPECT_EQ(Hold4X[7], LINKRA_COMM_FAIL);
    EXPECT_EQ(poller.BitBuf[0], LINKRA_COMM_FAIL);
    EXPECT_EQ(CoilSt[0], 0);
}

TEST_F(PollerOnTheSimulator, ACloseAskedDuringACycleFailsTheReadsThatRemain)
{
    library.Set_0X_Bit1(1, 1, 1); // manual, so coil 1 reads 1 on the tick before
    Met1& poller = hideForm<Met1>();
    poller.Timer1.fire();
    ASSERT_EQ(CoilSt[0], 1);

    // The main window's Close, asked while the cycle waits for the line: it
    // goes out after the cycle's first read.
    {
        LineHold busy;
        poller.Timer1_Timer();
        linkService().ask([&](LinkService::Line& line) {
            line.link.ClosePort_Modbus(1);
            return false;
        });
        poller.setPolling(false);
    }
    linkService().drain();
    EXPECT_FALSE(ProcessValuesRead) << "closed before the cycle ended";
    EXPECT_NE(In3X[0], LINKRA_COMM_FAIL); // read before the yield
    EXPECT_EQ(In3X33[0], LINKRA_COMM_FAIL);
    EXPECT_EQ(In3X33[1], -889);
    EXPECT_EQ(In3X4097[15], LINKRA_COMM_FAIL);
    EXPECT_EQ(Hold4XVal[1], -888.8f);
    EXPECT_EQ(Hold4353Val[1], -8888.0f);
    EXPECT_EQ(poller.BitBuf[0], LINKRA_COMM_FAIL);
    EXPECT_EQ(CoilSt[0], 1); // the failed bit read keeps the bits
}

// Replies 200 ms late miss the first time-out and are taken on the resend, which the
// controller answers too. The scaling block and the PID group block have replies of one
// length, so neither may take the other's second answer: the PID groups read as scaling
// selectors would make PV undecodable.
TEST(SlowRepliesOnTheSimulator, TheScalingBlockAndThePidGroupsEachGetTheirOwnRegisters)
{
    SimLine slow({"--step", "60000", "--slow", "200"});
    for (int round = 0; round < 3; ++round) {
        ScalingReread();
        linkService().drain();
        EXPECT_EQ((std::vector<int32_t>{TempUnit, InType1, Dot1, InType2, Dot2}),
                  (std::vector<int32_t>{0, 0, 1, 0, 1}))
            << "round " << round;
        std::array<int32_t, 32> groups{};
        ASSERT_EQ(slow.library.Get_4X_DX(1, 1, 0x1401, 32, groups.data()), 30) << round;
        EXPECT_EQ((std::vector<int32_t>(groups.begin(), groups.begin() + 6)),
                  (std::vector<int32_t>{30, 240, 600, 30, 240, 600}))
            << "round " << round;
    }
}

} // namespace
