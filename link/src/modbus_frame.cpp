// Modbus RTU framing and CRC.
#include "modbus_frame.h"

namespace linkra {
namespace {

// The bit-by-bit CRC step folded into a table once, at compile time.
constexpr std::array<uint16_t, 256> makeCrcTable()
{
    std::array<uint16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        uint16_t crc = static_cast<uint16_t>(byte);
        // Each entry is the CRC register after the table index is pushed through eight bit steps
        // of the reflected polynomial. ModbusCrc16 can then take a whole byte per step.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : (crc >> 1);
        table[byte] = crc;
    }
    return table;
}

constexpr std::array<uint16_t, 256> CrcTable = makeCrcTable();

void putWord(uint8_t* at, int32_t value)
{
    // Big-endian: 0x1234 gives 0x12 then 0x34. Any bits above 16 are dropped.
    at[0] = static_cast<uint8_t>(value >> 8);
    at[1] = static_cast<uint8_t>(value);
}

// Appends the CRC, low byte first, and fixes the request's length.
void seal(ModbusRequest& request, int32_t bodyLength)
{
    // The CRC goes low byte first, the opposite of putWord's fields. The caller must leave two
    // bytes free: 16 registers give 7 + 32 + 2 = 41, exactly MaxLength.
    uint16_t crc = ModbusCrc16(request.bytes.data(), bodyLength);
    request.bytes[bodyLength] = static_cast<uint8_t>(crc);
    request.bytes[bodyLength + 1] = static_cast<uint8_t>(crc >> 8);
    request.length = bodyLength + 2;
}

} // namespace

uint16_t ModbusCrc16(const uint8_t* bytes, size_t length)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < length; ++i)
        crc = static_cast<uint16_t>((crc >> 8) ^ CrcTable[(crc ^ bytes[i]) & 0xFF]);
    return crc;
}

bool crcMatches(const uint8_t* frame, int32_t length)
{
    if (length < 3) return false;
    uint16_t crc = ModbusCrc16(frame, static_cast<size_t>(length - 2));
    return frame[length - 2] == static_cast<uint8_t>(crc) &&
           frame[length - 1] == static_cast<uint8_t>(crc >> 8);
}

ModbusRequest ModbusRequest::make(int32_t slave, int32_t function, int32_t address, int32_t field)
{
    ModbusRequest request;
    request.bytes[0] = static_cast<uint8_t>(slave);
    request.bytes[1] = static_cast<uint8_t>(function);
    putWord(&request.bytes[2], address);
    putWord(&request.bytes[4], field);
    seal(request, 6);
    return request;
}

ModbusRequest ModbusRequest::writeMultiple(int32_t slave, int32_t address, const int32_t* values,
                                           int32_t count)
{
    ModbusRequest request;
    // The early return leaves length 0, which ModbusTransact refuses.
    if (count < 1 || count > MaxRegisters || !values) return request;
    request.bytes[0] = static_cast<uint8_t>(slave);
    request.bytes[1] = 16;
    putWord(&request.bytes[2], address);
    putWord(&request.bytes[4], count);
    // The byte count of the values: 3 registers give 6, and the frame is 7 + 6 + 2 = 15 bytes.
    request.bytes[6] = static_cast<uint8_t>(2 * count);
    for (int32_t k = 0; k < count; ++k)
        putWord(&request.bytes[7 + 2 * k], values[k]);
    seal(request, 7 + 2 * count);
    return request;
}

int32_t answerLength(const ModbusRequest& request)
{
    // The quantity the request asked for, read back big-endian from bytes 4 and 5.
    const int32_t quantity = request.bytes[4] * 256 + request.bytes[5];
    switch (request.function()) {
    case 1:
    case 2:
        // Bits are packed eight to a byte: 10 coils give (10 + 7) / 8 = 2 data bytes, so 7 bytes
        // in all.
        return 5 + (quantity + 7) / 8;
    case 3:
    case 4:
        return 5 + 2 * quantity;
    case 5:
    case 6:
    case 16:
        return 8;
    default:
        return 0;
    }
}

bool answersRequest(const ModbusRequest& request, const uint8_t* frame, int32_t length)
{
    // Only the bytes present are compared, so a read of 0 or 1 byte still passes as a possible
    // head of the answer.
    if (length >= 1 && frame[0] != request.bytes[0]) return false;
    if (length < 2) return true;
    if (frame[1] == (request.function() | 0x80)) return true;
    if (frame[1] != request.function()) return false;
    switch (request.function()) {
    case 1:
    case 2:
    case 3:
    case 4:
        // Byte 2 must equal the data byte count: 16 registers give 37 - 5 = 32.
        return length < 3 || frame[2] == answerLength(request) - 5;
    default: // the writes echo the address
        return (length < 3 || frame[2] == request.bytes[2]) &&
               (length < 4 || frame[3] == request.bytes[3]);
    }
}

bool isExceptionAnswer(const ModbusRequest& request, const uint8_t* frame, int32_t length)
{
    // Passing 5 limits both the head check and the CRC check to the first five bytes, so anything
    // after them is ignored.
    return length >= 5 && frame[1] == (request.function() | 0x80) &&
           answersRequest(request, frame, 5) && crcMatches(frame, 5);
}

} // namespace linkra
