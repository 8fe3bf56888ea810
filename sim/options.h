#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace sim {

// The named misbehaviours; all off by default.
struct Faults {
    bool silent = false;
    int badCrcEvery = 0;
    int exceptionCode = 0;
    int slowMs = 0;

    bool operator==(const Faults&) const = default;
};

struct Options {
    std::string link;   // symbolic link to the pseudo-terminal, removed at exit
    std::string device; // a serial device to serve instead of a pseudo-terminal
    int slave = 1;
    int baud = 19200;
    char parity = 'E'; // 'N', 'E' or 'O', as libmodbus takes it
    bool lineDelay = false;
    int stepMs = 200; // wall-clock time between process steps
    uint32_t seed = 1;
    Faults faults;
    // Read again on SIGHUP: its fault options replace those in force.
    std::string faultFile;
    bool help = false;
    bool version = false;

    bool operator==(const Options&) const = default;
};

// Reads the command line. A bad one is explained on standard error and
// gives no options.
std::optional<Options> parseOptions(int argc, char** argv);
void printUsage();

// The faults that the file names, written as on the command line ("--bad-crc 2",
// "--silent"; empty or missing: none). A file with anything else in it, one
// that cannot be read, and anything but a regular file (a FIFO, a directory)
// are explained on standard error and give nothing; it never waits for a
// writer of a FIFO.
std::optional<Faults> readFaults(const std::string& path);

} // namespace sim
