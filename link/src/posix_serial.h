// The serial layer on POSIX terminal devices.
#pragma once

#include <array>
#include <cstdint>

#include "serial_layer.h"

namespace linkra {

// Port n is the device named by the environment variable LINKRA_COM<n>, else /dev/ttyS<n-1>;
// a name longer than the system's path limit is refused, never cut.
// A port is opened for this process alone, in raw mode without flow control, at 9600 bit/s
// 8N1 until SerialSetLine. Read time-outs count from the moment the request has left the line
// and are lengthened by the time the asked bytes take on the line at the port's rate. Flushing
// with DiscardWithTail after a read that did not end on a whole frame (its last two bytes the
// CRC of the rest) makes the next send wait until the line has been silent for 3.5 characters,
// so that the rest of that frame cannot precede the next reply. A device
// that goes away (an unplugged USB adapter) fails every call at once; the next SerialWrite or
// SerialOpen opens it again under the same name.
class PosixSerial final : public SerialLayer {
public:
    static constexpr int32_t MaxPort = 255;

    PosixSerial() = default;
    ~PosixSerial() override;
    PosixSerial(const PosixSerial&) = delete;
    PosixSerial& operator=(const PosixSerial&) = delete;

    int32_t SerialOpen(int32_t port) override;
    int32_t SerialSetLine(int32_t port, int32_t rateCode, int32_t format) override;
    int32_t SerialClose(int32_t port) override;
    int32_t SerialStatus(int32_t port) override;
    int32_t SerialWrite(int32_t port, const uint8_t* bytes, int32_t length) override;
    int32_t SerialSetReadTimeout(int32_t port, int32_t totalMs, int32_t intervalMs) override;
    int32_t SerialRead(int32_t port, uint8_t* buffer, int32_t count) override;
    int32_t SerialFlush(int32_t port, int32_t mode) override;
    std::string SerialDevice(int32_t port) override;
    int SerialError(int32_t port) override;

    struct Port {
        bool inUse = false; // opened and not closed, even while the device is lost
        int fd = -1;
        int32_t rateCode = 0;
        int32_t format = 0;
        int64_t charNs = 0; // one character on the line
        int64_t readTimeoutNs = 0;
        int64_t lastByteAt = 0;     // when the newest byte came in
        int64_t sentAt = 0;         // when the newest request will have left the line
        bool lost = false;          // the device has gone away
        bool lastReadWhole = false; // the bytes of the last read ended in their own CRC
        bool tailGuard = false;     // a tail may still be arriving: let the line settle first
        int error = 0;              // errno of the latest failed open, or of the loss
    };

private:
    Port* openPort(int32_t port);
    int32_t openDevice(int32_t port, Port& p);
    bool reopen(int32_t port, Port& p);

    std::array<Port, MaxPort + 1> ports_{};
};

} // namespace linkra
