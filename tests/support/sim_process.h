#pragma once
#include "temp_dir.h"

#include <csignal>
#include <string>
#include <sys/types.h>
#include <vector>

// The controller simulator tz7315-sim as a child process on a pseudo-terminal
// of its own, linked into a fresh temporary directory. The constructor
// returns once the simulator serves and throws std::runtime_error when it
// does not come up; the destructor ends it (SIGTERM, then waits).
//
//     SimProcess sim({"--step", "5"});
//     setenv("LINKRA_COM1", sim.device().c_str(), 1);
class SimProcess {
public:
    // `options` go to the simulator after its --link; see tz7315-sim --help.
    explicit SimProcess(const std::vector<std::string>& options = {});
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // The path a master opens: the symbolic link to the pseudo-terminal.
    const std::string& device() const { return device_; }
    // The writes the simulator has taken so far, in order, one line each:
    // "write holding 3 255", "write coil 1 1" (reference numbers, signed values).
    // A look first runs `beforeLook`, which the station's tests set to wait
    // until what the windows asked of the line has gone out.
    std::vector<std::string> writes() const;
    static inline void (*beforeLook)() = nullptr;
    // Whether `write` is among the writes taken so far.
    bool took(const std::string& write) const;
    // Sends `signal` and waits for the end: the exit code, or 128 + the
    // signal's number when a signal ended it. Later calls return the same.
    int stop(int signal = SIGTERM);
    // Sends `signal` and returns at once (SIGHUP: a simulator started with
    // --fault-file takes the faults of its file).
    void signal(int signal) const;
    bool running() const { return pid_ > 0; }

private:
    int waitForEnd(int timeoutMs);

    TempDir dir_;
    std::string device_;
    pid_t pid_ = -1;
    int status_ = -1;
};
