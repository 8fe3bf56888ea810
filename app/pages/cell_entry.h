#pragma once
// A number entered on a page for one holding register: its register value,
// and the commit of an entry typed into a grid cell.
#include <cstdint>
#include <optional>

// The register value of `x`: main-input scaled (ToRaw1) when `scaled`, else
// the number itself, half to even. Empty without a scaling, or when it does
// not fit the signed 16-bit register: the link would send only its low 16
// bits, a different number.
std::optional<int16_t> holdingValue(double x, bool scaled);

// An entry typed into a grid cell, `x` the number it begins with: accepted
// when low <= x <= high, tested as typed before any rounding or scaling. An
// accepted entry is kept in `field` as a whole number (half to even) and
// written to register `reg` when it has a register value (else kept only).
// False, with nothing changed, for an entry outside the range.
bool commitCellEntry(double x, double low, double high, bool scaled, int32_t& field, int reg);
