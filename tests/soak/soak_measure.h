// What the soak run measures of the station running in this process: its
// resident memory and open descriptors, what it says on standard error, and
// the ticks of its main loop and of its poller as the event loop delivers them.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Milliseconds of the system clock, the clock the records are stamped by.
int64_t nowMs();

// Resident memory in kB, from /proc/self/status, once the allocator has
// given back the whole pages it keeps free (which a leak never is), so that
// the figure follows what the program holds rather than the heap's shape.
long residentKb();
// What the heap holds allocated now, in kB: beside the resident memory, it
// tells a leak from memory the allocator keeps for reuse.
long heapInUseKb();
// Open file descriptors of this process, and what each one names
// ("3 -> /dev/pts/4"), to tell which are new.
int openDescriptors();
std::vector<std::string> descriptorTargets();
// Whether a descriptor of this process names the file that `path` leads to.
bool descriptorOpenOn(const std::string& path);
// Whether a descriptor of this process names a file that has been removed.
bool descriptorOnRemovedFile();

// Standard error goes through a pipe from construction to stop(): each line
// is kept with the time it came and passed on to the real standard error.
class StderrCapture {
public:
    struct Line {
        int64_t ms;
        std::string text;
    };

    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Puts the real standard error back once everything said has been read.
    void stop();
    std::vector<Line> lines() const;

private:
    void pump();

    int real_ = -1;
    int pipe_[2] = {-1, -1};
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

// Calls back at each tick of the station's 200 ms loop (the main window's or,
// while it is shown, the history window's) and at each poll cycle that the
// poller starts, as the tick is delivered and before it runs.
class TickWatch : public QObject {
public:
    TickWatch(std::function<void()> onLoopTick, std::function<void()> onPollTick);
    ~TickWatch() override;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    std::function<void()> onLoopTick_;
    std::function<void()> onPollTick_;
};
