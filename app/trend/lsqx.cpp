/*
 * Builds the history window's controls, hands them to a TrendPanel of the slow kind and forwards
 * the window's events to that panel. The value labels, clock labels and notice label are made
 * before the panel is created, because the panel receives pointers to them through a TrendHost.
 * Form_Load sets up the panel and starts both timers. Timer1 runs every 200 ms: it does the
 * panel's live step, then refreshes the value labels. Timer3 runs every second and shows the
 * clock. Leaving the window, by the button or by Esc, closes the panel's database before
 * returning.
 */
#include "trend/lsqx.h"

#include "core/navigation.h"
#include "core/numbers.h"
#include "core/state.h"
#include "platform/utf8.h"
#include "record/recording.h"
#include "trend/value_names.h"

#include <tuple>

namespace {

constexpr int kClientWidth = 14220, kClientHeight = 10020;
constexpr TwipsRect kChartArea{60, 1215, 14100, 8745};
constexpr QRgb kValueColour = 0xFFFFC0FF;

// The recorded values shown beside the chart, PV to SV1: label k shows
// channel k, as the chart's read-out fills them.
constexpr int kShownChannels = recordedChannel("SV1") + 1;
// recordedChannel("SV1") is 5, so six channels are shown. The host must hold exactly one value
// slot per channel, so that the loop below fills every slot.
static_assert(kShownChannels == std::tuple_size_v<decltype(trend::TrendHost::values)>);

} // namespace

lsqx::lsqx()
{
    setWindowTitle(qs("过程控制仪表"));
    setClientSizeTwips(this, kClientWidth, kClientHeight);
    Label12 = addControl<QLabel>(this, {60, 60, 5000, 450}, qs("历史长周期曲线"));
    QFont title = Label12->font();
    title.setPointSize(16);
    title.setBold(true);
    Label12->setFont(title);
    // Each caption-and-value pair is 2060 twips wide: for k = 2, the caption is at x 4180 and the
    // value at 5000.
    for (int k = 0; k < kShownChannels; ++k) {
        const int x = 60 + k * 2060;
        Label1.add(k,
                   addControl<QLabel>(this, {x, 645, 800, 420}, qs(trend::kValueNames[size_t(k)])));
        QLabel* value = D_3W.add(k, addControl<QLabel>(this, {x + 820, 645, 1180, 420}, "0"));
        setValueLook(value);
        setBackColor(value, QColor::fromRgb(kValueColour));
    }
    // Keeps Label2's item numbers 9 and 10: the date is at x 7000 and the time at 9200.
    for (int i : {9, 10}) {
        QLabel* clock =
            Label2.add(i, addControl<QLabel>(this, {7000 + (i - 9) * 2200, 90, 2100, 390}));
        MainTrend::setClockLook(clock);
    }
    Command1 = addControl<QPushButton>(this, {12660, 90, 1500, 390}, qs("返回"));
    Label14 = addControl<QLabel>(this, {5160, 60, 1780, 450});
    MainTrend::setNoticeLook(Label14);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    trend::TrendHost host{.window = this,
                          .Timer1 = &Timer1,
                          .clockDate = &Label2(9),
                          .clockTime = &Label2(10),
                          .values = {},
                          .area = kChartArea,
                          .notRecording = Label14};
    for (int k = 0; k < kShownChannels; ++k)
        host.values[size_t(k)] = &D_3W(k);
    // The host is filled in first, so that the panel gets every control it writes to.
    trend = std::make_unique<trend::TrendPanel>(trend::kSlowTrend, host);
    setKeyPreview(true);
    centerOnScreen(this);
}

lsqx::~lsqx() = default;

void lsqx::Form_Load()
{
    trend->setUp();
    Timer1.setEnabled(true);
    Timer3.setEnabled(true);
}

void lsqx::Form_Unload(int&)
{
    trend->release();
}

void lsqx::Form_KeyDown(int& KeyCode, int)
{
    trend->windowKeyDown(KeyCode, [this] { Command1_Click(); });
}

void lsqx::Command1_Click()
{
    // The database is closed before the window returns.
    trend->closeDatabase();
    ReturnToMain(*this);
}

void lsqx::Timer1_Timer()
{
    trend->liveStep();
    // The labels show the live poll values for channels 0..5, not the chart's records.
    for (int k = 0; k < kShownChannels; ++k)
        D_3W(k).setText(singleText(PVarr[pollElement(size_t(k))]));
}

void lsqx::Timer3_Timer()
{
    trend->showClock(Label2(9), Label2(10));
}
