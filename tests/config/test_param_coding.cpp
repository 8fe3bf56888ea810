// The codings of the configuration rows as tables: the register value each
// entry writes and the text each register value shows.
#include "config/param_coding.h"
#include "core/state.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using config::ParamCoding;
using config::Variant;

// Short aliases so each case in the tables below fits on one line.
constexpr auto Code = ParamCoding::Code;
constexpr auto Tenths = ParamCoding::Tenths;
constexpr auto MainScaled = ParamCoding::MainScaled;
constexpr auto AuxScaled = ParamCoding::AuxScaled;
constexpr auto Plain = ParamCoding::Plain;
constexpr auto Electrical = ParamCoding::Electrical;

// Scaling selectors for a case.
struct Selectors {
    // Mirrors the five process-state globals that choose the scaling; all default to 0.
    int32_t unit = 0, type1 = 0, dot1 = 0, type2 = 0, dot2 = 0;
    // Writes the globals that entryValue and valueText read, so each case must call it before its
    // conversion. Nothing restores the earlier values until TearDown.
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
// Main and auxiliary inputs are both type 14, the main with one decimal and the auxiliary with
// two. Auxiliary-scaled rows therefore scale by 100: "1.5" writes 150 and 150 shows "1.5".
constexpr Selectors kAuxTwo{.type1 = 14, .dot1 = 1, .type2 = 14, .dot2 = 2};

// TearDown resets the process state so that selectors applied by a test do not carry into later
// tests.
class Codings : public testing::Test {
protected:
    void TearDown() override { resetProcessState(); }
};

TEST_F(Codings, EntriesWriteTheirRegisterValue)
{
    // written is the register value the entry yields, or nullopt when the entry is refused; scale
    // feeds only Electrical. Rounding is half to even. Under Tenths, "0.25" gives 2.5 and writes
    // 2, while "0.15", held in single as 0.15000000596, gives just over 1.5 and writes 2. In
    // double, "0.85" is 0.8499999999999999778 and ten times it rounds to exactly 8.5, so it writes
    // 8 against 9 in single.
    const struct {
        ParamCoding coding;
        Variant variant;
        const char* entry;
        Selectors selectors;
        int32_t scale;
        std::optional<int32_t> written;
    } cases[] = {
        // A list's code: the number before the colon or the blank.
        {Code, Variant::None, "8 WRe325(0-2300)", kOneDecimal, 0, 8},
        {Code, Variant::None, "20:0MV20(0-20MV) ", kOneDecimal, 0, 20},
        {Code, Variant::None, "7", kOneDecimal, 0, 7},
        {Code, Variant::None, "abc", kOneDecimal, 0, 0},
        {Code, Variant::None, "99999999999", kOneDecimal, 0, std::nullopt},
        // Tenths in single precision: 0.15 is held as 0.15000000596.
        {Tenths, Variant::None, "0.15", kOneDecimal, 0, 2},
        {Tenths, Variant::None, "2.5", kOneDecimal, 0, 25},
        {Tenths, Variant::None, "0.25", kOneDecimal, 0, 2},
        {Tenths, Variant::None, "0.85", kOneDecimal, 0, 9}, // 0.85000002384 x 10
        {Tenths, Variant::None, "", kOneDecimal, 0, 0},
        {Tenths, Variant::None, "12abc", kOneDecimal, 0, 120},
        {Tenths, Variant::None, "-888.8", kOneDecimal, 0, -8888},
        {Tenths, Variant::None, "1e400", kOneDecimal, 0, 10},
        {Tenths, Variant::None, "300000000", kOneDecimal, 0, std::nullopt},
        // The valve rows in double precision.
        {Tenths, Variant::DoubleTenths, "30", kOneDecimal, 0, 300},
        {Tenths, Variant::DoubleTenths, "0.25", kOneDecimal, 0, 2},
        {Tenths, Variant::DoubleTenths, "0.35", kOneDecimal, 0, 4},
        {Tenths, Variant::DoubleTenths, "0.85", kOneDecimal, 0, 8},
        // Main-scaled: only a complete number.
        {MainScaled, Variant::None, "250.5", kOneDecimal, 0, 2505},
        {MainScaled, Variant::None, " 25.5 ", kOneDecimal, 0, 255},
        {MainScaled, Variant::None, "12abc", kOneDecimal, 0, std::nullopt},
        {MainScaled, Variant::None, "", kOneDecimal, 0, std::nullopt},
        {MainScaled, Variant::None, "abc", kOneDecimal, 0, std::nullopt},
        {MainScaled, Variant::None, "-", kOneDecimal, 0, std::nullopt},
        {MainScaled, Variant::None, "1e2", kOneDecimal, 0, 1000},
        {MainScaled, Variant::None, "25.5", kFahrenheit, 0, 26},
        {MainScaled, Variant::None, "1.234", kLinearThree, 0, 1234},
        {MainScaled, Variant::None, "1", kNoScaling, 0, std::nullopt},
        {MainScaled, Variant::None, "1e30", kOneDecimal, 0, std::nullopt},
        // The set-point limits by the leading number.
        {MainScaled, Variant::LeadingEntry, "250.5", kOneDecimal, 0, 2505},
        {MainScaled, Variant::LeadingEntry, "", kOneDecimal, 0, 0},
        {MainScaled, Variant::LeadingEntry, "12abc", kOneDecimal, 0, 120},
        {MainScaled, Variant::LeadingEntry, "1", kNoScaling, 0, std::nullopt},
        // Auxiliary-scaled by the auxiliary selectors alone.
        {AuxScaled, Variant::None, "1.5", kAuxTwo, 0, 150},
        {AuxScaled, Variant::None, "12abc", kOneDecimal, 0, 120},
        {AuxScaled, Variant::None, "", kOneDecimal, 0, 0},
        {AuxScaled, Variant::None, "1", {.type2 = 14, .dot2 = -1}, 0, std::nullopt},
        // Plain: the leading number rounded, half to even.
        {Plain, Variant::None, "abc", kOneDecimal, 0, 0},
        {Plain, Variant::None, "247", kOneDecimal, 0, 247},
        {Plain, Variant::None, "2.5", kOneDecimal, 0, 2},
        {Plain, Variant::None, "3.5", kOneDecimal, 0, 4},
        {Plain, Variant::None, "-12abc", kOneDecimal, 0, -12},
        {Plain, Variant::None, "3000000000", kOneDecimal, 0, std::nullopt},
        // Electrical: the entry times the factor.
        {Electrical, Variant::None, "1.5", kOneDecimal, 1000, 1500},
        {Electrical, Variant::None, "1.5", kOneDecimal, 100, 150},
        {Electrical, Variant::None, "", kOneDecimal, 1000, 0},
        {Electrical, Variant::None, "0.0015", kOneDecimal, 1000, 2},
    };
    // Selectors are applied per case because they stay set from the previous one. The streamed
    // coding number and entry identify a failing case.
    for (const auto& c : cases) {
        c.selectors.apply();
        EXPECT_EQ(config::entryValue(c.coding, c.variant, QString::fromUtf8(c.entry), c.scale),
                  c.written)
            << static_cast<int>(c.coding) << " \"" << c.entry << "\"";
    }
}

// Tenths always keeps one decimal (300 shows "30.0"), but the double-precision variant and main
// scaling drop a zero fraction ("30", and -50 shows "-5"). Electrical divides by the main input's
// factor, so 1234 shows "1.234" for type 18 and "12.34" for type 21.
TEST_F(Codings, RegisterValuesShowTheirText)
{
    // shown is nullopt where the selectors give no valid way to scale the value, so no text
    // exists.
    const struct {
        ParamCoding coding;
        Variant variant;
        int32_t v;
        Selectors selectors;
        std::optional<const char*> shown;
    } cases[] = {
        {Tenths, Variant::None, 25, kOneDecimal, "2.5"},
        {Tenths, Variant::None, 300, kOneDecimal, "30.0"},
        {Tenths, Variant::None, 0, kOneDecimal, "0.0"},
        {Tenths, Variant::None, 20, kOneDecimal, "2.0"},
        {Tenths, Variant::None, -8888, kOneDecimal, "-888.8"},
        {Tenths, Variant::None, -5, kOneDecimal, "-0.5"},
        {Tenths, Variant::DoubleTenths, 300, kOneDecimal, "30"},
        {Tenths, Variant::DoubleTenths, 25, kOneDecimal, "2.5"},
        {Tenths, Variant::DoubleTenths, 20, kOneDecimal, "2"},
        {MainScaled, Variant::None, 1234, kOneDecimal, "123.4"},
        {MainScaled, Variant::None, -50, kOneDecimal, "-5"},
        {MainScaled, Variant::None, 250, {.type1 = 14, .dot1 = 3}, "0.25"},
        {MainScaled, Variant::None, 255, kFahrenheit, "255"},
        {MainScaled, Variant::None, -8888, kOneDecimal, "-888.8"},
        {MainScaled, Variant::None, 1234, kNoScaling, std::nullopt},
        {MainScaled, Variant::LeadingEntry, 13000, kOneDecimal, "1300"},
        {AuxScaled, Variant::None, 150, kAuxTwo, "1.5"},
        {AuxScaled, Variant::None, 150, {.type2 = 20, .dot2 = 7}, std::nullopt},
        {Plain, Variant::None, -8888, kOneDecimal, "-8888"},
        {Plain, Variant::None, 247, kOneDecimal, "247"},
        {Plain, Variant::None, -32768, kOneDecimal, "-32768"}, // 0x8000 arrives signed
        {Electrical, Variant::None, 1234, {.type1 = 18}, "1.234"},
        {Electrical, Variant::None, 1234, {.type1 = 21}, "12.34"},
        {Electrical, Variant::None, 1500, {.type1 = 18}, "1.5"},
        {Electrical, Variant::None, 1500, {.type1 = 21}, "15"},
        {Electrical, Variant::None, 1500, {.type1 = 23}, "15"},
        {Electrical, Variant::None, 1500, {.type1 = 24}, "1.5"},
        {Electrical, Variant::None, -8888, {.type1 = 0}, "-8.888"},
    };
    // Same per-case apply as above. The text is compared as an optional, so a text produced where
    // none is expected also fails.
    for (const auto& c : cases) {
        c.selectors.apply();
        const std::optional<QString> text = config::valueText(c.coding, c.variant, c.v);
        if (c.shown)
            EXPECT_EQ(text, QString::fromUtf8(*c.shown))
                << static_cast<int>(c.coding) << " " << c.v;
        else
            EXPECT_EQ(text, std::nullopt) << static_cast<int>(c.coding) << " " << c.v;
    }
}

// Types -1 to 31 cover both sides of 20–23 and values beyond any listed type; only those four
// types give 100.
TEST_F(Codings, TheElectricalFactorIs100ForTheMillivoltTypesOnly)
{
    for (int type = -1; type <= 31; ++type)
        EXPECT_EQ(config::electricalFactor(type), type >= 20 && type <= 23 ? 100 : 1000) << type;
}

// The texts a row shows merge two sources. The first is the list's texts, where a flagged text
// gets the row's number appended (code 1 shows "B2"). The second is the row's own texts, which win
// over the list's for the same code (code 5 shows "own", not "F").
TEST_F(Codings, ACodeWithoutTextHasNone)
{
    static constexpr const char* entries[] = {"0:a ", "1:b "};
    static constexpr config::CodeText texts[] = {{0, "A"}, {1, "B", true}, {5, "F"}};
    static constexpr config::CodeList list{entries, texts};
    static constexpr config::CodeText own[] = {{5, "own"}};
    // Only list, ownTexts and number bear on the texts here; the other fields are set to empty
    // values.
    const config::ConfigRow row{.index = 1,
                                .tab = 1,
                                .columns = nullptr,
                                .line = 0,
                                .name = "",
                                .coding = Code,
                                .list = &list,
                                .ownTexts = own,
                                .number = "2"};
    const config::CodeTexts shown(row);
    EXPECT_EQ(*shown.text(0), "A");
    EXPECT_EQ(*shown.text(1), "B2");
    EXPECT_EQ(*shown.text(5), "own");
    // Codes 2 and 3 have entries but no text, 6 lies past every text, and the negative and large
    // codes lie outside everything; all must give nullptr.
    for (int32_t code : {2, 3, 6, -1, -8888, 32767})
        EXPECT_EQ(shown.text(code), nullptr) << code;
}

} // namespace
