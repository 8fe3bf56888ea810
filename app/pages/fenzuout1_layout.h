#pragma once
// The output-limit-group page as data: its controls in twips, the grid's
// columns with the register field, range and coding of each, and the
// enable list.
#include "core/register_map.h"
#include "platform/placement.h"

#include <cstdint>
#include <span>

namespace fenzuout1_layout {

inline constexpr int kClientWidth = 6945; // twips
inline constexpr int kClientHeight = 7485;

inline constexpr int kGroups = regmap::kLimitGroups.groups;

enum class Kind {
    Label,  // fixed caption
    Value,  // a value label, framed
    Combo,  // editable drop-down list
    Button, // command button
    Grid,   // the group grid
    Editor, // the grid's cell editor, hidden until a cell is chosen
    Status, // the status bar along the bottom edge
};

using Placement = layout_table::Placement<Kind>;

inline constexpr int kStatusBarHeight = 330;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kEditorBack = 0xFFE0C0;

// In creation order, which is also the tab order: the return button first,
// so it has the focus when the page opens, the enable list second.
using K = Kind;
// clang-format off
inline constexpr Placement kPlacements[] = {
    {.kind = K::Button, .name = "Command1", .rect = {5520, 6750, 1305, 405}, .captions = "返回"},
    {.kind = K::Combo, .name = "Combo30", .rect = {3900, 90, 2115, 330}},
    {.kind = K::Grid, .name = "MSFlexGrid1", .rect = {30, 480, 6885, 6135}},
    {.kind = K::Editor, .name = "Text1", .rect = {0, 0, 1500, 285}, .back = kEditorBack},
    {.kind = K::Label, .name = "Label1", .rect = {1620, 120, 960, 270}, .captions = "当前功能"},
    {.kind = K::Value, .name = "D_4WRWC", .first = 0, .rect = {2610, 90, 1200, 330}, .back = kWhite},
    {.kind = K::Label, .name = "Label2", .rect = {120, 6720, 5300, 270},
     .captions = "更改数据用鼠标选中单元格，输入数据后按回车确认"},
    {.kind = K::Status, .name = "StatusBar1",
     .rect = {0, kClientHeight - kStatusBarHeight, kClientWidth, kStatusBarHeight}},
};
// clang-format on
static_assert(layout_table::parentsComeFirst(kPlacements));

// A grid column: the group field it shows and edits (nullptr for the
// group-number column).
struct Column {
    const char* header;
    int width; // twips
    const regmap::Register* field;
};

// Columns 0 to 4.
std::span<const Column> columns();

// The enable list: its entries in order; the first is shown at load.
std::span<const char* const> enableEntries();

// The four panels of the status bar: the fixed texts, empty where the page
// writes the row and column.
struct Panel {
    const char* text;
    int width; // twips; the last panel takes the rest
};
std::span<const Panel> statusPanels();

} // namespace fenzuout1_layout
