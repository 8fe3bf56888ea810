#include "pages/cell_entry.h"

#include "core/numbers.h"
#include "core/write_holding.h"

bool commitCellEntry(QStringView entry, const regmap::Register& reg, int32_t& field)
{
    const double x = leadingNumber(entry);
    const auto whole = roundHalfEven<int32_t>(x);
    if (!regmap::inRange(reg, x) || !whole) return false;
    const std::optional<int16_t> value = registerValue(reg.coding, entry);
    // A number the register cannot hold is refused; one that lacks only a
    // scaling is kept until the next upload.
    if (!value && registerNumber(reg.coding, entry)) return false;
    field = *whole;
    if (value) WriteHolding(reg.number, *value);
    return true;
}
