/*
 * Runs one trend window's handlers over its TrendView and TrendRecords. Construction wires the
 * view's keys, range button and slider to the panel, setUp opens the records and starts the
 * one-second redraw timer, and each tick of the host's Timer1 calls liveStep. Zoom, ruler, paging
 * and Y-range handlers change the chart state, the records' page and the key enablement together.
 * Non-member state such as TrendOpen, YMin, YMax and YSpan is shared with other code.
 */
#include "trend/trend_panel.h"

#include "core/numbers.h"
#include "core/state.h"
#include "platform/clock.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "record/recording.h"

namespace trend {

// Entries follow F1 to F7, the same order as TrendKey and the view's keys, because connectHandlers
// pairs them by position. The guards limit keyboard presses to what the buttons allow: zoom out
// below level 4, zoom in above 1, newer only when paged back, older until the oldest page.
const TrendPanel::KeyAction TrendPanel::kKeyActions[kTrendKeys] = {
    {kKeyF1, [](const TrendPanel& p) { return p.view_.chart().Zoom < 4; },
     &TrendPanel::Command4_Click},
    {kKeyF2, [](const TrendPanel& p) { return p.view_.chart().Zoom > 1; },
     &TrendPanel::Command3_Click},
    {kKeyF3, nullptr, nullptr},
    {kKeyF4, nullptr, &TrendPanel::Command5_Click},
    {kKeyF5, nullptr, nullptr},
    {kKeyF6, [](const TrendPanel& p) { return p.records_.pageOff() > 0; },
     &TrendPanel::Command7_Click},
    {kKeyF7, [](const TrendPanel& p) { return !p.records_.atOldest(); },
     &TrendPanel::Command8_Click},
};

// view_ is built before records_, as the header declares them, because records_ keeps a reference
// to view_'s chart.
TrendPanel::TrendPanel(const TrendKind& kind, const TrendHost& host)
    : kind_(kind), host_(host), Timer2(host.window, 1000, [this] { Timer2_Timer(); }),
      view_(kind, host), records_(*kind.ring, view_.chart())
{
    connectHandlers();
}

TrendPanel::~TrendPanel() = default;

void TrendPanel::connectHandlers()
{
    TrendViewHandlers handlers;
    // A click runs its handler without the guard and relies on the button's enabled state instead;
    // F3 and F5 have no handler, so their clicks do nothing.
    for (size_t i = 0; i < handlers.keys.size(); ++i) {
        const auto click = kKeyActions[i].click;
        handlers.keys[i] = [this, click] {
            if (click) (this->*click)();
        };
    }
    handlers.range = [this] { Command26_Click(); };
    handlers.cursor = [this] { hc_Change(); };
    view_.connect(handlers);
}

// ---------------------------------------------------------------- set-up and release

void TrendPanel::setUp()
{
    // Records are opened before loadNewest reads CurId through them, and the redraw timer starts
    // only after the first drawing.
    TrendOpen = true;
    view_.reset();
    RulerOn = false;
    records_.open();
    records_.loadNewest();
    host_.window->CloseGuard = true;
    view_.redraw();
    view_.showRecorderState();
    Timer2.setEnabled(true);
}

void TrendPanel::closeDatabase()
{
    records_.close();
}

void TrendPanel::release()
{
    closeDatabase();
    TrendOpen = false;
}

void TrendPanel::Timer2_Timer()
{
    view_.redraw();
    view_.showRecorderState();
}

// ---------------------------------------------------------------- live step

void TrendPanel::liveStep()
{
    view_.showRecorderState();
    // While the ruler is on, the clock and value labels keep the cursor's read-out colours.
    if (!RulerOn) view_.showLiveColours();
    view_.showYAxis();
    // Everything below runs only after the recorder flags a new record, and the flag is cleared
    // once the record is appended.
    if (!*kind_.newRecord) return;
    appendNewRecord();
    *kind_.newRecord = false;
    view_.redraw();
}

// The recorder's new record: the live values at the next point, after a
// reload from the database once 20 records per zoom level have come.
void TrendPanel::appendNewRecord()
{
    TrendChart& chart = view_.chart();
    ++chart.LiveCount;
    ++chart.AppendIdx;
    // loadNewest sets LiveCount to kLiveSpan, so at zoom 2 the reload comes with the 40th new
    // record, and the values then land at the reset AppendIdx.
    if (chart.LiveCount >= kLiveSpan + 20 * chart.Zoom) {
        chart.ClearPoints();
        view_.clearPlot();
        records_.loadNewest();
        view_.redraw();
    }
    const int n = chart.AppendIdx;
    if (n < 0 || n >= kPoints) return;
    for (const Curve& curve : kCurves)
        chart.TrendData[n][curve.channel] =
            ProcessValuesRead ? PVarr[pollElement(size_t(curve.channel))] : kNoValue;
    const RecordStamp now = Clock::stamp();
    chart.TrendDate[n] = now.date;
    chart.TrendTime[n] = now.time;
}

// ---------------------------------------------------------------- zoom

// Zoom in (step -1) or out (+1); the buttons follow the new level.
void TrendPanel::zoomBy(int step)
{
    TrendChart& chart = view_.chart();
    const int zoom = chart.Zoom + step;
    if (!zoomLevel(zoom)) return;
    view_.clearPlot();
    chart.DrawGrid();
    chart.Zoom = static_cast<int16_t>(zoom);
    // From level 4, zooming in to 3 re-enables zoom out; from 2, zooming in to 1 disables zoom in.
    if (step < 0) {
        if (zoom <= 1) view_.setKeyEnabled(TrendKey::ZoomIn, false);
        if (zoom < 4) view_.setKeyEnabled(TrendKey::ZoomOut, true);
    } else {
        if (zoom > 1) view_.setKeyEnabled(TrendKey::ZoomIn, true);
        if (zoom > 3) view_.setKeyEnabled(TrendKey::ZoomOut, false);
    }
    chart.SetZoom();
    // 150 twips, the step reset() uses at zoom 1, is used when XStep does not round to an int.
    view_.setCursorStep(roundHalfEven<int>(chart.XStep).value_or(150));
    view_.drawTrend();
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
    view_.showRulerOn();
    RulerOn = true;
    // Timer1 stops, so no live step appends records while the cursor reads them.
    host_.Timer1->setEnabled(false);
}

void TrendPanel::rulerOffStep()
{
    view_.showRulerOff();
    RulerOn = false;
    host_.Timer1->setEnabled(true);
    records_.loadNewest();
    view_.redraw();
}

void TrendPanel::Command5_Click()
{
    if (RulerOn)
        rulerOffStep();
    else
        rulerOnStep();
}

// The slider's ends page; anywhere the cursor reads the point under it.
void TrendPanel::hc_Change()
{
    const int v = view_.cursorValue();
    if (v == kCursorOlder && !records_.atOldest()) Command8_Click();
    if (v == kCursorNewer && records_.pageOff() > 0) Command7_Click();
    view_.showCursorAt(v);
}

// ---------------------------------------------------------------- paging

void TrendPanel::Command8_Click()
{
    // pageOlder counts the page even when it refuses it, and Timer1 stays stopped on every older
    // page.
    const bool loaded = records_.pageOlder();
    host_.Timer1->setEnabled(false);
    view_.setKeyEnabled(TrendKey::Newer, true);
    if (!loaded) {
        view_.setKeyEnabled(TrendKey::Older, false);
        return;
    }
    view_.redraw();
}

void TrendPanel::Command7_Click()
{
    if (records_.pageOff() <= 0) return;
    view_.clearPlot();
    records_.pageNewer();
    if (records_.pageOff() == 0) {
        view_.setKeyEnabled(TrendKey::Newer, false);
        host_.Timer1->setEnabled(true);
    }
    view_.redraw();
    view_.setKeyEnabled(TrendKey::Older, true);
}

// ---------------------------------------------------------------- Y range

bool TrendPanel::Command26_Click()
{
    const auto [hi, lo] = view_.rangeEntry();
    // For example, hi 100 with lo 200 is refused; hi 30000 with lo -10000 passes, but their span
    // of 40000 exceeds int16, so YSpan keeps its old value.
    if (hi > 36000 || hi < -12000) return false;
    if (lo > 35000 || lo < -12000 || lo > hi) return false;
    // A value that does not fit 16 bits is not stored; the others still are.
    if (const auto v = roundHalfEven<int16_t>(lo)) YMin = *v;
    if (const auto v = roundHalfEven<int16_t>(hi)) YMax = *v;
    if (const auto v = roundHalfEven<int16_t>(hi - lo)) YSpan = *v;
    view_.rangeAccepted();
    return true;
}

// ---------------------------------------------------------------- keys

void TrendPanel::keyDown(int keyCode)
{
    // The first entry with the code ends the search, even when it has no handler or its guard
    // fails.
    for (const KeyAction& key : kKeyActions) {
        if (key.code != keyCode) continue;
        if (key.click && (!key.guard || key.guard(*this))) (this->*key.click)();
        return;
    }
}

} // namespace trend
