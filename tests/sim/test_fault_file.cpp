// Faults switched while the simulator runs: SIGHUP makes it take the faults
// written in its fault file, on the same pseudo-terminal.
#include "mbpoll.h"
#include "options.h"
#include "sim_process.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

struct Switch {
    const char* file;    // what the fault file holds; nullptr: no file
    const char* timeout; // of the read, in seconds
    const char* error;   // nullptr: the read gets SV1
};

const Switch kSwitches[] = {
    {"--silent", "0.2", "timed out"},
    {"--bad-crc 1\n", "1", "CRC"},
    {"", "1", nullptr},
    {"--exception 6", "1", "busy"},
    {nullptr, "1", nullptr},
    {"--bad-crc 1", "1", "CRC"},
    // A file with more than faults is refused: the faults in force stay.
    {"--slave 3", "1", "CRC"},
    {"  ", "1", nullptr},
    // Last: the reply it holds back would reach the read of a row after it.
    {"--slow 400", "0.1", "timed out"},
};

TEST(SimFaultFile, SighupTakesTheFaultsOfTheFileWhileServing)
{
    TempDir dir;
    const std::filesystem::path file = dir / "faults";
    SimProcess sim({"--fault-file", file.string()});
    ASSERT_EQ(mbpoll(sim.device(), "-t 4 -r 3").values[3], 1000);
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.file ? s.file : "(no file)");
        if (s.file)
            std::ofstream(file) << s.file;
        else
            std::filesystem::remove(file);
        sim.signal(SIGHUP); // taken before the next request, which comes later
        MbpollResult r = mbpoll(sim.device(), "-t 4 -r 3", "", s.timeout);
        if (s.error) {
            EXPECT_TRUE(r.values.empty());
            EXPECT_NE(r.output.find(s.error), std::string::npos) << r.output;
        } else {
            EXPECT_EQ(r.values[3], 1000) << r.output;
        }
    }
    EXPECT_TRUE(sim.running());
    EXPECT_EQ(sim.stop(), 0);
}

// What stands at the fault file's path, and what the simulator says of it.
struct Path {
    const char* what;
    void (*make)(const std::filesystem::path& at);
    const char* said; // nullptr: nothing said, no faults
};

const Path kPaths[] = {
    {"nothing", [](const std::filesystem::path&) {}, nullptr},
    {"an empty file", [](const std::filesystem::path& at) { std::ofstream{at}; }, nullptr},
    {"a FIFO without a writer", [](const std::filesystem::path& at) { mkfifo(at.c_str(), 0600); },
     "a FIFO"},
    {"a directory", [](const std::filesystem::path& at) { std::filesystem::create_directory(at); },
     "a directory"},
};

TEST(SimFaultFile, IsReadWithoutWaitingAndOnlyWhenARegularFile)
{
    for (const Path& p : kPaths) {
        SCOPED_TRACE(p.what);
        TempDir dir;
        const std::filesystem::path file = dir / "faults";
        p.make(file);
        testing::internal::CaptureStderr();
        const std::optional<sim::Faults> faults = sim::readFaults(file.string());
        const std::string said = testing::internal::GetCapturedStderr();
        if (p.said) {
            EXPECT_FALSE(faults);
            EXPECT_EQ(said, "tz7315-sim: cannot take the faults of " + file.string() + ": " +
                                p.said + "\n");
        } else {
            EXPECT_EQ(faults, sim::Faults{});
            EXPECT_EQ(said, "");
        }
    }
}

TEST(SimFaultFile, AFifoAtThePathLeavesTheSimulatorServing)
{
    TempDir dir;
    const std::filesystem::path fifo = dir / "faults";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    SimProcess sim({"--fault-file", fifo.string()});
    sim.signal(SIGHUP);
    EXPECT_EQ(mbpoll(sim.device(), "-t 4 -r 3").values[3], 1000);
    EXPECT_EQ(sim.stop(), 0);
}

} // namespace
