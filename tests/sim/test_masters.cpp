// What a station sees of the simulator, checked with two independent
// masters: mbpoll and linkra.
#include "master.h"
#include "sim_process.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

// Each TEST_P of SimMasters runs once with each master.
enum class Kind { Mbpoll, Linkra };

// start() must be the first call of each test; sim_ and master_ stay null until then.
class SimMasters : public testing::TestWithParam<Kind> {
protected:
    // Starts the simulator with `options` and the master on it.
    Master& start(const std::vector<std::string>& options = {})
    {
        sim_ = std::make_unique<SimProcess>(options);
        if (GetParam() == Kind::Mbpoll) {
            master_ = std::make_unique<MbpollMaster>(sim_->device());
        } else {
            auto linkra = std::make_unique<LinkraMaster>(sim_->device());
            // A LinkraMaster that failed to open is recorded as a failure but still used, so its
            // reads fail too.
            EXPECT_TRUE(linkra->isOpen());
            master_ = std::move(linkra);
        }
        return *master_;
    }
    void TearDown() override
    {
        // The master goes first, so the simulator never ends while a master still has its line
        // open.
        master_.reset(); // closes the line before the simulator goes
        sim_.reset();
    }

    std::unique_ptr<SimProcess> sim_;
    std::unique_ptr<Master> master_;
};

// A block to read whole: the table as a character, its first reference and its size.
struct BlockRead {
    const char* name;
    char table;
    int first;
    int count;
};

// Every block, whole.
const BlockRead kBlockReads[] = {
    {"ModeCoils", '0', 1, 16},        {"StatusInputs", '1', 1, 16},
    {"ProcessValues", '3', 1, 16},    {"ActivePid", '3', 33, 8},
    {"ProgramStatus", '3', 4097, 16}, {"OperatorRegisters", '4', 1, 8},
    {"AlarmSettings", '4', 257, 16},  {"ConfigRegisterMap", '4', 4097, 112},
    {"PidParameters", '4', 4353, 16}, {"OutputLimitGroups", '4', 4609, 96},
    {"PidGroupTable", '4', 5121, 32}, {"CurveSettings", '4', 8193, 16},
    {"CurveSegments", '4', 8209, 96}, {"CurveSegments", '4', 8305, 96},
};

// Only the number of values is checked. CurveSegments takes two reads of 96 that meet at 8305 and
// cover 8209 to 8400.
TEST_P(SimMasters, EveryBlockReadsWhole)
{
    Master& m = start();
    for (const BlockRead& b : kBlockReads) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(m.read(b.table, b.first, b.count).size(), static_cast<size_t>(b.count));
    }
}

struct FactoryValue {
    const char* meaning;
    char table;
    int ref;
    int value;
};

// Values are in tenths where a decimal is shown: 1000 is 100.0 and -2000 is -200.0.
const FactoryValue kFactoryValues[] = {
    {"SV1 100.0", '4', 3, 1000},
    {"temperature unit Celsius", '4', 0x1006, 0},
    {"input type K", '4', 0x100D, 0},
    {"one decimal", '4', 0x1010, 1},
    {"set-point lower limit -200.0", '4', 0x100B, -2000},
    {"slave address", '4', 0x103F, 1},
    {"curve time unit seconds", '4', 0x2003, 2},
    {"three segments", '4', 0x2004, 3},
    {"segment 1 heats to 150.0", '4', 0x2011, 1500},
    {"segment 3 cools to 50.0", '4', 0x2021, 500},
    {"SV1 as reported", '3', 6, 1000},
    {"alarm 1 type upper limit", '3', 8, 1},
    {"program stopped", '3', 4097, 0},
    {"automatic", '0', 1, 0},
};

TEST_P(SimMasters, FactoryDefaultsReadBack)
{
    Master& m = start();
    for (const FactoryValue& f : kFactoryValues) {
        SCOPED_TRACE(f.meaning);
        // The whole vector is compared, so a failed or short read fails as well as a wrong value.
        EXPECT_EQ(m.read(f.table, f.ref, 1), std::vector<int>{f.value});
    }
}

TEST_P(SimMasters, WrittenRegisterAndCoilReadBackAndAreLogged)
{
    Master& m = start();
    EXPECT_TRUE(m.write('4', 3, 255));
    EXPECT_TRUE(m.write('4', 0x2012, 60));
    EXPECT_TRUE(m.write('0', 3, 1));

    EXPECT_EQ(m.read('4', 3, 1), std::vector<int>{255});
    EXPECT_EQ(m.read('4', 0x2012, 1), std::vector<int>{60});
    EXPECT_EQ(m.read('0', 3, 1), std::vector<int>{1});
    // Coil 3 was set just before, so input register 7 must now report SV2, which is 500.
    EXPECT_EQ(m.read('3', 7, 1), std::vector<int>{500}) << "coil 3 selects SV2 (50.0)";
    // Register 0x2012 appears in decimal, 8210. The log keeps the writes in the order they were
    // made.
    std::vector<std::string> expected{"write holding 3 255", "write holding 8210 60",
                                      "write coil 3 1"};
    EXPECT_EQ(sim_->writes(), expected);
}

TEST_P(SimMasters, WritingSv1MovesPvTowardsIt)
{
    // --step 2 speeds the simulation so that PV climbs to 200.0 in test time.
    Master& m = start({"--step", "2"});
    ASSERT_TRUE(m.write('4', 3, 2000)); // 200.0
    // The value readUntil() returns must be above 1900, that is 190.0.
    EXPECT_GT(m.readUntil('3', 1, [](int pv) { return pv > 1900; }), 1900);
    EXPECT_EQ(m.read('3', 3, 1), std::vector<int>{2000}); // the set value in use
}

TEST_P(SimMasters, ManualOutputFollowsRegister2)
{
    Master& m = start({"--step", "2"});
    // Coil 1 on first, so that holding register 2 drives the output read at input register 2.
    ASSERT_TRUE(m.write('0', 1, 1));
    ASSERT_TRUE(m.write('4', 2, 456));
    EXPECT_EQ(m.readUntil('3', 2, [](int op) { return op == 456; }), 456);
    ASSERT_TRUE(m.write('0', 4, 1)); // standby
    EXPECT_EQ(m.readUntil('3', 2, [](int op) { return op == 0; }), 0);
}

TEST_P(SimMasters, StartedProgramStepsItsSegmentsInOrderToTheEnd)
{
    // Writing 1 to holding register 8 starts the program, and coil 2 must then read 1.
    Master& m = start({"--step", "20"}); // 30 s segments take 3 s each
    ASSERT_TRUE(m.write('4', 8, 1));
    EXPECT_EQ(m.read('0', 2, 1), std::vector<int>{1}); // program mode
    // The segment number (register 4100) as it changes, until the state
    // (register 4097) reads "ended" (4): each segment seen, in order.
    std::vector<int> segments;
    int state = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (state != 4 && std::chrono::steady_clock::now() < deadline) {
        // Four input registers from 4097: status[0] is the state and status[3] is the segment
        // number at 4100.
        const std::vector<int> status = m.read('3', 4097, 4);
        // A short or failed read is skipped without a sleep; the deadline still ends the loop.
        if (status.size() != 4) continue;
        state = status[0];
        // A segment is added only when it differs from the last one seen, and not once the state
        // reads ended. A read of 1, 1, 2, 3 gives {1, 2, 3}.
        if (state != 4 && (segments.empty() || segments.back() != status[3]))
            segments.push_back(status[3]);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(state, 4);
    EXPECT_EQ(segments, (std::vector<int>{1, 2, 3}));
    // 500, that is 50.0, is the target of segment 3.
    EXPECT_EQ(m.read('3', 3, 1), std::vector<int>{500}); // keeps the last target
}

INSTANTIATE_TEST_SUITE_P(, SimMasters, testing::Values(Kind::Mbpoll, Kind::Linkra),
                         [](const testing::TestParamInfo<Kind>& info) {
                             // The names become the suffixes of the test names: /mbpoll and
                             // /linkra.
                             return info.param == Kind::Mbpoll ? "mbpoll" : "linkra";
                         });

} // namespace
