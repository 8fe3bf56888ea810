// The codings of the configuration rows: one routine turns an entry into the
// register value to write, one turns a register value into the text of the
// read-back label. Pure functions over the scaling selectors as they are at
// the moment of the call.
#pragma once

#include "config/config_rows.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace config {

// The factor of the electrical values: 100 while the main input is a
// millivolt type (20 to 23), else 1000.
int32_t electricalFactor(int32_t inputType);

// The register value that a row's entry (its box's or list's text) writes;
// empty when nothing is to be written: a main-scaled entry that is not a
// complete number, a scaling without a valid decimal point, a result beyond
// the 32-bit range. `electricalScale` is the factor of the electrical rows.
std::optional<int32_t> entryValue(ParamCoding coding, Variant variant, QStringView entry,
                                  int32_t electricalScale);

// The text of a numeric row's label for register value v; empty when the
// label keeps its text (a scaling without result). Not for Code rows.
std::optional<QString> valueText(ParamCoding coding, Variant variant, int32_t v);

// A coded row's read-back texts by code, the row's own texts and number
// applied; a code without a text has none.
class CodeTexts {
public:
    CodeTexts() = default;
    explicit CodeTexts(const ConfigRow& row);
    // The text for `code`, or nullptr when the label keeps its text.
    const QString* text(int32_t code) const;

private:
    std::vector<QString> byCode_; // index = code; a null string: no text
};

// The entries of a row's list in their positions, the row's own wording
// applied.
QStringList listEntries(const ConfigRow& row);

} // namespace config
