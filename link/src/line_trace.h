// The line trace for commissioning: with LINKRA_TRACE naming a file (or "-", standard error)
// every frame sent and received is written as one line, with what the transaction made of it:
//
//          0 ms  port 1  >  01 04 00 00 00 10 F1 C6  request
//        100 ms  port 1  <  -  time-out
//        100 ms  port 1  >  01 04 00 00 00 10 F1 C6  resend
//        500 ms  port 1  <  -  time-out
//        500 ms  port 1  =  -8888 returned
//
// Unset, nothing is written and each call costs one test of a flag.
#pragma once

#include <cstdint>

namespace linkra::trace {

// Whether LINKRA_TRACE was set when the library first looked (once per process).
bool on();

// Reads LINKRA_TRACE anew, closing a trace file in use: for a process that changes it.
void restart();

// The port was opened: its trace counts milliseconds from now.
void opened(int32_t port);

// A frame sent (`direction` '>'), received ('<', n = 0: nothing), or a result ('=', no bytes).
void line(int32_t port, char direction, const uint8_t* bytes, int32_t n, const char* note);

} // namespace linkra::trace
