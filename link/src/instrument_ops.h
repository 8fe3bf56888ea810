// The fixed-register operations for other makers' instruments: each is a generic operation row
// with its instrument's wire address, or the rule that gives it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "operation_row.h"

namespace linkra {

// How the wire address follows from the row and the caller's loop or segment.
enum class Addressing : uint8_t {
    Fixed,   // address
    Loop,    // loop 1: address; loop 2: address2
    Segment, // address + address2 x segment, low 16 bits
};

struct InstrumentRow {
    OperationRow op;
    Addressing addressing;
    uint16_t address;
    uint16_t address2; // the loop-2 address, or the address step per segment
};

// The wire address for `selector` (a loop or segment; fixed rows ignore it), or nothing when a
// loop operation is given a loop other than 1 or 2.
std::optional<uint16_t> instrumentAddress(const InstrumentRow& row, int32_t selector);

// The two registers that carry `minutes` as a 32-bit count of milliseconds, high half first;
// nothing when the count does not fit a signed 32-bit value (it would read back as another
// time).
std::optional<std::array<int32_t, 2>> millisecondWords(int32_t minutes);

} // namespace linkra
