// A slave that answers later than the first time-out, answers twice, answers the request
// before, sends noise between frames, or spoils some answers: every call gives its own block's
// values or the failure value, never another block's, and every write its own echo or the
// failure value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>

#include "late_slave.h"
#include "linkra.h"
#include "outputs.h"

namespace {

using Ms = LateSlave::Ms;
using Order = LateSlave::Order;
using Quirk = LateSlave::Quirk;
constexpr int32_t Port = 4;
constexpr int32_t Slave = LateSlave::Slave;
constexpr double Fail = LINKRA_COMM_FAIL;

// The poll tick of the station: its seven reads, in their order.
struct Read {
    const char* name;
    int32_t number, count;
    std::function<int32_t(int32_t*)> call;
    std::vector<double> own; // the slave's values of the block
};

std::vector<double> block(int32_t (*value)(int), int number, int count)
{
    std::vector<double> v;
    for (int k = 0; k < count; ++k)
        v.push_back(value(number + k));
    return v;
}

std::vector<Read> pollTick()
{
    auto in = [](int32_t number, int32_t count) {
        return [=](int32_t* a) { return Get_3X_DX(Port, Slave, number, count, a); };
    };
    auto hold = [](int32_t number, int32_t count) {
        return [=](int32_t* a) { return Get_4X_DX(Port, Slave, number, count, a); };
    };
    const auto& coils = LateSlave::Coils;
    const auto& inputs = LateSlave::Inputs;
    return {
        {"process values", 1, 16, in(1, 16), block(LateSlave::input, 1, 16)},
        {"active PID", 33, 8, in(33, 8), block(LateSlave::input, 33, 8)},
        {"program status", 4097, 16, in(4097, 16), block(LateSlave::input, 4097, 16)},
        {"operator registers", 1, 8, hold(1, 8), block(LateSlave::holding, 1, 8)},
        {"PID parameters", 4353, 16, hold(4353, 16), block(LateSlave::holding, 4353, 16)},
        {"status inputs",
         1,
         2,
         [](int32_t* a) { return Get_1X_B16(Port, Slave, 1, a); },
         {double(inputs[0]), double(inputs[1])}},
        {"mode coils",
         1,
         2,
         [](int32_t* a) { return Get_0X_B16(Port, Slave, 1, a); },
         {double(coils[0]), double(coils[1])}},
    };
}

// The ticks each case runs: enough to meet every phase of the slave's timing; a longer run is
// asked for with LINKRA_LATE_TICKS.
int ticks()
{
    const char* asked = std::getenv("LINKRA_LATE_TICKS");
    return asked ? std::max(1, std::atoi(asked)) : 8;
}

struct LateCase {
    const char* name;
    int delayMs;
    Order order;
    Quirk quirk;
};

void PrintTo(const LateCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string caseName(const ::testing::TestParamInfo<LateCase>& info)
{
    return info.param.name;
}

class LateReplies : public ::testing::TestWithParam<LateCase> {
protected:
    void SetUp() override
    {
        slave.assignPort(Port);
        ASSERT_EQ(OpenPort_Modbus(Port, 2, 0), LINKRA_OK);
    }
    void TearDown() override { ClosePort_Modbus(Port); }

    LateSlave slave{Ms(GetParam().delayMs), GetParam().order, GetParam().quirk};
};

TEST_P(LateReplies, everyReadGivesItsOwnBlockOrTheFailureValue)
{
    const std::vector<Read> reads = pollTick();
    int registerFailures = 0;
    for (int tick = 0; tick < ticks(); ++tick) {
        for (const Read& read : reads) {
            Outputs got = ints(static_cast<size_t>(read.count), read.call);
            ASSERT_TRUE(got.canaryKept) << read.name;
            const bool failed = std::all_of(got.elements.begin(), got.elements.end(),
                                            [](double e) { return e == Fail; });
            if (!failed) {
                ASSERT_EQ(got.elements, read.own) << read.name << ", tick " << tick;
                ASSERT_EQ(got.result, read.own[0]) << read.name;
            } else {
                ASSERT_EQ(got.result, Fail) << read.name;
                registerFailures += read.number != 1 || read.count != 2;
            }
        }
    }
    // Within the first time-outs and their resends every register block is read right, as
    // long as the slave kept to its timing.
    if (GetParam().delayMs <= 120 && GetParam().quirk == Quirk::None &&
        slave.worstLag() < Ms(100)) {
        EXPECT_EQ(registerFailures, 0);
    }
}

TEST_P(LateReplies, everyWriteGetsItsOwnEchoOrTheFailureValue)
{
    for (int k = 0; k < 2 * ticks(); ++k) {
        const int32_t value = 1000 + 7 * k;
        const int32_t echo = Set_4X_D1(Port, Slave, 100 + k, value);
        if (echo != LINKRA_COMM_FAIL) {
            ASSERT_EQ(echo, value) << "write " << k;
        }
    }
}

// clang-format off
const LateCase LateCases[] = {
    {"OnItsOwn120",         120, Order::OnItsOwn,   Quirk::None},
    {"OnItsOwn200",         200, Order::OnItsOwn,   Quirk::None},
    {"OnItsOwn300",         300, Order::OnItsOwn,   Quirk::None},
    {"OnItsOwn450",         450, Order::OnItsOwn,   Quirk::None},
    {"OneAtATime120",       120, Order::OneAtATime, Quirk::None},
    {"OneAtATime200",       200, Order::OneAtATime, Quirk::None},
    {"OneAtATime300",       300, Order::OneAtATime, Quirk::None},
    {"AnswersTwice",        20,  Order::OnItsOwn,   Quirk::AnswersTwice},
    {"AnswersTheOneBefore", 20,  Order::OneAtATime, Quirk::AnswersTheOneBefore},
    {"NoiseBetweenFrames",  20,  Order::OnItsOwn,   Quirk::NoiseBetweenFrames},
    {"LateAndTwice",        200, Order::OneAtATime, Quirk::AnswersTwice},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Slave, LateReplies, ::testing::ValuesIn(LateCases), caseName);

// Blocks of one length, read in turn: the answer to one of them, taken by the next call, would
// pass every check of the frame and differ only in its values.
struct Turn {
    const char* name;
    int32_t (*read)(int32_t, int32_t, int32_t, int32_t, int32_t*);
    int32_t (*value)(int);
    std::vector<int32_t> numbers;
    int32_t count;
};

void PrintTo(const Turn& t, std::ostream* out)
{
    *out << t.name;
}

// The reads of each case: a longer run is asked for with LINKRA_LATE_READS.
int turnReads()
{
    const char* asked = std::getenv("LINKRA_LATE_READS");
    return asked ? std::max(1, std::atoi(asked)) : 20;
}

class SpoiledLateReplies : public ::testing::TestWithParam<std::tuple<Order, Turn>> {
protected:
    void SetUp() override
    {
        slave.assignPort(Port);
        ASSERT_EQ(OpenPort_Modbus(Port, 2, 0), LINKRA_OK);
    }
    void TearDown() override { ClosePort_Modbus(Port); }

    LateSlave slave{Ms(250), std::get<Order>(GetParam()), Quirk::SpoilsEveryThird};
};

// The late answer to a first send arrives spoiled during the resend's read; the resend's own
// answer is still on its way and must not become the next call's reply.
TEST_P(SpoiledLateReplies, everyReadGivesItsOwnBlockOrTheFailureValue)
{
    const Turn& turn = std::get<Turn>(GetParam());
    for (int k = 0; k < turnReads(); ++k) {
        const int32_t number = turn.numbers[static_cast<size_t>(k) % turn.numbers.size()];
        Outputs got = ints(static_cast<size_t>(turn.count), [&](int32_t* a) {
            return turn.read(Port, Slave, number, turn.count, a);
        });
        ASSERT_TRUE(got.canaryKept);
        if (got.result == Fail) {
            ASSERT_EQ(got.elements, std::vector<double>(got.elements.size(), Fail)) << k;
        } else {
            ASSERT_EQ(got.elements, block(turn.value, number, turn.count))
                << "read " << k << " of register " << number;
        }
    }
}

// clang-format off
const Turn Turns[] = {
    {"AlarmAndPidSettings",  Get_4X_DX, LateSlave::holding, {0x101, 0x1101},          16},
    {"ValuesAndProgram",     Get_3X_DX, LateSlave::input,   {1, 4097},                16},
    {"SegmentTable",         Get_4X_DX, LateSlave::holding, {0x2011, 0x2051, 0x2091}, 64},
};
// clang-format on

std::string turnName(const ::testing::TestParamInfo<std::tuple<Order, Turn>>& info)
{
    const bool own = std::get<Order>(info.param) == Order::OnItsOwn;
    return std::string(own ? "OnItsOwn" : "OneAtATime") + std::get<Turn>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Slave, SpoiledLateReplies,
                         ::testing::Combine(::testing::Values(Order::OnItsOwn, Order::OneAtATime),
                                            ::testing::ValuesIn(Turns)),
                         turnName);

} // namespace
