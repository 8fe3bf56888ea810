#include "trend/trend_chart.h"

#include "platform/db.h"
#include "platform/picture_box.h"
#include "record/recording.h"

#include <QLabel>

#include <algorithm>

namespace trend {

const std::array<Curve, 6> kCurves{{
    {recordedChannel("SV"), 2, 0xFF004000, CurveAxis::Shared},
    {recordedChannel("PV"), 2, 0xFFFF0000, CurveAxis::Shared},
    {recordedChannel("OP"), 1, 0xFF808000, CurveAxis::Fixed},
    {recordedChannel("PV1"), 1, 0xFFFF00FF, CurveAxis::Shared},
    {recordedChannel("PV2"), 1, 0xFFC04000, CurveAxis::Fixed},
    {recordedChannel("SV1"), 1, 0xFF0000FF, CurveAxis::Shared},
}};

namespace {

bool inPoints(int n)
{
    return n >= 0 && n < kPoints;
}

void setCaption(QLabel* label, const QString& text)
{
    if (label) label->setText(text);
}

// A value column of the current row: no value for a NULL, `otherwise` when
// the field cannot be read.
float recordValue(const DbRecordset& rs, int column, float otherwise)
{
    if (rs.fieldIsNull(column)) return kNoValue;
    return rs.fieldSingle(column).value_or(otherwise);
}

} // namespace

TrendChart::TrendChart(const TrendKind& kind) : kind_(kind)
{
    SetZoom();
}

RecordStamp TrendChart::stamp(int n) const
{
    if (!inPoints(n)) return {};
    return {TrendDate[n], TrendTime[n]};
}

void TrendChart::ClearPoints()
{
    for (int n = 0; n < kPoints - 1; ++n) {
        TrendDate[n] = 0;
        TrendTime[n] = 0;
        for (int c = 0; c <= 8; ++c)
            TrendData[n][c] = 0;
    }
}

void TrendChart::SetZoom()
{
    if (const ZoomLevel* level = zoomLevel(Zoom)) {
        XStep = level->xStep;
        FirstIdx = level->firstIdx;
    }
}

TrendChart::HistoryBlock TrendChart::historyBlock()
{
    if (WinEnd >= WinSpan) {
        WinStart = WinEnd - WinSpan;
        return {false, WinEnd, WinStart + 1};
    }
    // The block wraps across the end of the ring: the newest ids from 1 on,
    // the oldest ones below 65500.
    WinStart = ID_RING - (WinSpan - WinEnd);
    return {true, WinEnd + 1, WinStart};
}

void TrendChart::LoadHistory(DbRecordset& rs)
{
    ClearPoints();
    std::fill(GapMark, GapMark + kPoints - 1, int16_t{0});
    const int last = std::min<int32_t>(WinSpan, kPoints - 1);
    const HistoryBlock block = historyBlock();
    rs.open(block.wraps ? kind_.ring->wrappedBlock : kind_.ring->block,
            {block.first, block.second});
    rs.moveFirst();
    // A block with fewer rows than ids (a young ring, ids missing) puts them
    // at its end, so that the newest record stands where a full block has it
    // and the view shows it; the points before them hold no record. A failed
    // query leaves every point zero.
    const int firstRow = last - std::min(rs.recordCount().value_or(0), last) + 1;
    // A point without a record draws no curve: point 0, which no load
    // fills, and those before the first row.
    std::fill_n(TrendData[0], kChannels, kNoValue);
    for (int n = 1; n <= last; ++n) {
        if (n < firstRow) std::fill_n(TrendData[n], kChannels, kNoValue);
        if (n >= firstRow) {
            TrendDate[n] = rs.fieldDouble(schema::kDateColumn).value_or(TrendDate[n]);
            TrendTime[n] = rs.fieldDouble(schema::kTimeColumn).value_or(TrendTime[n]);
            for (int c = 0; c < schema::kValueColumns; ++c)
                TrendData[n][c] = recordValue(rs, schema::kFirstValueColumn + c, TrendData[n][c]);
            rs.moveNext();
        }
        if (isGap(TrendTime[n], TrendTime[n - 1])) GapMark[n] = static_cast<int16_t>(n);
    }
    rs.close();
    const RecordStamp first = stamp(FirstIdx);
    setCaption(clockDate, labelDate(first));
    setCaption(clockTime, labelTime(first));
}

void TrendChart::DrawGrid()
{
    if (!pt) return;
    pt->setDrawWidth(1);
    pt->setForeColor(kGridColour);
    pt->setBackColor(kPlotBackColour);
    pt->setDrawStyle(DrawStyle::Dot);
    const double w = pt->scaleWidth(), h = pt->scaleHeight();
    const QRgb c = pt->foreColor();
    pt->line(0, 0, w, 0, c);
    pt->line(0, 7500, w, 7500, c);
    for (int i = 0; i <= 24; ++i)
        pt->line(0, gridRowY(i), w, gridRowY(i), c);
    pt->line(8, 0, 8, h, c);
    pt->line(9000, 0, 9000, h, c);
    for (int i = 0; i <= 32; ++i)
        pt->line(375 * i, 0, 375 * i, h, c);
}

void TrendChart::setTimeLabels()
{
    for (int j = 0; j < 9; ++j) {
        const RecordStamp s = stamp(labelPoint(j, Zoom, FirstIdx));
        setCaption(Label4[j], labelTime(s));
        setCaption(Label7[j], labelDate(s));
    }
    if (WinSpan >= 320) return;
    // In the live view labels 7 and 8 stand where records are still to come:
    // until its record has come, each shows the time it will have, counted
    // from the record at label 6.
    const std::array<std::pair<int, int>, 2> live{{{7, kind_.liveStep7}, {8, kind_.liveStep8}}};
    const RecordStamp six = stamp(labelPoint(6, Zoom, FirstIdx));
    for (const auto& [j, k] : live) {
        if (labelPoint(j, Zoom, FirstIdx) <= AppendIdx || !hasRecord(six)) continue;
        const RecordStamp s = liveLabelStamp(six, Zoom, k);
        setCaption(Label4[j], timeText(s.time));
        setCaption(Label7[j], dateText(s.date));
    }
}

void TrendChart::drawGapMarkers()
{
    pt->setDrawWidth(1);
    pt->setDrawStyle(DrawStyle::Dash);
    const int last = Zoom * 60 + LiveCount - kLiveSpan;
    for (int i = 1; i <= last; ++i) {
        const int n = FirstIdx + i;
        if (!inPoints(n)) break;
        if (GapMark[n] > 0) {
            const double x = static_cast<double>(XStep) * i;
            pt->line(x, 0, x, 9000, kGapColour);
        }
    }
}

double TrendChart::curveY(const Curve& curve, float v, const YScale& shared, double h) const
{
    if (curve.axis == CurveAxis::Fixed) return percentY(v, h, kind_.fixedOffset);
    return sharedY(v, shared, h);
}

void TrendChart::drawCurves(const YScale& shared)
{
    pt->setDrawStyle(DrawStyle::Solid);
    const double h = pt->scaleHeight();
    const int last = Zoom * 60 + AppendIdx - kLiveSpan;
    for (int i = 1; i <= last; ++i) {
        const int a = FirstIdx + i - 1, b = FirstIdx + i;
        if (!inPoints(a) || !inPoints(b)) break;
        const double x1 = roundEven((i - 1) * static_cast<double>(XStep));
        const double x2 = roundEven(i * static_cast<double>(XStep));
        for (const Curve& curve : kCurves) {
            const float va = TrendData[a][curve.channel], vb = TrendData[b][curve.channel];
            // A point without a value breaks its curve.
            if (!hasValue(va) || !hasValue(vb)) continue;
            pt->setDrawWidth(curve.width);
            pt->line(x1, curveY(curve, va, shared, h), x2, curveY(curve, vb, shared, h),
                     curve.colour);
        }
    }
}

void TrendChart::DrawTrend(const YScale& shared)
{
    setTimeLabels();
    if (!pt) return;
    drawGapMarkers();
    drawCurves(shared);
}

void TrendChart::RedrawChart(const YScale& shared)
{
    if (pt) pt->cls();
    DrawGrid();
    SetZoom();
    DrawTrend(shared);
}

} // namespace trend
