#include "trend/trend_kind.h"

#include "core/state.h"

namespace trend {

const TrendKind kFastTrend{
    "pv_data",
    "w_id",
    0,
    &NewRecFast,
    1,
    2,
    625,
    "Range",
    {"-10", "10", "30", "50", "70", "90", "110"},
    "Y轴最大值",
    "Y轴最小值",
    {"F1 Zoom out", "F2 Zoom in", "F3 Print", "F4 Gauge", "F5 Select", "F6 Left", "F7 Right"},
    false,
};

const TrendKind kSlowTrend{
    "lpv_wdjl",
    "lw_id",
    2,
    &NewRecSlow,
    10,
    20,
    0,
    "量程",
    {"0", "20", "40", "60", "80", "100", "120"},
    "Y最大",
    "Y最小",
    {"F1 缩小", "F2 放大", "F3 打印", "F4 标尺", "F5 选择", "F6 左移", "F7 右移"},
    true,
};

} // namespace trend
