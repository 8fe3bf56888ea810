#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace sim {

struct Options {
    std::string link;   // symbolic link to the pseudo-terminal, removed at exit
    std::string device; // a serial device to serve instead of a pseudo-terminal
    int slave = 1;
    int baud = 19200;
    char parity = 'E'; // 'N', 'E' or 'O', as libmodbus takes it
    bool lineDelay = false;
    int stepMs = 200; // wall-clock time between process steps
    uint32_t seed = 1;
    // faults
    bool silent = false;
    int badCrcEvery = 0;
    int exceptionCode = 0;
    int slowMs = 0;
    bool help = false;
};

// Reads the command line. A bad one is explained on standard error and
// gives no options.
std::optional<Options> parseOptions(int argc, char** argv);
void printUsage();

} // namespace sim
