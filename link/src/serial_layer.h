// The serial layer: the eight roles through which the library drives a port. Every call
// passes the port number first. The transaction never knows which implementation it talks
// to: the POSIX one on device files, or a scripted fake in the unit tests.
#pragma once

#include <cstdint>
#include <string>

namespace linkra {

// Modes of SerialFlush.
enum FlushMode : int32_t {
    // Discards what was received and not read; if anything was there, also the rest of it that
    // is still arriving.
    DiscardReceived = 0,
    // Discards what was received and not read and the tail of a reply that is still on the
    // wire, so that it cannot precede the next reply.
    DiscardWithTail = 2,
};

class SerialLayer {
public:
    virtual ~SerialLayer() = default;

    // Opens the port for the calls that follow (reopens it when it is open already).
    virtual int32_t SerialOpen(int32_t port) = 0;
    // Sets the line rate (a rate code) and the character format (a format byte).
    virtual int32_t SerialSetLine(int32_t port, int32_t rateCode, int32_t format) = 0;
    virtual int32_t SerialClose(int32_t port) = 0;
    // A status word of the port (see linkra.h).
    virtual int32_t SerialStatus(int32_t port) = 0;
    // Sends the bytes in order; returns the count sent or a negative error.
    virtual int32_t SerialWrite(int32_t port, const uint8_t* bytes, int32_t length) = 0;
    // Bounds the total waiting time of the next SerialRead. The inter-character time-out is
    // not used: the library passes 0.
    virtual int32_t SerialSetReadTimeout(int32_t port, int32_t totalMs, int32_t intervalMs) = 0;
    // Places up to `count` bytes at the start of `buffer`; returns as soon as `count` bytes have
    // come, or at the time-out with what came. Returns the count, or -1 on an error.
    virtual int32_t SerialRead(int32_t port, uint8_t* buffer, int32_t count) = 0;
    virtual int32_t SerialFlush(int32_t port, int32_t mode) = 0;

    // For the line trace alone: the device file that `port` names, and the system's errno of
    // why its latest open (or a reopen of a lost device) failed or its device was lost; 0
    // when none did, or when the port is simply not open.
    virtual std::string SerialDevice(int32_t port) = 0;
    virtual int SerialError(int32_t port) = 0;
};

// The layer that the operations use: the POSIX one unless a test installed another.
SerialLayer& serialLayer();
// Installs `layer` (not owned) in place of the POSIX layer; nullptr restores the POSIX layer.
void setSerialLayer(SerialLayer* layer);

} // namespace linkra
