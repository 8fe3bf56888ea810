/*
 * Holds the two trend kinds as constant tables for the shared chart code: their record ring and
 * new-record flag, live label steps, fixed-axis offset, captions, and whether the Y-range editor
 * hides.
 */
#include "trend/trend_kind.h"

#include "core/state.h"

namespace trend {

// The fast kind keeps its Y-range editor shown after each accepted range.
const TrendKind kFastTrend{
    .ring = &schema::kFastRing,
    .newRecord = &NewRecFast,
    .liveStep7 = 1,
    .liveStep8 = 2,
    .fixedOffset = 625,
    .rangeCaption = "Range",
    .percentLabels = {"-10", "10", "30", "50", "70", "90", "110"},
    .yMaxCaption = "Y轴最大值",
    .yMinCaption = "Y轴最小值",
    .keyCaptions = {"F1 Zoom out", "F2 Zoom in", "F3 Print", "F4 Gauge", "F5 Select", "F6 Left",
                    "F7 Right"},
    .editorHides = false,
};

// The slow kind's live labels are ten times sparser, and its fixed axis has no offset.
const TrendKind kSlowTrend{
    .ring = &schema::kSlowRing,
    .newRecord = &NewRecSlow,
    .liveStep7 = 10,
    .liveStep8 = 20,
    .fixedOffset = 0,
    .rangeCaption = "量程",
    .percentLabels = {"0", "20", "40", "60", "80", "100", "120"},
    .yMaxCaption = "Y最大",
    .yMinCaption = "Y最小",
    .keyCaptions = {"F1 缩小", "F2 放大", "F3 打印", "F4 标尺", "F5 选择", "F6 左移", "F7 右移"},
    .editorHides = true,
};

} // namespace trend
