// The trend chart with the controls around it and the handlers behind them,
// as both trend windows carry it. TrendRecords holds the window's records,
// TrendView draws them and shows the controls; the panel's handlers (set-up,
// live step, zoom, ruler cursor, paging, Y range, trend keys, the redraw
// timer, release) drive the two. The window places it, lends it its
// main-loop timer, its clock labels and its value labels, and calls its
// steps from its own handlers.
#pragma once

#include "platform/timer.h"
#include "trend/main_trend.h"
#include "trend/trend_records.h"
#include "trend/trend_view.h"

namespace trend {

class TrendPanel : public MainTrend {
public:
    TrendPanel(const TrendKind& kind, const TrendHost& host);
    ~TrendPanel() override;
    TrendPanel(const TrendPanel&) = delete;
    TrendPanel& operator=(const TrendPanel&) = delete;

    // The trend part of the window's load: connection, newest records, first
    // drawing; sets the window's CloseGuard.
    void setUp() override;
    // The trend step of every tick of the window's Timer1.
    void liveStep() override;
    // Closes the window's database objects; closing them twice is no error.
    void closeDatabase();
    // The release at unload: the database objects, then TrendOpen.
    void release() override;
    // A trend key (F1 to F7) through its guard; any other key does nothing.
    void keyDown(int keyCode) override;
    bool rulerOn() const override { return RulerOn; }

    // The keys' handlers, as a click runs them.
    void Command3_Click(); // zoom in
    void Command4_Click(); // zoom out
    void Command5_Click(); // ruler on or off
    void Command7_Click(); // page toward newer records
    void Command8_Click(); // page toward older records
    // Applies the Y range; true when the entry was accepted.
    bool Command26_Click();

    // The records and the drawing the handlers drive, to look at what they
    // hold and show.
    TrendRecords& records() { return records_; }
    TrendView& view() { return view_; }
    // The redraw timer, enabled by setUp.
    Timer& redrawTimer() { return Timer2; }

private:
    // A trend key: its code, the guard it acts through (none: always) and its
    // handler (none: it does nothing), in the order of F1 to F7.
    struct KeyAction {
        int code;
        bool (*guard)(const TrendPanel&);
        void (TrendPanel::*click)();
    };
    static const KeyAction kKeyActions[kTrendKeys];

    void connectHandlers();
    void appendNewRecord();
    void zoomBy(int step);
    void rulerOnStep();
    void rulerOffStep();
    void hc_Change();
    void Timer2_Timer();

    const TrendKind& kind_;
    TrendHost host_;
    Timer Timer2;
    TrendView view_;
    TrendRecords records_;
    bool RulerOn = false;
};

} // namespace trend
