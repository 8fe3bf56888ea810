/*
 * Checks a typed entry against its register's range, converts it by its coding and sends it
 * through WriteHolding; a failed check sends nothing.
 */
#include "core/register_map.h"

#include "core/numbers.h"
#include "core/write_holding.h"

namespace regmap {

bool inRange(const Register& reg, double x)
{
    return !reg.range || (x >= reg.range->low && x <= reg.range->high);
}

std::optional<int16_t> checkedValue(const Register& reg, QStringView entry, int32_t electricalScale)
{
    if (reg.range) {
        // Entry ranges test the number as typed (text that is no number reads 0); RegisterUnits
        // ranges test the coded value before it is made whole.
        const std::optional<double> x = reg.range->of == Of::Entry
                                            ? leadingNumber(entry)
                                            : registerNumber(reg.coding, entry, electricalScale);
        if (!x || !inRange(reg, *x)) return std::nullopt;
    }
    return registerValue(reg.coding, entry, electricalScale);
}

bool write(const Register& reg, QStringView entry, int32_t electricalScale)
{
    const std::optional<int16_t> value = checkedValue(reg, entry, electricalScale);
    if (!value) return false;
    WriteHolding(reg.number, *value);
    return true;
}

} // namespace regmap
