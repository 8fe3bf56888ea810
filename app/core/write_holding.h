#pragma once

#include <cstdint>

// Asks the link service to write one holding register with the link
// settings' port and slave, and once more with the same arguments when the
// first write gets no valid reply; the second result is not examined. Sent
// on a line found dead too: an operator's command is always tried.
void WriteHolding(int32_t number, int32_t value);

// Asks for a coil to be set (on) or reset, once.
void WriteCoil(int32_t coil, bool on);
