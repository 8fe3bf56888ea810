/*
 * Measures this process for the soak run: memory and descriptors from /proc/self and the
 * allocator, standard error as timestamped lines, and window timer ticks. StderrCapture's
 * constructor swaps standard error for a pipe, and a reader thread echoes each chunk to the saved
 * real descriptor and stores finished lines under a mutex. stop() then restores the descriptor and
 * joins the thread. TickWatch sees every timer event in the application and reports those whose
 * receiver lies inside a loaded window's Timer1.
 */
#include "soak_measure.h"

#include "core/met1.h"
#include "main_window/ssqx.h"
#include "trend/lsqx.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>

int64_t nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

long residentKb()
{
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        // Skips the value and unit of any other field, so the next extraction reads the following
        // key.
        status.ignore(4096, '\n');
    }
    return -1;
}

long heapInUseKb()
{
    const struct mallinfo2 info = mallinfo2();
    // Ordinary chunks in use plus mmapped blocks, in bytes, divided down to kB.
    return long((info.uordblks + info.hblkhd) / 1024);
}

int openDescriptors()
{
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return -1;
    int count = 0;
    while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') ++count;
    closedir(dir);
    // With 0, 1, 2 open, opendir adds 3; four entries are counted and 3 is returned.
    return count - 1; // the directory's own
}

std::vector<std::string> descriptorTargets()
{
    std::vector<std::string> targets;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return targets;
    // The listing's own descriptor is skipped by matching its number as text.
    const std::string self = std::to_string(dirfd(dir));
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.' || entry->d_name == self) continue;
        char target[4096] = {};
        const std::string path = std::string("/proc/self/fd/") + entry->d_name;
        // readlink writes no terminator; the zeroed buffer and size minus one keep the text
        // terminated, and a failure shows as "?".
        const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
        targets.push_back(std::string(entry->d_name) + " -> " + (n > 0 ? target : "?"));
    }
    closedir(dir);
    return targets;
}

bool descriptorOpenOn(const std::string& path)
{
    char target[4096] = {};
    // Resolves links so the text matches the kernel's target; a path that does not exist gives
    // false.
    if (!realpath(path.c_str(), target)) return false;
    const std::string suffix = std::string(" -> ") + target;
    for (const std::string& t : descriptorTargets())
        if (t.ends_with(suffix)) return true;
    return false;
}

bool descriptorOnRemovedFile()
{
    for (const std::string& t : descriptorTargets())
        if (t.ends_with(" (deleted)")) return true;
    return false;
}

StderrCapture::StderrCapture()
{
    std::fflush(stderr);
    real_ = dup(STDERR_FILENO);
    // On failure nothing is redirected and no thread starts, so stop() returns at once.
    if (real_ < 0 || pipe2(pipe_, O_CLOEXEC) != 0) return;
    dup2(pipe_[1], STDERR_FILENO);
    // Standard error is now the only writer, so restoring it in stop() gives the reader end of
    // file.
    close(pipe_[1]);
    pipe_[1] = -1;
    reader_ = std::thread([this] { pump(); });
}

StderrCapture::~StderrCapture()
{
    stop();
}

void StderrCapture::stop()
{
    if (!reader_.joinable()) return;
    std::fflush(stderr);
    // The pipe ends when its last writer, our standard error, is put back.
    dup2(real_, STDERR_FILENO);
    reader_.join();
    close(pipe_[0]);
    close(real_);
}

// Reads until the pipe ends; a line is taken when its end has come.
void StderrCapture::pump()
{
    std::string pending;
    char buf[4096];
    ssize_t n;
    // EINTR retries the read; zero ends the loop.
    while ((n = read(pipe_[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)) {
        if (n <= 0) continue;
        ssize_t written = 0;
        while (written < n) {
            const ssize_t w = write(real_, buf + written, size_t(n - written));
            // A failed echo still lets the chunk be stored.
            if (w <= 0) break;
            written += w;
        }
        pending.append(buf, size_t(n));
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            std::lock_guard lock(mutex_);
            // Each line carries the time its final chunk arrived.
            lines_.push_back({nowMs(), pending.substr(0, end)});
            pending.erase(0, end + 1);
        }
    }
    // Text left without a newline becomes the last line.
    if (!pending.empty()) {
        std::lock_guard lock(mutex_);
        lines_.push_back({nowMs(), pending});
    }
}

std::vector<StderrCapture::Line> StderrCapture::lines() const
{
    std::lock_guard lock(mutex_);
    return lines_;
}

namespace {

// Whether `receiver` is the Qt timer inside `timer`: the window timers keep
// their QTimer as a member and show it to no one, so it is known by its place.
bool isInside(const QObject* receiver, const Timer& timer)
{
    // True when the receiver's address falls within the Timer object's bytes.
    const auto at = reinterpret_cast<uintptr_t>(receiver);
    const auto begin = reinterpret_cast<uintptr_t>(&timer);
    return at >= begin && at < begin + sizeof(Timer);
}

} // namespace

TickWatch::TickWatch(std::function<void()> onLoopTick, std::function<void()> onPollTick)
    : onLoopTick_(std::move(onLoopTick)), onPollTick_(std::move(onPollTick))
{
    QCoreApplication::instance()->installEventFilter(this);
}

TickWatch::~TickWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool TickWatch::eventFilter(QObject* receiver, QEvent* event)
{
    // Every path returns false, so the event still reaches its receiver.
    if (event->type() != QEvent::Timer) return false;
    const ssqx* main = loadedForm<ssqx>();
    const lsqx* history = loadedForm<lsqx>();
    const Met1* poller = loadedForm<Met1>();
    if ((main && isInside(receiver, main->Timer1)) ||
        (history && isInside(receiver, history->Timer1)))
        onLoopTick_();
    // A tick that falls due while the cycle before is still on the line is dropped.
    else if (poller && isInside(receiver, poller->Timer1) && !poller->cycleOnLine())
        onPollTick_();
    return false;
}
