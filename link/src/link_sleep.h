// The link's clock: the pause between request and reply, and how long a reply took.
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

} // namespace linkra
