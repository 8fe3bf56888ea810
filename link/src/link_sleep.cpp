// The link's clocks: the pause between request and reply, how long a reply took, and the
// wall-clock time of the line trace.
#include "link_sleep.h"

#include <cerrno>
#include <ctime>

namespace linkra {
namespace {
SleepHook sleepHook = nullptr;
ClockHook clockHook = nullptr;
ClockHook wallClockHook = nullptr;
} // namespace

void setWallClockHook(ClockHook hook)
{
    wallClockHook = hook;
}

int64_t WallClockSeconds()
{
    if (wallClockHook) return wallClockHook();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec);
}

void setSleepHook(SleepHook hook)
{
    sleepHook = hook;
}

void setClockHook(ClockHook hook)
{
    clockHook = hook;
}

int64_t MonotonicMs()
{
    if (clockHook) return clockHook();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void Sleep(int32_t ms)
{
    if (sleepHook) {
        sleepHook(ms);
        return;
    }
    if (ms <= 0) return;
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += ms / 1000;
    until.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

} // namespace linkra
