// The trend chart that both trend windows carry: the point arrays of one
// window, its window settings, and the routines that load the points and draw
// them on the plot.
#pragma once

#include "trend/trend_axis.h"
#include "trend/trend_kind.h"

#include <QRgb>
#include <QString>
#include <array>
#include <cstdint>

class Canvas;
class DbRecordset;
class QLabel;

namespace trend {

// A curve: which channel, with which pen, on which axis.
enum class CurveAxis { Shared, Fixed };
struct Curve {
    int channel;
    int width;
    QRgb colour;
    CurveAxis axis;
};
// The curves in the order they are drawn.
extern const std::array<Curve, 6> kCurves;

inline constexpr QRgb kGridColour = 0xFFFF80FF;
inline constexpr QRgb kPlotBackColour = 0xFFC0FFFF;
inline constexpr QRgb kGapColour = 0xFFFFFF00;

class TrendChart {
public:
    explicit TrendChart(const TrendKind& kind);

    const TrendKind& kind() const { return kind_; }

    // Window settings.
    int16_t Zoom = 1;
    float XStep = 150;
    int16_t FirstIdx = 180;
    int32_t WinEnd = 0;
    int32_t WinSpan = kLiveSpan;
    int32_t WinStart = 0;
    int32_t LiveCount = kLiveSpan;
    int32_t AppendIdx = kLiveSpan;

    // Point arrays: point n is the n-th record of the loaded block.
    float TrendData[kPoints][kChannels] = {};
    double TrendTime[kPoints] = {};
    double TrendDate[kPoints] = {};
    int16_t GapMark[kPoints] = {};

    // What the routines write on: the plot, the time and date labels under it
    // (items 0..8), and the date and time of Label2 items 9 and 10.
    Canvas* pt = nullptr;
    std::array<QLabel*, 9> Label4{};
    std::array<QLabel*, 9> Label7{};
    QLabel* clockDate = nullptr;
    QLabel* clockTime = nullptr;

    // Zeroes points 0..321.
    void ClearPoints();
    // XStep and FirstIdx from Zoom; a zoom outside 1..4 changes nothing.
    void SetZoom();
    // The block of WinSpan records that ends at id WinEnd: the ids between
    // `first` and `second` (in either order), or all but those when the block
    // wraps across the end of the ring. Sets WinStart.
    struct HistoryBlock {
        bool wraps;
        int32_t first, second;
    };
    HistoryBlock historyBlock();
    // Loads that block through `rs` into points 1..WinSpan in time order,
    // marks the gaps and sets the clock labels to the first point shown.
    // Fewer rows than WinSpan fill the last points, the newest at WinSpan. A
    // failing step is skipped; points with no row (and point 0) keep day 0
    // at midnight and hold no value: they draw no curve and show no time.
    void LoadHistory(DbRecordset& rs);
    // Grid and plot colours.
    void DrawGrid();
    // Time and date labels, gap markers and curves, on the shared Y range.
    void DrawTrend(const YScale& shared);
    // Clear, grid, zoom, trend.
    void RedrawChart(const YScale& shared);

    // The stamp of point n (0 for an index outside the arrays).
    RecordStamp stamp(int n) const;

private:
    void setTimeLabels();
    void drawGapMarkers();
    void drawCurves(const YScale& shared);
    double curveY(const Curve& curve, float v, const YScale& shared, double h) const;

    const TrendKind& kind_;
};

} // namespace trend
