#pragma once
// The program page as data: its controls in twips, the twelve settings of
// the curve with their entry controls and codings, the lists, and the
// columns of the segment grid.
#include "core/register_map.h"
#include "platform/placement.h"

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
inline constexpr int kSettingHeight = 330;
inline constexpr std::uint32_t kSettingValueBack = 0xFFE0C0;

// Setting k of the curve: its register (element k of the settings block),
// its caption, the entry control (a list or TextA(k)) and its "DOWN" button.
// A list's setting (coded) sends its code; a box's, its entry by the
// register's coding.
struct Setting {
    const regmap::Register* reg;
    const char* caption;
    const char* entry;  // "CB1".."CB6", or "TextA" for TextA(k)
    const char* button; // "Command1b".."Command1g", or "Command1" for Command1(k)
    int row;            // 0..2 in the frame
    int group;          // 0..3, left to right

    constexpr int k() const { return regmap::kCurveSettings.element(reg->number); }
    constexpr bool list() const { return reg->coding == ParamCoding::Code; }
};

consteval const regmap::Register* setting(std::string_view name)
{
    return &regmap::named(regmap::kCurveSettings, name);
}

// clang-format off
inline constexpr Setting kSettings[] = {
    {setting("WaitType"),      "程序等待类型", "CB1",   "Command1b", 0, 0},
    {setting("WaitDeviation"), "等待偏差值",   "TextA", "Command1",  0, 1},
    {setting("TimeUnit"),      "曲线时间单位", "CB2",   "Command1c", 1, 0},
    {setting("Segments"),      "程序段数",     "TextA", "Command1",  1, 1},
    {setting("Runs"),          "程序次数",     "TextA", "Command1",  2, 1},
    {setting("PowerFailure"),  "电源掉电处理", "CB3",   "Command1d", 2, 0},
    {setting("StartValue"),    "开始值选择",   "CB4",   "Command1e", 0, 2},
    {setting("EndOutput"),     "曲线结束OUT",  "CB5",   "Command1f", 1, 2},
    {setting("LoopCount"),     "循环段次数",   "TextA", "Command1",  2, 2},
    {setting("LoopFirst"),     "循环开始段",   "TextA", "Command1",  0, 3},
    {setting("LoopLast"),      "循环结束段",   "TextA", "Command1",  1, 3},
    {setting("ThirdRow"),      "第三行显示",   "CB6",   "Command1g", 2, 3},
};
// clang-format on

// Setting k stands at k, so that Command1(k) and TextA(k) find it.
consteval bool settingsInOrder()
{
    for (size_t i = 0; i < std::size(kSettings); ++i)
        if (kSettings[i].k() != static_cast<int>(i)) return false;
    return true;
}
static_assert(settingsInOrder());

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

// Column c (1..6) of the segment grid: a field of each segment.
struct SegmentColumn {
    const char* header;
    const regmap::Register* field;
};

inline constexpr int kSegments = regmap::kCurveSegments.groups;
inline constexpr int kGridCols = 7;
inline constexpr const char* kSegmentNumberHeader = "段号 ";
std::span<const SegmentColumn> segmentColumns(); // columns 1..6 in order
std::span<const int> gridColumnWidths();         // columns 0..6, twips

} // namespace tech_layout
