// The configuration registers as the register map names them, against the
// controller's documentation: the five scaling selectors and a register of
// every coding, each with its number, its coding and whether a write to it
// has the scaling read again. The names are looked up while compiling, so a
// name the map lacks fails the build.
#include "core/register_map.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace {

using enum ParamCoding;

struct Case {
    std::string_view name;
    int32_t number;
    ParamCoding coding;
    bool selectsScaling;
};
// clang-format off
constexpr Case kCases[] = {
    {"TempUnit",         0x1006, Code,              true},
    {"InputType1",       0x100D, Code,              true},
    {"DecimalPoint1",    0x1010, Code,              true},
    {"InputType2",       0x1018, Code,              true},
    {"DecimalPoint2",    0x101B, Code,              true},
    {"KeyLock",          0x1001, Code,              false},
    {"InputFilter",      0x1007, Tenths,            false},
    {"SvHigh",           0x100A, MainScaledLeading, false},
    {"DisplayHigh1",     0x100E, MainScaled,        false},
    {"DisplayLow2",      0x101A, AuxScaled,         false},
    {"Output2Upper",     0x1034, Tenths,            false},
    {"Alarm1Type",       0x1041, Code,              false},
    {"Point1Electrical", 0x1049, Electrical,        false},
    {"Point8Display",    0x1058, MainScaled,        false},
    {"ValveDeadBand",    0x105C, TenthsDouble,      false},
    {"Gateway4",         0x106B, Plain,             false},
};
// clang-format on

struct Found {
    int32_t number;
    ParamCoding coding;
    bool selectsScaling;
};

consteval std::array<Found, std::size(kCases)> lookUp()
{
    std::array<Found, std::size(kCases)> found{};
    for (size_t k = 0; k < found.size(); ++k) {
        const regmap::Register& r = regmap::named(regmap::kConfiguration, kCases[k].name);
        found[k] = {r.number, r.coding, regmap::selectsScaling(r)};
    }
    return found;
}
constexpr std::array<Found, std::size(kCases)> kFound = lookUp();

TEST(ConfigRegisters, EachNameHasItsNumberCodingAndScalingRole)
{
    for (size_t k = 0; k < std::size(kCases); ++k) {
        const Case& c = kCases[k];
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(kFound[k].number, c.number);
        EXPECT_EQ(kFound[k].coding, c.coding);
        EXPECT_EQ(kFound[k].selectsScaling, c.selectsScaling);
    }
}

// Input register 4102, the program's time left, bears the number of the unit
// selector, holding register 0x1006; it selects nothing.
TEST(ConfigRegisters, ARegisterOfAnotherBlockWithASelectorsNumberSelectsNoScaling)
{
    constexpr const regmap::Register& programLeft =
        regmap::named(regmap::kProgramStatus, "ProgramLeft");
    ASSERT_EQ(programLeft.number, 0x1006);
    EXPECT_FALSE(regmap::selectsScaling(programLeft));
}

} // namespace
