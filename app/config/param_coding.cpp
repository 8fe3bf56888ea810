/*
 * Turns a configuration row's entry into the register value it writes, and a register value read
 * back into the text of its label, with one switch over the row's coding in each direction. The
 * scaled codings go through ToRaw1/ToRaw2 and ToEng1/ToEng2 in single precision. The electrical
 * text divides by the factor of the main input type as it is at the call, while the entry side
 * takes its factor from the caller. CodeTexts gathers a coded row's texts by code, and listEntries
 * lays the row's own wording over its list by position.
 */
#include "config/param_coding.h"

#include "core/numbers.h"
#include "core/scaling.h"
#include "core/state.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace config {
namespace {

// A number held in single precision; beyond its range it becomes an
// infinity, which no conversion to an integer takes.
float toSingle(double x)
{
    // The comparison is made in double, so a value past the float range becomes an infinity before
    // any cast to float.
    constexpr double max = std::numeric_limits<float>::max();
    if (x > max) return std::numeric_limits<float>::infinity();
    if (x < -max) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(x);
}

// An empty scaling result stays empty; a present one is rounded half to even, and is empty when it
// lies beyond the 32-bit range.
std::optional<int32_t> rounded(std::optional<float> x)
{
    if (!x) return std::nullopt;
    return roundHalfEven<int32_t>(*x);
}

std::optional<QString> shown(std::optional<float> x)
{
    if (!x) return std::nullopt;
    return singleText(*x);
}

} // namespace

int32_t electricalFactor(int32_t inputType)
{
    return inputType >= 20 && inputType <= 23 ? 100 : 1000;
}

std::optional<int32_t> entryValue(ParamCoding coding, Variant variant, QStringView entry,
                                  int32_t electricalScale)
{
    switch (coding) {
    case ParamCoding::Code:
        return EntryCode(entry);
    case ParamCoding::Tenths:
        if (variant == Variant::DoubleTenths)
            return roundHalfEven<int32_t>(leadingNumber(entry) * 10);
        // Held in single precision first: 0.15 is 0.15000000596 and writes 2.
        return roundHalfEven<int32_t>(static_cast<double>(toSingle(leadingNumber(entry))) * 10);
    case ParamCoding::MainScaled: {
        // With LeadingEntry the number a text begins with is taken; otherwise only a complete
        // number counts, and a text such as 12abc writes nothing.
        const std::optional<double> x =
            variant == Variant::LeadingEntry ? leadingNumber(entry) : completeNumber(entry);
        if (!x) return std::nullopt;
        return rounded(ToRaw1(toSingle(*x)));
    }
    case ParamCoding::AuxScaled:
        return rounded(ToRaw2(toSingle(leadingNumber(entry))));
    case ParamCoding::Plain:
        return roundHalfEven<int32_t>(leadingNumber(entry));
    case ParamCoding::Electrical:
        // There is no single-precision step here, and the scale comes from the caller rather than
        // from the input type: with a scale of 1000, an entry of 1.5 writes 1500.
        return roundHalfEven<int32_t>(leadingNumber(entry) * electricalScale);
    }
    return std::nullopt;
}

std::optional<QString> valueText(ParamCoding coding, Variant variant, int32_t v)
{
    switch (coding) {
    case ParamCoding::Code:
        break;
    case ParamCoding::Tenths:
        if (variant == Variant::DoubleTenths) return doubleText(v / 10.0);
        return fixedText(v / 10.0, 1);
    case ParamCoding::MainScaled:
        return shown(ToEng1(v));
    case ParamCoding::AuxScaled:
        return shown(ToEng2(v));
    case ParamCoding::Plain:
        return integerText(v);
    case ParamCoding::Electrical:
        // The current main input type decides the factor, so v = 1500 shows 15 under a millivolt
        // type (factor 100) and 1.5 otherwise (factor 1000).
        return singleText(toSingle(static_cast<double>(v) / electricalFactor(InType1)));
    }
    return std::nullopt;
}

CodeTexts::CodeTexts(const ConfigRow& row)
{
    const auto put = [this, &row](const CodeText& t) {
        if (t.code < 0 || t.code > 255) return;
        // The vector grows only to the highest code seen; the codes skipped in between stay null
        // strings, which text() reports as no text.
        if (static_cast<size_t>(t.code) >= byCode_.size()) byCode_.resize(t.code + 1);
        QString text = QString::fromUtf8(t.text);
        if (t.numbered && row.number) text += QString::fromUtf8(row.number);
        byCode_[t.code] = text;
    };
    if (row.list)
        for (const CodeText& t : row.list->texts)
            put(t);
    // The row's own texts are put after the list's, so a code present in both ends with the row's
    // text.
    for (const CodeText& t : row.ownTexts)
        put(t);
}

const QString* CodeTexts::text(int32_t code) const
{
    if (code < 0 || static_cast<size_t>(code) >= byCode_.size()) return nullptr;
    const QString& text = byCode_[code];
    return text.isNull() ? nullptr : &text;
}

QStringList listEntries(const ConfigRow& row)
{
    QStringList entries;
    if (row.list)
        for (const char* entry : row.list->entries)
            entries << QString::fromUtf8(entry);
    // An own entry replaces the entry at its position and never appends; a position outside the
    // list is ignored.
    for (const EntryText& own : row.ownEntries)
        if (own.position >= 0 && own.position < entries.size())
            entries[own.position] = QString::fromUtf8(own.text);
    return entries;
}

} // namespace config
