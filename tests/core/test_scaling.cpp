// The four value conversions under every kind of selector setting.
#include "core/scaling.h"
#include "core/state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Selectors {
    int32_t unit, type1, dot1, type2, dot2;
};

void apply(const Selectors& s)
{
    TempUnit = s.unit;
    InType1 = s.type1;
    Dot1 = s.dot1;
    InType2 = s.type2;
    Dot2 = s.dot2;
}

class Scaling : public testing::Test {
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }
};

struct MainCase {
    const char* what;
    Selectors selectors;
    float eng; // ToRaw1(eng) = raw
    float raw;
    int32_t reg; // ToEng1(reg) = value
    float value;
};

const MainCase mainCases[] = {
    {"all selectors 0: one decimal", {0, 0, 0, 0, 0}, 25.5f, 255.0f, 255, 25.5f},
    {"thermocouple in degF: whole degrees", {1, 3, 0, 0, 0}, 25.5f, 25.5f, 255, 255.0f},
    {"thermocouple in K: one decimal", {2, 3, 4, 0, 0}, 25.5f, 255.0f, 255, 25.5f},
    {"type 13 follows the unit, not the point", {0, 13, 3, 0, 0}, 1.5f, 15.0f, 15, 1.5f},
    {"type 14 follows the point", {1, 14, 2, 0, 0}, 12.34f, 1234.0f, 1234, 12.34f},
    {"linear, three decimals", {0, 20, 3, 0, 0}, 1.234f, 1234.0f, 1234, 1.234f},
    {"linear, no decimals", {0, 20, 0, 0, 0}, 1.5f, 1.5f, 1234, 1234.0f},
    {"linear, four decimals", {0, 20, 4, 0, 0}, 0.5f, 5000.0f, 5, 0.0005f},
    {"a negative type is a temperature type", {0, -1, 9, 0, 0}, 2.0f, 20.0f, 20, 2.0f},
    {"failed scaling read (-8888) passes values unscaled",
     {-8888, -8888, -8888, -8888, -8888},
     25.5f,
     25.5f,
     -8888,
     -8888.0f},
    {"COMM_FAIL with one decimal", {0, 0, 0, 0, 0}, -888.8f, -8888.0f, -8888, -888.8f},
};

TEST_F(Scaling, MainConversionsFollowTypeUnitAndPoint)
{
    for (const MainCase& c : mainCases) {
        SCOPED_TRACE(c.what);
        apply(c.selectors);
        EXPECT_EQ(ToRaw1(c.eng), c.raw);
        EXPECT_EQ(ToEng1(c.reg), c.value);
    }
}

TEST_F(Scaling, AuxiliaryConversionsIgnoreTheMainPoint)
{
    apply({0, 0, 1, 14, 2});
    EXPECT_EQ(ToRaw2(1.5f), 150.0f);
    EXPECT_EQ(ToEng2(150), 1.5f);
    EXPECT_EQ(ToRaw1(1.5f), 15.0f);
    apply({0, 14, 5, 0, 0}); // the auxiliary input is untouched by a bad main point
    EXPECT_EQ(ToRaw2(1.5f), 15.0f);
    EXPECT_EQ(ToEng2(15), 1.5f);
}

TEST_F(Scaling, LinearInputWithAPointOutside0To4HasNoResult)
{
    for (int32_t dot : {5, -1, 9, -8888}) {
        SCOPED_TRACE(dot);
        apply({0, 14, dot, 20, dot});
        EXPECT_FALSE(ToRaw1(1.0f));
        EXPECT_FALSE(ToEng1(10));
        EXPECT_FALSE(ToRaw2(1.0f));
        EXPECT_FALSE(ToEng2(10));
    }
}

TEST_F(Scaling, ProductsAreRoundedToSinglePrecision)
{
    apply({0, 20, 3, 0, 0});
    // 1.234f is 1.23399996757..., so the product is just below 1234 and
    // rounds to the single 1234 (its neighbour below is 1233.99988).
    EXPECT_EQ(*ToRaw1(1.234f), 1234.0f);
    apply({0, 20, 4, 0, 0});
    EXPECT_TRUE(std::isinf(*ToRaw1(4e34f)));
    EXPECT_EQ(*ToEng1(std::numeric_limits<int32_t>::min()), -214748.3648f);
}

// Register values beyond 2^24 have no exact single: converted to single
// first and divided there, they come out one step off the quotient that is
// formed in double precision and rounded once. (The products of ToRaw need
// no such case: the product of two singles is exact in double precision, so
// rounding it once gives what single arithmetic gives.)
TEST_F(Scaling, QuotientsAreFormedInDoublePrecision)
{
    const struct {
        Selectors selectors;
        int32_t reg;
        float value;      // the double quotient rounded to single
        float singleOnly; // what single-precision arithmetic gives instead
    } cases[] = {
        {{0, 0, 0, 0, 0}, 16777217, 1677721.75f, 1677721.625f},
        {{0, 0, 0, 0, 0}, -16777219, -1677721.875f, -1677722.0f},
        {{0, 20, 2, 0, 0}, 16777217, 167772.171875f, 167772.15625f},
        {{0, 20, 3, 0, 0}, 16777219, 16777.21875f, 16777.220703125f},
        {{0, 20, 4, 0, 0}, 123456789, 12345.6787109375f, 12345.6796875f},
        {{0, 20, 4, 0, 0}, 16777217, 1677.7216796875f, 1677.7215576171875f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reg);
        apply(c.selectors);
        ASSERT_NE(c.value, c.singleOnly);
        EXPECT_EQ(*ToEng1(c.reg), c.value);
        apply({c.selectors.unit, 0, 0, c.selectors.type1, c.selectors.dot1});
        EXPECT_EQ(*ToEng2(c.reg), c.value);
    }
}

} // namespace
