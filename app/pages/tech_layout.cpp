#include "pages/tech_layout.h"

namespace tech_layout {
namespace {

using K = Kind;
constexpr int kOne = -1; // a single control, not an array element

constexpr std::uint32_t kCurveBack = 0xC0FFFF;  // the current curve
constexpr std::uint32_t kEditorBack = 0xFFC0C0; // the grid's cell editor

const Placement kPlacements[] = {
    {K::Frame, "Frame3", kOne, 1, nullptr, 30, 0, 16005, 1695, 0, 0, "功能设定"},
    {K::Grid, "Flxg", kOne, 1, nullptr, 16170, 60, 5265, 7395, 0, 0},
    {K::Frame, "Frame2", kOne, 1, nullptr, 16140, 7530, 1875, 1695, 0, 0, "当前曲线"},
    {K::Value, "D_4W", 6, 1, "Frame2", 120, 300, 1635, 330, 0, 0, "", kCurveBack},
    {K::Combo, "Combo4", kOne, 1, "Frame2", 120, 750, 1635, 330, 0, 0},
    {K::Button, "Command27", kOne, 1, "Frame2", 120, 1200, 1635, 390, 0, 0, "曲线选择"},

    {K::Picture, "pt1", kOne, 1, nullptr, kPictureLeft, kPictureTop, kPictureWidth, kPictureHeight,
     0, 0},
    // The axes: temperature labels about 1000k twips above the picture's
    // bottom, time labels under x = 1000k.
    {K::Label, "Label6", 0, 10, nullptr, 0, 10650, 1000, 240, 0, -993},
    {K::Label, "Label8", 0, 16, nullptr, 930, 11100, 700, 240, 986, 0},
    {K::Label, "Label7", 1, 1, nullptr, 16400, 11100, 1400, 240, 0, 0, "时间   MIN"},
    {K::Label, "Label5", kOne, 1, nullptr, 16200, 9360, 900, 270, 0, 0},
    {K::Label, "Label10", kOne, 1, nullptr, 16200, 9660, 900, 270, 0, 0},
    {K::Label, "Label11", kOne, 1, nullptr, 16200, 9960, 900, 270, 0, 0},
    {K::Label, "Label4", kOne, 1, nullptr, 17200, 9360, 1900, 270, 0, 0, "当前程序曲线："},
    {K::Label, "Label7", 0, 1, nullptr, 17200, 9660, 1900, 270, 0, 0, "温度  ℃ "},

    {K::Button, "Command1A", kOne, 1, nullptr, 18000, 10110, 1700, 450, 0, 0, "上传曲线"},
    {K::Button, "Command11", kOne, 1, nullptr, 19860, 10110, 1500, 450, 0, 0, " Esc 返回"},
    {K::Status, "StatusBar1", kOne, 1, nullptr, 0, 11400, kClientWidth, 300, 0, 0},
    // Last, so that it lies over the grid.
    {K::Editor, "Text1", kOne, 1, nullptr, 0, 0, 750, 285, 0, 0, "", kEditorBack},
};

const Group kGroups[] = {
    {{60, 1080}, {1170, 1440}, {2670, 600}, {3300, 630}},
    {{3990, 1290}, {5310, 900}, {6240, 660}, {6930, 630}},
    {{7620, 1380}, {9030, 1230}, {10290, 690}, {11010, 630}},
    {{11700, 1470}, {13200, 1020}, {14250, 750}, {15030, 870}},
};

constexpr const char* kCurves[] = {"0 ", "1 ", "2 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 "};
constexpr const char* kWaitTypes[] = {"0:禁止 ", "1:下偏差等待 ", "2:上偏差等待 ", "3:偏差带等待 "};
constexpr const char* kTimeUnits[] = {"0:小时 ", "1:分钟 ", "2:秒 "};
constexpr const char* kPowerFailure[] = {"0:来电继续 ", "1:来电停止 ", "2:来电从第一段运行 ",
                                         "3:无偏差继续运行，有偏差停 ", "4:来电进入暂停 "};
constexpr const char* kStartValues[] = {"0:测量值 ", "1:设定值 "};
constexpr const char* kEndOutputs[] = {"0:输出控制为0 ", "1:保持最后SV控制 "};
constexpr const char* kThirdRow[] = {"0:段号 ", "1:剩余时间 "};

const List kLists[] = {
    {"Combo4", kCurves},   {"CB1", kWaitTypes},  {"CB2", kTimeUnits}, {"CB3", kPowerFailure},
    {"CB4", kStartValues}, {"CB5", kEndOutputs}, {"CB6", kThirdRow},
};

const SegmentColumn kColumns[] = {
    {"温度", -10000, 30000, WholeMainScaled},
    {"时间", 0, 999, Plain},
    {"IO状态 ", 0, 1, Plain},
    {"PID组", 0, 5, Plain},
    {"限幅组", 0, 20, Plain},
    {"NAlm", 0, 1, Plain},
};

constexpr int kColumnWidths[kGridCols] = {550, 750, 750, 800, 750, 800, 750};

} // namespace

std::span<const Placement> placements()
{
    return kPlacements;
}

std::span<const Group> settingGroups()
{
    return kGroups;
}

std::span<const List> lists()
{
    return kLists;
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
