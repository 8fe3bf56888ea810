#include "pages/fenzuout1_layout.h"

namespace fenzuout1_layout {
namespace {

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
