#include "trend/trend_view.h"

#include "core/numbers.h"
#include "core/state.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/picture_box.h"
#include "platform/slider.h"
#include "platform/utf8.h"
#include "record/mscom.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <string>

namespace trend {

namespace {

constexpr QRgb kValueColour = 0xFFFFC0FF;   // D_3W(0..5)
constexpr QRgb kClockColour = 0xFF80FF80;   // Label2(9), Label2(10)
constexpr QRgb kCursorReadout = 0xFFFFFF00; // both while the cursor reads a point
constexpr QRgb kCursorLine = 0xFFC000C0;
constexpr QRgb kStartMark = 0xFFFFFF00;
constexpr QRgb kParkedMark = 0xFF00FF00;
constexpr const char* kRulerOnCaption = "F4 复原";
constexpr const char* kRulerOffCaption = "F4 标尺";

// Places inside the chart area, in twips. The Y-axis labels stand left of
// the plot, the fixed-axis labels right of it, the slider above, the time
// and date labels and the function keys below.
constexpr int kPlotLeft = 1040, kPlotTop = 270;
constexpr int kPlotWidth = 12010, kPlotHeight = 7510;
constexpr int kSideWidth = 1000;
constexpr int kTimeRow = 7780, kDateRow = 8005, kLabelHeight = 225;
constexpr TwipsRect kFrame{0, 8230, 9000, 510};
constexpr int kKeyWidth = 1230, kKeyPitch = 1265;

// The names of the function keys, in the order of F1 to F7.
constexpr const char* kKeyNames[kTrendKeys] = {"Command4", "Command3", "Command2", "Command5",
                                               "Command6", "Command7", "Command8"};

// The y of an axis label beside grid row k x 1250, kept clear of the slider
// and the time labels.
int axisLabelTop(int k)
{
    const int centre = kPlotTop + 7508 - k * 1250;
    return std::clamp(centre - 135, kPlotTop + 10, kTimeRow - 270);
}

QLabel* smallLabel(QWidget* parent, const TwipsRect& rect, Qt::Alignment align)
{
    auto* label = addControl<QLabel>(parent, rect);
    label->setAlignment(align);
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    return label;
}

void setColour(QLabel* label, QRgb colour)
{
    if (label) setBackColor(label, QColor::fromRgb(colour));
}

// The cursor's read-out of a channel: no number where the point has no value.
QString valueText(float v)
{
    return hasValue(v) ? singleText(v) : QString();
}

// The text of the window's label while the recorder cannot record.
QString notRecordingText(const std::string& why)
{
    return QStringLiteral("Not recording: ") + QString::fromStdString(why);
}

} // namespace

TrendView::TrendView(const TrendKind& kind, const TrendHost& host)
    : kind_(kind), host_(host), chart_(kind)
{
    buildPlot();
    buildAxisLabels();
    buildKeysAndEditor();
    lendChart();
}

// Where a control of the chart goes: `r` inside the chart area, in window twips.
TwipsRect TrendView::place(const TwipsRect& r) const
{
    return {host_.area.Left + r.Left, host_.area.Top + r.Top, r.Width, r.Height};
}

void TrendView::buildPlot()
{
    QWidget* w = host_.window;
    Label11 = addControl<QLabel>(w, place({0, 0, kSideWidth, 270}), qs(kind_.rangeCaption));
    hc = addControl<Slider>(w, place({kPlotLeft, 0, kPlotWidth, 270}));
    hc->setMin(kCursorOlder);
    hc->setMax(kCursorNewer);
    pt0 = addControl<PictureBox>(w, place({kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight}));
    pt = addControl<PictureBox>(pt0, {0, 0, 12008, 7508});
    pt->setBackColor(kPlotBackColour);
    Line1 = new LineControl(pt);
    const std::pair<QWidget*, const char*> names[] = {
        {Label11, "Label11"}, {hc, "hc"}, {pt0, "pt0"}, {pt, "pt"}, {Line1, "Line1"}};
    for (const auto& [control, name] : names)
        control->setObjectName(name);
}

// The Y-axis labels left of the plot, the fixed-axis labels right of it, the
// time and date labels under it.
void TrendView::buildAxisLabels()
{
    const auto add = [this](ControlArray<QLabel>& array, const char* name, int index,
                            const TwipsRect& r, Qt::Alignment align) {
        QLabel* label = array.add(index, smallLabel(host_.window, place(r), align));
        label->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(index));
        return label;
    };
    for (int k = 0; k < kYAxisLabels; ++k) {
        add(Label5, "Label5", k, {0, axisLabelTop(k), kSideWidth - 60, 270},
            Qt::AlignRight | Qt::AlignVCenter);
        add(Label6, "Label6", k, {kPlotLeft + kPlotWidth + 60, axisLabelTop(k), kSideWidth, 270},
            Qt::AlignLeft | Qt::AlignVCenter)
            ->setText(qs(kind_.percentLabels[k]));
    }
    for (int j = 0; j < 9; ++j) {
        const int centre = kPlotLeft + j * 1500;
        add(Label4, "Label4", j, {centre - 450, kTimeRow, 900, kLabelHeight}, Qt::AlignCenter)
            ->setText("00:00:00");
        add(Label7, "Label7", j, {centre - 600, kDateRow, 1200, kLabelHeight}, Qt::AlignCenter)
            ->setText("2001/07/19");
    }
}

// The function keys in their frame, then the Y-range editor beside it.
void TrendView::buildKeysAndEditor()
{
    QWidget* w = host_.window;
    Frame11 = addControl<QGroupBox>(w, place(kFrame), qs("功能"));
    for (int i = 0; i < kTrendKeys; ++i) {
        keys_[size_t(i)] = addControl<QPushButton>(
            Frame11, {60 + i * kKeyPitch, 195, kKeyWidth, 300}, qs(kind_.keyCaptions[size_t(i)]));
        keys_[size_t(i)]->setObjectName(kKeyNames[i]);
    }
    key(TrendKey::Print)->setEnabled(false);
    key(TrendKey::Select)->setEnabled(false);

    int x = kFrame.Left + kFrame.Width + 100;
    const auto next = [&](int width) {
        const TwipsRect r = place({x, kFrame.Top + 150, width, 330});
        x += width + 40;
        return r;
    };
    Label9 = addControl<QLabel>(w, next(1000), qs(kind_.yMaxCaption));
    YKD = addControl<QLineEdit>(w, next(800));
    Label10 = addControl<QLabel>(w, next(1000), qs(kind_.yMinCaption));
    YKD1 = addControl<QLineEdit>(w, next(800), qs("0"));
    Command26 = addControl<QPushButton>(w, next(800), qs("修改Y"));
    const std::pair<QWidget*, const char*> names[] = {
        {Frame11, "Frame11"}, {Label9, "Label9"}, {YKD, "YKD"},
        {Label10, "Label10"}, {YKD1, "YKD1"},     {Command26, "Command26"}};
    for (const auto& [control, name] : names)
        control->setObjectName(name);
    setEditorVisible(!kind_.editorHides);
}

// The chart draws on the plot and writes the time labels and the window's clock.
void TrendView::lendChart()
{
    chart_.pt = pt;
    for (int j = 0; j < 9; ++j) {
        chart_.Label4[size_t(j)] = &Label4(j);
        chart_.Label7[size_t(j)] = &Label7(j);
    }
    chart_.clockDate = host_.clockDate;
    chart_.clockTime = host_.clockTime;
}

// The keys and the slider run the handlers; a double click on a Y-axis label
// shows the Y-range editor, which is the view's own.
void TrendView::connect(const TrendViewHandlers& handlers)
{
    for (size_t i = 0; i < keys_.size(); ++i)
        QObject::connect(keys_[i], &QPushButton::clicked, host_.window, handlers.keys[i]);
    QObject::connect(Command26, &QPushButton::clicked, host_.window, handlers.range);
    hc->onChange = handlers.cursor;
    for (const auto& [k, label] : Label5)
        onDblClick(label, [this] { setEditorVisible(true); });
}

void TrendView::reset()
{
    hc->setEnabled(false);
    setKeyEnabled(TrendKey::ZoomIn, false);
    setKeyEnabled(TrendKey::Newer, false);
    std::fill(chart_.GapMark + 1, chart_.GapMark + kPageSpan + 1, int16_t{0});
    chart_.Zoom = 1;
    chart_.SetZoom();
    // Before the first zoom change the slider steps one point of zoom 1.
    setCursorStep(150);
    pt0->setScaleSize(12010, 7510);
    pt->setScaleSize(12008, 7508);
    hc->setTabStop(false);
    hc->setValue(0);
}

void TrendView::redraw()
{
    chart_.RedrawChart(sharedScale(YSpan, YMin));
}

void TrendView::drawTrend()
{
    chart_.DrawTrend(sharedScale(YSpan, YMin));
}

void TrendView::clearPlot()
{
    pt->cls();
}

void TrendView::showRecorderState()
{
    QLabel* label = host_.notRecording;
    if (!label) return;
    if (!NotRecording.empty()) label->setText(notRecordingText(NotRecording));
    label->setVisible(!NotRecording.empty());
}

void TrendView::setValueColours(QRgb colour)
{
    for (QLabel* value : host_.values)
        setColour(value, colour);
}

void TrendView::showLiveColours()
{
    setColour(host_.clockDate, kClockColour);
    setColour(host_.clockTime, kClockColour);
    setValueColours(kValueColour);
}

void TrendView::showYAxis()
{
    for (int k = 0; k < kYAxisLabels; ++k)
        Label5(k).setText(integerText(yAxisLabel(k, YSpan, YMin)));
}

void TrendView::setKeyEnabled(TrendKey k, bool on)
{
    key(k)->setEnabled(on);
}

void TrendView::setCursorStep(int twips)
{
    hc->setSmallChange(twips);
    hc->setLargeChange(twips);
}

// ---------------------------------------------------------------- ruler cursor

void TrendView::setLine(QRgb colour, int x, int y2)
{
    Line1->setBorderColor(colour);
    Line1->setBorderWidth(2);
    Line1->setLine(x, 0, x, y2);
}

void TrendView::showRulerOn()
{
    hc->setValue(0);
    setLine(kStartMark, 1, 330);
    hc->setEnabled(true);
    hc->setFocus();
    key(TrendKey::Ruler)->setText(qs(kRulerOnCaption));
}

void TrendView::showRulerOff()
{
    hc->setValue(0);
    hc->setTabStop(false);
    setLine(kParkedMark, 0, 330);
    hc->setEnabled(false);
    key(TrendKey::Ruler)->setFocus();
    key(TrendKey::Ruler)->setText(qs(kRulerOffCaption));
}

int TrendView::cursorValue() const
{
    return hc->value();
}

void TrendView::showCursorAt(int v)
{
    setLine(kCursorLine, v, 7500);
    showCursor(cursorPoint(v, chart_.XStep, chart_.FirstIdx));
}

void TrendView::showCursor(int point)
{
    const RecordStamp s = chart_.stamp(point);
    if (host_.clockDate) host_.clockDate->setText(labelDate(s));
    if (host_.clockTime) host_.clockTime->setText(labelTime(s));
    setColour(host_.clockDate, kCursorReadout);
    setColour(host_.clockTime, kCursorReadout);
    // The value labels stand in the order of the channels.
    for (size_t k = 0; k < host_.values.size(); ++k) {
        if (QLabel* value = host_.values[k]) value->setText(valueText(chart_.TrendData[point][k]));
    }
    setValueColours(kCursorReadout);
}

// ---------------------------------------------------------------- Y-range editor

void TrendView::setEditorVisible(bool on)
{
    for (QWidget* control : std::initializer_list<QWidget*>{Label9, Label10, YKD, YKD1, Command26})
        control->setVisible(on);
}

RangeEntry TrendView::rangeEntry() const
{
    return {leadingNumber(YKD->text()), leadingNumber(YKD1->text())};
}

void TrendView::rangeAccepted()
{
    if (kind_.editorHides) setEditorVisible(false);
}

} // namespace trend
