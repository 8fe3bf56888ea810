// The trend chart's arithmetic apart from painting: zoom levels, grid rows,
// the value-to-y mappings, label points and times, the Y-axis label values
// and the ruler cursor's point. Coordinates are twips, y grows downward.
#pragma once

#include "platform/clock.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <limits>

namespace trend {

// Number of points of a trend window (0..322) and of channels per point.
inline constexpr int kPoints = 323;
inline constexpr int kChannels = 25;
// Points 1..241 of the live view come from the database, later ones live.
inline constexpr int kLiveSpan = 241;
inline constexpr int kPageSpan = 321;
inline constexpr int kPageRecords = 60;
// Fixed axis of OP and PV2: 7500 twips for 120 units.
inline constexpr double kPercentScale = 62.5;

// A channel of a point without a value (a record that holds none, a live
// point the poll could not read): no curve segment leads to or from it.
inline constexpr float kNoValue = std::numeric_limits<float>::quiet_NaN();
inline bool hasValue(float v)
{
    return !std::isnan(v);
}
// Whether a point holds a record: one that holds none (an empty ring, the
// part of a young ring before its first record) keeps day 0 at midnight, as
// ClearPoints leaves it, which no record has.
inline bool hasRecord(const RecordStamp& s)
{
    return s.date != 0 || s.time != 0;
}

struct ZoomLevel {
    int16_t zoom;
    float xStep;      // twips per point
    int16_t firstIdx; // point at the left edge
};

// The zoom level's row, or nullptr for a zoom outside 1..4.
const ZoomLevel* zoomLevel(int zoom);

// A coordinate rounded to whole twips, a half going to the even neighbour.
// Unlike the rounding to integers it takes values of any size: what lies
// far off the plot is clipped by the picture box, not refused.
double roundEven(double x);

// Whether a record at time of day `time` starts after a gap in the recording
// when the one before it was at `previous`: five minutes or more apart.
bool isGap(double time, double previous);

// y of grid row i (0..24): 312.5 twips apart, rounded to whole twips.
int gridRowY(int i);

// The shared Y range as drawing scale: twips per unit and the offset that
// puts yMin on the base line. The offset is a 32-bit value, so a wide range
// draws where it belongs and the picture box clips it.
struct YScale {
    float scaleY = 0;
    int32_t offset = 0;
};
YScale sharedScale(int ySpan, int yMin);

// y of value v on the shared range, with base line h.
double sharedY(float v, const YScale& scale, double h);
// y of value v on the fixed percent axis, raised by `offset` twips.
double percentY(float v, double h, double offset);

// Point drawn at time label j (0..8), the one the ruler cursor reads there.
int labelPoint(int j, int zoom, int firstIdx);

// The date and time `k` steps of zoom x 10 records after `last`, as the live labels 7
// and 8 show it (k = 1, 2 for one-second records, 10, 20 for ten-second ones).
RecordStamp liveLabelStamp(RecordStamp last, int zoom, int k);

// The labels of each Y axis, one at every grid line from the bottom up.
inline constexpr int kYAxisLabels = 7;
// Value of Y-axis label k (0 at the bottom .. kYAxisLabels - 1 at the top).
int32_t yAxisLabel(int k, int ySpan, int yMin);

// Point under the ruler cursor at slider value v.
int cursorPoint(int v, float xStep, int firstIdx);

// "HH:mm:ss" of a fraction of a day, rounded to the whole second.
QString timeText(double time);
// The locale's short date of an OLE Automation day number.
QString dateText(double date);
// The texts of a point's labels: its time and date, or none for a point
// that holds no record.
QString labelTime(const RecordStamp& s);
QString labelDate(const RecordStamp& s);

} // namespace trend
