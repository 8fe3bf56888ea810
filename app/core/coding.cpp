// The codings as one table, run by registerNumber/registerValue one way and
// registerText the other.
#include "core/coding.h"

#include "core/numbers.h"
#include "core/scaling.h"
#include "core/state.h"

#include <limits>

namespace {

// How the entry's text is read.
enum class Reading : uint8_t {
    Leading,      // its leading number; 0 for a text without one
    Complete,     // a complete number, else nothing
    LeadingWhole, // its leading number made whole, half to even
};
// Whether the number read is held in single precision before the factor.
enum class Held : uint8_t { Double, Single };
// What the number is multiplied by: main and aux are the scaling helpers.
enum class Factor : uint8_t { One, Ten, Hundred, Main, Aux, Electrical };
// Whether the product by the factor is held in single, as the scaling
// helpers hold theirs.
enum class Product : uint8_t { Double, Single };
enum class Rounding : uint8_t { HalfEven, TowardZero };
// The text of the register over its factor: none (a list's code), decimal,
// one decimal, the shortest text in double or in single, or made whole.
enum class Text : uint8_t { None, Decimal, OneDecimal, DoubleText, SingleText, Whole };

struct CodingRow {
    ParamCoding coding;
    Reading reading;
    Held held;
    Factor factor;
    Product product;
    Rounding rounding;
    Text text;
};

using enum Reading;
using enum Factor;
using enum Rounding;
using enum Text;
constexpr Held Dbl = Held::Double, Sgl = Held::Single;
constexpr Product DblProduct = Product::Double, SglProduct = Product::Single;

// clang-format off
constexpr CodingRow kCodings[] = {
//   coding                          reading       held factor      product     rounding    text
    {ParamCoding::Code,              Leading,      Dbl, One,        DblProduct, HalfEven,   None},
    {ParamCoding::Plain,             Leading,      Dbl, One,        DblProduct, HalfEven,   Decimal},
    {ParamCoding::Truncated,         Leading,      Sgl, One,        DblProduct, TowardZero, Decimal},
    {ParamCoding::Tenths,            Leading,      Sgl, Ten,        DblProduct, HalfEven,   OneDecimal},
    {ParamCoding::TenthsDouble,      Leading,      Dbl, Ten,        DblProduct, HalfEven,   DoubleText},
    {ParamCoding::Hundredths,        Leading,      Dbl, Hundred,    DblProduct, HalfEven,   DoubleText},
    {ParamCoding::TenthsAsScaled,    Leading,      Sgl, Ten,        SglProduct, HalfEven,   DoubleText},
    {ParamCoding::MainScaled,        Complete,     Sgl, Main,       SglProduct, HalfEven,   SingleText},
    {ParamCoding::MainScaledLeading, Leading,      Sgl, Main,       SglProduct, HalfEven,   SingleText},
    {ParamCoding::AuxScaled,         Leading,      Sgl, Aux,        SglProduct, HalfEven,   SingleText},
    {ParamCoding::WholeMainScaled,   LeadingWhole, Sgl, Main,       SglProduct, HalfEven,   Whole},
    {ParamCoding::Electrical,        Leading,      Dbl, Electrical, DblProduct, HalfEven,   SingleText},
};
// clang-format on

constexpr bool inOrder()
{
    for (size_t i = 0; i < std::size(kCodings); ++i)
        if (static_cast<size_t>(kCodings[i].coding) != i) return false;
    return true;
}
static_assert(inOrder(), "kCodings stands in the order of ParamCoding");

// The scaling helpers take and give single-precision numbers.
constexpr bool scaledInSingle()
{
    for (const CodingRow& row : kCodings)
        if ((row.factor == Factor::Main || row.factor == Factor::Aux) &&
            (row.held != Held::Single || row.product != Product::Single))
            return false;
    return true;
}
static_assert(scaledInSingle(), "a scaled coding holds its number and product in single");

const CodingRow& rowOf(ParamCoding coding)
{
    return kCodings[static_cast<size_t>(coding)];
}

// x in single precision, as a double; beyond the single range an infinity,
// which no conversion to an integer takes.
double toSingle(double x)
{
    constexpr double max = std::numeric_limits<float>::max();
    if (x > max) return std::numeric_limits<double>::infinity();
    if (x < -max) return -std::numeric_limits<double>::infinity();
    return static_cast<float>(x);
}

std::optional<double> read(Reading reading, QStringView entry)
{
    switch (reading) {
    case Leading:
        return leadingNumber(entry);
    case Complete:
        return completeNumber(entry);
    case LeadingWhole:
        if (const auto whole = roundHalfEven<int32_t>(leadingNumber(entry))) return *whole;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> widened(std::optional<float> x)
{
    if (!x) return std::nullopt;
    return *x;
}

// The register value over its factor, the engineering value it shows.
std::optional<double> engineering(Factor factor, int32_t raw)
{
    switch (factor) {
    case One:
        return raw;
    case Ten:
        return raw / 10.0;
    case Hundred:
        return raw / 100.0;
    case Main:
        return widened(ToEng1(raw));
    case Aux:
        return widened(ToEng2(raw));
    case Electrical:
        return static_cast<double>(raw) / electricalFactor(InType1);
    }
    return std::nullopt;
}

// x times the factor, in double; main and aux by the scaling helpers.
std::optional<double> product(Factor factor, double x, int32_t electricalScale)
{
    switch (factor) {
    case One:
        return x;
    case Ten:
        return x * 10;
    case Hundred:
        return x * 100;
    case Main:
        return widened(ToRaw1(static_cast<float>(x)));
    case Aux:
        return widened(ToRaw2(static_cast<float>(x)));
    case Electrical:
        return x * (electricalScale != 0 ? electricalScale : electricalFactor(InType1));
    }
    return std::nullopt;
}

} // namespace

std::optional<double> registerNumber(ParamCoding coding, QStringView entry, int32_t electricalScale)
{
    const CodingRow& row = rowOf(coding);
    std::optional<double> x = read(row.reading, entry);
    if (!x) return std::nullopt;
    if (row.held == Sgl) x = toSingle(*x);
    const std::optional<double> p = product(row.factor, *x, electricalScale);
    if (!p) return std::nullopt;
    return row.product == SglProduct ? toSingle(*p) : *p;
}

std::optional<int16_t> registerValue(ParamCoding coding, QStringView entry, int32_t electricalScale)
{
    const std::optional<double> n = registerNumber(coding, entry, electricalScale);
    if (!n) return std::nullopt;
    return rowOf(coding).rounding == TowardZero ? truncateToward0<int16_t>(*n)
                                                : roundHalfEven<int16_t>(*n);
}

std::optional<QString> registerText(ParamCoding coding, int32_t raw)
{
    const CodingRow& row = rowOf(coding);
    if (row.text == None) return std::nullopt;
    const std::optional<double> eng = engineering(row.factor, raw);
    if (!eng) return std::nullopt;
    switch (row.text) {
    case None:
        break;
    case Decimal:
        return integerText(raw);
    case OneDecimal:
        return fixedText(*eng, 1);
    case DoubleText:
        return doubleText(*eng);
    case SingleText:
        return singleText(static_cast<float>(toSingle(*eng)));
    case Whole:
        if (const auto whole = roundHalfEven<int32_t>(*eng)) return integerText(*whole);
        break;
    }
    return std::nullopt;
}

std::optional<double> engineeringValue(ParamCoding coding, int32_t raw)
{
    return engineering(rowOf(coding).factor, raw);
}

std::optional<int32_t> wholeValue(ParamCoding coding, int32_t raw)
{
    if (const auto eng = engineeringValue(coding, raw)) return roundHalfEven<int32_t>(*eng);
    return std::nullopt;
}

int32_t electricalFactor(int32_t inputType)
{
    return inputType >= 20 && inputType <= 23 ? 100 : 1000;
}

RegisterTextKey registerTextKey(ParamCoding coding, int32_t raw)
{
    switch (rowOf(coding).factor) {
    case Main:
        return {raw, TempUnit, InType1, Dot1};
    case Aux:
        return {raw, TempUnit, InType2, Dot2};
    case Electrical:
        return {raw, 0, InType1, 0};
    case One:
    case Ten:
    case Hundred:
        break;
    }
    return {raw};
}
