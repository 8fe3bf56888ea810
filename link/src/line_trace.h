// The line trace for commissioning: with LINKRA_TRACE naming a file (or "-", standard error)
// every open and close of a port is written with the wall-clock time, and every frame sent
// and received as one line with the milliseconds since that open and what the transaction
// made of it:
//
//   2026-12-16 15:45:19 +0800  port 1  open /dev/ttyUSB0  19200 bit/s  even parity  ok
//          0 ms  port 1  >  01 04 00 00 00 10 F1 C6  request
//        100 ms  port 1  <  -  time-out
//        100 ms  port 1  >  01 04 00 00 00 10 F1 C6  resend
//        500 ms  port 1  <  -  time-out
//        500 ms  port 1  =  -8888 returned
//   2026-12-16 15:45:21 +0800  port 1  closed
//
// The file is opened without blocking (a FIFO that no one reads, a directory or a path that
// cannot be written is said once on standard error, and there is no trace). A regular file
// is kept to LINKRA_TRACE_MAX bytes (default 10 MB): at the limit it becomes FILE.1, in place
// of an older one, and the new file begins with the open line of each port still open.
// Unset, nothing is written and each call costs one test of a flag.
#pragma once

#include <cstdint>

namespace linkra::trace {

// Whether LINKRA_TRACE was set when the library first looked (once per process).
bool on();

// Reads LINKRA_TRACE and LINKRA_TRACE_MAX anew, closing a trace file in use: for a process
// that changes them.
void restart();

// What OpenPort_Modbus did with a port.
struct Opening {
    const char* device;    // the device file the port names
    int32_t bitsPerSecond; // the line's rate
    const char* parity;    // "no parity", "odd parity", "even parity"
    int32_t result;        // LINKRA_OK, or why the port is not usable
    int error;             // the system's errno of a failed open (0: none)
};

// The port was opened, or tried: its frames count milliseconds from now.
void opened(int32_t port, const Opening& opening);

// The port was closed with `result` (LINKRA_OK, or LINKRA_NOT_OPEN).
void closed(int32_t port, int32_t result);

// A frame sent (`direction` '>'), received ('<', n = 0: nothing), or a result ('=', no bytes),
// at `atMs` on the link's monotonic clock.
void line(int32_t port, int64_t atMs, char direction, const uint8_t* bytes, int32_t n,
          const char* note);

// The name of a Modbus exception code ("illegal data address"), or nullptr for one without.
const char* exceptionName(int code);

// The system's reason for `error` in words, or for a failed line operation's `result` when
// there is no errno (0): what a reader of the trace is told.
const char* reason(int32_t result, int error);

} // namespace linkra::trace
