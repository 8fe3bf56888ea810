// The parameter rows of the configuration window as data. Each row names
// its register of the configuration block (core/register_map.h), which
// gives its parameter index and coding; the window builds its controls from
// the rows and runs every row through its coding (core/coding.h).
//
// The rows come in two tables of their own: inputRows() (tabs 1 to 5,
// config_rows_inputs.cpp) and outputRows() (tabs 6 to 12 and the network
// block, config_rows_outputs.cpp). After each of its reads the read cycle
// shows the rows whose register it took, in the order of the tables,
// inputs first.
#pragma once

#include "core/coding.h"
#include "core/register_map.h"
#include "platform/placement.h"
#include "platform/twips.h"

#include <cstdint>
#include <span>
#include <string_view>

class QWidget;

namespace config {

// The text that a coded row's read-back label shows for a code. A numbered
// text is followed by the row's number (the alarm's: "上限报警" + "1").
struct CodeText {
    int32_t code;
    const char* text;
    bool numbered = false;
};

// A list that rows share: its entries (entry k at position k; the code of an
// entry is its EntryCode) and the read-back texts per code.
struct CodeList {
    std::span<const char* const> entries;
    std::span<const CodeText> texts;
};

// An entry of a shared list that one row words otherwise.
struct EntryText {
    int position;
    const char* text;
};

inline constexpr uint32_t kHelpColor = 0x0000C0; // #RRGGBB

// The register of the configuration block named `name`; a name the map
// lacks does not compile.
consteval const regmap::Register* parameter(std::string_view name)
{
    return &regmap::named(regmap::kConfiguration, name);
}

struct ConfigRow {
    const regmap::Register* reg; // one of the configuration block's, by parameter()
    int tab;                     // 1..12, 0 = the network block below the tabs
    // Where the rows of its group stand (twips, in the page of their tab, or
    // in the window for the network block): the Left and width of each
    // control, the Top of line 0 and the distance between lines.
    const layout_table::RowColumns* columns;
    double line;      // its line in the columns (fractions allowed)
    const char* name; // Label1
    // A coded row's list: the list control's name ("Combo0") and its data;
    // a row without a list has the text box T_3RW(i).
    const char* combo = nullptr;
    const CodeList* list = nullptr;
    std::span<const EntryText> ownEntries = {}; // entries worded otherwise
    std::span<const CodeText> ownTexts = {};    // read-back texts in place of the list's
    const char* number = nullptr;               // follows the numbered texts
    const char* initialText = nullptr;          // the text box's design text
    const char* help = nullptr;                 // Label2, right of the row; nullptr: none
    double helpLines = 1;                       // height of the help label in lines
    uint32_t helpColor = kHelpColor;
    int entryWidth = 0; // 0: the columns' width

    // The parameter index: that of D_4W, T_3RW, Command1 and CfgValues.
    int index() const { return regmap::configIndex(reg->number); }
    ParamCoding coding() const { return reg->coding; }
};

// A label of a tab that belongs to no single row (help under a group of rows).
struct FreeLabel {
    int tab; // 1..12, 0 = the window
    TwipsRect place;
    const char* text;
    uint32_t color = kHelpColor;
};

// A picture: its name (Image1, Picture1, ...), tab (0 = the window), place,
// and the routine that makes its widget in the given parent.
struct ConfigPicture {
    const char* name;
    int tab;
    TwipsRect place;
    QWidget* (*make)(QWidget* parent);
};

std::span<const ConfigRow> inputRows();
std::span<const ConfigRow> outputRows();
std::span<const FreeLabel> outputLabels();
std::span<const ConfigPicture> pictures();

} // namespace config
