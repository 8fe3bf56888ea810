#pragma once
// The program page as data: its controls in twips, the twelve settings of
// the curve with their entry controls and codings, the lists, and the
// columns of the segment grid.
#include "core/coding.h"
#include "platform/layout_table.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace tech_layout {

inline constexpr int kClientWidth = 21465; // twips
inline constexpr int kClientHeight = 11700;

enum class Kind {
    Frame,   // group box; its children are placed relative to it
    Label,   // fixed caption
    Value,   // value label: framed, coloured, centred
    Button,  // command button
    Combo,   // editable drop-down list
    Text,    // entry box
    Grid,    // the segment grid
    Editor,  // the grid's cell editor
    Picture, // the curve preview
    Status,  // the status bar along the bottom edge
};

// The runs of controls; a single control has first -1, count 1, and each
// control one caption.
using Placement = layout_table::Run<Kind>;

// In creation order: every frame comes before its children; the settings
// rows and the axis labels are among them.
std::span<const Placement> placements();

// The four column groups of the settings frame: left and width of each
// setting's caption label, entry control, value label and "DOWN" button,
// relative to the frame; the rows stand at kSettingTops.
struct Column {
    int x, w;
};
struct Group {
    Column caption, entry, value, button;
};
std::span<const Group> settingGroups();
inline constexpr int kSettingTops[] = {210, 660, 1110};
inline constexpr int kSettingHeight = 330;
inline constexpr std::uint32_t kSettingValueBack = 0xFFE0C0;

// Setting k of the curve: register kSettingsBase + k, its caption, the
// entry control (a list or TextA(k)) and its "DOWN" button. A list's setting
// sends its code; a box's, its entry by the setting's coding.
struct Setting {
    int k;
    const char* caption;
    const char* entry;  // "CB1".."CB6", or "TextA" for TextA(k)
    const char* button; // "Command1b".."Command1g", or "Command1" for Command1(k)
    ParamCoding coding;
    int row;   // 0..2 in the frame
    int group; // 0..3, left to right
};

inline constexpr int kSettingsBase = 0x2001;

using enum ParamCoding;
// clang-format off
inline constexpr Setting kSettings[] = {
    {0,  "程序等待类型", "CB1",   "Command1b", Code,              0, 0},
    {1,  "等待偏差值",   "TextA", "Command1",  MainScaledLeading, 0, 1},
    {2,  "曲线时间单位", "CB2",   "Command1c", Code,              1, 0},
    {3,  "程序段数",     "TextA", "Command1",  Plain,             1, 1},
    {4,  "程序次数",     "TextA", "Command1",  Plain,             2, 1},
    {5,  "电源掉电处理", "CB3",   "Command1d", Code,              2, 0},
    {6,  "开始值选择",   "CB4",   "Command1e", Code,              0, 2},
    {7,  "曲线结束OUT",  "CB5",   "Command1f", Code,              1, 2},
    {8,  "循环段次数",   "TextA", "Command1",  Plain,             2, 2},
    {9,  "循环开始段",   "TextA", "Command1",  Plain,             0, 3},
    {10, "循环结束段",   "TextA", "Command1",  Plain,             1, 3},
    {11, "第三行显示",   "CB6",   "Command1g", Code,              2, 3},
};
// clang-format on

// The setting whose list the named "DOWN" button sends; a name that no
// setting has does not compile.
consteval const Setting& settingOfButton(std::string_view button)
{
    for (const Setting& s : kSettings)
        if (button == s.button) return s;
    throw "no setting has this button";
}

// A list of the page with its entries, in the order the load fills them.
struct List {
    const char* name;
    std::span<const char* const> entries;
};
std::span<const List> lists();

// Column c (1..6) of the segment grid: field c - 1 of each segment.
struct SegmentColumn {
    const char* header;
    double low, high;   // accepted entries, both bounds included
    ParamCoding coding; // WholeMainScaled for the temperature, else Plain
};

inline constexpr int kSegmentsBase = 0x2011;
inline constexpr int kSegmentRegisters = 8;
inline constexpr int kSegments = 24;
inline constexpr int kGridCols = 7;
inline constexpr const char* kSegmentNumberHeader = "段号 ";
std::span<const SegmentColumn> segmentColumns(); // columns 1..6 in order
std::span<const int> gridColumnWidths();         // columns 0..6, twips

// The register of grid cell (row, col), row 1..24, col 1..6.
constexpr int segmentRegister(int row, int col)
{
    return kSegmentsBase + kSegmentRegisters * (row - 1) + (col - 1);
}

// The curve preview: picture size and place in twips.
inline constexpr int kPictureLeft = 1080;
inline constexpr int kPictureTop = 1800;
inline constexpr int kPictureWidth = 15008;
inline constexpr int kPictureHeight = 9008;

} // namespace tech_layout
