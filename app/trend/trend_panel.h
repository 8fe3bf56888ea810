// The trend chart with the controls around it and the handlers behind them,
// as both trend windows carry it: set-up, live step, zoom, ruler cursor,
// paging, Y-range editor, trend keys and release. The window places it, lends
// it its main-loop timer, its clock labels and its value labels, and calls
// its steps from its own handlers.
#pragma once

#include "platform/control_array.h"
#include "platform/db.h"
#include "platform/picture_box.h"
#include "platform/slider.h"
#include "platform/timer.h"
#include "platform/twips.h"
#include "trend/main_trend.h"
#include "trend/trend_chart.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <memory>
#include <string>

class Form;

namespace trend {

// What the window lends the chart.
struct TrendHost {
    Form* window;
    Timer* Timer1;                 // the window's tick, which the ruler and paging stop
    QLabel* clockDate;             // Label2(9)
    QLabel* clockTime;             // Label2(10)
    std::array<QLabel*, 6> values; // D_3W(0..5): PV, OP, SV, PV1, PV2, SV1
    TwipsRect area;                // where the chart's controls go, in window twips
    QLabel* notRecording;          // shown while the recorder cannot record
};

// The text of the window's label while the recorder cannot record.
QString notRecordingText(const std::string& why);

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
    // Closes the recordset and the connection and releases it; closing what
    // is closed already is no error.
    void closeDatabase();
    // The release at unload: the database objects, then TrendOpen.
    void release() override;
    // A trend key (F1 to F7) through its guard; any other key does nothing.
    void keyDown(int keyCode) override;
    bool rulerOn() const override { return RulerOn; }

    // Handlers.
    void Command3_Click(); // zoom in
    void Command4_Click(); // zoom out
    void Command5_Click(); // ruler on or off
    void hc_Change();      // the cursor
    void Command7_Click(); // page toward newer records
    void Command8_Click(); // page toward older records
    void Label5_DblClick();
    // Applies the Y range; true when the entry was accepted.
    bool Command26_Click();
    void Command2_Click() {}
    void Command6_Click() {}
    void Timer2_Timer();
    // Shows or hides the window's "not recording" label by the recorder's
    // state; every tick and every redraw, so it follows while paged too.
    void showRecorderState();

    // Loads the newest WinSpan = 241 records (reads CurId first).
    void LoadNewest();
    // Redraws the chart on the shared Y range.
    void RedrawChart();

    TrendChart chart;

    // Trend state.
    bool RulerOn = false;
    int32_t PageOff = 0; // and 60 x PageOff, so that a whole ring can be paged through
    bool AtOldest = false;
    int32_t CurId = 0;
    // Whether ids above CurId were in the table when CurId was read, so the
    // ring has gone round and holds older records at the top of its ids.
    bool RingWrapped = false;

    // Controls.
    PictureBox* pt0;
    PictureBox* pt;
    LineControl* Line1;
    Slider* hc;
    ControlArray<QLabel> Label4, Label7, Label5, Label6;
    QLabel *Label9, *Label10, *Label11;
    QLineEdit *YKD, *YKD1;
    QPushButton* Command26;
    QGroupBox* Frame11; // "功能"
    QPushButton *Command2, *Command3, *Command4, *Command5, *Command6, *Command7, *Command8;

    // The redraw timer, enabled by setUp.
    Timer Timer2;

    // The window's own database objects (open from setUp to release).
    std::unique_ptr<DbConnection> connection;
    DbRecordset recordset;

private:
    TwipsRect place(const TwipsRect& r) const;
    void buildPlot();
    void buildAxisLabels();
    void buildKeysAndEditor();
    void connectHandlers();
    void readCurId();
    void zoomBy(int step);
    void rulerOnStep();
    void rulerOffStep();
    void showCursor(int point);
    void loadPage();
    bool oldestReached() const;
    void setEditorVisible(bool on);
    void setValueColours(QRgb colour);

    const TrendKind& kind_;
    TrendHost host_;
};

} // namespace trend
