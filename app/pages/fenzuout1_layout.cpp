#include "pages/fenzuout1_layout.h"

namespace fenzuout1_layout {
namespace {

using K = Kind;
constexpr int kOne = -1;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kEditorBack = 0xFFE0C0;

const Placement kPlacements[] = {
    {K::Button, "Command1", kOne, 5520, 6750, 1305, 405, "返回"},
    {K::Combo, "Combo30", kOne, 3900, 90, 2115, 330, ""},
    {K::Grid, "MSFlexGrid1", kOne, 30, 480, 6885, 6135, ""},
    {K::Editor, "Text1", kOne, 0, 0, 1500, 285, "", kEditorBack},
    {K::Label, "Label1", kOne, 1620, 120, 960, 270, "当前功能"},
    {K::Value, "D_4WRWC", 0, 2610, 90, 1200, 330, "", kWhite},
    {K::Label, "Label2", kOne, 120, 6720, 5300, 270,
     "更改数据用鼠标选中单元格，输入数据后按回车确认"},
};

const Column kColumns[] = {
    {"分组号 ", 1000, -1, 0, 0, ParamCoding::Plain},
    {"温度", 1500, 0, -10000, 30000, ParamCoding::WholeMainScaled},
    {"输出上限福", 1500, 1, 0, 100, ParamCoding::Plain},
    {"输出下限福", 1500, 2, 0, 100, ParamCoding::Plain},
    {"PID组", 1200, 3, 0, 5, ParamCoding::Plain},
};

constexpr const char* kEnableEntries[] = {"0:禁止 ", "1:允许 "};

const Panel kStatusPanels[] = {{"当前行", 1200}, {"", 1200}, {"当前列", 1200}, {"", 1200}};

} // namespace

std::span<const Placement> placements()
{
    return kPlacements;
}

std::span<const Column> columns()
{
    return kColumns;
}

std::span<const char* const> enableEntries()
{
    return kEnableEntries;
}

std::span<const Panel> statusPanels()
{
    return kStatusPanels;
}

} // namespace fenzuout1_layout
