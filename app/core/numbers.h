// Number reading, rounding and the text forms of numbers that every window
// uses. Pure functions; the texts use the decimal separator of the current
// QLocale.
#pragma once

#include <QString>
#include <QStringView>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>

// The nearest whole number, a half going to the even neighbour (2.5 gives 2,
// 3.5 gives 4); empty when x is not finite or the result does not fit T.
template <std::integral T> std::optional<T> roundHalfEven(double x)
{
    if (!std::isfinite(x)) return std::nullopt;
    const double r = std::nearbyint(x); // the default rounding mode: ties to even
    if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
        r > static_cast<double>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(r);
}

// x with its fraction cut off toward zero; empty as for roundHalfEven.
template <std::integral T> std::optional<T> truncateToward0(double x)
{
    if (!std::isfinite(x)) return std::nullopt;
    const double r = std::trunc(x);
    if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
        r > static_cast<double>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(r);
}

// The number that the text begins with: leading blanks skipped, an optional
// sign, digits and an optional decimal fraction (after '.' or the locale's
// separator), up to the first other character. A text that does not begin
// with a number reads as 0; a number beyond the double range reads as an
// infinity of its sign.
double leadingNumber(QStringView text);

// The leading number as a whole number (half to even): the code that begins
// a list entry such as "4:结束 " or "24 ". Empty when it does not fit.
std::optional<int32_t> EntryCode(QStringView text);

// The number that the whole text is (blanks around it allowed): a sign,
// digits with an optional decimal fraction and an optional exponent. Empty
// for an empty text, a text with anything else in it (12abc) or a number
// beyond the double range.
std::optional<double> completeNumber(QStringView text);

// General text of a single-precision value: up to seven significant digits,
// no trailing zeros, no grouping (25.5, 100, -888.8, 1.234568E+07).
QString singleText(float value);
// The same for a double-precision value, up to fifteen significant digits.
QString doubleText(double value);
// Plain decimal text.
QString integerText(int32_t value);
// Exactly `decimals` decimals, as the format pattern "0.0" gives one.
QString fixedText(double value, int decimals);
// Rounded to a whole number with at least `digits` digits, leading zeros
// after the sign, as the pattern "00000" gives five; empty when not finite.
QString zeroPaddedText(double value, int digits);
