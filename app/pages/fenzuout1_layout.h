#pragma once
// The output-limit-group page as data: its controls in twips, the grid's
// columns with the register field, range and coding of each, and the
// enable list.
#include "core/coding.h"

#include <cstdint>
#include <span>

namespace fenzuout1_layout {

inline constexpr int kClientWidth = 6945; // twips
inline constexpr int kClientHeight = 7485;

// The block: the enable, then twenty groups of four fields.
inline constexpr int kEnableRegister = 0x1201;
inline constexpr int kFirstGroupRegister = 0x1202;
inline constexpr int kGroups = 20;
inline constexpr int kFieldsPerGroup = 4;

// The register of field `field` (0..3) of group `group` (1..20).
constexpr int groupRegister(int group, int field)
{
    return kFirstGroupRegister + kFieldsPerGroup * (group - 1) + field;
}

enum class Kind {
    Label,  // fixed caption
    Value,  // a value label, framed
    Combo,  // editable drop-down list
    Button, // command button
    Grid,   // the group grid
    Editor, // the grid's cell editor, hidden until a cell is chosen
};

struct Placement {
    Kind kind;
    const char* name;
    int index; // -1: a single control, not an array element
    int x, y, w, h;
    const char* caption;
    std::uint32_t back = 0; // 0xRRGGBB; 0 keeps the style's colour
};

// In creation order, which is also the tab order: the return button first,
// so it has the focus when the page opens, the enable list second.
std::span<const Placement> placements();

// A grid column: the group field it edits and the entries it accepts (both
// bounds accepted, tested on the number as typed).
struct Column {
    const char* header;
    int width; // twips
    int field; // 0..3 within the group; -1 for the group-number column
    double lowest, highest;
    ParamCoding coding; // WholeMainScaled for the temperature, else Plain
};

// Columns 0 to 4.
std::span<const Column> columns();

// The enable list: its entries in order; the first is shown at load.
std::span<const char* const> enableEntries();

// The status bar along the bottom edge and its four panels: the fixed
// texts, empty where the page writes the row and column.
inline constexpr int kStatusBarHeight = 330;
struct Panel {
    const char* text;
    int width; // twips; the last panel takes the rest
};
std::span<const Panel> statusPanels();

} // namespace fenzuout1_layout
