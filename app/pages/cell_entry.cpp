#include "pages/cell_entry.h"

#include "core/numbers.h"
#include "core/write_holding.h"

bool commitCellEntry(QStringView entry, double low, double high, ParamCoding coding, int32_t& field,
                     int reg)
{
    const double x = leadingNumber(entry);
    const auto whole = roundHalfEven<int32_t>(x);
    if (!(x >= low && x <= high) || !whole) return false;
    const std::optional<int16_t> value = registerValue(coding, entry);
    // A number the register cannot hold is refused; one that lacks only a
    // scaling is kept until the next upload.
    if (!value && registerNumber(coding, entry)) return false;
    field = *whole;
    if (value) WriteHolding(reg, *value);
    return true;
}
