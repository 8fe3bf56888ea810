/*
 * Starts the simulator as a child process with its output in a file, waits until the device link
 * it makes appears, and stops it on destruction. writes() reads that output file for the lines
 * that start with "write ". stop(), signal() and waitForEnd() manage the child, and status_ keeps
 * its exit code once it has been reaped.
 */
#include "sim_process.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// Generous for a loaded machine and a sanitizer build; a healthy start
// takes a few milliseconds.
constexpr int kStartTimeoutMs = 10000;
// How long a child gets to end after the stop signal before it is killed.
constexpr int kStopTimeoutMs = 5000;
constexpr auto kPollInterval = std::chrono::milliseconds(5);

int exitCode(int status)
{
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child ended by a signal reports 128 plus the signal's number, as shells do: SIGKILL gives
    // 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// The args are taken by value because argv needs non-const char pointers into strings that live
// until posix_spawn returns.
pid_t spawn(std::vector<std::string> args, const std::string& outPath)
{
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The test's own signal mask and dispositions must not reach the child.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGINT, SIGTERM, SIGPIPE})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attr, &none);
    // Emptying the mask and resetting SIGINT, SIGTERM and SIGPIPE to their defaults lets stop()'s
    // signals end the child even when the test process blocks or ignores them.
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // argv[0] must be a path, since posix_spawn does not search PATH.
    int rc = posix_spawn(&pid, argv[0], &files, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
    return pid;
}

} // namespace

SimProcess::SimProcess(const std::vector<std::string>& options)
    : device_((dir_ / "ttyTZ7315").string())
{
    std::vector<std::string> args{TZ7315_SIM_PATH, "--link", device_};
    args.insert(args.end(), options.begin(), options.end());
    pid_ = spawn(args, (dir_ / "sim.out").string());

    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    struct stat st {};
    // lstat checks the link itself, so the simulator counts as up once the link exists, whether or
    // not its target can be opened.
    while (lstat(device_.c_str(), &st) != 0) {
        int status = 0;
        // A child that has already ended is reaped here, and pid_ is set to -1 so that nothing is
        // left to stop.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("tz7315-sim ended at start with status " +
                                     std::to_string(exitCode(status)));
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // stop() kills and reaps the child before the error is thrown.
            stop(SIGKILL);
            throw std::runtime_error("tz7315-sim did not come up");
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

SimProcess::~SimProcess()
{
    stop();
}

std::vector<std::string> SimProcess::writes() const
{
    // The hook runs first; qt_main sets it to settleLine, so what a test asked of the line is done
    // before the file is read.
    if (beforeLook) beforeLook();
    std::ifstream out(dir_ / "sim.out");
    std::vector<std::string> lines;
    std::string line;
    std::getline(out, line); // the pseudo-terminal's path
    // Only lines that start with "write " are kept, in the order the simulator logged them.
    while (std::getline(out, line))
        if (line.rfind("write ", 0) == 0) lines.push_back(line);
    return lines;
}

bool SimProcess::took(const std::string& write) const
{
    const std::vector<std::string> taken = writes();
    return std::find(taken.begin(), taken.end(), write) != taken.end();
}

int SimProcess::stop(int signal)
{
    // Once the child is gone, a repeated call only returns the kept status.
    if (pid_ <= 0) return status_;
    kill(pid_, signal);
    // A child that outlives the timeout is killed, and a blocking waitpid reaps it and records its
    // status.
    if (waitForEnd(kStopTimeoutMs) < 0) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        status_ = exitCode(status);
    }
    pid_ = -1;
    return status_;
}

void SimProcess::signal(int signal) const
{
    if (pid_ > 0) kill(pid_, signal);
}

// The exit code once the child has ended within the time, else -1.
int SimProcess::waitForEnd(int timeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // A do-while, so even a timeout of 0 checks the child once.
    do {
        int status = 0;
        // Reaping records status_ here, which stop() then returns.
        if (waitpid(pid_, &status, WNOHANG) == pid_) return status_ = exitCode(status);
        std::this_thread::sleep_for(kPollInterval);
    } while (std::chrono::steady_clock::now() < deadline);
    return -1;
}
