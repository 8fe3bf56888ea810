/*
 * Collects a coded row's read-back texts into a table indexed by code. The shared list's texts go
 * in first and the row's own texts after, so an own text for a code replaces the list's.
 * listEntries overlays the row's own wording on the shared entries by position in the same way.
 */
#include "config/code_texts.h"

#include <QStringList>

namespace config {

CodeTexts::CodeTexts(const ConfigRow& row)
{
    const auto put = [this, &row](const CodeText& t) {
        // Codes outside 0..255 are dropped. The table grows to the highest code plus one, and any
        // gaps stay null.
        if (t.code < 0 || t.code > 255) return;
        if (static_cast<size_t>(t.code) >= byCode_.size()) byCode_.resize(t.code + 1);
        QString text = QString::fromUtf8(t.text);
        if (t.numbered && row.number) text += QString::fromUtf8(row.number);
        byCode_[t.code] = text;
    };
    if (row.list)
        for (const CodeText& t : row.list->texts)
            put(t);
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
    for (const EntryText& own : row.ownEntries)
        if (own.position >= 0 && own.position < entries.size())
            entries[own.position] = QString::fromUtf8(own.text);
    return entries;
}

} // namespace config
