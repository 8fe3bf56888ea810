// The scaling block's read: the five selectors copied from a good read, kept
// through a read that gets no reply.
#include "core/scaling_block.h"
#include "core/state.h"
#include "fake_link.h"

#include <gtest/gtest.h>

namespace {

// State is reset before and after each test so selectors and CfgReg do not leak between tests.
// Port 4 and slave 9 are set so the recorded call shows the read uses them.
class ScalingBlock : public testing::Test {
protected:
    void SetUp() override
    {
        resetProcessState();
        PortNo = 4;
        SlaveAddr = 9;
    }
    void TearDown() override { resetProcessState(); }

    std::vector<int32_t> selectors() const { return {TempUnit, InType1, Dot1, InType2, Dot2}; }

    FakeLink link;
};

TEST_F(ScalingBlock, CopiesTheSelectorsFromAGoodRead)
{
    for (int k = 0; k < 32; ++k)
        link.holding[0x1006 + k] = 100 + k;
    ScalingReread();
    settleLine();
    // One read of 32 holding registers from 0x1006 fills CfgReg[0..31]. Index 32 stays 0, and the
    // selectors come from offsets 0, 7, 10, 18 and 21.
    EXPECT_EQ(link.calls, (std::vector<FakeLink::Call>{{"Get_4X_DX", 4, 9, 0x1006, 32}}));
    EXPECT_EQ(CfgReg[31], 131);
    EXPECT_EQ(CfgReg[32], 0);
    EXPECT_EQ(selectors(), (std::vector<int32_t>{100, 107, 110, 118, 121}));
}

TEST_F(ScalingBlock, AReadWithoutReplyKeepsTheSelectors)
{
    link.holding[0x1006] = 2;
    link.holding[0x100D] = 14;
    link.holding[0x1010] = 3;
    ScalingReread();
    settleLine();
    // The second read fails after a good first read, to show the block is overwritten while the
    // five selectors keep 2, 14, 3, 0, 0.
    link.failing = {"Get_4X_DX"};
    ScalingReread();
    settleLine();
    EXPECT_EQ(CfgReg[0], LINKRA_COMM_FAIL) << "the block holds what the link left";
    EXPECT_EQ(selectors(), (std::vector<int32_t>{2, 14, 3, 0, 0}));
}

} // namespace
