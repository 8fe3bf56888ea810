// The simulator on its pseudo-terminal, as an independent master (mbpoll) sees it.
#include "mbpoll.h"
#include "sim_process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct BlockRead {
    const char* name;
    const char* table;
    int first;
    int count;
};

// Every block, read whole (mbpoll reads at most 125 registers at a time).
const BlockRead kBlockReads[] = {
    {"ModeCoils", "0", 1, 16},        {"StatusInputs", "1", 1, 16},
    {"ProcessValues", "3", 1, 16},    {"ActivePid", "3", 33, 8},
    {"ProgramStatus", "3", 4097, 16}, {"OperatorRegisters", "4", 1, 8},
    {"AlarmSettings", "4", 257, 16},  {"ConfigRegisterMap", "4", 4097, 112},
    {"PidParameters", "4", 4353, 16}, {"OutputLimitGroups", "4", 4609, 96},
    {"PidGroupTable", "4", 5121, 32}, {"CurveSettings", "4", 8193, 16},
    {"CurveSegments", "4", 8209, 96}, {"CurveSegments", "4", 8305, 96},
};

TEST(SimLine, EveryBlockReadsWhole)
{
    SimProcess sim;
    for (const BlockRead& b : kBlockReads) {
        SCOPED_TRACE(b.name);
        MbpollResult r =
            mbpoll(sim.device(), std::string("-t ") + b.table + " -r " + std::to_string(b.first) +
                                     " -c " + std::to_string(b.count));
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.values.size(), static_cast<size_t>(b.count));
        EXPECT_EQ(r.values.begin()->first, b.first);
    }
}

struct FactoryValue {
    const char* meaning;
    const char* table;
    int ref;
    int value;
};

const FactoryValue kFactoryValues[] = {
    {"SV1 100.0", "4", 3, 1000},
    {"temperature unit Celsius", "4", 0x1006, 0},
    {"input type K", "4", 0x100D, 0},
    {"one decimal", "4", 0x1010, 1},
    {"set-point lower limit -200.0", "4", 0x100B, -2000},
    {"slave address", "4", 0x103F, 1},
    {"curve time unit seconds", "4", 0x2003, 2},
    {"three segments", "4", 0x2004, 3},
    {"segment 1 heats to 150.0", "4", 0x2011, 1500},
    {"segment 3 cools to 50.0", "4", 0x2021, 500},
    {"SV1 as reported", "3", 6, 1000},
    {"alarm 1 type upper limit", "3", 8, 1},
    {"program stopped", "3", 4097, 0},
    {"automatic", "0", 1, 0},
};

TEST(SimLine, FactoryDefaultsReadBack)
{
    SimProcess sim;
    for (const FactoryValue& f : kFactoryValues) {
        SCOPED_TRACE(f.meaning);
        MbpollResult r =
            mbpoll(sim.device(), std::string("-t ") + f.table + " -r " + std::to_string(f.ref));
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.values[f.ref], f.value);
    }
}

struct OutsideRead {
    const char* table;
    int first;
    int count;
};

// Just past the ends of the blocks, and reads that run over an end.
const OutsideRead kOutside[] = {
    {"0", 17, 1},   {"1", 17, 1},   {"1", 9, 9},     {"3", 17, 1},   {"3", 32, 1},   {"3", 41, 1},
    {"3", 4096, 1}, {"3", 4113, 1}, {"3", 1, 17},    {"4", 9, 1},    {"4", 1, 9},    {"4", 256, 1},
    {"4", 273, 1},  {"4", 4096, 1}, {"4", 4209, 1},  {"4", 4369, 1}, {"4", 4705, 1}, {"4", 5153, 1},
    {"4", 8192, 1}, {"4", 8401, 1}, {"4", 8390, 20},
};

TEST(SimLine, ReadsOutsideTheBlocksGetIllegalDataAddress)
{
    SimProcess sim;
    for (const OutsideRead& o : kOutside) {
        SCOPED_TRACE(std::string(o.table) + " " + std::to_string(o.first) + " count " +
                     std::to_string(o.count));
        MbpollResult r =
            mbpoll(sim.device(), std::string("-t ") + o.table + " -r " + std::to_string(o.first) +
                                     " -c " + std::to_string(o.count));
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.output.find("Illegal data address"), std::string::npos) << r.output;
    }
}

TEST(SimLine, WritesOutsideTheBlocksAndBadValuesAreRefused)
{
    SimProcess sim;
    EXPECT_NE(mbpoll(sim.device(), "-t 4 -r 9", "5").output.find("Illegal data address"),
              std::string::npos);
    EXPECT_NE(mbpoll(sim.device(), "-t 0 -r 17", "1").output.find("Illegal data address"),
              std::string::npos);
    // there are nine curves, 0 to 8
    EXPECT_NE(mbpoll(sim.device(), "-t 4 -r 7", "9").output.find("Illegal data value"),
              std::string::npos);
    EXPECT_TRUE(sim.writes().empty());
}

TEST(SimLine, WrittenRegisterAndCoilReadBackAndAreLogged)
{
    SimProcess sim;
    EXPECT_EQ(mbpoll(sim.device(), "-t 4 -r 3", "255").status, 0);
    EXPECT_EQ(mbpoll(sim.device(), "-t 4 -r 8209", "1200 60").status, 0); // function 16
    EXPECT_EQ(mbpoll(sim.device(), "-t 0 -r 3", "1").status, 0);

    EXPECT_EQ(mbpoll(sim.device(), "-t 4 -r 3").values[3], 255);
    EXPECT_EQ(mbpoll(sim.device(), "-t 4 -r 8209 -c 2").values[8210], 60);
    EXPECT_EQ(mbpoll(sim.device(), "-t 0 -r 3").values[3], 1);
    std::vector<std::string> expected{"write holding 3 255", "write holding 8209 1200",
                                      "write holding 8210 60", "write coil 3 1"};
    EXPECT_EQ(sim.writes(), expected);
}

TEST(SimLine, WritingSv1MovesPvTowardsIt)
{
    SimProcess sim({"--step", "2"});
    ASSERT_EQ(mbpoll(sim.device(), "-t 4 -r 3", "2000").status, 0); // 200.0
    int pv = mbpollUntil(sim.device(), "3", 1, [](int v) { return v > 1900; });
    EXPECT_GT(pv, 1900);
    EXPECT_EQ(mbpoll(sim.device(), "-t 3 -r 3").values[3], 2000); // the set value in use
}

TEST(SimLine, ManualOutputFollowsRegister2)
{
    SimProcess sim({"--step", "2"});
    ASSERT_EQ(mbpoll(sim.device(), "-t 0 -r 1", "1").status, 0);
    ASSERT_EQ(mbpoll(sim.device(), "-t 4 -r 2", "456").status, 0);
    EXPECT_EQ(mbpollUntil(sim.device(), "3", 2, [](int v) { return v == 456; }), 456);
    ASSERT_EQ(mbpoll(sim.device(), "-t 0 -r 4", "1").status, 0); // standby
    EXPECT_EQ(mbpollUntil(sim.device(), "3", 2, [](int v) { return v == 0; }), 0);
}

TEST(SimLine, StartedProgramStepsItsSegmentsToTheEnd)
{
    SimProcess sim({"--step", "5"}); // 30 s segments take 0.75 s each
    ASSERT_EQ(mbpoll(sim.device(), "-t 4 -r 8", "1").status, 0);
    EXPECT_EQ(mbpoll(sim.device(), "-t 0 -r 2").values[2], 1); // program mode
    for (int segment : {1, 2, 3})
        EXPECT_EQ(mbpollUntil(sim.device(), "3", 4100, [&](int v) { return v >= segment; }),
                  segment);
    EXPECT_EQ(mbpollUntil(sim.device(), "3", 4097, [](int v) { return v == 4; }), 4);
    EXPECT_EQ(mbpoll(sim.device(), "-t 3 -r 3").values[3], 500); // keeps the last target
}

TEST(SimLine, AnswersOnlyItsOwnSlaveAddress)
{
    SimProcess sim({"--slave", "7"});
    EXPECT_EQ(mbpoll(sim.device(), "-a 7 -t 4 -r 3").values[3], 1000);
    EXPECT_EQ(mbpoll(sim.device(), "-a 7 -t 4 -r 4159").values[4159], 7);
    EXPECT_TRUE(mbpoll(sim.device(), "-a 1 -t 4 -r 3", "", "0.2").values.empty());
}

struct Fault {
    const char* name;
    std::vector<std::string> options;
    const char* args;
    const char* timeout;
    const char* error; // nullptr: the read succeeds
};

// A reply held back (slow or by the line time) fails a short time-out and
// arrives within a long one.
const Fault kFaults[] = {
    {"silent", {"--silent"}, "-t 4 -r 3", "0.2", "timed out"},
    {"exception", {"--exception", "6"}, "-t 4 -r 3", "1", "busy"},
    {"bad CRC every reply", {"--bad-crc", "1"}, "-t 4 -r 3", "1", "CRC"},
    {"slow, short time-out", {"--slow", "400"}, "-t 4 -r 3", "0.1", "timed out"},
    {"slow, long time-out", {"--slow", "400"}, "-t 4 -r 3", "5", nullptr},
    // 64 registers are 133 bytes, 1.2 s at 1200 bit/s with parity
    {"line delay, short time-out",
     {"--line-delay", "--baud", "1200"},
     "-t 4 -r 4097 -c 64",
     "0.5",
     "timed out"},
    {"line delay, long time-out",
     {"--line-delay", "--baud", "1200"},
     "-t 4 -r 4097 -c 64",
     "5",
     nullptr},
};

TEST(SimLine, FaultOptionsSpoilTheReplies)
{
    for (const Fault& f : kFaults) {
        SCOPED_TRACE(f.name);
        SimProcess sim(f.options);
        MbpollResult r = mbpoll(sim.device(), f.args, "", f.timeout);
        if (f.error) {
            EXPECT_TRUE(r.values.empty());
            EXPECT_NE(r.output.find(f.error), std::string::npos) << r.output;
        } else {
            EXPECT_EQ(r.status, 0) << r.output;
            EXPECT_FALSE(r.values.empty());
        }
    }
}

TEST(SimLine, EveryNthReplyHasABadCrc)
{
    SimProcess sim({"--bad-crc", "3"});
    std::vector<bool> good;
    for (int i = 0; i < 6; ++i)
        good.push_back(!mbpoll(sim.device(), "-t 4 -r 3").values.empty());
    EXPECT_EQ(good, (std::vector<bool>{true, true, false, true, true, false}));
}

TEST(SimLine, EndsCleanlyOnSigintAndSigterm)
{
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        SimProcess sim;
        std::string link = sim.device();
        EXPECT_EQ(sim.stop(signal), 0);
        struct stat st {};
        EXPECT_NE(lstat(link.c_str(), &st), 0) << "the link is left behind";
    }
}

TEST(SimLine, ServesAgainAfterTheMasterClosedTheLine)
{
    SimProcess sim;
    for (int i = 0; i < 3; ++i) // each mbpoll opens and closes the line
        EXPECT_EQ(mbpoll(sim.device(), "-t 4 -r 3").values[3], 1000);
}

} // namespace

namespace {

struct BadCommandLine {
    const char* args;
    const char* says;
};

const BadCommandLine kBadCommandLines[] = {
    {"--slave 0", "--slave"},
    {"--slave 248", "--slave"},
    {"--step abc", "--step"},
    {"--baud 19200x", "--baud"},
    {"--parity mark", "--parity"},
    {"--bogus", "unknown option"},
    {"--link /tmp/x --device /dev/null", "--device"},
    {"stray", "unexpected argument"},
};

TEST(SimLine, BadCommandLineIsExplainedAndEndsWithStatus2)
{
    for (const BadCommandLine& b : kBadCommandLines) {
        SCOPED_TRACE(b.args);
        std::string cmd = std::string(TZ7315_SIM_PATH) + " " + b.args + " 2>&1";
        FILE* pipe = popen(cmd.c_str(), "r");
        ASSERT_TRUE(pipe);
        std::string out;
        char buf[256];
        while (fgets(buf, sizeof buf, pipe))
            out += buf;
        int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
        EXPECT_NE(out.find(b.says), std::string::npos) << out;
    }
}

} // namespace
