#pragma once
#include <string>
#include <vector>

// What a program run said and how it ended.
struct ProgramRun {
    int status = -1; // the exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` with `args` in the environment of this process, with
// standard input empty, and waits for it to end.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args);
