// The simulated controller's process, stepped directly: no line, no clock.
#include "controller.h"

#include <gtest/gtest.h>
#include <vector>

using sim::Controller;
using sim::Table;

namespace {

// seconds(2) therefore runs 10 steps and seconds(1) runs 5.
constexpr int kStepsPerSecond = 5; // Controller::kStepSeconds is 0.2 s

struct Sim {
    // The seed is fixed, so every Sim starts with the same noise.
    Controller c{1, 1};

    void holding(int ref, int value)
    {
        c.registers().setValue(Table::HoldingRegisters, ref, value);
        // written() tells the controller about the store as a master's write would; a COMMAND
        // write starts a program at once, with no step in between.
        c.written(Table::HoldingRegisters, ref, 1);
    }
    void coil(int ref, bool on)
    {
        c.registers().setBit(Table::Coils, ref, on);
        c.written(Table::Coils, ref, 1);
    }
    int input(int ref) const { return c.registers().value(Table::InputRegisters, ref); }
    bool status(int ref) const { return c.registers().bit(Table::DiscreteInputs, ref); }
    void seconds(double s)
    {
        // A fraction of a step is rounded up by the loop condition.
        for (int i = 0; i < s * kStepsPerSecond; ++i)
            c.step();
    }
};

// Input registers of the process values and program status.
enum {
    PV = 1,
    OP = 2,
    SV = 3,
    PV2 = 5,
    ALARM1_TYPE = 8,
    STATE = 4097,
    TARGET_SV = 4099,
    SEGMENT = 4100,
    SEGMENT_LEFT = 4101,
    CYCLES = 4103,
    WAITING = 4104,
    SEGMENT_CYCLES = 4105
};
// Holding registers.
enum {
    MANUAL_OP = 2,
    SV1 = 3,
    JUMP = 6,
    CURVE = 7,
    COMMAND = 8,
    ALARM1 = 0x101,
    ALARM1_HYSTERESIS = 0x102,
    ALARM1_DELAY = 0x103,
    UNIT = 0x1006,
    TYPE1 = 0x100D,
    DOT1 = 0x1010,
    TYPE2 = 0x1018,
    DOT2 = 0x101B,
    OUT_UPPER = 0x102C,
    ALARM1_KIND = 0x1041,
    SEGMENTS = 0x2004,
    RUNS = 0x2005,
    LOOPS = 0x2009,
    LOOP_FROM = 0x200A,
    LOOP_TO = 0x200B,
    WAIT_TYPE = 0x2001,
    WAIT_DEVIATION = 0x2002
};
// Coils.
enum { MANUAL = 1, PROGRAM = 2, STANDBY = 4 };

struct ScalingCase {
    const char* name;
    int unit, type1, dot1, type2, dot2;
    // The ambient of 25.0 °C is 298.15 K, so 2982 at one decimal, and 77 in Fahrenheit.
    int pv, pv2;   // 25.0 degrees Celsius of ambient, as registers
    int tolerance; // the noise in register steps
};

// Decimal point 4 would put 25.0000 at 250000, beyond 16 bits, so 32767 is expected; type 13 gives
// 250 with decimal point 3 and with 0 alike.
const ScalingCase kScalingCases[] = {
    {"K, Celsius: one decimal", 0, 0, 1, 0, 1, 250, 250, 1},
    {"K, Fahrenheit: whole degrees", 1, 0, 1, 0, 1, 77, 77, 1},
    {"K, kelvin: one decimal", 2, 0, 1, 0, 1, 2982, 2982, 1},
    {"type 13 ignores the decimal point", 0, 13, 3, 13, 0, 250, 250, 1},
    {"linear types take theirs", 0, 20, 2, 14, 3, 2500, 25000, 50},
    {"linear type, no decimals; 25.0000 is beyond 16 bits", 1, 14, 0, 18, 4, 25, 32767, 1},
    {"linear type, decimal point 5 gives whole numbers", 0, 14, 5, 14, -1, 25, 25, 1},
};

TEST(SimController, ProcessValuesAreScaledByUnitInputTypeAndDecimalPoint)
{
    for (const ScalingCase& k : kScalingCases) {
        SCOPED_TRACE(k.name);
        Sim s;
        // In standby the output is 0, so PV stays at ambient.
        s.coil(STANDBY, true); // output 0: the process stays at ambient
        s.holding(UNIT, k.unit);
        s.holding(TYPE1, k.type1);
        s.holding(DOT1, k.dot1);
        s.holding(TYPE2, k.type2);
        s.holding(DOT2, k.dot2);
        s.seconds(1);
        EXPECT_NEAR(s.input(PV), k.pv, k.tolerance);
        EXPECT_NEAR(s.input(PV2), k.pv2, k.tolerance);
    }
}

TEST(SimController, PvFollowsSv1AsAFirstOrderLag)
{
    Sim s;
    s.holding(SV1, 2000); // 200.0
    int previous = s.input(PV);
    int highest = previous;
    for (int i = 0; i < 60 * kStepsPerSecond; ++i) {
        s.c.step();
        // Two register steps of fall are allowed for the noise.
        EXPECT_GE(s.input(PV), previous - 2) << "step " << i; // rises, but for the noise
        previous = s.input(PV);
        highest = std::max(highest, previous);
    }
    EXPECT_NEAR(s.input(PV), 2000, 2);
    EXPECT_LE(highest, 2002) << "no overshoot";
    EXPECT_EQ(s.input(SV), 2000);
    EXPECT_GT(s.input(OP), 0);
}

struct OutputCase {
    const char* name;
    bool manual, standby;
    int manualOp, upperLimit, sv1;
    int op; // 0.1 %
};

// Output is in 0.1 %: a manual 1500 is clamped to 1000, an upper limit of 300 caps it at 30.0 %,
// and an SV1 below ambient gives no less than 0.
const OutputCase kOutputCases[] = {
    {"manual: register 2", true, false, 456, 1000, 1000, 456},
    {"manual: at most 100 %", true, false, 1500, 1000, 1000, 1000},
    {"manual in standby: 0", true, true, 456, 1000, 1000, 0},
    {"automatic in standby: 0", false, true, 456, 1000, 5000, 0},
    {"automatic: held at the upper limit", false, false, 0, 300, 5000, 300},
    {"automatic: at least 0 above the set value", false, false, 0, 1000, -1000, 0},
};

TEST(SimController, OutputByMode)
{
    for (const OutputCase& k : kOutputCases) {
        SCOPED_TRACE(k.name);
        Sim s;
        s.holding(OUT_UPPER, k.upperLimit);
        s.holding(SV1, k.sv1);
        s.holding(MANUAL_OP, k.manualOp);
        s.coil(MANUAL, k.manual);
        s.coil(STANDBY, k.standby);
        s.seconds(2);
        EXPECT_EQ(s.input(OP), k.op);
    }
}

TEST(SimController, ReturnFromManualToAutomaticIsBumpless)
{
    Sim s;
    s.coil(MANUAL, true);
    s.holding(MANUAL_OP, 456);
    s.seconds(2);
    s.coil(MANUAL, false);
    // After 2 s of manual at 45.6 %, one automatic step must keep within 3.0 % of it.
    s.c.step();
    EXPECT_NEAR(s.input(OP), 456, 30) << "a wound-up integral would jump";
}

TEST(SimController, ProgramRampsThroughItsSegmentsAndKeepsTheLastTarget)
{
    Sim s;
    s.coil(STANDBY, true); // PV stays at 25.0, where the program starts
    s.seconds(1);
    s.holding(COMMAND, 1);
    EXPECT_TRUE(s.c.registers().coil(PROGRAM));
    EXPECT_EQ(s.input(STATE), 1);

    // With SV1 at its default, segment 1 ramps from 25.0 to 150.0 over 30 s, so halfway SV is (250
    // + 1500) / 2 = 875 with 15 s left.
    s.seconds(15); // half of segment 1: from 25.0 towards 150.0
    EXPECT_EQ(s.input(SEGMENT), 1);
    EXPECT_NEAR(s.input(SV), 875, 10);
    EXPECT_EQ(s.input(TARGET_SV), s.input(SV));
    EXPECT_NEAR(s.input(SEGMENT_LEFT), 15, 1);

    std::vector<int> segments{s.input(SEGMENT)};
    while (s.input(STATE) == 1) {
        s.c.step();
        if (s.input(SEGMENT) != segments.back()) segments.push_back(s.input(SEGMENT));
    }
    EXPECT_EQ(segments, (std::vector<int>{1, 2, 3}));
    // At the end the state and COMMAND both read 4, and SV holds the last target of 50.0.
    EXPECT_EQ(s.input(STATE), 4);
    EXPECT_EQ(s.c.registers().holding(COMMAND), 4);
    EXPECT_EQ(s.input(SV), 500);
    EXPECT_EQ(s.input(CYCLES), 1);
}

TEST(SimController, PauseHoldsTheProgramAndStopReturnsToSv1)
{
    Sim s;
    s.holding(COMMAND, 1);
    s.seconds(5);
    s.holding(COMMAND, 2);
    int left = s.input(SEGMENT_LEFT), sv = s.input(SV);
    s.seconds(10);
    EXPECT_EQ(s.input(STATE), 2);
    // Pause (command 2) freezes both the time left and SV.
    EXPECT_EQ(s.input(SEGMENT_LEFT), left);
    EXPECT_EQ(s.input(SV), sv);

    s.holding(COMMAND, 1); // resumes, not restarts
    s.seconds(10);
    EXPECT_EQ(s.input(STATE), 1);
    EXPECT_LT(s.input(SEGMENT_LEFT), left);

    s.holding(JUMP, 3);
    s.c.step();
    EXPECT_EQ(s.input(SEGMENT), 3);

    s.coil(PROGRAM, false);
    s.c.step();
    EXPECT_EQ(s.input(STATE), 0);
    EXPECT_EQ(s.c.registers().holding(COMMAND), 0);
    // Clearing the PROGRAM coil stops the program; SV goes back to SV1, here the default 1000.
    EXPECT_EQ(s.input(SV), 1000);
}

struct RunCase {
    const char* name;
    int loops, loopFrom, loopTo, runs;
    std::vector<int> segments; // as they change
    // The value SEGMENT_CYCLES reads once the program has ended.
    int segmentCycles;
};

// loops 1 over 1..2 plays segments 1, 2, 1, 2, 3; a range whose start lies after its end is
// ignored and counts no cycles; runs 2 repeats the whole program, and CYCLES ends equal to runs.
const RunCase kRunCases[] = {
    {"plain", 0, 0, 0, 1, {1, 2, 3}, 0},
    {"segments 1 and 2 once more", 1, 1, 2, 1, {1, 2, 1, 2, 3}, 1},
    {"segment 2 twice more", 2, 2, 2, 1, {1, 2, 3}, 2},
    {"the whole program twice", 0, 0, 0, 2, {1, 2, 3, 1, 2, 3}, 0},
    {"an empty loop range is no loop", 3, 3, 2, 1, {1, 2, 3}, 0},
};

TEST(SimController, SegmentLoopsAndProgramRepeats)
{
    for (const RunCase& k : kRunCases) {
        SCOPED_TRACE(k.name);
        Sim s;
        s.holding(LOOPS, k.loops);
        s.holding(LOOP_FROM, k.loopFrom);
        s.holding(LOOP_TO, k.loopTo);
        s.holding(RUNS, k.runs);
        s.coil(PROGRAM, true); // the coil starts it as well
        std::vector<int> segments{s.input(SEGMENT)};
        // At most 10000 steps, 2000 s simulated, so a run that never ends fails instead of
        // hanging.
        for (int i = 0; i < 10000 && s.input(STATE) != 4; ++i) {
            s.c.step();
            int seg = s.input(SEGMENT);
            if (seg != segments.back()) segments.push_back(seg);
        }
        EXPECT_EQ(s.input(STATE), 4);
        EXPECT_EQ(s.input(SEGMENT_CYCLES), k.segmentCycles);
        EXPECT_EQ(segments, k.segments);
        EXPECT_EQ(s.input(CYCLES), k.runs);
    }
}

TEST(SimController, DeviationWaitHoldsTheRampUntilPvCatchesUp)
{
    Sim s;
    s.holding(WAIT_TYPE, 1);       // wait while PV is below SV - deviation
    s.holding(WAIT_DEVIATION, 20); // 2.0
    // Unwaited, segment 1 would last 10 steps; the check below asks for more than four times that.
    s.holding(0x2012, 2);          // segment 1: 25.0 to 150.0 in 2 s, faster than the process
    s.holding(COMMAND, 1);
    bool waited = false;
    int steps = 0;
    while (s.input(SEGMENT) == 1 && steps < 10000) {
        s.c.step();
        waited = waited || s.input(WAITING) == 1;
        ++steps;
    }
    EXPECT_TRUE(waited);
    EXPECT_GT(steps, 4 * 2 * kStepsPerSecond);
}

TEST(SimController, EachCurveKeepsItsOwnProgram)
{
    Sim s;
    // Curves 0 to 8 are accepted, 9 and -1 are refused, and so is command 3.
    EXPECT_TRUE(s.c.refuses(CURVE, 9));
    EXPECT_TRUE(s.c.refuses(CURVE, -1));
    EXPECT_TRUE(s.c.refuses(COMMAND, 3));
    EXPECT_FALSE(s.c.refuses(CURVE, 8));
    s.holding(CURVE, 1);
    EXPECT_EQ(s.c.registers().holding(SEGMENTS), 0);
    // Each curve's block is kept apart: curve 1 starts with 0 segments, the 5 written to it come
    // back after curve 0's 3, and 0x2011 reads 1500 for curve 0 and 0 for curve 1.
    s.holding(SEGMENTS, 5);
    s.holding(CURVE, 0);
    EXPECT_EQ(s.c.registers().holding(SEGMENTS), 3);
    EXPECT_EQ(s.c.registers().holding(0x2011), 1500);
    s.holding(CURVE, 1);
    EXPECT_EQ(s.c.registers().holding(SEGMENTS), 5);
    EXPECT_EQ(s.c.registers().holding(0x2011), 0);
}

struct AlarmCase {
    const char* name;
    int type;
    // SV is SV1's default, so PV lies 75.0 below it: a lower deviation alarm is on when 75.0
    // exceeds the set value.
    int set; // 0.1 degrees; PV is 25.0 and SV 100.0
    bool on;
};

const AlarmCase kAlarmCases[] = {
    {"none", 0, -1000, false},
    {"upper limit below PV", 1, 200, true},
    {"upper limit above PV", 1, 300, false},
    {"lower limit above PV", 2, 300, true},
    {"lower limit below PV", 2, 200, false},
    {"upper deviation", 3, 100, false},
    {"lower deviation of 75.0 exceeds 10.0", 4, 100, true},
    {"lower deviation of 75.0 within 80.0", 4, 800, false},
    {"deviation band 10.0", 5, 100, true},
    {"deviation band 80.0", 5, 800, false},
    {"heater break never here", 6, -1000, false},
    {"program segment indication while stopped", 8, 0, false},
    {"PV1 - PV2 within the band", 11, 50, false},
    {"unknown type", 12, -1000, false},
};

TEST(SimController, AlarmOutputsFollowTheAlarmSettings)
{
    for (const AlarmCase& k : kAlarmCases) {
        SCOPED_TRACE(k.name);
        Sim s;
        s.coil(STANDBY, true);
        s.holding(ALARM1_KIND, k.type);
        s.holding(ALARM1, k.set);
        s.seconds(1);
        EXPECT_EQ(s.input(ALARM1_TYPE), k.type);
        EXPECT_EQ(s.status(1), k.on);
    }
}

TEST(SimController, AlarmWaitsItsDelayAndClearsBeyondItsHysteresis)
{
    Sim s;
    s.coil(STANDBY, true); // PV 25.0
    s.holding(ALARM1_KIND, 1);
    s.holding(ALARM1_HYSTERESIS, 10); // 1.0
    s.holding(ALARM1_DELAY, 2);
    s.holding(ALARM1, 200);
    // With a 2 s delay the alarm is still off after 1 s and on after 2.2 s.
    s.seconds(1);
    EXPECT_FALSE(s.status(1)) << "still within its delay";
    s.seconds(1.2);
    EXPECT_TRUE(s.status(1));
    s.holding(ALARM1, 255); // 0.5 above PV: within the hysteresis
    s.seconds(1);
    EXPECT_TRUE(s.status(1));
    // 27.0 is 2.0 above PV, beyond the 1.0 hysteresis, so the alarm clears; 25.5 was within it.
    s.holding(ALARM1, 270);
    s.seconds(1);
    EXPECT_FALSE(s.status(1));
}

TEST(SimController, ActivePidComesFromTheRunningSegmentsGroup)
{
    Sim s;
    EXPECT_EQ(s.input(33), 0);
    EXPECT_EQ(s.input(34), 300); // PID parameters: band 30.0
    s.holding(0x1401 + 6, 45);   // group 2: band 45, integral 100
    s.holding(0x1401 + 7, 100);
    s.holding(0x2014, 2); // segment 1 uses group 2
    s.holding(COMMAND, 1);
    s.c.step();
    EXPECT_EQ(s.input(33), 2);
    // Group 2's band, written as 45, reads back as 450 at the main input's one decimal.
    EXPECT_EQ(s.input(34), 450); // in the main input's scaling
    EXPECT_EQ(s.input(35), 100);
}

TEST(SimController, SameSeedGivesTheSameValues)
{
    auto run = [](uint32_t seed) {
        Controller c(seed, 1);
        std::vector<int> pv;
        for (int i = 0; i < 200; ++i) {
            c.step();
            pv.push_back(c.registers().value(Table::InputRegisters, PV));
        }
        return pv;
    };
    // The same seed repeats all 200 PV values; another seed changes at least one.
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

} // namespace
