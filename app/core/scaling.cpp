/*
 * Converts between engineering values and register integers by a power of ten k chosen from an
 * input's type and decimal point. inputDecimals picks k, and the internal toRaw and toEng apply
 * it. The four public wrappers bind them to the main or auxiliary input's selectors, which they
 * read at each call from the shared state that the scaling block fills.
 */
#include "core/scaling.h"

#include "core/state.h"

#include <array>

namespace {

// Types below this take their decimals from the temperature unit; this type and those above it
// take them from the decimal point.
constexpr int32_t FirstLinearType = 14;
// Indexed by k, so k must stay in 0..4. inputDecimals keeps it there: a linear input's k is its
// decimal point, and a temperature input's k is 0 or 1.
constexpr std::array<float, 5> PowerOfTen{1.0f, 10.0f, 100.0f, 1000.0f, 10000.0f};

std::optional<float> toRaw(float x, int32_t inputType, int32_t decimalPoint)
{
    const std::optional<int> k = inputDecimals(inputType, decimalPoint);
    if (!k) return std::nullopt;
    // With no decimals the value passes through untouched.
    if (*k == 0) return x;
    // For example, 25.5 with k 1 gives 255.0. toEng with n 255 and the same k gives 25.5 back.
    return static_cast<float>(static_cast<double>(x) * static_cast<double>(PowerOfTen[*k]));
}

std::optional<float> toEng(int32_t n, int32_t inputType, int32_t decimalPoint)
{
    const std::optional<int> k = inputDecimals(inputType, decimalPoint);
    if (!k) return std::nullopt;
    if (*k == 0) return static_cast<float>(n);
    return static_cast<float>(static_cast<double>(n) / static_cast<double>(PowerOfTen[*k]));
}

} // namespace

std::optional<int> inputDecimals(int32_t inputType, int32_t decimalPoint)
{
    // A linear input's decimal point is used only within PowerOfTen's bounds; a decimal point of 5
    // or -1 gives no result, and every conversion for that input then gives none.
    if (inputType >= FirstLinearType) {
        if (decimalPoint < 0 || decimalPoint >= static_cast<int32_t>(PowerOfTen.size()))
            return std::nullopt;
        return decimalPoint;
    }
    // Temperature sensors show tenths in degC and K, whole degrees in any
    // other unit.
    return (TempUnit == 0 || TempUnit == 2) ? 1 : 0;
}

std::optional<float> ToRaw1(float x)
{
    return toRaw(x, InType1, Dot1);
}
std::optional<float> ToRaw2(float x)
{
    return toRaw(x, InType2, Dot2);
}
std::optional<float> ToEng1(int32_t n)
{
    return toEng(n, InType1, Dot1);
}
std::optional<float> ToEng2(int32_t n)
{
    return toEng(n, InType2, Dot2);
}
