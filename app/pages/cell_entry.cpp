#include "pages/cell_entry.h"

#include "core/numbers.h"

bool commitCellEntry(QStringView entry, const regmap::Register& reg, int32_t& field)
{
    const double x = leadingNumber(entry);
    const auto whole = roundHalfEven<int32_t>(x);
    if (!whole) return false;
    // An entry the map does not write is refused, unless all it lacks is a
    // scaling: then it is kept until the next upload.
    if (!regmap::write(reg, entry) &&
        (!regmap::inRange(reg, x) || registerNumber(reg.coding, entry)))
        return false;
    field = *whole;
    return true;
}
