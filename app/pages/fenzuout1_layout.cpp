/*
 * Holds the page's grid columns, enable-list entries and status-bar panels as static tables and
 * hands them out as spans. Every column except the group-number column names its group field,
 * looked up by name during compilation.
 */
#include "pages/fenzuout1_layout.h"

namespace fenzuout1_layout {
namespace {

consteval const regmap::Register* field(std::string_view name)
{
    return &regmap::kLimitGroups.field(name);
}

constexpr Column kColumns[] = {
    {"分组号 ", 1000, nullptr},           {"温度", 1500, field("Temperature")},
    {"输出上限福", 1500, field("Upper")}, {"输出下限福", 1500, field("Lower")},
    {"PID组", 1200, field("PidGroup")},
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
