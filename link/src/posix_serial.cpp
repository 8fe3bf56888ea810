// The serial layer on POSIX terminal devices.
#include "posix_serial.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include "linkra.h"
#include "modbus_frame.h"

namespace linkra {
namespace {

constexpr int64_t NsPerMs = 1000000;
constexpr int64_t WriteSlackNs = 100 * NsPerMs; // beyond the bytes' line time
constexpr int64_t MaxSettleNs = 100 * NsPerMs;  // a babbling line cannot hold a call longer

struct LineRate {
    int32_t code;
    speed_t speed;
    int32_t bitsPerSecond;
};

constexpr LineRate LineRates[] = {
    {0x0A, B4800, 4800},     {0x0C, B9600, 9600},     {0x0D, B19200, 19200},
    {0x0E, B38400, 38400},   {0x0F, B57600, 57600},   {0x10, B115200, 115200},
    {0x11, B230400, 230400}, {0x12, B460800, 460800}, {0x13, B921600, 921600},
};

struct CharFormat {
    int32_t code;
    tcflag_t parity;
};

constexpr CharFormat CharFormats[] = {
    {0x03, 0},
    {0x0B, PARENB | PARODD},
    {0x1B, PARENB},
};

constexpr int32_t OpenRateCode = 0x0C;
constexpr int32_t OpenFormat = 0x03;

int64_t nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

const LineRate* findRate(int32_t code)
{
    for (const LineRate& rate : LineRates)
        if (rate.code == code) return &rate;
    return nullptr;
}

const CharFormat* findFormat(int32_t code)
{
    for (const CharFormat& format : CharFormats)
        if (format.code == code) return &format;
    return nullptr;
}

// The device file that LINKRA_COM<port> names, or nullptr.
const char* chosenDevice(int32_t port)
{
    char name[32];
    std::snprintf(name, sizeof name, "LINKRA_COM%d", static_cast<int>(port));
    const char* chosen = std::getenv(name);
    return chosen && *chosen ? chosen : nullptr;
}

// The device file of `port` into `path`; false when the name does not fit, being longer than
// the system allows a path: a name cut short could be another device.
bool devicePath(int32_t port, char* path, size_t size)
{
    const char* chosen = chosenDevice(port);
    const int n = chosen ? std::snprintf(path, size, "%s", chosen)
                         : std::snprintf(path, size, "/dev/ttyS%d", static_cast<int>(port - 1));
    return n >= 0 && static_cast<size_t>(n) < size;
}

// Unix 98 pseudo-terminal slaves: character devices with majors 136 to 143.
bool isPseudoTerminal(int fd)
{
    struct stat st {};
    return fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) >= 136 &&
           major(st.st_rdev) <= 143;
}

// Raw mode, no flow control, 8 data bits, 1 stop bit, the given parity and speed. Returns
// LINKRA_OK, or LINKRA_LINE_REFUSED when the device does not take them. A pseudo-terminal
// silently drops parity (or refuses it): it has no wire that could carry a parity bit, so
// there the port runs without one and the set-up counts as done. A real device that refuses
// the parity also runs without it, but the refusal is reported.
int32_t applyLine(int fd, const LineRate& rate, const CharFormat& format)
{
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return LINKRA_LINE_REFUSED;
    cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD | format.parity;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, rate.speed);
    cfsetospeed(&tio, rate.speed);
    if (tcsetattr(fd, TCSANOW, &tio) != 0 && format.parity != 0) {
        tio.c_cflag &= ~(PARENB | PARODD);
        tcsetattr(fd, TCSANOW, &tio);
    }
    termios now{};
    if (tcgetattr(fd, &now) != 0 || cfgetospeed(&now) != rate.speed || (now.c_cflag & CSIZE) != CS8)
        return LINKRA_LINE_REFUSED;
    bool parityTaken = (now.c_cflag & (PARENB | PARODD)) == format.parity;
    return parityTaken || isPseudoTerminal(fd) ? LINKRA_OK : LINKRA_LINE_REFUSED;
}

int64_t charTimeNs(const LineRate& rate, const CharFormat& format)
{
    int64_t bits = format.parity ? 11 : 10;
    return bits * 1000000000 / rate.bitsPerSecond;
}

// Waits until `fd` is readable or `deadline` passes. Returns 1 when readable, 0 at the
// deadline, -1 when the device has hung up or failed.
int waitReadable(int fd, int64_t deadline)
{
    for (;;) {
        int64_t left = std::max<int64_t>(deadline - nowNs(), 0);
        timespec wait{static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000)};
        pollfd pfd{fd, POLLIN, 0};
        int r = ppoll(&pfd, 1, &wait, nullptr);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 || (pfd.revents & (POLLHUP | POLLERR | POLLNVAL))) return -1;
        return r > 0 ? 1 : 0;
    }
}

// Gives the device back to others: the exclusive flag stays on a terminal that outlives our
// descriptor (a pseudo-terminal, a device that came back), so it is cleared before the close.
void releaseFd(int fd)
{
    if (fd < 0) return;
    ioctl(fd, TIOCNXCL);
    ::close(fd);
}

// The device has gone: its descriptor is closed at once, for the kernel lets a replugged USB
// adapter have its old name only when nothing holds the old one any more.
void markLost(PosixSerial::Port& p, int error)
{
    releaseFd(p.fd);
    p.fd = -1;
    p.lost = true;
    p.error = error;
}

// A device that cannot be used for the port: why, kept for the trace.
int32_t refuse(PosixSerial::Port& p, int error)
{
    p.error = error;
    return LINKRA_NOT_OPEN;
}

// Drops the bytes that came and were not read. True when there were any.
bool discardPending(PosixSerial::Port& p)
{
    int pending = 0;
    if (ioctl(p.fd, FIONREAD, &pending) != 0 || pending <= 0) return false;
    tcflush(p.fd, TCIFLUSH);
    p.lastByteAt = nowNs();
    return true;
}

// Lets the line fall silent for a frame gap (3.5 characters) since the newest byte,
// discarding whatever arrives meanwhile; gives up after MaxSettleNs. A tail that was awaited
// is settled by this too, so a send waits for the line once, not twice.
void settle(PosixSerial::Port& p)
{
    p.tailGuard = false;
    int64_t gap = p.charNs * 7 / 2;
    int64_t giveUp = nowNs() + MaxSettleNs;
    discardPending(p);
    for (;;) {
        int64_t quietAt = std::min(p.lastByteAt + gap, giveUp);
        if (nowNs() >= quietAt) return;
        int r = waitReadable(p.fd, quietAt);
        if (r < 0) {
            markLost(p, EIO);
            return;
        }
        if (r > 0 && !discardPending(p)) return;
    }
}

void closeFd(PosixSerial::Port& p)
{
    releaseFd(p.fd);
    p = PosixSerial::Port{};
}

} // namespace

PosixSerial::~PosixSerial()
{
    for (Port& p : ports_)
        closeFd(p);
}

PosixSerial::Port* PosixSerial::openPort(int32_t port)
{
    if (port < 1 || port > MaxPort || !ports_[port].inUse) return nullptr;
    return &ports_[port];
}

// Opens the device of `port` for this process alone and puts it in raw mode at the rate and
// format held in `p` (9600 8N1 for a fresh port).
int32_t PosixSerial::openDevice(int32_t port, Port& p)
{
    char path[PATH_MAX];
    if (!devicePath(port, path, sizeof path)) return refuse(p, ENAMETOOLONG);
    int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(p, errno);
    int error = 0;
    if (!isatty(fd))
        error = ENOTTY;
    else if (flock(fd, LOCK_EX | LOCK_NB) != 0) // another process holds the device
        error = errno == EWOULDBLOCK ? EBUSY : errno;
    else if (ioctl(fd, TIOCEXCL) != 0)
        error = errno;
    if (error != 0) {
        ::close(fd);
        return refuse(p, error);
    }
    p.inUse = true;
    p.error = 0;
    p.fd = fd;
    p.lost = false;
    p.tailGuard = false;
    if (p.rateCode == 0) {
        p.rateCode = OpenRateCode;
        p.format = OpenFormat;
    }
    const LineRate& rate = *findRate(p.rateCode);
    const CharFormat& format = *findFormat(p.format);
    p.charNs = charTimeNs(rate, format);
    applyLine(fd, rate, format);
    tcflush(fd, TCIOFLUSH);
    return LINKRA_OK;
}

bool PosixSerial::reopen(int32_t port, Port& p)
{
    releaseFd(p.fd);
    p.fd = -1;
    if (openDevice(port, p) == LINKRA_OK) return true;
    p.lost = true;
    return false;
}

int32_t PosixSerial::SerialOpen(int32_t port)
{
    if (port < 1 || port > MaxPort) return LINKRA_NOT_OPEN;
    closeFd(ports_[port]);
    return openDevice(port, ports_[port]);
}

int32_t PosixSerial::SerialSetLine(int32_t port, int32_t rateCode, int32_t format)
{
    Port* p = openPort(port);
    if (!p) return LINKRA_NOT_OPEN;
    const LineRate* rate = findRate(rateCode);
    const CharFormat* chars = findFormat(format);
    if (!rate || !chars) return LINKRA_BAD_PARAMETER;
    if (p->lost && !reopen(port, *p)) return LINKRA_NOT_OPEN;
    p->rateCode = rateCode;
    p->format = format;
    p->charNs = charTimeNs(*rate, *chars);
    return applyLine(p->fd, *rate, *chars);
}

int32_t PosixSerial::SerialClose(int32_t port)
{
    Port* p = openPort(port);
    if (!p) return LINKRA_NOT_OPEN;
    closeFd(*p);
    return LINKRA_OK;
}

int32_t PosixSerial::SerialStatus(int32_t port)
{
    Port* p = openPort(port);
    if (!p) return LINKRA_NOT_OPEN;
    pollfd pfd{p->fd, 0, 0};
    if (!p->lost && poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)))
        markLost(*p, EIO);
    int lines = 0;
    int32_t word = 0;
    if (!p->lost && ioctl(p->fd, TIOCMGET, &lines) == 0) {
        word |= (lines & TIOCM_CTS) ? LINKRA_STATUS_CTS : 0;
        word |= (lines & TIOCM_DSR) ? LINKRA_STATUS_DSR : 0;
        word |= (lines & TIOCM_RI) ? LINKRA_STATUS_RI : 0;
        word |= (lines & TIOCM_CD) ? LINKRA_STATUS_DCD : 0;
    }
    word |= p->lost ? LINKRA_STATUS_LOST : 0;
    return word | (p->rateCode << 8) | (p->format << 16);
}

int32_t PosixSerial::SerialWrite(int32_t port, const uint8_t* bytes, int32_t length)
{
    Port* p = openPort(port);
    if (!p) return LINKRA_NOT_OPEN;
    if (p->lost && !reopen(port, *p)) return -1;
    if (p->tailGuard) settle(*p);
    int64_t deadline = nowNs() + length * p->charNs + WriteSlackNs;
    int32_t sent = 0;
    while (sent < length && !p->lost) {
        ssize_t r = ::write(p->fd, bytes + sent, static_cast<size_t>(length - sent));
        if (r > 0) {
            sent += static_cast<int32_t>(r);
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && errno != EAGAIN) {
            markLost(*p, errno);
            break;
        }
        pollfd pfd{p->fd, POLLOUT, 0};
        int64_t left = (deadline - nowNs()) / NsPerMs;
        if (left <= 0 || poll(&pfd, 1, static_cast<int>(left)) <= 0) break;
    }
    p->sentAt = nowNs() + sent * p->charNs;
    return p->lost ? -1 : sent;
}

int32_t PosixSerial::SerialSetReadTimeout(int32_t port, int32_t totalMs, int32_t)
{
    Port* p = openPort(port);
    if (!p) return LINKRA_NOT_OPEN;
    p->readTimeoutNs = std::max<int64_t>(totalMs, 0) * NsPerMs;
    return LINKRA_OK;
}

int32_t PosixSerial::SerialRead(int32_t port, uint8_t* buffer, int32_t count)
{
    Port* p = openPort(port);
    if (!p || p->lost) return -1;
    int64_t deadline = std::max(nowNs(), p->sentAt) + p->readTimeoutNs + count * p->charNs;
    int32_t got = 0;
    while (got < count) {
        int ready = waitReadable(p->fd, deadline);
        if (ready == 0) break;
        ssize_t r = ready > 0 ? ::read(p->fd, buffer + got, static_cast<size_t>(count - got)) : 0;
        if (r > 0) {
            got += static_cast<int32_t>(r);
            p->lastByteAt = nowNs();
        } else if (ready < 0 || r == 0 || (errno != EAGAIN && errno != EINTR)) {
            markLost(*p, ready < 0 || r == 0 ? EIO : errno);
            return -1;
        }
    }
    p->lastReadWhole = crcMatches(buffer, got);
    return got;
}

int32_t PosixSerial::SerialFlush(int32_t port, int32_t mode)
{
    Port* p = openPort(port);
    if (!p) return LINKRA_NOT_OPEN;
    if (p->lost) return -1;
    if (mode == DiscardReceived) {
        if (discardPending(*p)) settle(*p);
        return LINKRA_OK;
    }
    if (mode == DiscardWithTail) {
        // Bytes that came beyond the read mean the frame went on; a read that ended on its
        // frame check leaves nothing on the way.
        p->tailGuard = discardPending(*p) || !p->lastReadWhole;
        return LINKRA_OK;
    }
    return LINKRA_BAD_PARAMETER;
}

std::string PosixSerial::SerialDevice(int32_t port)
{
    char path[PATH_MAX];
    if (devicePath(port, path, sizeof path)) return path;
    return chosenDevice(port);
}

int PosixSerial::SerialError(int32_t port)
{
    return port < 1 || port > MaxPort ? 0 : ports_[port].error;
}

} // namespace linkra
