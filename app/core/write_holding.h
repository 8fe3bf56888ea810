#pragma once

#include <cstdint>

// Writes one holding register with the link settings' port and slave, and
// once more with the same arguments when the first write gets no valid
// reply; the second result is not examined.
void WriteHolding(int32_t number, int32_t value);
