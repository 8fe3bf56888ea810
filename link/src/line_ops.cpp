// The line operations: open and set up, close, status.
#include <cstdint>

#include "line_trace.h"
#include "linkra.h"
#include "serial_layer.h"

namespace {

// By BaudIndex.
struct LineRate {
    int32_t code;
    int32_t bitsPerSecond;
};
// Indexed by baudIndex. `code` is what SerialSetLine receives, and `bitsPerSecond` only reaches
// the trace. For example, index 2 gives code 0x0D and 19200 bit/s.
constexpr LineRate Rates[] = {{0x0A, 4800},   {0x0C, 9600},   {0x0D, 19200},
                              {0x0E, 38400},  {0x0F, 57600},  {0x10, 115200},
                              {0x11, 230400}, {0x12, 460800}, {0x13, 921600}};

// By ParityIndex, 8 data bits and 1 stop bit.
struct Parity {
    int32_t format;
    const char* name;
};
constexpr Parity Parities[] = {{0x03, "no parity"}, {0x0B, "odd parity"}, {0x1B, "even parity"}};

// N is taken from the array, so Rates (9 entries) accepts indexes 0 to 8 and Parities accepts 0 to
// 2. A negative index fails too.
template <class T, int32_t N> bool inRange(const T (&)[N], int32_t index)
{
    return index >= 0 && index < N;
}

} // namespace

extern "C" {

LINKRA_API int32_t OpenPort_Modbus(int32_t port, int32_t baudIndex, int32_t parityIndex)
{
    // Both indexes are checked before the port is touched, so a bad one returns
    // LINKRA_BAD_PARAMETER with nothing opened and nothing traced.
    if (!inRange(Rates, baudIndex) || !inRange(Parities, parityIndex)) return LINKRA_BAD_PARAMETER;
    linkra::SerialLayer& serial = linkra::serialLayer();
    const LineRate& rate = Rates[baudIndex];
    const Parity& parity = Parities[parityIndex];
    serial.SerialOpen(port);
    // The call returns SerialSetLine's result, not SerialOpen's.
    const int32_t result = serial.SerialSetLine(port, rate.code, parity.format);
    // The trace is asked first, so with no trace the device name is never fetched.
    if (linkra::trace::on())
        linkra::trace::opened(port, {serial.SerialDevice(port).c_str(), rate.bitsPerSecond,
                                     parity.name, result, serial.SerialError(port)});
    return result;
}

LINKRA_API int32_t ClosePort_Modbus(int32_t port)
{
    const int32_t result = linkra::serialLayer().SerialClose(port);
    if (linkra::trace::on()) linkra::trace::closed(port, result);
    return result;
}

LINKRA_API int32_t GetPort_Status(int32_t port)
{
    return linkra::serialLayer().SerialStatus(port);
}

} // extern "C"
