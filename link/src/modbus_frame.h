// Modbus RTU framing and CRC: plain bytes in, plain bytes out, no I/O.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace linkra {

// CRC-16/MODBUS: initial value 0xFFFF, reflected polynomial 0xA001, no final exclusive-or.
uint16_t ModbusCrc16(const uint8_t* bytes, size_t length);

// True when the last two of `length` bytes hold the CRC of the bytes before them, low byte
// first. Frames shorter than three bytes never match.
bool crcMatches(const uint8_t* frame, int32_t length);

// One request as it goes on the wire, CRC included.
struct ModbusRequest {
    static constexpr int32_t MaxRegisters = 16;
    static constexpr int32_t MaxLength = 9 + 2 * MaxRegisters;

    std::array<uint8_t, MaxLength> bytes{};
    int32_t length = 0;

    uint8_t function() const { return bytes[1]; }

    // The 8-byte frame of the reads (functions 1 to 4) and single writes (5 and 6): slave,
    // function, address, then the quantity or the value. Only the low 8 bits of the slave and
    // the low 16 bits of address and field are sent.
    static ModbusRequest make(int32_t slave, int32_t function, int32_t address, int32_t field);

    // Function 16 with `count` values (1..MaxRegisters), each sent as its low 16 bits. A count
    // outside that range gives an empty request (length 0).
    static ModbusRequest writeMultiple(int32_t slave, int32_t address, const int32_t* values,
                                       int32_t count);
};

// The length of the reply that answers `request` in full (not an exception): 5 + the data bytes
// of a read, 8 for a write. 0 for a function code the library does not send.
int32_t answerLength(const ModbusRequest& request);

// Whether the first `length` bytes of `frame` agree, as far as they go, with a reply to
// `request`: its slave address, its function code or that code + 0x80 (an exception reply),
// and for a read the byte count asked for, for a write the echoed address. Says nothing of the
// CRC. A reply to another request of the same slave and function that carries the same count
// (or address) cannot be told apart here.
bool answersRequest(const ModbusRequest& request, const uint8_t* frame, int32_t length);

// Whether `frame` begins with an exception reply (5 bytes) to `request` with a sound CRC.
bool isExceptionAnswer(const ModbusRequest& request, const uint8_t* frame, int32_t length);

} // namespace linkra
