// The poller against a fake link: what it asks, in which order, where it
// yields, and what it leaves in the poll image.
#include "core/met1.h"
#include "core/state.h"
#include "fake_link.h"
#include "platform/form.h"

#include <QCoreApplication>

#include <set>

#include <gtest/gtest.h>

namespace {

using Call = FakeLink::Call;

class Poller : public testing::Test {
protected:
    void SetUp() override
    {
        resetProcessState();
        PortNo = 2;
        SlaveAddr = 5;
    }
    void TearDown() override
    {
        unloadForm<Met1>();
        disposeUnloadedForms();
        resetProcessState();
    }

    // Selectors as the scaling block holds them (holding 0x1006 + k).
    void setScalingBlock(int32_t unit, int32_t type1, int32_t dot1, int32_t type2 = 0,
                         int32_t dot2 = 0)
    {
        link.holding[0x1006] = unit;
        link.holding[0x100D] = type1;
        link.holding[0x1010] = dot1;
        link.holding[0x1018] = type2;
        link.holding[0x101B] = dot2;
    }

    void tick() { poller.Timer1.fire(); }

    FakeLink link;
    Met1& poller = hideForm<Met1>();
};

const std::vector<Call> liveBlocks = {
    {"Get_3X_DX", 2, 5, 1, 16}, {"Get_3X_DX", 2, 5, 33, 8},    {"Get_3X_DX", 2, 5, 4097, 16},
    {"Get_4X_DX", 2, 5, 1, 8},  {"Get_4X_DX", 2, 5, 4353, 16}, {"Get_1X_B16", 2, 5, 1, 0},
    {"Get_0X_B16", 2, 5, 1, 0},
};
const Call scalingBlock{"Get_4X_DX", 2, 5, 4102, 32};

TEST_F(Poller, IsCreatedHiddenWithItsTimerOff)
{
    EXPECT_FALSE(poller.isVisible());
    EXPECT_FALSE(poller.Timer1.Enabled());
    EXPECT_EQ(poller.Timer1.Interval(), 500);
    EXPECT_EQ(poller.CfgTick, 0);
    EXPECT_TRUE(link.calls.empty());
}

TEST_F(Poller, ReadsTheBlocksInOrderWithTheLinkSettings)
{
    tick();
    std::vector<Call> first{scalingBlock};
    first.insert(first.end(), liveBlocks.begin(), liveBlocks.end());
    EXPECT_EQ(link.calls, first);

    link.calls.clear();
    tick();
    EXPECT_EQ(link.calls, liveBlocks);
}

TEST_F(Poller, AJobAskedDuringAReadGoesOutBeforeTheNextReadButAfterTheScalingBlock)
{
    // Each call asks for a job that marks where it went out.
    std::vector<std::string> log; // of the service thread alone
    link.onCall = [&](const Call& call) {
        log.push_back(call.op + " " + std::to_string(call.number));
        linkService().ask([&](LinkService::Line&) {
            log.push_back("~");
            return false;
        });
    };
    tick();
    const std::vector<std::string> expected{"Get_4X_DX 4102",
                                            "Get_3X_DX 1",
                                            "~",
                                            "~",
                                            "Get_3X_DX 33",
                                            "~",
                                            "Get_3X_DX 4097",
                                            "~",
                                            "Get_4X_DX 1",
                                            "~",
                                            "Get_4X_DX 4353",
                                            "~",
                                            "Get_1X_B16 1",
                                            "~",
                                            "Get_0X_B16 1",
                                            "~"};
    EXPECT_EQ(log, expected);
    link.onCall = nullptr;
}

TEST_F(Poller, ReadsTheScalingBlockOnTheFirstTickAndEveryEleventh)
{
    std::vector<int> scalingTicks;
    for (int t = 1; t <= 34; ++t) {
        link.calls.clear();
        link.holding[0x1006] = t; // a unit that names the tick
        tick();
        if (link.calls.front() == scalingBlock) scalingTicks.push_back(t);
        EXPECT_EQ(TempUnit, scalingTicks.back()) << "tick " << t; // copied on those ticks only
    }
    EXPECT_EQ(scalingTicks, (std::vector<int>{1, 12, 23, 34}));
}

TEST_F(Poller, CopiesTheFiveSelectorsFromTheScalingBlock)
{
    setScalingBlock(2, 20, 3, 14, 2);
    link.holding[0x1007] = 99; // a neighbour that is no selector
    tick();
    EXPECT_EQ(CfgReg[0], 2);
    EXPECT_EQ(CfgReg[1], 99);
    EXPECT_EQ(CfgReg[32], 0);
    EXPECT_EQ(std::vector<int32_t>({TempUnit, InType1, Dot1, InType2, Dot2}),
              std::vector<int32_t>({2, 20, 3, 14, 2}));
}

TEST_F(Poller, DecodesEachBlockIntoThePollImage)
{
    const struct {
        const char* what;
        std::array<int32_t, 5> selectors; // unit, type1, dot1, type2, dot2
        std::map<int32_t, int32_t> input, holding;
        std::function<void()> check;
    } cases[] = {
        {"one decimal by default",
         {0, 0, 0, 0, 0},
         {{1, 255}, {2, 455}, {8, 3}, {12, 1234}},
         {{3, 255}, {2, 455}, {7, 4}},
         [] {
             EXPECT_EQ(PVarr[0], 25.5f);
             EXPECT_EQ(PVarr[1], 45.5f);
             EXPECT_EQ(PVarr[7], 3.0f);
             EXPECT_EQ(PVarr[11], 12.34f);
             EXPECT_EQ(Hold4XVal[1], 45.5f);
             EXPECT_EQ(Hold4XVal[2], 25.5f); // not rounded
             EXPECT_EQ(Hold4XVal[6], 4.0f);
             EXPECT_EQ(Hold4X[2], 255);
         }},
        {"linear main input, two decimals",
         {0, 14, 2, 0, 0},
         {{1, 1234}, {4098, 1234}},
         {},
         [] {
             EXPECT_EQ(PVarr[0], 12.34f);
             EXPECT_EQ(In3X4097[1], 12);
             EXPECT_EQ(In3X[0], 1234);
         }},
        {"thermocouple in degF",
         {1, 3, 0, 0, 0},
         {{1, 1234}, {5, 77}},
         {{4353, 50}},
         [] {
             EXPECT_EQ(PVarr[0], 1234.0f);
             EXPECT_EQ(PVarr[4], 77.0f);
             EXPECT_EQ(Hold4353Val[0], 50.0f);
         }},
        {"auxiliary input by its own point",
         {0, 0, 1, 20, 3},
         {{5, 1500}, {4, 1500}},
         {},
         [] {
             EXPECT_EQ(PVarr[4], 1.5f);
             EXPECT_EQ(PVarr[3], 150.0f);
         }},
        {"active PID values, halves to even",
         {0, 0, 0, 0, 0},
         {{33, 2}, {34, 125}, {35, 240}, {36, 25}, {37, 135}, {39, 35}, {40, 9}},
         {},
         [] {
             EXPECT_EQ(std::vector<int32_t>(In3X33.begin(), In3X33.begin() + 9),
                       (std::vector<int32_t>{2, 12, 240, 2, 14, 0, 4, 9, 0}));
         }},
        {"PID parameters",
         {0, 0, 0, 0, 0},
         {},
         {{4353, 123}, {4354, 240}, {4355, 25}, {4359, 30}, {4367, 30}, {4368, -5}},
         [] {
             EXPECT_EQ(Hold4353Val[0], 12.3f);
             EXPECT_EQ(Hold4353Val[1], 240.0f);
             EXPECT_EQ(Hold4353Val[2], 2.5f);
             EXPECT_EQ(Hold4353Val[6], 30.0f);
             EXPECT_EQ(Hold4353Val[14], 3.0f);
             EXPECT_EQ(Hold4353Val[15], -0.5f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetProcessState();
        unloadForm<Met1>();
        Met1& fresh = hideForm<Met1>();
        link.input = c.input;
        link.holding = c.holding;
        setScalingBlock(c.selectors[0], c.selectors[1], c.selectors[2], c.selectors[3],
                        c.selectors[4]);
        fresh.Timer1.fire();
        c.check();
        // Elements that no block writes stay 0.
        EXPECT_EQ(PVarr[9], 0.0f);
        EXPECT_EQ(PVarr[10], 0.0f);
        EXPECT_EQ(PVarr[14], 0.0f);
        EXPECT_EQ(Hold4XVal[0], 0.0f);
        EXPECT_EQ(In3X33[8], 0);
    }
}

TEST_F(Poller, DecodesCommFailLikeAnyValue)
{
    link.failing = {"Get_4X_DX", "Get_3X_DX", "Get_1X_B16", "Get_0X_B16"};
    tick();
    // The failed scaling read keeps the selectors (one decimal here).
    EXPECT_EQ(CfgReg[0], LINKRA_COMM_FAIL);
    EXPECT_EQ(TempUnit, 0);
    EXPECT_EQ(Dot2, 0);
    EXPECT_EQ(PVarr[0], -888.8f);
    EXPECT_EQ(PVarr[1], -888.8f);
    EXPECT_EQ(PVarr[7], -8888.0f);
    EXPECT_EQ(PVarr[11], -88.88f);
    EXPECT_EQ(In3X33[0], -8888);
    EXPECT_EQ(In3X33[3], -889);
    EXPECT_EQ(Hold4353Val[2], -888.8f);
    EXPECT_EQ(Hold4XVal[7], -8888.0f);

    // With a good scaling block (one decimal) and failed live reads:
    link.failing.erase("Get_4X_DX");
    poller.CfgTick = 0;
    tick();
    EXPECT_EQ(TempUnit, 0);
    EXPECT_EQ(PVarr[0], -888.8f);
    EXPECT_EQ(In3X33[1], -889);
    EXPECT_EQ(In3X4097[1], -889);
}

TEST_F(Poller, KeepsTheSelectorsWhenTheScalingReadFails)
{
    setScalingBlock(1, 20, 3, 14, 2);
    tick();
    ASSERT_EQ(InType1, 20);

    // The line goes: the next scaling tick gets no reply.
    link.failing = {"Get_4X_DX"};
    link.input[1] = 1234;
    poller.CfgTick = 0;
    tick();
    EXPECT_EQ(CfgReg[0], LINKRA_COMM_FAIL) << "the block holds what the link left";
    EXPECT_EQ(std::vector<int32_t>({TempUnit, InType1, Dot1, InType2, Dot2}),
              std::vector<int32_t>({1, 20, 3, 14, 2}));
    EXPECT_EQ(PVarr[0], 1.234f) << "still three decimals, not 1234";

    // Back again: the next good read is copied as before.
    link.failing.clear();
    setScalingBlock(0, 3, 0);
    poller.CfgTick = 0;
    tick();
    EXPECT_EQ(std::vector<int32_t>({TempUnit, InType1, Dot1, InType2, Dot2}),
              std::vector<int32_t>({0, 3, 0, 0, 0}));
}

TEST_F(Poller, TakesABitByteOnlyWhenItLiesIn0To255)
{
    const struct {
        int32_t inputs, coils;
        std::array<int32_t, 8> din, coil;
    } steps[] = {
        {5, 0xFF, {1, 0, 1, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1}},
        {256, -1, {1, 0, 1, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1}},
        {0xA0, 0x41, {0, 0, 0, 0, 0, 1, 0, 1}, {1, 0, 0, 0, 0, 0, 1, 0}},
        {LINKRA_COMM_FAIL, 0, {0, 0, 0, 0, 0, 1, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.inputs);
        link.inputBytes[0] = s.inputs;
        link.coilBytes[0] = s.coils;
        link.inputBytes[1] = link.coilBytes[1] = 0xFF; // bits 9..16 are not used
        tick();
        EXPECT_EQ(std::vector<int32_t>(DinSt.begin(), DinSt.begin() + 8),
                  std::vector<int32_t>(s.din.begin(), s.din.end()));
        EXPECT_EQ(std::vector<int32_t>(CoilSt.begin(), CoilSt.begin() + 8),
                  std::vector<int32_t>(s.coil.begin(), s.coil.end()));
        EXPECT_EQ(DinSt[8], 0);
    }
    link.failing = {"Get_0X_B16"};
    tick();
    EXPECT_EQ(poller.BitBuf[0], LINKRA_COMM_FAIL);
    EXPECT_EQ(CoilSt[0], 0);
}

TEST_F(Poller, SplitsAByteIntoItsBits)
{
    const struct {
        uint8_t byte;
        std::array<uint8_t, 8> bits;
    } cases[] = {{0, {0, 0, 0, 0, 0, 0, 0, 0}},    {1, {1, 0, 0, 0, 0, 0, 0, 0}},
                 {5, {1, 0, 1, 0, 0, 0, 0, 0}},    {128, {0, 0, 0, 0, 0, 0, 0, 1}},
                 {0xA5, {1, 0, 1, 0, 0, 1, 0, 1}}, {255, {1, 1, 1, 1, 1, 1, 1, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.byte));
        poller.D_Byte(c.byte);
        EXPECT_EQ(poller.Bits, c.bits);
    }
}

TEST_F(Poller, AnElementWhoseScalingHasNoResultKeepsWhatItHeld)
{
    link.input = {{1, 255}, {2, 100}, {34, 125}, {4098, 300}};
    link.holding = {{3, 255}, {4353, 77}};
    tick();
    ASSERT_EQ(PVarr[0], 25.5f);

    setScalingBlock(0, 14, 5); // linear main input with a point outside 0..4
    link.input = {{1, 999}, {2, 200}, {34, 555}, {4098, 444}};
    link.holding = {{3, 999}, {4353, 99}, {4355, 50}, {0x100D, 14}, {0x1010, 5}};
    poller.CfgTick = 0;
    tick();
    EXPECT_EQ(Dot1, 5);
    EXPECT_EQ(PVarr[0], 25.5f);     // kept
    EXPECT_EQ(PVarr[1], 20.0f);     // not scaled by the main input: updated
    EXPECT_EQ(Hold4XVal[2], 25.5f); // kept
    EXPECT_EQ(Hold4353Val[0], 7.7f);
    EXPECT_EQ(Hold4353Val[2], 5.0f);
    EXPECT_EQ(In3X33[1], 555); // decoded in place: the raw value stays
    EXPECT_EQ(In3X4097[1], 444);
}

TEST_F(Poller, ATickFallingDueWhileTheCycleIsOnTheLineAsksNothing)
{
    poller.CfgTick = 1;
    link.hold();
    poller.Timer1_Timer();
    link.waitHeld();
    EXPECT_TRUE(poller.cycleOnLine());
    for (int due = 0; due < 3; ++due)
        poller.Timer1_Timer(); // the window's thread goes on meanwhile
    for (int k = 1; k < 7; ++k) {
        link.letGo(true);
        link.waitHeld(k + 1);
    }
    link.letGo();
    settleLine();
    EXPECT_FALSE(poller.cycleOnLine());
    EXPECT_EQ(link.calls, liveBlocks); // one whole cycle, none inside it

    // The ticks that fell due meanwhile were dropped, not kept for later.
    link.calls.clear();
    QCoreApplication::processEvents();
    EXPECT_TRUE(link.calls.empty());
    tick();
    EXPECT_EQ(link.calls, liveBlocks);
}

} // namespace

namespace {

// The scaling block and the live blocks of one poll.
std::vector<Call> withScalingAfter(size_t reads)
{
    std::vector<Call> calls(liveBlocks.begin(), liveBlocks.end());
    calls.insert(calls.begin() + std::ptrdiff_t(reads), scalingBlock);
    return calls;
}

} // namespace

// The controller that answers after a failed read may scale otherwise: a
// 4-20 mA input with two decimals before, the factory's one decimal after.
// The first read that gets a reply is followed by a scaling read before its
// block is decoded, outside the schedule, whichever read failed.
TEST_F(Poller, ReadsTheScalingBlockAgainAfterAFailedRead)
{
    const struct {
        const char* what;
        std::set<std::string> failing; // on the tick of the fault
        bool failsMidTick;             // the reads of the next tick fail up to the second one
    } cases[] = {
        {"the line out", {"Get_3X_DX", "Get_4X_DX", "Get_1X_B16", "Get_0X_B16"}, false},
        {"one block unanswered", {"Get_4X_DX"}, false},
        {"a bit read unanswered", {"Get_0X_B16"}, false},
        {"the line back during a tick", {"Get_3X_DX", "Get_4X_DX"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetProcessState();
        PortNo = 2;
        SlaveAddr = 5;
        unloadForm<Met1>();
        Met1& fresh = hideForm<Met1>();
        link.failing.clear();
        link.onCall = nullptr;
        setScalingBlock(0, 17, 2);
        link.input = {{1, 250}, {34, 300}};
        link.holding[3] = 1000;
        fresh.Timer1.fire();
        ASSERT_EQ(Hold4XVal[2], 10.0f);

        link.failing = c.failing;
        fresh.Timer1.fire();
        setScalingBlock(0, 0, 1);
        if (c.failsMidTick)
            link.onCall = [&](const Call& call) {
                if (call.number == 33) link.failing.clear();
            };
        else
            link.failing.clear();
        link.calls.clear();
        ASSERT_NE(fresh.CfgTick, 0);
        fresh.Timer1.fire();
        const size_t failedReads = c.failsMidTick ? 1 : 0;
        EXPECT_EQ(link.calls, withScalingAfter(failedReads + 1));
        EXPECT_EQ(Dot1, 1);
        EXPECT_EQ(In3X33[1], 30) << "the band 30.0, not 3";
        EXPECT_EQ(Hold4XVal[2], 100.0f) << "SV1 100.0, not 10.0";
        EXPECT_EQ(ProcessValuesRead, !c.failsMidTick);
        if (!c.failsMidTick) {
            EXPECT_EQ(PVarr[0], 25.0f) << "not 2.5";
        }

        // The next tick follows the schedule again.
        link.calls.clear();
        fresh.Timer1.fire();
        EXPECT_EQ(link.calls, liveBlocks);
        EXPECT_TRUE(ProcessValuesRead);
        EXPECT_EQ(PVarr[0], 25.0f);
    }
    link.onCall = nullptr;
}

// A controller that answers every block but the scaling block keeps its
// values scaled by the selectors last read, with one scaling read a tick.
TEST_F(Poller, TriesTheScalingBlockOnceATickWhileItGetsNoReply)
{
    setScalingBlock(0, 17, 2);
    link.input[1] = 2500;
    tick();
    link.failing = {"Get_4X_DX"};
    tick();
    link.failing.clear();
    link.onCall = [&](const Call& call) {
        link.failing =
            call == scalingBlock ? std::set<std::string>{"Get_4X_DX"} : std::set<std::string>{};
    };
    for (int t = 0; t < 3; ++t) {
        link.calls.clear();
        tick();
        EXPECT_EQ(link.calls, withScalingAfter(1)) << t;
        EXPECT_EQ(PVarr[0], 25.0f) << t;
        EXPECT_TRUE(ProcessValuesRead);
    }
    link.onCall = nullptr;
}

TEST_F(Poller, TellsWhetherTheProcessValuesWereRead)
{
    EXPECT_FALSE(ProcessValuesRead) << "nothing polled yet";
    poller.setPolling(true);
    EXPECT_TRUE(poller.Timer1.Enabled());
    tick();
    EXPECT_TRUE(ProcessValuesRead);
    link.failing = {"Get_3X_DX"};
    tick();
    EXPECT_FALSE(ProcessValuesRead);
    EXPECT_EQ(In3X[0], LINKRA_COMM_FAIL);
    link.failing.clear();
    tick();
    EXPECT_TRUE(ProcessValuesRead);
    poller.setPolling(false);
    EXPECT_FALSE(poller.Timer1.Enabled());
    EXPECT_FALSE(ProcessValuesRead) << "a closed line reads nothing";
}

namespace {

const std::set<std::string> kEveryRead{"Get_3X_DX", "Get_4X_DX", "Get_1X_B16", "Get_0X_B16"};

// A line without an answer to a whole tick is probed with the first read of
// each tick alone; the first answer brings back the whole tick, with the
// scaling read after that answer.
TEST_F(Poller, ADeadLineIsProbedWithTheProcessValuesAlone)
{
    poller.CfgTick = 1;
    link.failing = kEveryRead;
    tick();
    EXPECT_EQ(link.calls, liveBlocks) << "the tick that finds the line dead is whole";
    for (int t = 0; t < 12; ++t) { // the scaling tick falls among them
        link.calls.clear();
        tick();
        EXPECT_EQ(link.calls, (std::vector<Call>{liveBlocks[0]})) << t;
        EXPECT_FALSE(ProcessValuesRead);
        EXPECT_EQ(In3X[0], LINKRA_COMM_FAIL);
    }
    link.failing.clear();
    link.input[1] = 250;
    link.calls.clear();
    tick();
    EXPECT_EQ(link.calls, withScalingAfter(1));
    EXPECT_TRUE(ProcessValuesRead);
    EXPECT_EQ(PVarr[0], 25.0f);
    link.calls.clear();
    tick();
    EXPECT_EQ(link.calls, liveBlocks);
}

TEST_F(Poller, ATickWithAnyReadAnsweredIsNeverCut)
{
    for (const char* answering : {"Get_3X_DX", "Get_4X_DX", "Get_1X_B16", "Get_0X_B16"}) {
        SCOPED_TRACE(answering);
        link.failing = kEveryRead;
        link.failing.erase(answering);
        for (int t = 0; t < 3; ++t) {
            link.calls.clear();
            tick();
            std::vector<Call> live;
            for (const Call& c : link.calls)
                if (!(c == scalingBlock)) live.push_back(c);
            EXPECT_EQ(live, liveBlocks) << t;
        }
    }
}

} // namespace
