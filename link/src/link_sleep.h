// The link's clocks: the pause between request and reply, how long a reply took, and the
// wall-clock time of the line trace.
#pragma once

#include <cstdint>

namespace linkra {

// Waits `ms` milliseconds on the monotonic clock; signals do not cut the wait short.
void Sleep(int32_t ms);

// Milliseconds on the monotonic clock, from an arbitrary origin.
int64_t MonotonicMs();

// Lets a test take the pauses instead of waiting (nullptr restores the real wait).
using SleepHook = void (*)(int32_t ms);
void setSleepHook(SleepHook hook);

// Lets a test tell the time instead of the monotonic clock (nullptr restores it).
using ClockHook = int64_t (*)();
void setClockHook(ClockHook hook);

// Seconds since the Unix epoch on the wall clock, for the line trace's open and close lines.
int64_t WallClockSeconds();

// Lets a test tell the wall-clock time (nullptr restores the system's).
void setWallClockHook(ClockHook hook);

} // namespace linkra
