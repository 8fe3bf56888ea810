// Decoding of an accepted reply in RxBuffer. k counts registers from 0 in request order.
#pragma once

#include <bit>
#include <cstdint>

#include "modbus_transact.h"

namespace linkra {

// Register word k of a register read, 0..65535.
inline int32_t replyWord(int32_t k)
{
    return RxBuffer[3 + 2 * k] * 256 + RxBuffer[4 + 2 * k];
}

// A 16-bit word read as two's complement, -32768..32767.
inline int32_t signedWord(int32_t word)
{
    return word >= 32768 ? word - 65536 : word;
}

// The single-precision number whose high half is `high` and low half is `low`.
inline float wordsToFloat(int32_t low, int32_t high)
{
    uint32_t bits = (static_cast<uint32_t>(high) << 16) | static_cast<uint32_t>(low & 0xFFFF);
    return std::bit_cast<float>(bits);
}

// The value echoed by a single write, unsigned.
inline int32_t replyEcho()
{
    return RxBuffer[4] * 256 + RxBuffer[5];
}

// Data byte j of a bit read, 0..255; its least significant bit is the lowest-numbered bit.
inline int32_t dataByte(int32_t j)
{
    return RxBuffer[3 + j];
}

// Whole minutes of the signed 32-bit millisecond count high x 65536 + low; each division
// truncates toward zero.
inline int32_t millisecondsToMinutes(int32_t high, int32_t low)
{
    uint32_t bits =
        static_cast<uint32_t>(high & 0xFFFF) << 16 | static_cast<uint32_t>(low & 0xFFFF);
    return static_cast<int32_t>(bits) / 1000 / 60;
}

} // namespace linkra
