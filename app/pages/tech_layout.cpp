#include "pages/tech_layout.h"

namespace tech_layout {
namespace {

// The settings stand on three lines, 450 twips apart.
// clang-format off
constexpr layout_table::RowColumns kGroups[] = {
    {.caption = {60, 1080},    .value = {2670, 600},  .entry = {1170, 1440},  .button = {3300, 630},
     .firstTop = 210, .pitch = 450},
    {.caption = {3990, 1290},  .value = {6240, 660},  .entry = {5310, 900},   .button = {6930, 630},
     .firstTop = 210, .pitch = 450},
    {.caption = {7620, 1380},  .value = {10290, 690}, .entry = {9030, 1230},  .button = {11010, 630},
     .firstTop = 210, .pitch = 450},
    {.caption = {11700, 1470}, .value = {14250, 750}, .entry = {13200, 1020}, .button = {15030, 870},
     .firstTop = 210, .pitch = 450},
};
// clang-format on

using C = Coding;
const Setting kSettings[] = {
    {0, "程序等待类型", "CB1", "Command1b", C::ListCode, 0, 0},
    {1, "等待偏差值", "TextA", "Command1", C::Scaled, 0, 1},
    {2, "曲线时间单位", "CB2", "Command1c", C::ListCode, 1, 0},
    {3, "程序段数", "TextA", "Command1", C::Integer, 1, 1},
    {4, "程序次数", "TextA", "Command1", C::Integer, 2, 1},
    {5, "电源掉电处理", "CB3", "Command1d", C::ListCode, 2, 0},
    {6, "开始值选择", "CB4", "Command1e", C::ListCode, 0, 2},
    {7, "曲线结束OUT", "CB5", "Command1f", C::ListCode, 1, 2},
    {8, "循环段次数", "TextA", "Command1", C::Integer, 2, 2},
    {9, "循环开始段", "TextA", "Command1", C::Integer, 0, 3},
    {10, "循环结束段", "TextA", "Command1", C::Integer, 1, 3},
    {11, "第三行显示", "CB6", "Command1g", C::ListCode, 2, 3},
};

const SegmentColumn kColumns[] = {
    {"温度", -10000, 30000, true}, {"时间", 0, 999, false},  {"IO状态 ", 0, 1, false},
    {"PID组", 0, 5, false},        {"限幅组", 0, 20, false}, {"NAlm", 0, 1, false},
};

constexpr int kColumnWidths[kGridCols] = {550, 750, 750, 800, 750, 800, 750};

} // namespace

std::span<const layout_table::RowColumns> settingGroups()
{
    return kGroups;
}

std::span<const Setting> settings()
{
    return kSettings;
}

std::span<const SegmentColumn> segmentColumns()
{
    return kColumns;
}

std::span<const int> gridColumnWidths()
{
    return kColumnWidths;
}

} // namespace tech_layout
