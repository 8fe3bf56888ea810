// The line trace, line by line, on the scripted serial layer with its clock.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "fake_serial.h"
#include "line_trace.h"
#include "linkra.h"
#include "temp_dir.h"

namespace {

// Every expected line below names port 7, so they all depend on this number.
constexpr int32_t Port = 7;
// 2026-12-16 15:45:19 in Beijing (UTC+8), the time zone of the tests.
constexpr int64_t Wednesday = 1797407119;

using Lines = std::vector<std::string>;

// Reads the file with getline, which drops each newline. A file that does not exist gives an empty
// list, because the stream fails when it opens.
Lines linesOf(const std::string& path)
{
    std::ifstream in(path);
    Lines all;
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    return all;
}

// Each test starts with the trace aimed at a file in a fresh temporary directory, with the fake's
// wall clock and the time zone fixed, so every open and close line can be compared whole.
class LineTrace : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This POSIX zone string is eight hours east of UTC. tzset makes the local-time
        // conversions use it, and the "+0800" in every expected line depends on that.
        setenv("TZ", "CST-8", 1);
        tzset();
        // Fixes the fake serial layer's wall clock, which gives the timestamps in the open and
        // close lines.
        serial.wallStartS = Wednesday;
        // The variable is set before restart so the restarted trace uses this path. Later tests
        // remove the file and call restart again for the same reason.
        setenv("LINKRA_TRACE", file.c_str(), 1);
        linkra::trace::restart();
    }
    void TearDown() override
    {
        // Both trace variables are unset and the trace restarted before TempDir is destroyed, so
        // no trace file stays open; then the time zone goes back.
        unsetenv("LINKRA_TRACE");
        unsetenv("LINKRA_TRACE_MAX");
        linkra::trace::restart();
        unsetenv("TZ");
        tzset();
    }

    Lines lines() const { return linesOf(file); }

    TempDir dir;
    // Members are initialised in the order they are declared, so dir already exists when this path
    // is built from it.
    std::string file = (dir / "line.trace").string();
    FakeSerial serial;
};

// What the serial layer said of an open, and the trace's open line of it.
struct Opening {
    int32_t baudIndex, parityIndex;
    // What the fake serial layer reports for the open, and also what OpenPort_Modbus is expected
    // to return.
    int32_t result; // of the open and the line set-up
    // An errno value; the trace writes its system text after "failed:".
    int error;      // the system's reason
    const char* line;
};

// From the rows, baud index 0, 1, 2, 5 and 8 give 4800, 9600, 19200, 115200 and 921600 bit/s, and
// parity index 0, 1 and 2 give none, odd and even. ENOTTY and LINKRA_LINE_REFUSED get the trace's
// own wording instead of the system text.
const Opening kOpenings[] = {
    {2, 2, LINKRA_OK, 0,
     "2026-12-16 15:45:19 +0800  port 7  open /dev/ttyFAKE  19200 bit/s  even parity  ok"},
    {0, 0, LINKRA_OK, 0,
     "2026-12-16 15:45:19 +0800  port 7  open /dev/ttyFAKE  4800 bit/s  no parity  ok"},
    {8, 1, LINKRA_OK, 0,
     "2026-12-16 15:45:19 +0800  port 7  open /dev/ttyFAKE  921600 bit/s  odd parity  ok"},
    {1, 2, LINKRA_NOT_OPEN, EBUSY,
     "2026-12-16 15:45:19 +0800  port 7  open /dev/ttyFAKE  9600 bit/s  even parity  failed: "
     "Device or resource busy"},
    {2, 2, LINKRA_NOT_OPEN, ENOENT,
     "2026-12-16 15:45:19 +0800  port 7  open /dev/ttyFAKE  19200 bit/s  even parity  failed: "
     "No such file or directory"},
    {2, 2, LINKRA_NOT_OPEN, EACCES,
     "2026-12-16 15:45:19 +0800  port 7  open /dev/ttyFAKE  19200 bit/s  even parity  failed: "
     "Permission denied"},
    {2, 2, LINKRA_NOT_OPEN, ENOTTY,
     "2026-12-16 15:45:19 +0800  port 7  open /dev/ttyFAKE  19200 bit/s  even parity  failed: "
     "not a terminal device"},
    {2, 2, LINKRA_NOT_OPEN, ENAMETOOLONG,
     "2026-12-16 15:45:19 +0800  port 7  open /dev/ttyFAKE  19200 bit/s  even parity  failed: "
     "File name too long"},
    {5, 1, LINKRA_LINE_REFUSED, 0,
     "2026-12-16 15:45:19 +0800  port 7  open /dev/ttyFAKE  115200 bit/s  odd parity  failed: "
     "the device refused the rate or the parity"},
};

TEST_F(LineTrace, writesEachOpenWithItsSettingsAndTheSystemsReason)
{
    for (const Opening& o : kOpenings) {
        SCOPED_TRACE(o.line);
        // Removing the file and restarting gives each row an empty trace, so the file should hold
        // that row's open line and nothing else.
        std::filesystem::remove(file);
        linkra::trace::restart();
        // Set before the open, because the open reports these values.
        serial.result = o.result;
        serial.error = o.error;
        EXPECT_EQ(OpenPort_Modbus(Port, o.baudIndex, o.parityIndex), o.result);
        EXPECT_EQ(lines(), Lines{o.line});
    }
}

TEST_F(LineTrace, writesTheCloseAndCountsTheFramesFromEachOpen)
{
    // Times on the frame lines count from the latest open. The request at 3400 after the open at
    // 3000 shows as 400 ms, and after reopening at 65000 the request at 65100 shows as 100 ms.
    serial.nowMs = 3000;
    OpenPort_Modbus(Port, 2, 2);
    serial.nowMs = 3400;
    // Going by the expected lines, the last field is the delay before the reply: it is taken at
    // 420 ms, 20 ms after the request.
    serial.script({{hexBytes("11 03 02 12 34 74 F0"), 0, 20}});
    EXPECT_EQ(Get_4X_D1(Port, 0x11, 1), 0x1234);
    serial.nowMs = 62000;
    ClosePort_Modbus(Port);
    serial.nowMs = 65000;
    OpenPort_Modbus(Port, 1, 0);
    serial.nowMs = 65100;
    serial.script({{hexBytes("11 03 02 12 34 74 F0"), 0, 20}});
    EXPECT_EQ(Get_4X_D1(Port, 0x11, 1), 0x1234);
    // The fake now reports the port as not open, so the second close fails and the trace gives
    // that failure its own line with the reason.
    serial.result = LINKRA_NOT_OPEN;
    ClosePort_Modbus(Port);
    EXPECT_EQ(lines(),
              (Lines{
                  "2026-12-16 15:45:22 +0800  port 7  open /dev/ttyFAKE  19200 bit/s  even "
                  "parity  ok",
                  "     400 ms  port 7  >  11 03 00 00 00 01 86 9A  request",
                  "     420 ms  port 7  <  11 03 02 12 34 74 F0  taken",
                  "2026-12-16 15:46:21 +0800  port 7  closed",
                  "2026-12-16 15:46:24 +0800  port 7  open /dev/ttyFAKE  9600 bit/s  no parity  ok",
                  "     100 ms  port 7  >  11 03 00 00 00 01 86 9A  request",
                  "     120 ms  port 7  <  11 03 02 12 34 74 F0  taken",
                  "2026-12-16 15:46:24 +0800  port 7  close failed: the port is not open",
              }));
}

TEST_F(LineTrace, showsAResendAndNoReadAwayWithoutBytes)
{
    // The empty first entry means no answer. The request times out at 100 ms and is resent, and
    // the second entry's answer arrives 30 ms later, at 130 ms.
    serial.script({{}, {hexBytes("11 04 02 12 34 75 84"), 0, 30}});
    int32_t value[1];
    ASSERT_EQ(Get_3X_DX(Port, 0x11, 1, 1, value), 0x1234);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "       0 ms  port 7  >  11 04 00 00 00 01 33 5A  request",
                           "     100 ms  port 7  <  -  time-out",
                           "     100 ms  port 7  >  11 04 00 00 00 01 33 5A  resend",
                           "     130 ms  port 7  <  11 04 02 12 34 75 84  taken",
                       })); // the second answer never came: nothing was read away
}

TEST_F(LineTrace, showsALateAnswerReadAwayAndTheFailureReturned)
{
    // After the 100 ms time-out, the answer arrives in two pieces and is complete at 190 ms (100 +
    // 80 + 10). It is logged as read away, not taken, and the write returns the failure value.
    serial.script({{}, {hexBytes("11 06 00 02 12"), 0, 80}, {hexBytes("34 27 ED"), 0, 10}});
    ASSERT_EQ(Set_4X_D1(Port, 0x11, 3, 0x1234), LINKRA_COMM_FAIL);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "       0 ms  port 7  >  11 06 00 02 12 34 27 ED  request",
                           "     100 ms  port 7  <  -  time-out",
                           "     190 ms  port 7  <  11 06 00 02 12 34 27 ED  read away",
                           "     190 ms  port 7  =  -8888 returned",
                       }));
}

TEST_F(LineTrace, namesAWrongReplyAndCountsFromTheOpen)
{
    // The open at 5000 and the request at 5250 give the 250 ms on the request line.
    serial.nowMs = 5000;
    OpenPort_Modbus(Port, 2, 2);
    serial.nowMs = 5250;
    // The reply the Get_4X_D1 tests take is given here to a Get_0X_B16 read, and the trace marks
    // it as a wrong reply. Only the first three lines and the last are checked.
    serial.script({{hexBytes("11 03 02 12 34 74 F0"), 0, 20}});
    int32_t bytes[2];
    ASSERT_EQ(Get_0X_B16(Port, 0x11, 1, bytes), LINKRA_COMM_FAIL);
    const std::vector<std::string> got = lines();
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[0],
              "2026-12-16 15:45:24 +0800  port 7  open /dev/ttyFAKE  19200 bit/s  even parity  ok");
    EXPECT_EQ(got[1], "     250 ms  port 7  >  11 01 00 00 00 10 3F 56  request");
    EXPECT_EQ(got[2], "     270 ms  port 7  <  11 03 02 12 34 74 F0  wrong reply");
    EXPECT_EQ(got.back(), "     650 ms  port 7  =  -8888 returned");
}

// One read of holding register `number` of slave 0x11, answered with 0x1234 at once.
void readRegister(FakeSerial& serial, int32_t number)
{
    // A single entry with no delay fields, so the answer comes at once and the lines show 0 ms.
    // Each register number gives a different request frame.
    serial.script({{hexBytes("11 03 02 12 34 74 F0")}});
    EXPECT_EQ(Get_4X_D1(Port, 0x11, number), 0x1234);
}

TEST_F(LineTrace, beginsANewFileWithTheOpenLineAtItsLimitKeepingOneOlderFile)
{
    // The limit takes effect only after restart.
    setenv("LINKRA_TRACE_MAX", "301", 1);
    linkra::trace::restart();
    OpenPort_Modbus(Port, 2, 2);
    for (int32_t number = 1; number <= 5; ++number)
        readRegister(serial, number);
    const std::string open =
        "2026-12-16 15:45:19 +0800  port 7  open /dev/ttyFAKE  19200 bit/s  even parity  ok";
    // The open line (83 bytes) and two calls (57 + 52 bytes each) fill 301 bytes: the first two
    // calls and then the next two each fill a file; the older of them is kept.
    EXPECT_EQ(linesOf(file + ".1"), (Lines{
                                        open,
                                        "       0 ms  port 7  >  11 03 00 02 00 01 27 5A  request",
                                        "       0 ms  port 7  <  11 03 02 12 34 74 F0  taken",
                                        "       0 ms  port 7  >  11 03 00 03 00 01 76 9A  request",
                                        "       0 ms  port 7  <  11 03 02 12 34 74 F0  taken",
                                    }));
    // The newest file starts again with the open line and then holds only the fifth read.
    EXPECT_EQ(lines(), (Lines{
                           open,
                           "       0 ms  port 7  >  11 03 00 04 00 01 C7 5B  request",
                           "       0 ms  port 7  <  11 03 02 12 34 74 F0  taken",
                       }));
    // Only one older file is kept, so the file that held the first two reads is gone.
    EXPECT_FALSE(std::filesystem::exists(file + ".2"));
    // 83 + 2 × (57 + 52) = 301, so the older file is filled exactly to the limit.
    EXPECT_EQ(std::filesystem::file_size(file + ".1"), 301u);
}

TEST(LineTraceUnset, writesNothingAndMakesNoFile)
{
    // The trace is never pointed at this directory; the empty check at the end shows that no file
    // appeared there either.
    TempDir dir;
    const std::filesystem::path file = dir / "line.trace";
    unsetenv("LINKRA_TRACE");
    linkra::trace::restart();
    FakeSerial serial;
    OpenPort_Modbus(Port, 2, 2);
    readRegister(serial, 1);
    Get_4X_D1(Port, 0x11, 1); // a time-out, a resend and a failure
    ClosePort_Modbus(Port);
    EXPECT_FALSE(linkra::trace::on());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A trace target that cannot be written: made in a fresh directory, its path, and what
// standard error is told of it.
struct Target {
    const char* what;
    // Builds the unwritable target inside the given directory and returns the path the trace is
    // aimed at.
    std::filesystem::path (*make)(const std::filesystem::path& dir);
    // The reason expected after the path in the standard error message.
    const char* said;
};

const Target kTargets[] = {
    {"a FIFO without a reader",
     [](const std::filesystem::path& dir) {
         // Under POSIX, opening a FIFO for writing with no reader blocks, or fails with ENXIO if
         // opened without blocking.
         mkfifo((dir / "fifo").c_str(), 0600);
         return dir / "fifo";
     },
     "a FIFO that no one reads"},
    {"a directory", [](const std::filesystem::path& dir) { return dir; }, "Is a directory"},
    {"a path below a file",
     [](const std::filesystem::path& dir) {
         // The temporary stream creates an empty file and closes it at the end of the statement,
         // so the path below it has a parent that is not a directory.
         std::ofstream{dir / "file"};
         return dir / "file" / "trace";
     },
     "Not a directory"},
};

TEST(LineTraceTarget, thatCannotBeWrittenIsSaidOnceAndTheLinkGoesOn)
{
    // Standard error is captured across the restart, the open and a read. The message must appear
    // exactly once, and readRegister checks that the read still succeeds.
    for (const Target& t : kTargets) {
        SCOPED_TRACE(t.what);
        TempDir dir;
        const std::string target = t.make(dir.path()).string();
        setenv("LINKRA_TRACE", target.c_str(), 1);
        testing::internal::CaptureStderr();
        linkra::trace::restart(); // opens the target, which must not wait for a reader
        FakeSerial serial;
        OpenPort_Modbus(Port, 2, 2);
        readRegister(serial, 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "linkra: no line trace: cannot write to " + target + ": " + t.said + "\n");
        EXPECT_FALSE(linkra::trace::on());
        // Unsetting and restarting leaves no trace target for the next row or for later tests.
        unsetenv("LINKRA_TRACE");
        linkra::trace::restart();
    }
}

// An exception reply to a write of register 3 of slave 0x11, and the trace's line of it.
struct Exception {
    const char* reply;
    const char* line;
};

// Code 7 is shown by its number alone; every other code here also gets a name.
const Exception kExceptions[] = {
    {"11 86 01 82 65", "     100 ms  port 7  <  11 86 01 82 65  exception 1: illegal function"},
    {"11 86 02 C2 64", "     100 ms  port 7  <  11 86 02 C2 64  exception 2: illegal data address"},
    {"11 86 03 03 A4", "     100 ms  port 7  <  11 86 03 03 A4  exception 3: illegal data value"},
    {"11 86 04 42 66", "     100 ms  port 7  <  11 86 04 42 66  exception 4: slave device failure"},
    {"11 86 05 83 A6", "     100 ms  port 7  <  11 86 05 83 A6  exception 5: acknowledge"},
    {"11 86 06 C3 A7", "     100 ms  port 7  <  11 86 06 C3 A7  exception 6: slave device busy"},
    {"11 86 07 02 67", "     100 ms  port 7  <  11 86 07 02 67  exception 7"},
    {"11 86 08 42 63", "     100 ms  port 7  <  11 86 08 42 63  exception 8: memory parity error"},
    {"11 86 0A C3 A2",
     "     100 ms  port 7  <  11 86 0A C3 A2  exception 10: gateway path unavailable"},
    {"11 86 0B 02 62",
     "     100 ms  port 7  <  11 86 0B 02 62  exception 11: gateway target device "
     "failed to respond"},
};

TEST_F(LineTrace, namesEachExceptionByItsCode)
{
    for (const Exception& e : kExceptions) {
        SCOPED_TRACE(e.reply);
        std::filesystem::remove(file);
        linkra::trace::restart();
        serial.script({{hexBytes(e.reply)}});
        EXPECT_EQ(Set_4X_D1(Port, 0x11, 3, 0x1234), LINKRA_COMM_FAIL);
        const Lines got = lines();
        ASSERT_GE(got.size(), 2u);
        // Only the line after the request line is checked, because that is the one that names the
        // exception.
        EXPECT_EQ(got[1], e.line);
    }
}

TEST_F(LineTrace, writesAReplyThatCameInThreePiecesAsOneLine)
{
    // The three pieces are collected into one line, marked short with the rest read away, and the
    // write fails.
    serial.script(
        {{hexBytes("11")}, {hexBytes("06 00 02 12"), 0, 30}, {hexBytes("34 27 ED"), 0, 5}});
    ASSERT_EQ(Set_4X_D1(Port, 0x11, 3, 0x1234), LINKRA_COMM_FAIL);
    EXPECT_EQ(lines(), (Lines{
                           "       0 ms  port 7  >  11 06 00 02 12 34 27 ED  request",
                           "     135 ms  port 7  <  11 06 00 02 12 34 27 ED  short, the rest read "
                           "away",
                           "     135 ms  port 7  =  -8888 returned",
                       }));
}

TEST_F(LineTrace, namesAnEchoOfTheRequest)
{
    // A converter that sends the request back: the 7 bytes asked are the request's first 7.
    const Bytes echo = hexBytes("11 03 00 00 00 01 86");
    // One echo for the first send and one for the resend. Each gets its own line and the call
    // fails.
    serial.script({{echo, 0, 5}, {echo, 0, 5}});
    ASSERT_EQ(Get_4X_D1(Port, 0x11, 1), LINKRA_COMM_FAIL);
    EXPECT_EQ(lines(), (Lines{
                           "       0 ms  port 7  >  11 03 00 00 00 01 86 9A  request",
                           "       5 ms  port 7  <  11 03 00 00 00 01 86  echo of the request",
                           "       5 ms  port 7  >  11 03 00 00 00 01 86 9A  resend",
                           "      10 ms  port 7  <  11 03 00 00 00 01 86  echo of the request",
                           "     405 ms  port 7  =  -8888 returned",
                       }));
}

// A send that did not go out: what the serial layer's write returned, and why.
struct Unsent {
    // What the fake's write returns: LINKRA_NOT_OPEN, -1 with an errno value, or the number of
    // bytes written.
    int32_t written;
    int error;
    const char* line;
};

// A -1 is reported with the system text for its errno; a short count is reported as bytes sent out
// of the frame's 8.
const Unsent kUnsent[] = {
    {LINKRA_NOT_OPEN, 0, "     400 ms  port 7  =  -8888 returned, not sent: the port is not open"},
    {-1, ENOENT, "     400 ms  port 7  =  -8888 returned, not sent: No such file or directory"},
    {3, 0, "     400 ms  port 7  =  -8888 returned, not sent: only 3 of 8 bytes went out"},
};

TEST_F(LineTrace, saysInOneLineThatARequestWasNotSentAndWhy)
{
    for (const Unsent& u : kUnsent) {
        SCOPED_TRACE(u.line);
        std::filesystem::remove(file);
        linkra::trace::restart();
        // The fake is reset before the open so the open succeeds and writes its ok line. The
        // failing write values are set only after it.
        serial.nowMs = 0;
        serial.writeResult = 0;
        serial.error = 0;
        OpenPort_Modbus(Port, 2, 2);
        serial.writeResult = u.written; // the device has gone since
        serial.error = u.error;
        EXPECT_EQ(Set_4X_D1(Port, 0x11, 3, 0x1234), LINKRA_COMM_FAIL);
        // Two lines only: a send that did not go out gets no request line, just the single summary
        // line with its reason.
        EXPECT_EQ(lines(), (Lines{"2026-12-16 15:45:19 +0800  port 7  open /dev/ttyFAKE  19200 "
                                  "bit/s  even parity  ok",
                                  u.line}));
    }
}

} // namespace
