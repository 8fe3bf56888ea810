// The simulator on its pseudo-terminal, as an independent master (mbpoll) sees it.
#include "mbpoll.h"
#include "sim_process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A read the simulator must refuse: the table as mbpoll's -t takes it, the first reference and the
// count. The count lets a read that starts inside a block and runs past its end be listed too.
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

// All rows go to one simulator. A row passes only with a nonzero exit status and the exception
// text together, so a read that merely timed out fails.
TEST(SimLine, ReadsOutsideTheBlocksGetIllegalDataAddress)
{
    SimProcess sim;
    for (const OutsideRead& o : kOutside) {
        // The trace gives table, first reference and count, so a failing row can be told apart
        // from the others.
        SCOPED_TRACE(std::string(o.table) + " " + std::to_string(o.first) + " count " +
                     std::to_string(o.count));
        MbpollResult r =
            mbpoll(sim.device(), std::string("-t ") + o.table + " -r " + std::to_string(o.first) +
                                     " -c " + std::to_string(o.count));
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.output.find("Illegal data address"), std::string::npos) << r.output;
    }
}

// After the three refused writes the write log must still be empty, so none of them was taken in
// part.
TEST(SimLine, WritesOutsideTheBlocksAndBadValuesAreRefused)
{
    SimProcess sim;
    // Register 9 of table 4 is just past the eight operator registers that kOutside probes with
    // {"4", 9, 1}.
    EXPECT_NE(mbpoll(sim.device(), "-t 4 -r 9", "5").output.find("Illegal data address"),
              std::string::npos);
    EXPECT_NE(mbpoll(sim.device(), "-t 0 -r 17", "1").output.find("Illegal data address"),
              std::string::npos);
    // there are nine curves, 0 to 8
    EXPECT_NE(mbpoll(sim.device(), "-t 4 -r 7", "9").output.find("Illegal data value"),
              std::string::npos);
    EXPECT_TRUE(sim.writes().empty());
}

TEST(SimLine, AnswersOnlyItsOwnSlaveAddress)
{
    // The simulator starts with slave address 7; the master must name 7 with -a to be answered.
    SimProcess sim({"--slave", "7"});
    EXPECT_EQ(mbpoll(sim.device(), "-a 7 -t 4 -r 3").values[3], 1000);
    EXPECT_EQ(mbpoll(sim.device(), "-a 7 -t 4 -r 4159").values[4159], 7);
    // A request for address 1 gets no reply at all. The 0.2 s time-out keeps the wait short, and
    // the result carries no values.
    EXPECT_TRUE(mbpoll(sim.device(), "-a 1 -t 4 -r 3", "", "0.2").values.empty());
}

// One fault case: the simulator's options, mbpoll's arguments, the read time-out in seconds and
// the text expected in the output.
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
        // A fresh simulator for each case, so a fault or a reply count from one case does not
        // reach the next.
        SimProcess sim(f.options);
        MbpollResult r = mbpoll(sim.device(), f.args, "", f.timeout);
        if (f.error) {
            EXPECT_TRUE(r.values.empty());
            EXPECT_NE(r.output.find(f.error), std::string::npos) << r.output;
        } else {
            // A held-back reply that arrives within the long time-out must give exit status 0 and
            // values.
            EXPECT_EQ(r.status, 0) << r.output;
            EXPECT_FALSE(r.values.empty());
        }
    }
}

TEST(SimLine, EveryNthReplyHasABadCrc)
{
    // With --bad-crc 3 every third reply is spoiled. Reads 3 and 6 of six come back empty, which
    // shows the count runs on across separate mbpoll runs on one simulator.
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
        // The link path is taken before stop(), so that it can still be checked afterwards.
        std::string link = sim.device();
        EXPECT_EQ(sim.stop(signal), 0);
        struct stat st {};
        // lstat does not follow the link, so this checks that the link itself is gone and not only
        // its target.
        EXPECT_NE(lstat(link.c_str(), &st), 0) << "the link is left behind";
    }
}

TEST(SimLine, ServesAgainAfterTheMasterClosedTheLine)
{
    SimProcess sim;
    // Each of the three runs must read SV1 as 1000, so serving has to resume after every close.
    for (int i = 0; i < 3; ++i) // each mbpoll opens and closes the line
        EXPECT_EQ(mbpoll(sim.device(), "-t 4 -r 3").values[3], 1000);
}

} // namespace

namespace {

// A command line the simulator must refuse, and a text its messages must contain.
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
        // 2>&1 sends the simulator's standard error down the pipe, so its complaint is read with
        // its output.
        std::string cmd = std::string(TZ7315_SIM_PATH) + " " + b.args + " 2>&1";
        FILE* pipe = popen(cmd.c_str(), "r");
        ASSERT_TRUE(pipe);
        std::string out;
        char buf[256];
        while (fgets(buf, sizeof buf, pipe))
            out += buf;
        int status = pclose(pipe);
        // pclose() gives a wait status. WIFEXITED rules out an end by signal before WEXITSTATUS is
        // compared with 2.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
        EXPECT_NE(out.find(b.says), std::string::npos) << out;
    }
}

} // namespace
