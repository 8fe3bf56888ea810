// The line operations: open and set up, close, status.
#include <cstdint>

#include "line_trace.h"
#include "linkra.h"
#include "serial_layer.h"

namespace {

// By BaudIndex: 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600 bit/s.
constexpr int32_t RateCodes[] = {0x0A, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13};
// By ParityIndex, 8 data bits and 1 stop bit: none, odd, even.
constexpr int32_t FormatBytes[] = {0x03, 0x0B, 0x1B};

template <class T, int32_t N> bool inRange(const T (&)[N], int32_t index)
{
    return index >= 0 && index < N;
}

} // namespace

extern "C" {

LINKRA_API int32_t OpenPort_Modbus(int32_t port, int32_t baudIndex, int32_t parityIndex)
{
    if (!inRange(RateCodes, baudIndex) || !inRange(FormatBytes, parityIndex))
        return LINKRA_BAD_PARAMETER;
    linkra::SerialLayer& serial = linkra::serialLayer();
    serial.SerialOpen(port);
    linkra::trace::opened(port);
    return serial.SerialSetLine(port, RateCodes[baudIndex], FormatBytes[parityIndex]);
}

LINKRA_API int32_t ClosePort_Modbus(int32_t port)
{
    return linkra::serialLayer().SerialClose(port);
}

LINKRA_API int32_t GetPort_Status(int32_t port)
{
    return linkra::serialLayer().SerialStatus(port);
}

} // extern "C"
