// Number reading, rounding and the text forms of numbers.
#include "core/numbers.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Exact halves of either sign go to the even neighbour (2.5 to 2, 3.5 to 4, -0.5 to 0), and values
// at the very ends of the int32 range still fit: 2147483647.4 rounds down to the maximum and
// -2147483648.0 is the minimum itself.
TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    const struct {
        double x;
        int32_t expected;
    } cases[] = {{2.5, 2},
                 {3.5, 4},
                 {-2.5, -2},
                 {-3.5, -4},
                 {0.5, 0},
                 {-0.5, 0},
                 {122.5, 122},
                 {1.4999, 1},
                 {-889.0, -889},
                 {-888.8, -889},
                 {2147483647.4, 2147483647},
                 {-2147483648.0, -2147483647 - 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(roundHalfEven<int32_t>(c.x), c.expected);
    }
}

// Each value leaves int32 only after rounding or is not finite: 2147483647.5 is a tie that goes to
// the even 2147483648, one past the maximum, and -2147483648.6 rounds to -2147483649. Doubled,
// every value is also too big for truncation.
TEST(Rounding, ValuesThatDoNotFitGiveNoResult)
{
    for (double x : {2147483647.5, -2147483648.6, 1e300, HUGE_VAL, -HUGE_VAL,
                     std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(x);
        EXPECT_FALSE(roundHalfEven<int32_t>(x));
        EXPECT_FALSE(truncateToward0<int32_t>(x * 2));
    }
    // The int16 edge works the same way: 32766.5 ties to the even 32766 and fits, while 32767.5
    // ties to 32768 and gives no result.
    EXPECT_EQ(roundHalfEven<int16_t>(32766.5), 32766);
    EXPECT_FALSE(roundHalfEven<int16_t>(32767.5));
    EXPECT_EQ(roundHalfEven<int16_t>(-32768.4), -32768);
}

TEST(Rounding, TruncationCutsTowardZero)
{
    EXPECT_EQ(truncateToward0<int32_t>(2.9), 2);
    EXPECT_EQ(truncateToward0<int32_t>(-2.9), -2);
    EXPECT_EQ(truncateToward0<int32_t>(-0.5), 0);
    // Truncation keeps 32767.9 in int16 because the fraction is dropped, where rounding would
    // carry it past 32767.
    EXPECT_EQ(truncateToward0<int16_t>(32767.9), 32767);
}

// Only leading spaces or tabs, a sign, digits and one point are read, and reading stops at the
// first other character. So "1e3" is 1, "- 5" is 0 and full-width digits are not read. Text with
// no digits reads as 0, and so does a value far below the smallest double.
TEST(LeadingNumber, ReadsTheNumberAtTheStartOfTheText)
{
    const struct {
        const char16_t* text;
        double expected;
    } cases[] = {
        {u"25.5", 25.5},
        {u"  -1000.1x", -1000.1},
        {u"2:19200 BPS", 2},
        {u"3: 38400 BPS", 3},
        {u"4:结束 ", 4},
        {u"24 ", 24},
        {u"\t12", 12},
        {u"+7", 7},
        {u".5", 0.5},
        {u"5.", 5},
        {u"-.25", -0.25},
        {u"1e3", 1},
        {u"1 2", 1},
        {u"9600", 9600},
        {u"", 0},
        {u"abc", 0},
        {u"-", 0},
        {u".", 0},
        {u"- 5", 0},
        {u"Even", 0},
        {u"１２", 0},
        {u"0.00000000000000000000000000000000000000000000000000000000000000000000000"
         u"00000000000000000000000000000000000000000000000000000000000000000000000000"
         u"00000000000000000000000000000000000000000000000000000000000000000000000000"
         u"00000000000000000000000000000000000000000000000000000000000000000000000000"
         u"000000000000000000000000000000000000000000000000000000000000000000000001",
         0},
    };
    for (const auto& c : cases) {
        // The case text goes through a UTF-8 std::string because several cases hold non-ASCII
        // captions.
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(leadingNumber(QString::fromUtf16(c.text)), c.expected);
    }
}

// Four hundred nines exceed the largest double, so they read as an infinity, and EntryCode has no
// result because an infinity does not fit int32.
TEST(LeadingNumber, NumbersBeyondTheRangeReadAsInfinities)
{
    const QString nines(400, u'9');
    EXPECT_EQ(leadingNumber(nines), HUGE_VAL);
    EXPECT_EQ(leadingNumber(u'-' + nines), -HUGE_VAL);
    EXPECT_FALSE(EntryCode(nines));
}

// Each code is the leading number rounded half to even. A list caption such as "8: 921600 BPS"
// therefore gives the 8 before the colon, "2.5" gives 2 and "3.5 " gives 4.
TEST(EntryCode, IsTheRoundedLeadingNumber)
{
    const struct {
        const char16_t* text;
        int32_t expected;
    } cases[] = {{u"0:禁止 ", 0}, {u"4:结束 ", 4}, {u"24 ", 24}, {u"8: 921600 BPS", 8},
                 {u"9600", 9600}, {u"2.5", 2},     {u"3.5 ", 4}, {u"", 0},
                 {u"NONE", 0},    {u"-1", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(EntryCode(QString::fromUtf16(c.text)), c.expected);
    }
    // 99999999999 reads finite but is above the int32 maximum, so no code results.
    EXPECT_FALSE(EntryCode(u"99999999999"));
}

// Trailing zeros and a lone point are dropped and negative zero shows as "0". Past seven integer
// digits or below 0.0001 the exponent form with two exponent digits is used: 12345678 becomes
// "1.234568E+07" and 0.00001 becomes "1E-05".
TEST(TextForms, SingleTextHasUpToSevenSignificantDigits)
{
    const struct {
        float value;
        const char* expected;
    } cases[] = {{25.5f, "25.5"},
                 {100.0f, "100"},
                 {-888.8f, "-888.8"},
                 {-88.88f, "-88.88"},
                 {0.0f, "0"},
                 {-0.0f, "0"},
                 {0.1f, "0.1"},
                 {1.234f, "1.234"},
                 {1234567.0f, "1234567"},
                 {-8888.0f, "-8888"},
                 {12345678.0f, "1.234568E+07"},
                 {0.0001f, "0.0001"},
                 {0.00001f, "1E-05"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(singleText(c.value), QString::fromLatin1(c.expected));
    }
}

TEST(TextForms, DoubleIntegerFixedAndZeroPaddedTexts)
{
    // doubleText keeps fifteen significant digits, so one third shows fifteen threes.
    EXPECT_EQ(doubleText(0.1), u"0.1");
    EXPECT_EQ(doubleText(1.0 / 3), u"0.333333333333333");
    EXPECT_EQ(doubleText(25.5), u"25.5");
    EXPECT_EQ(integerText(-8888), u"-8888");
    EXPECT_EQ(integerText(247), u"247");

    EXPECT_EQ(fixedText(25 / 10.0, 1), u"2.5");
    EXPECT_EQ(fixedText(300 / 10.0, 1), u"30.0");
    EXPECT_EQ(fixedText(-8888 / 10.0, 1), u"-888.8");
    // 0.25 is exact in binary, so this is a true tie, and it goes to the even digit 2.
    EXPECT_EQ(fixedText(0.25, 1), u"0.2"); // an exact half goes to the even digit

    // The value is rounded half to even and its magnitude padded to the width, with the sign
    // before the zeros. So 3.5 becomes "00004", -12.6 becomes "-00013", and -0.4 rounds to zero
    // with no sign. Longer numbers such as 123456 are not cut, and an infinity gives an empty
    // string.
    const struct {
        double value;
        const char* expected;
    } padded[] = {{42, "00042"},  {-42, "-00042"}, {123456, "123456"}, {2.5, "00002"},
                  {3.5, "00004"}, {-0.4, "00000"}, {0, "00000"},       {-12.6, "-00013"}};
    for (const auto& c : padded) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(zeroPaddedText(c.value, 5), QString::fromLatin1(c.expected));
    }
    EXPECT_EQ(zeroPaddedText(HUGE_VAL, 5), QString());
}

// Under a German default locale the comma is the separator in every text form, with no grouping,
// and leadingNumber accepts both comma and point. The previous default is restored so later tests
// see their own locale.
TEST(TextForms, UseTheLocaleDecimalSeparator)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(singleText(25.5f), u"25,5");
    EXPECT_EQ(singleText(12345678.0f), u"1,234568E+07");
    EXPECT_EQ(fixedText(2.5, 1), u"2,5");
    EXPECT_EQ(singleText(1234567.0f), u"1234567"); // no digit grouping
    EXPECT_EQ(leadingNumber(u"25,5"), 25.5);
    EXPECT_EQ(leadingNumber(u"25.5"), 25.5);
    QLocale::setDefault(before);
}

} // namespace
