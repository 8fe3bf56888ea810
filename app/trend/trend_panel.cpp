#include "trend/trend_panel.h"

#include "core/numbers.h"
#include "core/state.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "platform/utf8.h"
#include "record/mscom.h"
#include "record/recording.h"

#include <algorithm>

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

// Slider range: one twip either side of the plot's points; the ends page.
constexpr int kHcMin = -1;
constexpr int kHcMax = 12001;

// Places inside the chart area, in twips. The Y-axis labels stand left of
// the plot, the fixed-axis labels right of it, the slider above, the time
// and date labels and the function keys below.
constexpr int kPlotLeft = 1040, kPlotTop = 270;
constexpr int kPlotWidth = 12010, kPlotHeight = 7510;
constexpr int kSideWidth = 1000;
constexpr int kTimeRow = 7780, kDateRow = 8005, kLabelHeight = 225;
constexpr TwipsRect kFrame{0, 8230, 9000, 510};
constexpr int kKeyWidth = 1230, kKeyPitch = 1265;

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

} // namespace

QString notRecordingText(const std::string& why)
{
    return QStringLiteral("Not recording: ") + QString::fromStdString(why);
}

TrendPanel::TrendPanel(const TrendKind& kind, const TrendHost& host)
    : chart(kind), Timer2(host.window, 1000, [this] { Timer2_Timer(); }), kind_(kind), host_(host)
{
    buildPlot();
    buildAxisLabels();
    buildKeysAndEditor();
    connectHandlers();
    chart.pt = pt;
    for (int j = 0; j < 9; ++j) {
        chart.Label4[j] = &Label4(j);
        chart.Label7[j] = &Label7(j);
    }
    chart.clockDate = host.clockDate;
    chart.clockTime = host.clockTime;
}

TrendPanel::~TrendPanel() = default;

// Where a control of the chart goes: `r` inside the chart area, in window twips.
TwipsRect TrendPanel::place(const TwipsRect& r) const
{
    return {host_.area.Left + r.Left, host_.area.Top + r.Top, r.Width, r.Height};
}

void TrendPanel::buildPlot()
{
    QWidget* w = host_.window;
    Label11 = addControl<QLabel>(w, place({0, 0, kSideWidth, 270}), qs(kind_.rangeCaption));
    hc = addControl<Slider>(w, place({kPlotLeft, 0, kPlotWidth, 270}));
    hc->setMin(kHcMin);
    hc->setMax(kHcMax);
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
void TrendPanel::buildAxisLabels()
{
    const auto add = [this](ControlArray<QLabel>& array, const char* name, int index,
                            const TwipsRect& r, Qt::Alignment align) {
        QLabel* label = array.add(index, smallLabel(host_.window, place(r), align));
        label->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(index));
        return label;
    };
    for (int k = 0; k < 7; ++k) {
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
void TrendPanel::buildKeysAndEditor()
{
    QWidget* w = host_.window;
    Frame11 = addControl<QGroupBox>(w, place(kFrame), qs("功能"));
    const std::pair<QPushButton**, const char*> keys[] = {
        {&Command4, "Command4"}, {&Command3, "Command3"}, {&Command2, "Command2"},
        {&Command5, "Command5"}, {&Command6, "Command6"}, {&Command7, "Command7"},
        {&Command8, "Command8"}};
    for (int i = 0; i < 7; ++i) {
        *keys[i].first = addControl<QPushButton>(Frame11, {60 + i * kKeyPitch, 195, kKeyWidth, 300},
                                                 qs(kind_.keyCaptions[i]));
        (*keys[i].first)->setObjectName(keys[i].second);
    }
    Command2->setEnabled(false);
    Command6->setEnabled(false);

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

void TrendPanel::connectHandlers()
{
    const struct {
        QPushButton* button;
        void (TrendPanel::*click)();
    } clicks[] = {{Command2, &TrendPanel::Command2_Click}, {Command3, &TrendPanel::Command3_Click},
                  {Command4, &TrendPanel::Command4_Click}, {Command5, &TrendPanel::Command5_Click},
                  {Command6, &TrendPanel::Command6_Click}, {Command7, &TrendPanel::Command7_Click},
                  {Command8, &TrendPanel::Command8_Click}};
    for (const auto& c : clicks)
        QObject::connect(c.button, &QPushButton::clicked, host_.window,
                         [this, click = c.click] { (this->*click)(); });
    QObject::connect(Command26, &QPushButton::clicked, host_.window, [this] { Command26_Click(); });
    hc->onChange = [this] { hc_Change(); };
    for (const auto& [k, label] : Label5)
        onDblClick(label, [this] { Label5_DblClick(); });
}

// ---------------------------------------------------------------- set-up and release

void TrendPanel::setUp()
{
    AtOldest = false;
    TrendOpen = true;
    PageOff = 0;
    hc->setEnabled(false);
    Command3->setEnabled(false);
    Command7->setEnabled(false);
    std::fill(chart.GapMark + 1, chart.GapMark + kPageSpan + 1, int16_t{0});
    chart.Zoom = 1;
    chart.SetZoom();
    // Before the first zoom change the slider steps one point of zoom 1.
    hc->setSmallChange(150);
    hc->setLargeChange(150);

    connection = std::make_unique<DbConnection>();
    connection->open(kRecordingConnection);
    recordset.setConnection(connection.get());
    readCurId();
    chart.WinSpan = kLiveSpan;
    chart.WinEnd = CurId;
    chart.LiveCount = kLiveSpan;
    chart.AppendIdx = kLiveSpan;
    host_.window->CloseGuard = true;

    pt0->setScaleSize(12010, 7510);
    pt->setScaleSize(12008, 7508);
    RulerOn = false;
    hc->setTabStop(false);
    hc->setValue(0);
    chart.LoadHistory(recordset);
    RedrawChart();
    showRecorderState();
    Timer2.setEnabled(true);
}

void TrendPanel::closeDatabase()
{
    recordset.close();
    recordset.setConnection(nullptr);
    if (connection) connection->close();
    connection.reset();
}

void TrendPanel::release()
{
    closeDatabase();
    TrendOpen = false;
}

// CurId from sl_void; a failed read leaves it as it was. Whether the ring
// has gone round is read at the same moment, so that paging toward older
// records knows where the oldest record is.
void TrendPanel::readCurId()
{
    if (recordset.open(schema::kPositions)) {
        if (const auto id = recordset.fieldInt32(kind_.ring->newestColumn)) CurId = *id;
        recordset.close();
    }
    if (recordset.open(kind_.ring->idAbove, {CurId})) {
        RingWrapped = recordset.recordCount().value_or(0) > 0;
        recordset.close();
    }
}

void TrendPanel::LoadNewest()
{
    readCurId();
    chart.WinSpan = kLiveSpan;
    chart.WinEnd = CurId;
    chart.LiveCount = kLiveSpan;
    chart.AppendIdx = kLiveSpan;
    chart.LoadHistory(recordset);
}

void TrendPanel::RedrawChart()
{
    chart.RedrawChart(sharedScale(YSpan, YMin));
}

void TrendPanel::Timer2_Timer()
{
    RedrawChart();
    showRecorderState();
}

void TrendPanel::showRecorderState()
{
    QLabel* label = host_.notRecording;
    if (!label) return;
    if (!NotRecording.empty()) label->setText(notRecordingText(NotRecording));
    label->setVisible(!NotRecording.empty());
}

// ---------------------------------------------------------------- live step

void TrendPanel::setValueColours(QRgb colour)
{
    for (QLabel* value : host_.values)
        setColour(value, colour);
}

void TrendPanel::liveStep()
{
    showRecorderState();
    if (!RulerOn) {
        setColour(host_.clockDate, kClockColour);
        setColour(host_.clockTime, kClockColour);
        setValueColours(kValueColour);
    }
    for (int k = 0; k < 7; ++k)
        Label5(k).setText(integerText(yAxisLabel(k, YSpan, YMin)));
    if (!*kind_.newRecord) return;
    ++chart.LiveCount;
    ++chart.AppendIdx;
    if (chart.LiveCount >= kLiveSpan + 20 * chart.Zoom) {
        chart.ClearPoints();
        pt->cls();
        LoadNewest();
        RedrawChart();
    }
    const int n = chart.AppendIdx;
    if (n >= 0 && n < kPoints) {
        for (const Curve& curve : kCurves)
            chart.TrendData[n][curve.channel] =
                ProcessValuesRead ? PVarr[pollElement(size_t(curve.channel))] : kNoValue;
        const RecordStamp now = Clock::stamp();
        chart.TrendDate[n] = now.date;
        chart.TrendTime[n] = now.time;
    }
    *kind_.newRecord = false;
    RedrawChart();
}

// ---------------------------------------------------------------- zoom

// Zoom in (step -1) or out (+1); the buttons follow the new level.
void TrendPanel::zoomBy(int step)
{
    const int zoom = chart.Zoom + step;
    if (!zoomLevel(zoom)) return;
    pt->cls();
    chart.DrawGrid();
    chart.Zoom = static_cast<int16_t>(zoom);
    if (step < 0) {
        if (zoom <= 1) Command3->setEnabled(false);
        if (zoom < 4) Command4->setEnabled(true);
    } else {
        if (zoom > 1) Command3->setEnabled(true);
        if (zoom > 3) Command4->setEnabled(false);
    }
    chart.SetZoom();
    const int step_twips = roundHalfEven<int>(chart.XStep).value_or(150);
    hc->setSmallChange(step_twips);
    hc->setLargeChange(step_twips);
    chart.DrawTrend(sharedScale(YSpan, YMin));
}

void TrendPanel::Command3_Click()
{
    zoomBy(-1);
}

void TrendPanel::Command4_Click()
{
    zoomBy(+1);
}

// ---------------------------------------------------------------- ruler cursor

void TrendPanel::rulerOnStep()
{
    hc->setValue(0);
    Line1->setBorderColor(kStartMark);
    Line1->setBorderWidth(2);
    Line1->setLine(1, 0, 1, 330);
    hc->setEnabled(true);
    RulerOn = true;
    hc->setFocus();
    host_.Timer1->setEnabled(false);
    Command5->setText(qs(kRulerOnCaption));
}

void TrendPanel::rulerOffStep()
{
    hc->setValue(0);
    hc->setTabStop(false);
    Line1->setBorderColor(kParkedMark);
    Line1->setBorderWidth(2);
    Line1->setLine(0, 0, 0, 330);
    RulerOn = false;
    hc->setEnabled(false);
    Command5->setFocus();
    Command5->setText(qs(kRulerOffCaption));
    host_.Timer1->setEnabled(true);
    LoadNewest();
    RedrawChart();
}

void TrendPanel::Command5_Click()
{
    if (RulerOn)
        rulerOffStep();
    else
        rulerOnStep();
}

void TrendPanel::showCursor(int point)
{
    const RecordStamp s = chart.stamp(point);
    if (host_.clockDate) host_.clockDate->setText(labelDate(s));
    if (host_.clockTime) host_.clockTime->setText(labelTime(s));
    setColour(host_.clockDate, kCursorReadout);
    setColour(host_.clockTime, kCursorReadout);
    // The value labels stand in the order of the channels.
    for (size_t k = 0; k < host_.values.size(); ++k) {
        if (QLabel* value = host_.values[k]) value->setText(valueText(chart.TrendData[point][k]));
    }
    setValueColours(kCursorReadout);
}

void TrendPanel::hc_Change()
{
    const int v = hc->value();
    if (v == kHcMin && !AtOldest) Command8_Click();
    if (v == kHcMax && PageOff > 0) Command7_Click();
    Line1->setBorderColor(kCursorLine);
    Line1->setBorderWidth(2);
    Line1->setLine(v, 0, v, 7500);
    showCursor(cursorPoint(v, chart.XStep, chart.FirstIdx));
}

// ---------------------------------------------------------------- paging

// The page PageOff pages back would reach past the oldest record the ring
// holds: id 1 while the ring has not gone round; in a ring that has, the
// oldest record is the one after CurId, and the page before held it already.
bool TrendPanel::oldestReached() const
{
    if (RingWrapped) return kPageRecords * (PageOff - 1) + kPageSpan >= ID_RING;
    return CurId - kPageRecords * PageOff <= kPageSpan;
}

void TrendPanel::loadPage()
{
    int32_t back = kPageRecords * PageOff;
    // The last page of a wrapped ring ends with its oldest records, not with
    // the newest ones that follow them round the ring.
    if (RingWrapped) back = std::min(back, ID_RING - kPageSpan);
    const int32_t end = CurId - back;
    chart.WinEnd = end > 0 ? end : end + ID_RING;
    chart.LiveCount = kPageSpan;
    chart.AppendIdx = kPageSpan;
    chart.LoadHistory(recordset);
    RedrawChart();
}

void TrendPanel::Command8_Click()
{
    ++PageOff;
    chart.WinSpan = kPageSpan;
    host_.Timer1->setEnabled(false);
    Command7->setEnabled(true);
    if (oldestReached()) {
        Command8->setEnabled(false);
        AtOldest = true;
        return;
    }
    loadPage();
}

void TrendPanel::Command7_Click()
{
    if (PageOff <= 0) return;
    pt->cls();
    --PageOff;
    chart.WinSpan = kPageSpan;
    if (PageOff != 0) {
        loadPage();
    } else {
        LoadNewest();
        Command7->setEnabled(false);
        RedrawChart();
        host_.Timer1->setEnabled(true);
    }
    if (!Command8->isEnabled()) {
        Command8->setEnabled(true);
        AtOldest = false;
    }
}

// ---------------------------------------------------------------- Y-range editor

void TrendPanel::setEditorVisible(bool on)
{
    for (QWidget* control : std::initializer_list<QWidget*>{Label9, Label10, YKD, YKD1, Command26})
        control->setVisible(on);
}

void TrendPanel::Label5_DblClick()
{
    setEditorVisible(true);
}

bool TrendPanel::Command26_Click()
{
    const double hi = leadingNumber(YKD->text());
    const double lo = leadingNumber(YKD1->text());
    if (hi > 36000 || hi < -12000) return false;
    if (lo > 35000 || lo < -12000 || lo > hi) return false;
    // A value that does not fit 16 bits is not stored; the others still are.
    if (const auto v = roundHalfEven<int16_t>(lo)) YMin = *v;
    if (const auto v = roundHalfEven<int16_t>(hi)) YMax = *v;
    if (const auto v = roundHalfEven<int16_t>(hi - lo)) YSpan = *v;
    if (kind_.editorHides) setEditorVisible(false);
    return true;
}

// ---------------------------------------------------------------- keys

void TrendPanel::keyDown(int keyCode)
{
    const struct {
        int code;
        bool (*guard)(const TrendPanel&);
        void (TrendPanel::*action)();
    } keys[] = {
        {kKeyF1, [](const TrendPanel& p) { return p.chart.Zoom < 4; }, &TrendPanel::Command4_Click},
        {kKeyF2, [](const TrendPanel& p) { return p.chart.Zoom > 1; }, &TrendPanel::Command3_Click},
        {kKeyF3, nullptr, &TrendPanel::Command2_Click},
        {kKeyF4, nullptr, &TrendPanel::Command5_Click},
        {kKeyF5, nullptr, &TrendPanel::Command6_Click},
        {kKeyF6, [](const TrendPanel& p) { return p.PageOff > 0; }, &TrendPanel::Command7_Click},
        {kKeyF7, [](const TrendPanel& p) { return !p.AtOldest; }, &TrendPanel::Command8_Click},
    };
    for (const auto& key : keys) {
        if (key.code != keyCode) continue;
        if (!key.guard || key.guard(*this)) (this->*key.action)();
        return;
    }
}

} // namespace trend
