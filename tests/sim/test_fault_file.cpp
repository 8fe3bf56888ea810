// Faults switched while the simulator runs: SIGHUP makes it take the faults
// written in its fault file, on the same pseudo-terminal.
#include "mbpoll.h"
#include "sim_process.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

} // namespace
