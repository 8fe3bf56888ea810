// The texts of the configuration window's coded rows: what the read-back
// label shows for a code, and the entries of the row's list.
#pragma once

#include "config/config_rows.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace config {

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
