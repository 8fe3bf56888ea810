#pragma once
// The program page as data: its controls in twips, the column groups of the
// twelve settings of the curve (whose table, naming the page's members, is
// tech.cpp's), the lists, and the columns of the segment grid.
#include "core/register_map.h"
#include "platform/placement.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

class Tech;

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

using Placement = layout_table::Placement<Kind>;

inline constexpr std::uint32_t kCurveBack = 0xC0FFFF;  // the current curve
inline constexpr std::uint32_t kEditorBack = 0xFFC0C0; // the grid's cell editor

// The curve preview: picture size and place in twips.
inline constexpr int kPictureLeft = 1080;
inline constexpr int kPictureTop = 1800;
inline constexpr int kPictureWidth = 15008;
inline constexpr int kPictureHeight = 9008;

// The controls of the page but the settings rows, in creation order: every
// frame comes before its children.
using K = Kind;
// clang-format off
inline constexpr Placement kPlacements[] = {
    {.kind = K::Frame, .name = "Frame3", .rect = {30, 0, 16005, 1695}, .captions = "功能设定"},
    {.kind = K::Grid, .name = "Flxg", .rect = {16170, 60, 5265, 7395}},
    {.kind = K::Frame, .name = "Frame2", .rect = {16140, 7530, 1875, 1695}, .captions = "当前曲线"},
    {.kind = K::Value, .name = "D_4W", .first = 6, .parent = "Frame2",
     .rect = {120, 300, 1635, 330}, .back = kCurveBack},
    {.kind = K::Combo, .name = "Combo4", .parent = "Frame2", .rect = {120, 750, 1635, 330}},
    {.kind = K::Button, .name = "Command27", .parent = "Frame2",
     .rect = {120, 1200, 1635, 390}, .captions = "曲线选择"},

    {.kind = K::Picture, .name = "pt1",
     .rect = {kPictureLeft, kPictureTop, kPictureWidth, kPictureHeight}},
    // The axes: temperature labels about 1000k twips above the picture's
    // bottom, time labels under x = 1000k.
    {.kind = K::Label, .name = "Label6", .first = 0, .count = 10,
     .rect = {0, 10650, 1000, 240}, .step = {.dy = -993}},
    {.kind = K::Label, .name = "Label8", .first = 0, .count = 16,
     .rect = {930, 11100, 700, 240}, .step = {.dx = 986}},
    {.kind = K::Label, .name = "Label7", .first = 1,
     .rect = {16400, 11100, 1400, 240}, .captions = "时间   MIN"},
    {.kind = K::Label, .name = "Label5", .rect = {16200, 9360, 900, 270}},
    {.kind = K::Label, .name = "Label10", .rect = {16200, 9660, 900, 270}},
    {.kind = K::Label, .name = "Label11", .rect = {16200, 9960, 900, 270}},
    {.kind = K::Label, .name = "Label4", .rect = {17200, 9360, 1900, 270}, .captions = "当前程序曲线："},
    {.kind = K::Label, .name = "Label7", .first = 0,
     .rect = {17200, 9660, 1900, 270}, .captions = "温度  ℃ "},

    {.kind = K::Button, .name = "Command1A", .rect = {18000, 10110, 1700, 450}, .captions = "上传曲线"},
    {.kind = K::Button, .name = "Command11", .rect = {19860, 10110, 1500, 450}, .captions = " Esc 返回"},
    {.kind = K::Status, .name = "StatusBar1", .rect = {0, 11400, kClientWidth, 300}},
    // Last, so that it lies over the grid.
    {.kind = K::Editor, .name = "Text1", .rect = {0, 0, 750, 285}, .back = kEditorBack},
};
// clang-format on
static_assert(layout_table::parentsComeFirst(kPlacements));

// The four column groups of the settings frame: left and width of each
// setting's caption label, entry control, value label and "DOWN" button,
// relative to the frame, and the three lines of settings.
std::span<const layout_table::RowColumns> settingGroups();
// Each control of a setting 330 twips high, the entry before the value.
inline constexpr layout_table::RowShape kSettingShape{
    .height = 330,
    .order = {layout_table::RowPart::Caption, layout_table::RowPart::Entry,
              layout_table::RowPart::Value, layout_table::RowPart::Button,
              layout_table::RowPart::Help},
};
static_assert(layout_table::ordersEveryPart(kSettingShape));
inline constexpr std::uint32_t kSettingValueBack = 0xFFE0C0;

// A list of the page with its entries, in the order the load fills them.
struct List {
    const char* name;
    std::span<const char* const> entries;
};

inline constexpr const char* kCurves[] = {"0 ", "1 ", "2 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 "};
inline constexpr const char* kWaitTypes[] = {"0:禁止 ", "1:下偏差等待 ", "2:上偏差等待 ",
                                             "3:偏差带等待 "};
inline constexpr const char* kTimeUnits[] = {"0:小时 ", "1:分钟 ", "2:秒 "};
inline constexpr const char* kPowerFailure[] = {"0:来电继续 ", "1:来电停止 ", "2:来电从第一段运行 ",
                                                "3:无偏差继续运行，有偏差停 ", "4:来电进入暂停 "};
inline constexpr const char* kStartValues[] = {"0:测量值 ", "1:设定值 "};
inline constexpr const char* kEndOutputs[] = {"0:输出控制为0 ", "1:保持最后SV控制 "};
inline constexpr const char* kThirdRow[] = {"0:段号 ", "1:剩余时间 "};

inline constexpr List kLists[] = {
    {"Combo4", kCurves},   {"CB1", kWaitTypes},  {"CB2", kTimeUnits}, {"CB3", kPowerFailure},
    {"CB4", kStartValues}, {"CB5", kEndOutputs}, {"CB6", kThirdRow},
};

// Column c (1..6) of the segment grid: a field of each segment, which the
// page keeps in `values` (element s for segment s).
struct SegmentColumn {
    const char* header;
    const regmap::Register* field;
    std::array<int32_t, 61> Tech::*values;
};

inline constexpr int kSegments = regmap::kCurveSegments.groups;
inline constexpr int kGridCols = 7;
inline constexpr const char* kSegmentNumberHeader = "段号 ";
std::span<const SegmentColumn> segmentColumns(); // columns 1..6 in order
std::span<const int> gridColumnWidths();         // columns 0..6, twips

} // namespace tech_layout
