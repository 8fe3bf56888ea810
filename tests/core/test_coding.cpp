// The codings of every window as two tables: the register value each entry
// writes, and the text each register value shows.
#include "core/coding.h"
#include "core/state.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using enum ParamCoding;

// Scaling selectors for a case.
struct Selectors {
    // The same five selectors as the process globals, all zero by default.
    int32_t unit = 0, type1 = 0, dot1 = 0, type2 = 0, dot2 = 0;
    // Overwrites the globals that registerValue, registerNumber, registerText and wholeValue read,
    // so every case applies its own set first.
    void apply() const
    {
        TempUnit = unit;
        InType1 = type1;
        Dot1 = dot1;
        InType2 = type2;
        Dot2 = dot2;
    }
};
constexpr Selectors kOneDecimal{};                        // every selector 0: one decimal
constexpr Selectors kFahrenheit{.unit = 1, .type1 = 3};   // thermocouple in degF: none
constexpr Selectors kLinearThree{.type1 = 20, .dot1 = 3}; // main input linear, three decimals
constexpr Selectors kNoScaling{.type1 = 14, .dot1 = 5};   // no valid decimal point
// Main and auxiliary inputs are both type 14, with one and two decimals. The auxiliary-scaled
// cases go by the second pair, so "1.5" writes 150 and "327.68" overflows.
constexpr Selectors kAuxTwo{.type1 = 14, .dot1 = 1, .type2 = 14, .dot2 = 2};

// TearDown calls resetProcessState so the globals left by the last case do not reach other tests.
class Codings : public testing::Test {
protected:
    void TearDown() override { resetProcessState(); }
};

// One row of the entry table. scale is read only by Electrical, where 0 asks for the main input's
// factor (type 21 gives 100, so "1.5" writes 150).
struct EntryCase {
    ParamCoding coding;
    const char* entry;
    Selectors selectors;
    int32_t scale;
    // int16_t because the register holds 16 bits. A result outside -32768 to 32767 must be nullopt
    // rather than wrapped, so "99999" under Truncated is refused instead of being written as
    // -31073.
    std::optional<int16_t> written;
};

// clang-format off
const EntryCase kEntryCases[] = {
    // A list's code: the number before the colon or the blank.
    {Code, "8 WRe325(0-2300)",  kOneDecimal, 0, 8},
    {Code, "20:0MV20(0-20MV) ", kOneDecimal, 0, 20},
    {Code, "7",                 kOneDecimal, 0, 7},
    {Code, "abc",               kOneDecimal, 0, 0},
    {Code, "2.5:x",             kOneDecimal, 0, 2},
    {Code, "32767:x",           kOneDecimal, 0, 32767},
    {Code, "-32768",            kOneDecimal, 0, -32768},
    {Code, "32768:x",           kOneDecimal, 0, std::nullopt},
    {Code, "-32769",            kOneDecimal, 0, std::nullopt},
    {Code, "70000:x",           kOneDecimal, 0, std::nullopt}, // not its low 16 bits, 4464
    {Code, "99999",             kOneDecimal, 0, std::nullopt},
    {Code, "99999999999",       kOneDecimal, 0, std::nullopt},
    // Plain: the leading number rounded, half to even.
    {Plain, "abc",    kOneDecimal, 0, 0},
    {Plain, "247",    kOneDecimal, 0, 247},
    {Plain, "2.5",    kOneDecimal, 0, 2},
    {Plain, "3.5",    kOneDecimal, 0, 4},
    {Plain, "-12abc", kOneDecimal, 0, -12},
    {Plain, "32767",  kOneDecimal, 0, 32767},
    {Plain, "-32768", kOneDecimal, 0, -32768},
    {Plain, "32768",  kOneDecimal, 0, std::nullopt},
    {Plain, "-32769", kOneDecimal, 0, std::nullopt},
    {Plain, "32767.5", kOneDecimal, 0, std::nullopt}, // rounds to the even 32768
    // Truncated: the fraction cut off toward zero.
    {Truncated, "30.7",     kOneDecimal, 0, 30},
    {Truncated, "-30.7",    kOneDecimal, 0, -30},
    {Truncated, "",         kOneDecimal, 0, 0},
    {Truncated, "32767.9",  kOneDecimal, 0, 32767},
    {Truncated, "-32768.9", kOneDecimal, 0, -32768},
    {Truncated, "32768",    kOneDecimal, 0, std::nullopt},
    {Truncated, "-32769",   kOneDecimal, 0, std::nullopt},
    {Truncated, "99999",    kOneDecimal, 0, std::nullopt}, // not -31073
    // Tenths in single precision: 0.15 is held as 0.15000000596.
    {Tenths, "0.15",      kOneDecimal, 0, 2},
    {Tenths, "2.5",       kOneDecimal, 0, 25},
    {Tenths, "0.25",      kOneDecimal, 0, 2},
    {Tenths, "0.85",      kOneDecimal, 0, 9}, // 0.85000002384 x 10
    {Tenths, "1.15",      kOneDecimal, 0, 11}, // 11.4999998
    {Tenths, "",          kOneDecimal, 0, 0},
    {Tenths, "12abc",     kOneDecimal, 0, 120},
    {Tenths, "-888.8",    kOneDecimal, 0, -8888},
    {Tenths, "1e400",     kOneDecimal, 0, 10},
    {Tenths, "3276.7",    kOneDecimal, 0, 32767},
    {Tenths, "-3276.8",   kOneDecimal, 0, -32768},
    {Tenths, "3276.8",    kOneDecimal, 0, std::nullopt},
    {Tenths, "-3276.9",   kOneDecimal, 0, std::nullopt},
    {Tenths, "300000000", kOneDecimal, 0, std::nullopt},
    // Tenths in double precision.
    {TenthsDouble, "30",      kOneDecimal, 0, 300},
    {TenthsDouble, "0.25",    kOneDecimal, 0, 2},
    {TenthsDouble, "0.35",    kOneDecimal, 0, 4},
    {TenthsDouble, "0.85",    kOneDecimal, 0, 8},
    {TenthsDouble, "1.15",    kOneDecimal, 0, 12},
    {TenthsDouble, "3276.7",  kOneDecimal, 0, 32767},
    {TenthsDouble, "-3276.8", kOneDecimal, 0, -32768},
    {TenthsDouble, "3276.8",  kOneDecimal, 0, std::nullopt},
    {TenthsDouble, "-3276.9", kOneDecimal, 0, std::nullopt},
    // Tenths as a main input with one decimal forms them: the product held
    // in single (11.4999998 is 11.5 there, to the even 12).
    {TenthsAsScaled, "45.5",    kOneDecimal, 0, 455},
    {TenthsAsScaled, "1.15",    kOneDecimal, 0, 12},
    {TenthsAsScaled, "0.35",    kOneDecimal, 0, 4},
    {TenthsAsScaled, "",        kOneDecimal, 0, 0},
    {TenthsAsScaled, "3276.7",  kOneDecimal, 0, 32767},
    {TenthsAsScaled, "-3276.8", kOneDecimal, 0, -32768},
    {TenthsAsScaled, "3276.8",  kOneDecimal, 0, std::nullopt},
    {TenthsAsScaled, "-3276.9", kOneDecimal, 0, std::nullopt},
    {TenthsAsScaled, "1000000000000000000000000000000000000000", kOneDecimal, 0, std::nullopt},
    // Main-scaled: only a complete number.
    {MainScaled, "250.5",   kOneDecimal,  0, 2505},
    {MainScaled, " 25.5 ",  kOneDecimal,  0, 255},
    {MainScaled, "12abc",   kOneDecimal,  0, std::nullopt},
    {MainScaled, "",        kOneDecimal,  0, std::nullopt},
    {MainScaled, "abc",     kOneDecimal,  0, std::nullopt},
    {MainScaled, "-",       kOneDecimal,  0, std::nullopt},
    {MainScaled, "1e2",     kOneDecimal,  0, 1000},
    {MainScaled, "25.5",    kFahrenheit,  0, 26},
    {MainScaled, "1.234",   kLinearThree, 0, 1234},
    {MainScaled, "1",       kNoScaling,   0, std::nullopt},
    {MainScaled, "1e30",    kOneDecimal,  0, std::nullopt},
    {MainScaled, "3276.7",  kOneDecimal,  0, 32767},
    {MainScaled, "-3276.8", kOneDecimal,  0, -32768},
    {MainScaled, "3276.8",  kOneDecimal,  0, std::nullopt}, // not -32768
    {MainScaled, "-3276.9", kOneDecimal,  0, std::nullopt},
    {MainScaled, "32767",   kFahrenheit,  0, 32767},
    {MainScaled, "32768",   kFahrenheit,  0, std::nullopt},
    // Main-scaled by the leading number.
    {MainScaledLeading, "250.5",   kOneDecimal, 0, 2505},
    {MainScaledLeading, "",        kOneDecimal, 0, 0},
    {MainScaledLeading, "12abc",   kOneDecimal, 0, 120},
    {MainScaledLeading, "1",       kNoScaling,  0, std::nullopt},
    {MainScaledLeading, "3276.7",  kOneDecimal, 0, 32767},
    {MainScaledLeading, "-3276.8", kOneDecimal, 0, -32768},
    {MainScaledLeading, "4000",    kOneDecimal, 0, std::nullopt}, // not -25536
    {MainScaledLeading, "99999",   kOneDecimal, 0, std::nullopt}, // not 16950
    {MainScaledLeading, "-3276.9", kOneDecimal, 0, std::nullopt},
    // Auxiliary-scaled by the auxiliary selectors alone.
    {AuxScaled, "1.5",      kAuxTwo,     0, 150},
    {AuxScaled, "12abc",    kOneDecimal, 0, 120},
    {AuxScaled, "",         kOneDecimal, 0, 0},
    {AuxScaled, "1",        {.type2 = 14, .dot2 = -1}, 0, std::nullopt},
    {AuxScaled, "327.67",   kAuxTwo,     0, 32767},
    {AuxScaled, "-327.68",  kAuxTwo,     0, -32768},
    {AuxScaled, "327.68",   kAuxTwo,     0, std::nullopt},
    {AuxScaled, "-327.69",  kAuxTwo,     0, std::nullopt},
    // A whole number first, then main-scaled: 3276.7 is 3277, 32770.
    {WholeMainScaled, "2.5",     kOneDecimal,  0, 20},
    {WholeMainScaled, "25.5",    kFahrenheit,  0, 26},
    {WholeMainScaled, "2.5",     kLinearThree, 0, 2000},
    {WholeMainScaled, "3276",    kOneDecimal,  0, 32760},
    {WholeMainScaled, "-3276",   kOneDecimal,  0, -32760},
    {WholeMainScaled, "3276.7",  kOneDecimal,  0, std::nullopt},
    {WholeMainScaled, "-3277",   kOneDecimal,  0, std::nullopt},
    {WholeMainScaled, "1",       kNoScaling,   0, std::nullopt},
    // Electrical: the entry times the factor; 0 takes the main input's.
    {Electrical, "1.5",     kOneDecimal,    1000, 1500},
    {Electrical, "1.5",     kOneDecimal,    100,  150},
    {Electrical, "1.5",     {.type1 = 21},  0,    150},
    {Electrical, "1.5",     {.type1 = 18},  0,    1500},
    {Electrical, "",        kOneDecimal,    1000, 0},
    {Electrical, "0.0015",  kOneDecimal,    1000, 2},
    {Electrical, "32.767",  kOneDecimal,    1000, 32767},
    {Electrical, "-32.768", kOneDecimal,    1000, -32768},
    {Electrical, "32.768",  kOneDecimal,    1000, std::nullopt},
    {Electrical, "-327.69", kOneDecimal,    100,  std::nullopt},
};
// clang-format on

TEST_F(Codings, EntriesWriteTheirRegisterValueOrNothing)
{
    // WholeMainScaled rounds half to even before scaling. "2.5" becomes 2 and then 20 with one
    // decimal, or 2000 with three. "3276.7" becomes 3277 and then 32770, past the range. "1.15"
    // writes 11 under Tenths but 12 under TenthsDouble and TenthsAsScaled.
    for (const EntryCase& c : kEntryCases) {
        // SCOPED_TRACE puts the coding number and the entry text on every failure the case causes.
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.coding) << " \"" << c.entry << "\"");
        // Selectors come first because registerValue reads them when it converts.
        c.selectors.apply();
        EXPECT_EQ(registerValue(c.coding, QString::fromUtf8(c.entry), c.scale), c.written);
    }
}

// The number before it is made whole, as a range check on the register
// value sees it: 30000.4 is beyond 30000.
TEST_F(Codings, TheRegisterNumberIsTheValueBeforeRounding)
{
    // registerNumber is the scaled number before it is made whole and before the 16-bit check.
    // "3000.04" is held in single as 3000.0400390625, so ten times it is 30000.400390625. "4000"
    // gives 40000 even though registerValue refuses it.
    kOneDecimal.apply();
    EXPECT_EQ(registerNumber(MainScaledLeading, u"3000.04"), 30000.400390625);
    EXPECT_EQ(registerNumber(MainScaledLeading, u"4000"), 40000);
    EXPECT_EQ(registerNumber(TenthsDouble, u"100.5"), 1005);
    // An incomplete number under MainScaled has no register number, matching registerValue's
    // refusal.
    EXPECT_EQ(registerNumber(MainScaled, u"12abc"), std::nullopt);
    kNoScaling.apply();
    // With no valid decimal point the leading-number coding has nothing to scale by.
    EXPECT_EQ(registerNumber(MainScaledLeading, u"1"), std::nullopt);
}

// shown is nullopt where the value has no text under these selectors. For Code there is none from
// the coding at all, because the list's texts show codes.
struct TextCase {
    ParamCoding coding;
    int32_t v;
    Selectors selectors;
    std::optional<const char*> shown;
};

// clang-format off
const TextCase kTextCases[] = {
    {Code,  3,     kOneDecimal, std::nullopt}, // the list's texts show a code
    {Plain, -8888, kOneDecimal, "-8888"},
    {Plain, 247,   kOneDecimal, "247"},
    {Plain, -32768, kOneDecimal, "-32768"}, // 0x8000 arrives signed
    {Truncated, 30, kOneDecimal, "30"},
    {Tenths, 25,    kOneDecimal, "2.5"},
    {Tenths, 300,   kOneDecimal, "30.0"},
    {Tenths, 0,     kOneDecimal, "0.0"},
    {Tenths, 20,    kOneDecimal, "2.0"},
    {Tenths, -8888, kOneDecimal, "-888.8"},
    {Tenths, -5,    kOneDecimal, "-0.5"},
    {TenthsDouble, 300, kOneDecimal, "30"},
    {TenthsDouble, 25,  kOneDecimal, "2.5"},
    {TenthsDouble, 20,  kOneDecimal, "2"},
    {TenthsAsScaled, 455,   kOneDecimal, "45.5"},
    {TenthsAsScaled, 3600,  kOneDecimal, "360"},
    {TenthsAsScaled, -8888, kOneDecimal, "-888.8"},
    {MainScaled, 1234,  kOneDecimal,  "123.4"},
    {MainScaled, -50,   kOneDecimal,  "-5"},
    {MainScaled, 250,   {.type1 = 14, .dot1 = 3}, "0.25"},
    {MainScaled, 255,   kFahrenheit,  "255"},
    {MainScaled, -8888, kOneDecimal,  "-888.8"},
    {MainScaled, 1234,  kNoScaling,   std::nullopt},
    {MainScaledLeading, 13000, kOneDecimal, "1300"},
    {AuxScaled, 150, kAuxTwo, "1.5"},
    {AuxScaled, 150, {.type2 = 20, .dot2 = 7}, std::nullopt},
    {WholeMainScaled, 1235, kOneDecimal, "124"}, // 123.5 to the even 124
    {WholeMainScaled, 1225, kOneDecimal, "122"},
    {WholeMainScaled, 255,  kFahrenheit, "255"},
    {WholeMainScaled, 1,    kNoScaling,  std::nullopt},
    {Electrical, 1234,  {.type1 = 18}, "1.234"},
    {Electrical, 1234,  {.type1 = 21}, "12.34"},
    {Electrical, 1500,  {.type1 = 18}, "1.5"},
    {Electrical, 1500,  {.type1 = 21}, "15"},
    {Electrical, 1500,  {.type1 = 23}, "15"},
    {Electrical, 1500,  {.type1 = 24}, "1.5"},
    {Electrical, -8888, {.type1 = 0},  "-8.888"},
};
// clang-format on

TEST_F(Codings, RegisterValuesShowTheirText)
{
    // Tenths keeps one decimal ("30.0"), while TenthsDouble and TenthsAsScaled drop a zero
    // fraction ("30", "360"). WholeMainScaled shows the scaled value made whole, so 1235 with one
    // decimal is 123.5 and shows "124", and 1225 shows "122".
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.coding) << " " << c.v);
        c.selectors.apply();
        const std::optional<QString> text = registerText(c.coding, c.v);
        if (c.shown)
            EXPECT_EQ(text, QString::fromUtf8(*c.shown));
        else
            EXPECT_EQ(text, std::nullopt);
    }
}

// The cases straddle both ends of 20–23 and include -1 and 31, which stay at 1000.
TEST_F(Codings, TheElectricalFactorIs100ForTheMillivoltTypesOnly)
{
    const struct {
        int type, factor;
    } cases[] = {{-1, 1000}, {0, 1000}, {14, 1000}, {19, 1000}, {20, 100},
                 {21, 100},  {22, 100}, {23, 100},  {24, 1000}, {31, 1000}};
    for (const auto& c : cases)
        EXPECT_EQ(electricalFactor(c.type), c.factor) << c.type;
}

// wholeValue makes the engineering value whole, half to even, and returns nullopt when the
// selectors give no scaling.
TEST_F(Codings, WholeValuesAreTheEngineeringValueMadeWhole)
{
    EXPECT_EQ(wholeValue(ParamCoding::Plain, -8888), -8888);
    // 1225 tenths is 122.5, which goes to the even 122; 1235 is 123.5 and goes to 124.
    EXPECT_EQ(wholeValue(ParamCoding::Tenths, 1225), 122);
    EXPECT_EQ(wholeValue(ParamCoding::Tenths, 1235), 124);
    kOneDecimal.apply();
    EXPECT_EQ(wholeValue(ParamCoding::WholeMainScaled, 1235), 124);
    // -888.8 is no tie and rounds to the nearer -889.
    EXPECT_EQ(wholeValue(ParamCoding::WholeMainScaled, -8888), -889);
    kFahrenheit.apply();
    // A thermocouple in degF has no decimals, so the register value is already whole.
    EXPECT_EQ(wholeValue(ParamCoding::WholeMainScaled, 1235), 1235);
    kNoScaling.apply();
    // With no valid decimal point there is no whole value.
    EXPECT_EQ(wholeValue(ParamCoding::WholeMainScaled, 1235), std::nullopt);
}

} // namespace
