// The curve preview of the program page: a dotted background grid, a dashed
// line at each segment's end and a ramp per segment, scaled to the program.
#include "pages/tech.h"

#include "core/numbers.h"
#include "core/register_map.h"
#include "core/state.h"

#include <string_view>

namespace {

struct Pen {
    int width;
    QRgb colour;
    DrawStyle style;
};
constexpr Pen kGridPen{1, qRgb(0x40, 0x40, 0x00), DrawStyle::Dot};
constexpr Pen kSegmentEndPen{1, qRgb(0x00, 0xFF, 0x00), DrawStyle::Dash};
constexpr Pen kRampPen{2, qRgb(0xFF, 0x00, 0x00), DrawStyle::Solid};

constexpr int kAxisWidth = 15000; // twips of the time axis: 15 steps of 1000
constexpr int kAxisHeight = 9000; // twips of the temperature axis
constexpr double kHeadroom = 1.2; // the span takes 1 / 1.2 of the height
constexpr int kTimeSteps = 15;
constexpr int kTemperatureLabels = 10;

void usePen(Canvas& canvas, const Pen& pen)
{
    canvas.setDrawWidth(pen.width);
    canvas.setForeColor(pen.colour);
    canvas.setDrawStyle(pen.style);
}

// A line in the pen's colour, the picture's foreground colour.
void penLine(Canvas& canvas, double x1, double y1, double x2, double y2)
{
    canvas.line(x1, y1, x2, y2, canvas.foreColor());
}

consteval int elementOf(const regmap::Block& block, std::string_view name)
{
    return block.element(regmap::named(block, name).number);
}

// The curve starts from the set value when its start-value setting is not 0,
// from the measured value otherwise.
constexpr int kStartValueSetting = elementOf(regmap::kCurveSettings, "StartValue");
constexpr int kSetValue = elementOf(regmap::kProcessValues, "SV");
constexpr int kMeasuredValue = elementOf(regmap::kProcessValues, "PV");

// A 16-bit field keeps its value when the new one does not fit.
void store16(int16_t& field, int64_t value)
{
    if (value >= INT16_MIN && value <= INT16_MAX) field = static_cast<int16_t>(value);
}

} // namespace

void Tech::setUpPreview()
{
    pt1->setScaleSize(tech_layout::kPictureWidth, tech_layout::kPictureHeight);
    drawPreview();
}

void Tech::drawPreview()
{
    previewCanvas().cls();
    DrawCurveGrid();
    DrawTimeAxis();
    DrawCurve();
}

void Tech::DrawCurveGrid()
{
    Canvas& canvas = previewCanvas();
    usePen(canvas, kGridPen);
    for (int i = 0; i <= 45; ++i)
        penLine(canvas, 0, 200 * i, canvas.scaleWidth(), 200 * i);
    for (int k = 0; k <= 15; ++k) {
        const double x = k == 0 ? 2 : 1000 * k;
        penLine(canvas, x, 0, x, canvas.scaleHeight());
    }
}

void Tech::DrawTimeAxis()
{
    int32_t total = 0;
    for (int s = 1; s <= tech_layout::kSegments; ++s)
        total += SegTime[s];
    const int32_t step = total / kTimeSteps + 1;
    for (int k = 0; k <= kTimeSteps; ++k)
        Label8(k).setText(integerText(k * step));
    if (step != 0) CurveXScale = static_cast<float>(double(kAxisWidth) / (kTimeSteps * step));
}

void Tech::DrawCurve()
{
    Canvas& canvas = previewCanvas();
    if (CurveSpan != 0) CurveYScale = static_cast<float>(kAxisHeight / (CurveSpan * kHeadroom));
    const double xScale = CurveXScale;
    const double yScale = CurveYScale;
    const double h = canvas.scaleHeight();
    int32_t t = 0;
    for (int s = 1; s <= tech_layout::kSegments; ++s) {
        t += SegTime[s];
        usePen(canvas, kSegmentEndPen);
        penLine(canvas, xScale * t, 0, xScale * t, kAxisHeight);
        usePen(canvas, kRampPen);
        if (CurveMinTemp == 0)
            CurveYOffset = 0;
        else if (const auto offset = roundHalfEven<int16_t>(CurveMinTemp * yScale))
            CurveYOffset = *offset;
        const auto x1 = roundHalfEven<int32_t>(xScale * (t - SegTime[s]));
        const auto x2 = roundHalfEven<int32_t>(xScale * t);
        const auto from = roundHalfEven<int32_t>(SegTemp[s - 1] * yScale);
        const auto to = roundHalfEven<int32_t>(SegTemp[s] * yScale);
        if (x1 && x2 && from && to)
            penLine(canvas, *x1, h + CurveYOffset - *from, *x2, h + CurveYOffset - *to);
    }
}

// The start value, extremes and temperature labels that the next drawing
// uses: after a change the preview takes its final form in the second tick.
void Tech::computePreviewScale()
{
    if (const auto start = roundHalfEven<int32_t>(
            SettingsBuf[kStartValueSetting] != 0 ? PVarr[kSetValue] : PVarr[kMeasuredValue]))
        SegTemp[0] = *start;
    store16(CurveMaxTemp, SegTemp[1]);
    store16(CurveMinTemp, SegTemp[1]);
    for (int s = 1; s <= tech_layout::kSegments; ++s) {
        if (SegTemp[s] > CurveMaxTemp) store16(CurveMaxTemp, SegTemp[s]);
        if (SegTemp[s] < CurveMinTemp) store16(CurveMinTemp, SegTemp[s]);
    }
    Label5->setText(integerText(CurveMaxTemp));
    Label10->setText(integerText(CurveMinTemp));
    store16(CurveSpan, std::abs(int32_t(CurveMaxTemp) - int32_t(CurveMinTemp)));
    CurveYStep = static_cast<float>(CurveSpan * kHeadroom / 9);
    Label11->setText(singleText(CurveYStep));
    for (int k = 0; k < kTemperatureLabels; ++k)
        Label6(k).setText(zeroPaddedText(CurveMinTemp + k * double(CurveYStep), 5));
}
