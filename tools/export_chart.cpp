#include "export_chart.h"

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

// The steps between time labels, the first that gives at most kMostSteps of
// the span: seconds, then whole months from the first of a month (a month
// counted as the mean month of the calendar to choose one).
struct TimeStep {
    Seconds seconds;
    int months;
    Seconds length() const { return months ? months * Seconds(2629746) : seconds; }
};
constexpr Seconds kHour = 3600, kDay = 24 * kHour;
constexpr TimeStep kTimeSteps[] = {
    {1, 0},        {2, 0},         {5, 0},         {10, 0},        {15, 0},         {30, 0},
    {60, 0},       {120, 0},       {300, 0},       {600, 0},       {900, 0},        {1800, 0},
    {kHour, 0},    {2 * kHour, 0}, {3 * kHour, 0}, {6 * kHour, 0}, {12 * kHour, 0}, {kDay, 0},
    {2 * kDay, 0}, {7 * kDay, 0},  {0, 1},         {0, 2},         {0, 3},          {0, 6},
    {0, 12},       {0, 24},        {0, 60},        {0, 120},       {0, 240},        {0, 600},
    {0, 1200},     {0, 2400},      {0, 6000},      {0, 12000},     {0, 24000},
};
constexpr Seconds kMostSteps = 8;
// A label is this wide; no more labels than the plot's width holds.
constexpr int kLabelWidth = 120;
constexpr size_t kMostLabels = kColumns / kLabelWidth;

TimeStep stepFor(Seconds span)
{
    for (const TimeStep& s : kTimeSteps)
        if (span / s.length() <= kMostSteps) return s;
    return kTimeSteps[std::size(kTimeSteps) - 1];
}

// The instant of a local time at which a label stands: its first pass, and
// for a time the clocks skip the instant they skip to.
std::optional<Seconds> labelInstant(Seconds local)
{
    const Readings r = readingsOf(local);
    if (r.count == 0) return local - offsetAt(local - kDay);
    return local - r.offsets[0];
}

// Labels at round instants of the span: steps of an hour or less from the
// instant (round local times in any zone whose offset is whole hours; the
// hour that comes twice is labelled twice), longer ones from local times.
std::vector<Seconds> labelTimes(Seconds from, Seconds to, const TimeStep& step)
{
    std::vector<Seconds> at;
    const auto keep = [&](std::optional<Seconds> t) {
        if (t && *t >= from && *t <= to) at.push_back(*t);
    };
    if (step.months == 0 && step.seconds <= kHour) {
        for (Seconds t = (from + step.seconds - 1) / step.seconds * step.seconds; t <= to;
             t += step.seconds)
            keep(t);
    } else if (step.months == 0) {
        const Seconds first = (from + offsetAt(from) - kDay) / step.seconds * step.seconds;
        for (Seconds local = first; local <= to + offsetAt(to) + kDay; local += step.seconds)
            keep(labelInstant(local));
    } else {
        const int last = monthOf(to + offsetAt(to));
        for (int m = monthOf(from + offsetAt(from)) / step.months * step.months; m <= last;
             m += step.months)
            keep(labelInstant(monthStart(m)));
    }
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    if (at.size() > kMostLabels) at.resize(kMostLabels);
    return at;
}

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
    return int(std::lround(std::clamp(c, 0.0, double(kColumns - 1))));
}

void Chart::add(const Record& record)
{
    const Seconds when = record.instant();
    const int c = column(when);
    for (size_t k = 0; k < curves_.size(); ++k) {
        const auto& value = record.values[size_t(curves_[k].channel)];
        if (!value || !std::isfinite(*value)) continue;
        Slot& s = slots_[k][size_t(c)];
        if (!s.filled) {
            s = {true, *value, *value, *value, *value, when, when};
            continue;
        }
        s.least = std::min(s.least, *value);
        s.greatest = std::max(s.greatest, *value);
        s.last = *value;
        s.lastAt = when;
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

// Labels at round times: the local time of day, and the date under the
// first label and wherever the day changes; for steps of months the date
// alone.
void Chart::drawTimeAxis(QPainter& p) const
{
    const TimeStep step = stepFor(to_ - from_);
    std::string lastDate;
    for (const Seconds t : labelTimes(from_, to_, step)) {
        const int x = kLeft + column(t);
        p.setPen(QPen(QColor(trend::kGridColour), 1, Qt::DotLine));
        p.drawLine(x, kTop, x, kBottom);
        p.setPen(QColor(kTextColour));
        p.drawLine(x, kBottom, x, kBottom + 5);
        const Seconds local = t + offsetAt(t);
        const std::string date = dateText(local).substr(0, 10);
        const std::string time = dayTimeText(local).substr(0, step.length() < 60 ? 8 : 5);
        const QRect below(x - kLabelWidth / 2, kBottom + 8, kLabelWidth, kFontPixels + 4);
        const auto text = [&](const QRect& where, const std::string& what) {
            p.drawText(where, Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(what));
        };
        text(below, step.months ? date : time);
        if (!step.months && date != lastDate) text(below.translated(0, kFontPixels + 4), date);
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
