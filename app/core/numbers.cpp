#include "core/numbers.h"

#include <QLocale>

#include <array>
#include <charconv>
#include <string>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isDecimalSeparator(QChar c, const QString& localePoint)
{
    return c == u'.' || (localePoint.size() == 1 && c == localePoint.front());
}

// The C-locale characters of the sign, digits and decimal fraction that
// begin at text[i], or an empty string when no digit is among them; i ends
// after them.
std::string decimalChars(QStringView text, qsizetype& i)
{
    const QString localePoint = QLocale().decimalPoint();
    std::string chars;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        chars += text[i++] == u'-' ? "-" : "";
    bool anyDigit = false;
    for (; i < text.size() && isAsciiDigit(text[i]); ++i, anyDigit = true)
        chars += static_cast<char>(text[i].unicode());
    if (i < text.size() && isDecimalSeparator(text[i], localePoint)) {
        chars += '.';
        for (++i; i < text.size() && isAsciiDigit(text[i]); ++i, anyDigit = true)
            chars += static_cast<char>(text[i].unicode());
    }
    return anyDigit ? chars : std::string();
}

// The C-locale digits of the leading number, or an empty string.
std::string leadingNumberChars(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    return decimalChars(text, i);
}

// The text of a number in the C locale with '.' replaced by the current
// locale's separator and an upper-case exponent.
QString localised(const char* first, const char* last)
{
    QString text = QString::fromLatin1(first, last - first);
    text.replace(u'e', u'E');
    const QString point = QLocale().decimalPoint();
    if (point != u".") text.replace(u'.', point);
    return text;
}

QString generalText(double value, int significantDigits)
{
    if (value == 0) value = 0; // no "-0"
    std::array<char, 64> buf{};
    const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                   std::chars_format::general, significantDigits)
                         .ptr;
    return localised(buf.data(), end);
}

} // namespace

double leadingNumber(QStringView text)
{
    const std::string chars = leadingNumberChars(text);
    if (chars.empty()) return 0;
    double value = 0;
    const auto ec = std::from_chars(chars.data(), chars.data() + chars.size(), value).ec;
    if (ec == std::errc::result_out_of_range) {
        // Beyond the range when a digit before the point is not 0, else
        // below the smallest number.
        const std::string whole = chars.substr(0, chars.find('.'));
        if (whole.find_first_of("123456789") == std::string::npos) return 0;
        return chars.front() == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    return value;
}

std::optional<int32_t> EntryCode(QStringView text)
{
    return roundHalfEven<int32_t>(leadingNumber(text));
}

std::optional<double> completeNumber(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    qsizetype i = 0;
    std::string chars = decimalChars(trimmed, i);
    if (chars.empty()) return std::nullopt;
    if (i < trimmed.size() && (trimmed[i] == u'e' || trimmed[i] == u'E')) {
        chars += 'e';
        ++i;
        if (i < trimmed.size() && (trimmed[i] == u'+' || trimmed[i] == u'-'))
            chars += static_cast<char>(trimmed[i++].unicode());
        bool exponentDigit = false;
        for (; i < trimmed.size() && isAsciiDigit(trimmed[i]); ++i, exponentDigit = true)
            chars += static_cast<char>(trimmed[i].unicode());
        if (!exponentDigit) return std::nullopt;
    }
    if (i != trimmed.size()) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(chars.data(), chars.data() + chars.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too large (no number) or too small (0): by the exponent's sign, or
        // without one by a digit before the point that is not 0.
        const size_t e = chars.find('e');
        const bool large =
            e != std::string::npos
                ? chars.compare(e + 1, 1, "-") != 0
                : chars.substr(0, chars.find('.')).find_first_of("123456789") != std::string::npos;
        if (large) return std::nullopt;
        return 0.0;
    }
    if (ec != std::errc() || end != chars.data() + chars.size()) return std::nullopt;
    return value;
}

QString singleText(float value)
{
    return generalText(value, 7);
}

QString doubleText(double value)
{
    return generalText(value, 15);
}

QString integerText(int32_t value)
{
    return QString::number(value);
}

QString fixedText(double value, int decimals)
{
    std::array<char, 400> buf{};
    const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                   std::chars_format::fixed, decimals)
                         .ptr;
    return localised(buf.data(), end);
}

QString zeroPaddedText(double value, int digits)
{
    if (!std::isfinite(value)) return {};
    QString text = fixedText(value, 0);
    const bool negative = text.startsWith(u'-');
    QString magnitude = negative ? text.mid(1) : text;
    if (magnitude == u"0") return QString(digits, u'0'); // no "-00000" for a value that rounds to 0
    magnitude = magnitude.rightJustified(digits, u'0');
    return negative ? u'-' + magnitude : magnitude;
}
