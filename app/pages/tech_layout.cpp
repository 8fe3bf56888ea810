/*
 * Holds the constant tables behind the tech_layout accessors: the four column groups of the
 * settings frame, the six segment-grid columns, each tied to a register field and to the Tech
 * array holding that field per segment, and the grid's column widths. Each accessor returns a span
 * over its constexpr array.
 */
#include "pages/tech_layout.h"

#include "pages/tech.h"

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

consteval const regmap::Register* field(std::string_view name)
{
    // Being consteval, this lookup runs only at compile time, so each column's register is
    // resolved by name before the program starts.
    return &regmap::kCurveSegments.field(name);
}

constexpr SegmentColumn kColumns[] = {
    {"温度", field("Temperature"), &Tech::SegTemp},
    {"时间", field("Time"), &Tech::SegTime},
    {"IO状态 ", field("IO"), &Tech::SegIO},
    {"PID组", field("PidGroup"), &Tech::SegPidGroup},
    {"限幅组", field("LimitGroup"), &Tech::SegLimitGroup},
    {"NAlm", field("NAlm"), &Tech::SegNAlm},
};
// Column 0 is the segment number, so adding a column here without raising kGridCols stops the
// build.
static_assert(std::size(kColumns) + 1 == kGridCols);

constexpr int kColumnWidths[kGridCols] = {550, 750, 750, 800, 750, 800, 750};

} // namespace

std::span<const layout_table::RowColumns> settingGroups()
{
    return kGroups;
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
