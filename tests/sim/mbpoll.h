#pragma once
// Runs Debian's Modbus client mbpoll against the simulator: an independent
// master, so the simulator is judged by what a third party reads.
#include <cstdio>
#include <map>
#include <string>
#include <sys/wait.h>

struct MbpollResult {
    int status = -1;           // mbpoll's exit code
    std::string output;        // standard output and error
    std::map<int, int> values; // reference number to value (signed)
};

// One request of mbpoll on `device` (RTU, 19200 bit/s, parity none: a
// pseudo-terminal takes no parity): `args` such as "-t 4 -r 3 -c 2", and
// `values` to write ("255", "1200 60"), if any; `timeout` in seconds.
inline MbpollResult mbpoll(const std::string& device, const std::string& args,
                           const std::string& values = "", const std::string& timeout = "1")
{
    std::string cmd = "mbpoll -m rtu -b 19200 -P none -1 -o " + timeout + " " + args + " '" +
                      device + "' " + values + " 2>&1";
    MbpollResult r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, pipe)) {
        r.output += buf;
        // a negative register shows as "63536 (-2000)"
        int ref = 0, value = 0, signedValue = 0;
        int n = std::sscanf(buf, "[%d]: %d (%d)", &ref, &value, &signedValue);
        if (n >= 2) r.values[ref] = n == 3 ? signedValue : value;
    }
    int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
