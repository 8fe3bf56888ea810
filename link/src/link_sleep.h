// The pause between request and reply.
#pragma once

#include <cstdint>

namespace linkra {

// Waits `ms` milliseconds on the monotonic clock; signals do not cut the wait short.
void Sleep(int32_t ms);

// Lets a test take the pauses instead of waiting (nullptr restores the real wait).
using SleepHook = void (*)(int32_t ms);
void setSleepHook(SleepHook hook);

} // namespace linkra
