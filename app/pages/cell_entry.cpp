#include "pages/cell_entry.h"

#include "core/numbers.h"
#include "core/scaling.h"
#include "core/write_holding.h"

std::optional<int16_t> holdingValue(double x, bool scaled)
{
    if (!scaled) return roundHalfEven<int16_t>(x);
    if (const auto raw = ToRaw1(static_cast<float>(x))) return roundHalfEven<int16_t>(*raw);
    return std::nullopt;
}

bool commitCellEntry(double x, double low, double high, bool scaled, int32_t& field, int reg)
{
    const auto whole = roundHalfEven<int32_t>(x);
    if (!(x >= low && x <= high) || !whole) return false;
    field = *whole;
    if (const auto value = holdingValue(field, scaled)) WriteHolding(reg, *value);
    return true;
}
