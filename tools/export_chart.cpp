#include "export_chart.h"

#include "export_csv.h"
#include "trend/trend_axis.h"
#include "trend/trend_chart.h"
#include "trend/value_names.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace exporter {

namespace {

constexpr int kLeft = 100, kTop = 60, kColumns = 1400, kBottom = 810;
constexpr int kRight = kLeft + kColumns - 1;
constexpr QRgb kPageColour = 0xFFFFFFFF, kTextColour = 0xFF000000;
constexpr int kFontPixels = 14;
// Records this far apart or more are not joined: the recording stopped.
constexpr Seconds kGapSeconds = 5 * 60;
// The fixed percent axis spans 120 %, labelled every 20 %.
constexpr double kPercentSpan = 120, kPercentStep = 20;

// The curves of the chart: those of PV, OP and SV, in the trend windows'
// order and pens.
std::vector<trend::Curve> chartCurves()
{
    std::vector<trend::Curve> curves;
    for (const trend::Curve& c : trend::kCurves)
        if (c.channel <= 2) curves.push_back(c);
    return curves;
}

// 1, 2 or 5 times a power of ten, the least that is at least x (> 0).
double roundStep(double x)
{
    const double power = std::pow(10.0, std::floor(std::log10(x)));
    for (double m : {1.0, 2.0, 5.0})
        if (x <= m * power * (1 + 1e-9)) return m * power;
    return 10 * power;
}

// The time steps between labels: the first that gives at most eight labels.
constexpr Seconds kTimeSteps[] = {1,     2,     5,     10,    15,        30,       60,
                                  120,   300,   600,   900,   1800,      3600,     7200,
                                  10800, 21600, 43200, 86400, 2 * 86400, 7 * 86400};

} // namespace

Chart::Chart(const trend::TrendKind& ring, Seconds from, Seconds to)
    : ring_(ring), from_(from), to_(std::max(from, to)), curves_(chartCurves()),
      slots_(curves_.size(), std::vector<Slot>(kColumns))
{
}

int Chart::column(Seconds when) const
{
    if (to_ == from_) return 0;
    const double c = double(when - from_) * (kColumns - 1) / double(to_ - from_);
    return std::clamp(int(std::lround(c)), 0, kColumns - 1);
}

void Chart::add(const Record& record)
{
    const int c = column(record.when);
    for (size_t k = 0; k < curves_.size(); ++k) {
        const auto& value = record.values[size_t(curves_[k].channel)];
        if (!value || !std::isfinite(*value)) continue;
        Slot& s = slots_[k][size_t(c)];
        if (!s.filled) {
            s = {true, *value, *value, *value, *value, record.when, record.when};
            continue;
        }
        s.least = std::min(s.least, *value);
        s.greatest = std::max(s.greatest, *value);
        s.last = *value;
        s.lastAt = record.when;
    }
}

int Chart::ValueAxis::steps() const
{
    return int(std::lround((top - bottom) / step));
}

double Chart::ValueAxis::y(double v) const
{
    return kBottom - (v - bottom) / (top - bottom) * (kBottom - kTop);
}

Chart::ValueAxis Chart::sharedAxis() const
{
    double least = INFINITY, greatest = -INFINITY;
    for (size_t k = 0; k < curves_.size(); ++k) {
        if (curves_[k].axis != trend::CurveAxis::Shared) continue;
        for (const Slot& s : slots_[k]) {
            if (!s.filled) continue;
            least = std::min(least, double(s.least));
            greatest = std::max(greatest, double(s.greatest));
        }
    }
    if (least > greatest) return {0, 100, 20}; // nothing to show
    if (least == greatest) {
        least -= 1;
        greatest += 1;
    }
    const double step = roundStep((greatest - least) / 5);
    return {std::floor(least / step) * step, std::ceil(greatest / step) * step, step};
}

Chart::ValueAxis Chart::opAxis() const
{
    const double bottom = -ring_.fixedOffset / trend::kPercentScale;
    return {bottom, bottom + kPercentSpan, kPercentStep};
}

QImage Chart::draw(const QString& title) const
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(kPageColour);
    QPainter p(&image);
    QFont font = p.font();
    font.setPixelSize(kFontPixels);
    p.setFont(font);
    const ValueAxis shared = sharedAxis();
    drawGrid(p, shared);
    drawCurves(p, shared);
    drawTimeAxis(p);
    drawValueAxes(p, shared);
    drawLegend(p, title);
    return image;
}

// The plot in the trend windows' colours, a dotted row at each label of the
// left axis.
void Chart::drawGrid(QPainter& p, const ValueAxis& shared) const
{
    p.fillRect(QRect(QPoint(kLeft, kTop), QPoint(kRight, kBottom)), QColor(trend::kPlotBackColour));
    p.setPen(QPen(QColor(trend::kGridColour), 1, Qt::DotLine));
    for (int i = 0; i <= shared.steps(); ++i) {
        const int y = int(std::lround(shared.y(shared.bottom + i * shared.step)));
        p.drawLine(kLeft, y, kRight, y);
    }
}

// Each column is drawn from its least to its greatest value and joined from
// the column before, unless the recording stopped in between.
void Chart::drawCurves(QPainter& p, const ValueAxis& shared) const
{
    const ValueAxis op = opAxis();
    const auto& curves = curves_;
    p.setClipRect(QRect(QPoint(kLeft, kTop), QPoint(kRight, kBottom)));
    for (size_t k = 0; k < curves.size(); ++k) {
        const ValueAxis& axis = curves[k].axis == trend::CurveAxis::Shared ? shared : op;
        p.setPen(QPen(QColor(curves[k].colour), curves[k].width, Qt::SolidLine, Qt::SquareCap));
        const Slot* before = nullptr;
        int beforeX = 0;
        for (int c = 0; c < kColumns; ++c) {
            const Slot& s = slots_[k][size_t(c)];
            if (!s.filled) continue;
            const int x = kLeft + c;
            const QPointF low(x, std::round(axis.y(s.least)));
            const QPointF high(x, std::round(axis.y(s.greatest)));
            if (before && s.firstAt - before->lastAt < kGapSeconds)
                p.drawLine(QPointF(beforeX, std::round(axis.y(before->last))),
                           QPointF(x, std::round(axis.y(s.first))));
            if (low == high)
                p.drawPoint(low);
            else
                p.drawLine(low, high);
            before = &s;
            beforeX = x;
        }
    }
    p.setClipping(false);
}

// Labels at round times of the day: the time, and the date under the first
// label and wherever the day changes.
void Chart::drawTimeAxis(QPainter& p) const
{
    const Seconds span = to_ - from_;
    Seconds step = kTimeSteps[std::size(kTimeSteps) - 1];
    for (Seconds s : kTimeSteps) {
        if (span / s <= 8) {
            step = s;
            break;
        }
    }
    QString lastDate;
    const Seconds firstTick = (from_ + step - 1) / step * step;
    for (Seconds t = firstTick; t <= to_; t += step) {
        const int x = kLeft + column(t);
        p.setPen(QPen(QColor(trend::kGridColour), 1, Qt::DotLine));
        p.drawLine(x, kTop, x, kBottom);
        p.setPen(QColor(kTextColour));
        p.drawLine(x, kBottom, x, kBottom + 5);
        const QDateTime when = Clock::fromStamp(toStamp(t));
        const QString time = when.time().toString(step < 60 ? "HH:mm:ss" : "HH:mm");
        const QRect below(x - 60, kBottom + 8, 120, kFontPixels + 4);
        p.drawText(below, Qt::AlignHCenter | Qt::AlignTop, time);
        const QString date = when.date().toString("yyyy-MM-dd");
        if (date != lastDate)
            p.drawText(below.translated(0, kFontPixels + 4), Qt::AlignHCenter | Qt::AlignTop, date);
        lastDate = date;
    }
    p.drawRect(QRect(QPoint(kLeft, kTop), QPoint(kRight, kBottom)));
}

// PV and SV in their units on the left, OP in percent on the right.
void Chart::drawValueAxes(QPainter& p, const ValueAxis& shared) const
{
    p.setPen(QColor(kTextColour));
    for (int i = 0; i <= shared.steps(); ++i) {
        const double v = shared.bottom + i * shared.step;
        const int y = int(std::lround(shared.y(v)));
        p.drawLine(kLeft - 5, y, kLeft, y);
        const double shown = std::fabs(v) < shared.step / 1e6 ? 0 : v;
        p.drawText(QRect(0, y - 10, kLeft - 8, 20), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(shown, 'g', 7));
    }
    const ValueAxis op = opAxis();
    for (size_t i = 0; i < ring_.percentLabels.size(); ++i) {
        const int y = int(std::lround(op.y(op.bottom + op.step * double(i))));
        p.drawLine(kRight, y, kRight + 5, y);
        p.drawText(QRect(kRight + 8, y - 10, 60, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8(ring_.percentLabels[i]));
    }
    p.drawText(QRect(kRight + 8, kTop - 30, 90, 20), Qt::AlignLeft | Qt::AlignVCenter, "%");
}

void Chart::drawLegend(QPainter& p, const QString& title) const
{
    p.setPen(QColor(kTextColour));
    p.drawText(QRect(kLeft, 10, 900, 30), Qt::AlignLeft | Qt::AlignVCenter, title);
    int x = kRight - 360;
    for (const trend::Curve& c : curves_) {
        p.setPen(QPen(QColor(c.colour), c.width));
        p.drawLine(x, 25, x + 30, 25);
        p.setPen(QColor(kTextColour));
        p.drawText(QRect(x + 36, 10, 80, 30), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8(trend::kValueNames[size_t(c.channel)]));
        x += 120;
    }
}

} // namespace exporter
