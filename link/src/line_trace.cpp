// The line trace for commissioning.
#include "line_trace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "link_sleep.h"
#include "linkra.h"

namespace linkra::trace {
namespace {

constexpr int64_t DefaultMaxBytes = 10 * 1000 * 1000;

struct PortTrace {
    int64_t openedAtMs;
    std::string openLine; // written again at the head of a new file
};

// "linkra: ..." on standard error, where a broken set-up of the trace is said.
void complain(const char* what, const char* target, const char* why)
{
    std::fprintf(stderr, "linkra: %s %s: %s\n", what, target, why);
}

// The size limit of LINKRA_TRACE_MAX; a value that is no whole number of bytes is said and
// the default kept.
int64_t maxBytes()
{
    const char* text = std::getenv("LINKRA_TRACE_MAX");
    if (!text || !*text) return DefaultMaxBytes;
    char* end = nullptr;
    errno = 0;
    const long long bytes = std::strtoll(text, &end, 10);
    if (errno == 0 && *end == '\0' && bytes > 0) return bytes;
    complain("LINKRA_TRACE_MAX must be a number of bytes, not", text, "the trace keeps to 10 MB");
    return DefaultMaxBytes;
}

// Opens the trace file for appending without ever waiting for it: -1 when it cannot be
// written, said on standard error.
int openTarget(const char* target)
{
    const int fd =
        ::open(target, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    complain("no line trace: cannot write to", target,
             errno == ENXIO ? "a FIFO that no one reads" : std::strerror(errno));
    return -1;
}

struct Trace {
    bool read = false; // LINKRA_TRACE has been read
    int fd = -1;
    bool ownFile = false; // not standard error
    std::string path;
    int64_t size = 0;
    int64_t limit = 0; // 0: none (standard error, a FIFO, a device)
    std::map<int32_t, PortTrace> ports;

    ~Trace() { stop(); }

    void start()
    {
        read = true;
        const char* target = std::getenv("LINKRA_TRACE");
        if (!target || !*target) return;
        if (std::strcmp(target, "-") == 0) {
            fd = STDERR_FILENO;
            return;
        }
        fd = openTarget(target);
        if (fd < 0) return;
        ownFile = true;
        path = target;
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            size = st.st_size;
            limit = maxBytes();
        }
    }
    void stop()
    {
        if (ownFile) ::close(fd);
        fd = -1;
        ownFile = false;
        path.clear();
        size = limit = 0;
        ports.clear();
    }

    // Writes one line; a file that it would take past its limit is renewed first.
    void put(const std::string& text)
    {
        if (limit && size > 0 && size + static_cast<int64_t>(text.size()) > limit) renew();
        write(text);
    }

    void write(const std::string& text)
    {
        if (fd < 0) return;
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n > 0) size += n;
    }

    // FILE becomes FILE.1 and a new FILE begins with the open line of each port still open;
    // when FILE cannot be renamed the trace stops, so that it never passes its limit.
    void renew()
    {
        ::close(fd);
        fd = -1;
        const std::string older = path + ".1";
        if (std::rename(path.c_str(), older.c_str()) != 0) {
            complain("the line trace stops: cannot rename", path.c_str(), std::strerror(errno));
            return;
        }
        fd = openTarget(path.c_str());
        size = 0;
        for (const auto& [port, traced] : ports)
            write(traced.openLine);
    }
};

Trace trace;

// The trace, read from the environment at its first use.
Trace& state()
{
    if (!trace.read) trace.start();
    return trace;
}

// "2026-12-16 15:45:19 +0800  port 7  ": the wall-clock time with its offset from UTC.
std::string stamped(int32_t port)
{
    const auto seconds = static_cast<time_t>(WallClockSeconds());
    tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local);
    return std::string(text, n) + "  port " + std::to_string(port) + "  ";
}

} // namespace

bool on()
{
    return state().fd >= 0;
}

void restart()
{
    trace.stop();
    trace.start();
}

const char* exceptionName(int code)
{
    struct Named {
        int code;
        const char* name;
    };
    static constexpr Named Exceptions[] = {
        {1, "illegal function"},
        {2, "illegal data address"},
        {3, "illegal data value"},
        {4, "slave device failure"},
        {5, "acknowledge"},
        {6, "slave device busy"},
        {8, "memory parity error"},
        {10, "gateway path unavailable"},
        {11, "gateway target device failed to respond"},
    };
    for (const Named& e : Exceptions)
        if (e.code == code) return e.name;
    return nullptr;
}

const char* reason(int32_t result, int error)
{
    if (error == ENOTTY) return "not a terminal device";
    if (error != 0) return std::strerror(error);
    switch (result) {
    case LINKRA_OK:
        return "ok";
    case LINKRA_LINE_REFUSED:
        return "the device refused the rate or the parity";
    case LINKRA_BAD_PARAMETER:
        return "a rate or parity outside the lists";
    default:
        return "the port is not open";
    }
}

void opened(int32_t port, const Opening& opening)
{
    Trace& t = state();
    if (t.fd < 0) return;
    char settings[64];
    std::snprintf(settings, sizeof settings, "  %d bit/s  %s  ", opening.bitsPerSecond,
                  opening.parity);
    const std::string outcome =
        opening.result == LINKRA_OK
            ? "ok"
            : std::string("failed: ") + reason(opening.result, opening.error);
    PortTrace& traced = t.ports[port];
    traced = {MonotonicMs(), stamped(port) + "open " + opening.device + settings + outcome + "\n"};
    t.put(traced.openLine);
}

void closed(int32_t port, int32_t result)
{
    Trace& t = state();
    if (t.fd < 0) return;
    t.ports.erase(port);
    t.put(stamped(port) +
          (result == LINKRA_OK ? std::string("closed")
                               : "close failed: " + std::string(reason(result, 0))) +
          "\n");
}

void line(int32_t port, int64_t atMs, char direction, const uint8_t* bytes, int32_t n,
          const char* note)
{
    Trace& t = state();
    if (t.fd < 0) return;
    const int64_t since = t.ports.try_emplace(port, PortTrace{atMs, {}}).first->second.openedAtMs;
    char head[48];
    std::snprintf(head, sizeof head, "%8lld ms  port %d  %c  ",
                  static_cast<long long>(atMs - since), port, direction);
    std::string text = head;
    char hex[4];
    for (int32_t i = 0; i < n; ++i) {
        std::snprintf(hex, sizeof hex, i ? " %02X" : "%02X", bytes[i]);
        text += hex;
    }
    if (n <= 0 && direction != '=') text += '-';
    text += direction == '=' ? "" : "  ";
    text += note;
    text += '\n';
    t.put(text);
}

} // namespace linkra::trace
