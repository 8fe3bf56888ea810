// The POSIX serial layer on a real pseudo-terminal, with the test at the other end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "fake_serial.h"
#include "linkra.h"
#include "posix_serial.h"
#include "temp_dir.h"

using linkra::DiscardReceived;
using linkra::DiscardWithTail;
using linkra::PosixSerial;

namespace {

constexpr int32_t Port = 11;

// A pseudo-terminal under a fixed name in a temporary folder, which LINKRA_COM<Port> names;
// the test holds the master side.
class Pty {
public:
    Pty() : link_((dir_ / "ttyTEST").string())
    {
        plug();
        setenv(("LINKRA_COM" + std::to_string(Port)).c_str(), link_.c_str(), 1);
    }
    ~Pty() { unplug(); }

    void plug()
    {
        char name[128];
        int slave = -1;
        if (openpty(&master_, &slave, name, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty");
        ::close(slave);
        std::string fresh = link_ + ".new";
        if (symlink(name, fresh.c_str()) != 0 || rename(fresh.c_str(), link_.c_str()) != 0)
            throw std::runtime_error("symlink");
    }
    void unplug()
    {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }
    void send(const Bytes& bytes)
    {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // Everything the layer has written so far (waits a little for the first byte).
    Bytes received()
    {
        Bytes all;
        uint8_t chunk[256];
        pollfd pfd{master_, POLLIN, 0};
        while (poll(&pfd, 1, all.empty() ? 1000 : 20) > 0) {
            ssize_t n = ::read(master_, chunk, sizeof chunk);
            if (n <= 0) break;
            all.insert(all.end(), chunk, chunk + n);
        }
        return all;
    }
    const std::string& link() const { return link_; }

private:
    TempDir dir_;
    std::string link_;
    int master_ = -1;
};

int32_t readInto(PosixSerial& serial, Bytes& out, int32_t count, int32_t timeoutMs)
{
    out.assign(static_cast<size_t>(count), 0);
    serial.SerialSetReadTimeout(Port, timeoutMs, 0);
    int32_t n = serial.SerialRead(Port, out.data(), count);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return n;
}

TEST(PosixSerial, readsTheAskedCountAndLeavesTheRestForTheNextRead)
{
    Pty pty;
    PosixSerial serial;
    ASSERT_EQ(serial.SerialOpen(Port), LINKRA_OK);
    ASSERT_EQ(serial.SerialSetLine(Port, 0x13, 0x03), LINKRA_OK);
    pty.send(hexBytes("01 02 03 04 05 06 07 08 09 0A"));
    Bytes got;
    EXPECT_EQ(readInto(serial, got, 7, 5000), 7); // returns at the count, not at the time-out
    EXPECT_EQ(hexText(got), "01 02 03 04 05 06 07");
    EXPECT_EQ(readInto(serial, got, 3, 5000), 3);
    EXPECT_EQ(hexText(got), "08 09 0A");
}

TEST(PosixSerial, returnsWhatCameWhenTheTimeOutRunsOut)
{
    Pty pty;
    PosixSerial serial;
    ASSERT_EQ(serial.SerialOpen(Port), LINKRA_OK);
    pty.send(hexBytes("11 22 33"));
    Bytes got;
    EXPECT_EQ(readInto(serial, got, 7, 20), 3);
    EXPECT_EQ(hexText(got), "11 22 33");
    EXPECT_EQ(readInto(serial, got, 7, 20), 0);
}

TEST(PosixSerial, writesTheBytesInOrder)
{
    Pty pty;
    PosixSerial serial;
    ASSERT_EQ(serial.SerialOpen(Port), LINKRA_OK);
    Bytes request = withCrc(hexBytes("01 03 00 00 00 01"));
    EXPECT_EQ(serial.SerialWrite(Port, request.data(), 8), 8);
    EXPECT_EQ(pty.received(), request);
}

TEST(PosixSerial, discardsStaleInputAndATailThatCameAfterTheFlush)
{
    Pty pty;
    PosixSerial serial;
    ASSERT_EQ(serial.SerialOpen(Port), LINKRA_OK);
    ASSERT_EQ(serial.SerialSetLine(Port, 0x0A, 0x1B), LINKRA_OK); // 4800: a gap of 8 ms
    // Sent in one write, so once its first byte is in, the stale rest is in too.
    pty.send(hexBytes("00 AA BB CC"));
    Bytes got;
    ASSERT_EQ(readInto(serial, got, 1, 1000), 1);
    EXPECT_EQ(serial.SerialFlush(Port, DiscardReceived), LINKRA_OK);
    EXPECT_EQ(readInto(serial, got, 4, 10), 0);

    // 6 bytes of an 8-byte echo read, the flush, then the last 2 bytes come.
    pty.send(hexBytes("01 05 00 00 FF 00"));
    EXPECT_EQ(readInto(serial, got, 6, 1000), 6);
    EXPECT_EQ(serial.SerialFlush(Port, DiscardWithTail), LINKRA_OK);
    pty.send(hexBytes("8C 3A"));
    Bytes request = withCrc(hexBytes("01 03 00 00 00 01"));
    serial.SerialWrite(Port, request.data(), 8); // the line settles first, the tail is dropped
    EXPECT_EQ(pty.received(), request);
    pty.send(hexBytes("01 03 02 00 2A"));
    EXPECT_EQ(readInto(serial, got, 5, 1000), 5);
    EXPECT_EQ(hexText(got), "01 03 02 00 2A");
}

TEST(PosixSerial, answersNotOpenOnEveryRoleOfAPortThatIsNotOpen)
{
    PosixSerial serial;
    uint8_t buffer[8] = {};
    for (int32_t port : {Port, 0, -1, 256}) {
        EXPECT_EQ(serial.SerialSetLine(port, 0x0D, 0x1B), LINKRA_NOT_OPEN) << port;
        EXPECT_EQ(serial.SerialClose(port), LINKRA_NOT_OPEN) << port;
        EXPECT_EQ(serial.SerialStatus(port), LINKRA_NOT_OPEN) << port;
        EXPECT_LT(serial.SerialWrite(port, buffer, 8), 0) << port;
        EXPECT_EQ(serial.SerialSetReadTimeout(port, 100, 0), LINKRA_NOT_OPEN) << port;
        EXPECT_LT(serial.SerialRead(port, buffer, 8), 0) << port;
        EXPECT_EQ(serial.SerialFlush(port, DiscardWithTail), LINKRA_NOT_OPEN) << port;
    }
}

TEST(PosixSerial, setsTheLineAndReportsItInTheStatusWord)
{
    Pty pty;
    PosixSerial serial;
    ASSERT_EQ(serial.SerialOpen(Port), LINKRA_OK);
    EXPECT_EQ(serial.SerialStatus(Port), (0x0C << 8) | (0x03 << 16)); // 9600 8N1 when opened
    struct Line {
        int32_t rate, format, result;
    };
    const Line lines[] = {
        {0x0D, 0x1B, LINKRA_OK}, // even parity: a pseudo-terminal runs without it
        {0x0A, 0x0B, LINKRA_OK},
        {0x13, 0x03, LINKRA_OK},
        {0x0B, 0x03, LINKRA_BAD_PARAMETER},
        {0x0D, 0x13, LINKRA_BAD_PARAMETER},
    };
    for (const Line& line : lines) {
        int32_t before = serial.SerialStatus(Port);
        EXPECT_EQ(serial.SerialSetLine(Port, line.rate, line.format), line.result) << line.rate;
        int32_t expected =
            line.result == LINKRA_OK ? (line.rate << 8) | (line.format << 16) : before;
        EXPECT_EQ(serial.SerialStatus(Port), expected) << line.rate;
    }
    termios tio{};
    int fd = ::open(pty.link().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    tcgetattr(fd, &tio);
    ::close(fd);
    EXPECT_EQ(cfgetospeed(&tio), B921600);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u); // raw
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);  // no flow control
    EXPECT_EQ(tio.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(serial.SerialClose(Port), LINKRA_OK);
    EXPECT_EQ(serial.SerialClose(Port), LINKRA_NOT_OPEN);
}

TEST(PosixSerial, opensOnlyTerminalsAndEachOnlyOnce)
{
    Pty pty;
    PosixSerial serial;
    ASSERT_EQ(serial.SerialOpen(Port), LINKRA_OK);
    setenv("LINKRA_COM12", pty.link().c_str(), 1);
    EXPECT_EQ(serial.SerialOpen(12), LINKRA_NOT_OPEN); // the same device through another port
    EXPECT_EQ(serial.SerialStatus(12), LINKRA_NOT_OPEN);

    TempDir dir;
    std::ofstream(dir / "plain") << "not a terminal";
    setenv("LINKRA_COM13", (dir / "plain").c_str(), 1);
    EXPECT_EQ(serial.SerialOpen(13), LINKRA_NOT_OPEN);
    setenv("LINKRA_COM14", (dir / "missing").c_str(), 1);
    EXPECT_EQ(serial.SerialOpen(14), LINKRA_NOT_OPEN);

    EXPECT_EQ(serial.SerialOpen(Port), LINKRA_OK); // reopening a port of its own is fine
}

// A device name of exactly `length` characters that names `device`: slashes stand for one.
std::string paddedName(const std::string& device, size_t length)
{
    const size_t slash = device.rfind('/');
    return device.substr(0, slash) + std::string(length - device.size(), '/') +
           device.substr(slash);
}

// What port 13 names, and why the layer refuses it (the system's errno, kept for the trace).
struct Refusal {
    const char* what;
    std::string (*name)(const Pty& pty, const TempDir& dir);
    int error;
};

const Refusal kRefusals[] = {
    {"a missing device", [](const Pty&, const TempDir& dir) { return (dir / "missing").string(); },
     ENOENT},
    {"a plain file",
     [](const Pty&, const TempDir& dir) {
         std::ofstream(dir / "plain") << "not a terminal";
         return (dir / "plain").string();
     },
     ENOTTY},
    {"a directory", [](const Pty&, const TempDir& dir) { return dir.path().string(); }, EISDIR},
    {"the device of another port", [](const Pty& pty, const TempDir&) { return pty.link(); },
     EBUSY},
    // One character more than a path may have: cut to the limit, it would name the device.
    {"a name longer than a path may be",
     [](const Pty& pty, const TempDir&) { return paddedName(pty.link(), PATH_MAX - 1) + "x"; },
     ENAMETOOLONG},
};

TEST(PosixSerial, refusesADeviceItCannotUseAndKeepsTheSystemsReason)
{
    Pty pty;
    PosixSerial serial;
    ASSERT_EQ(serial.SerialOpen(Port), LINKRA_OK);
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.what);
        TempDir dir;
        const std::string name = r.name(pty, dir);
        setenv("LINKRA_COM13", name.c_str(), 1);
        EXPECT_EQ(serial.SerialOpen(13), LINKRA_NOT_OPEN);
        EXPECT_EQ(serial.SerialError(13), r.error);
        EXPECT_EQ(serial.SerialDevice(13), name);
        EXPECT_EQ(serial.SerialStatus(13), LINKRA_NOT_OPEN);
    }
    EXPECT_EQ(serial.SerialError(Port), 0);
    EXPECT_EQ(serial.SerialClose(Port), LINKRA_OK);
    setenv("LINKRA_COM13", paddedName(pty.link(), PATH_MAX - 1).c_str(), 1);
    EXPECT_EQ(serial.SerialOpen(13), LINKRA_OK); // the longest name a path may have
    EXPECT_EQ(serial.SerialError(13), 0);
    unsetenv("LINKRA_COM13");
}

TEST(PosixSerial, failsAtOnceWhenTheDeviceGoesAndReopensItWhenItComesBack)
{
    Pty pty;
    PosixSerial serial;
    ASSERT_EQ(serial.SerialOpen(Port), LINKRA_OK);
    ASSERT_EQ(serial.SerialSetLine(Port, 0x0D, 0x1B), LINKRA_OK);
    pty.unplug();
    Bytes got;
    EXPECT_EQ(readInto(serial, got, 7, 60000), -1); // no waiting for the time-out
    EXPECT_NE(serial.SerialStatus(Port) & LINKRA_STATUS_LOST, 0);
    Bytes request = withCrc(hexBytes("01 03 00 00 00 01"));
    EXPECT_EQ(serial.SerialWrite(Port, request.data(), 8), -1); // still gone

    pty.plug();
    EXPECT_EQ(serial.SerialWrite(Port, request.data(), 8), 8);
    EXPECT_EQ(pty.received(), request);
    EXPECT_EQ(serial.SerialStatus(Port), (0x0D << 8) | (0x1B << 16)); // same line settings
    pty.send(hexBytes("01 03 02 00 07"));
    EXPECT_EQ(readInto(serial, got, 5, 1000), 5);
}

// A line that never falls silent (a babbling device, noise on an open wire) cannot hold the
// settling before a send for ever: each call that settles ends within about the give-up
// (100 ms; the bound leaves a wide margin for a busy machine) while the noise goes on. A
// sender held up for a gap lets the settling end early, which passes too; without the give-up
// the call would wait for such a gap, seconds apart, or for the noise to end.
TEST(PosixSerial, settlingGivesUpOnALineThatNeverFallsSilent)
{
    using std::chrono::steady_clock;
    constexpr auto kBound = std::chrono::seconds(1);
    Pty pty;
    PosixSerial serial;
    ASSERT_EQ(serial.SerialOpen(Port), LINKRA_OK);
    ASSERT_EQ(serial.SerialSetLine(Port, 0x0A, 0x03), LINKRA_OK); // 4800: a gap of 7 ms
    std::atomic<bool> stop{false}, noiseEnded{false};
    std::thread noise([&] {
        // A burst in one write, so that bytes wait unread once the first is in; then a byte
        // every millisecond, for at most 30 s.
        pty.send({0x55, 0x55, 0x55, 0x55});
        for (int i = 0; i < 30000 && !stop; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            pty.send({0x55});
        }
        noiseEnded = true;
    });
    Bytes got;
    ASSERT_EQ(readInto(serial, got, 1, 5000), 1); // the noise has begun
    steady_clock::time_point began = steady_clock::now();
    EXPECT_EQ(serial.SerialFlush(Port, DiscardReceived), LINKRA_OK); // settles the line
    EXPECT_LT(steady_clock::now() - began, kBound) << "the settling waited for the noise";
    EXPECT_FALSE(noiseEnded) << "the settling waited for the noise to end";
    Bytes request = withCrc(hexBytes("01 03 00 00 00 01"));
    readInto(serial, got, 6, 100);
    serial.SerialFlush(Port, DiscardWithTail); // six bytes of noise: no frame, a tail may come
    began = steady_clock::now();
    EXPECT_EQ(serial.SerialWrite(Port, request.data(), 8), 8);
    EXPECT_LT(steady_clock::now() - began, kBound) << "the send waited for the noise";
    EXPECT_FALSE(noiseEnded) << "the send waited for the noise to end";
    stop = true;
    noise.join();
}

} // namespace
