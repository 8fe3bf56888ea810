// The line trace for commissioning.
#include "line_trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "link_sleep.h"

namespace linkra::trace {
namespace {

struct Trace {
    std::FILE* out = nullptr;
    std::map<int32_t, int64_t> openedAtMs;

    Trace() { start(); }
    ~Trace() { stop(); }

    void start()
    {
        const char* target = std::getenv("LINKRA_TRACE");
        if (!target || !*target) return;
        out = std::strcmp(target, "-") == 0 ? stderr : std::fopen(target, "ae");
        if (!out) std::fprintf(stderr, "linkra: cannot write the trace to %s\n", target);
    }
    void stop()
    {
        if (out && out != stderr) std::fclose(out);
        out = nullptr;
        openedAtMs.clear();
    }
};

Trace& state()
{
    static Trace trace;
    return trace;
}

} // namespace

bool on()
{
    return state().out != nullptr;
}

void restart()
{
    state().stop();
    state().start();
}

void opened(int32_t port)
{
    if (on()) state().openedAtMs[port] = MonotonicMs();
}

void line(int32_t port, char direction, const uint8_t* bytes, int32_t n, const char* note)
{
    Trace& t = state();
    if (!t.out) return;
    const int64_t now = MonotonicMs();
    const int64_t since = t.openedAtMs.try_emplace(port, now).first->second;
    std::fprintf(t.out, "%8lld ms  port %d  %c  ", static_cast<long long>(now - since), port,
                 direction);
    for (int32_t i = 0; i < n; ++i)
        std::fprintf(t.out, i ? " %02X" : "%02X", bytes[i]);
    if (n <= 0 && direction != '=') std::fputc('-', t.out);
    std::fprintf(t.out, "%s%s\n", direction == '=' ? "" : "  ", note);
    std::fflush(t.out);
}

} // namespace linkra::trace
