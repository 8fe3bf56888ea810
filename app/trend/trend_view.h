// The drawing of one trend window: the chart with the controls around it
// (plot, slider, axis and time labels, function keys, Y-range editor) and the
// window's labels it writes on (clock, values, "not recording"). It shows
// what the handlers decide; they connect to its keys through TrendViewHandlers.
#pragma once

#include "platform/control_array.h"
#include "platform/twips.h"
#include "trend/trend_chart.h"

#include <QRgb>

#include <array>
#include <functional>

class Form;
class LineControl;
class PictureBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Slider;
class Timer;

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

// The function keys in the order of F1 to F7 (Command4, Command3, Command2,
// Command5, Command6, Command7, Command8).
enum class TrendKey { ZoomOut, ZoomIn, Print, Ruler, Select, Newer, Older };
inline constexpr int kTrendKeys = 7;

// The cursor slider's ends, one twip either side of the plot's points: there
// it pages.
inline constexpr int kCursorOlder = -1;
inline constexpr int kCursorNewer = 12001;

// What the view's controls run: a click of each function key, of "修改Y",
// and a change of the cursor slider.
struct TrendViewHandlers {
    std::array<std::function<void()>, kTrendKeys> keys;
    std::function<void()> range;
    std::function<void()> cursor;
};

// The Y range as typed: the leading numbers of the two entries.
struct RangeEntry {
    double hi, lo;
};

class TrendView {
public:
    TrendView(const TrendKind& kind, const TrendHost& host);
    TrendView(const TrendView&) = delete;
    TrendView& operator=(const TrendView&) = delete;

    void connect(const TrendViewHandlers& handlers);

    TrendChart& chart() { return chart_; }
    const TrendChart& chart() const { return chart_; }

    // The controls as set-up leaves them: the slider off at 0, zoom 1 with
    // its step, zoom in and page newer off, no gap marks.
    void reset();
    // Redraws the chart, or draws the trend on its grid, on the shared Y range.
    void redraw();
    void drawTrend();
    void clearPlot();
    // Shows or hides the window's "not recording" label by the recorder's
    // state.
    void showRecorderState();
    // The live colours of the clock and value labels, which the cursor's
    // read-out replaces while the ruler is on.
    void showLiveColours();
    // Label5(0..6) from the shared Y range.
    void showYAxis();

    void setKeyEnabled(TrendKey key, bool on);
    // The slider's small and large change, in twips.
    void setCursorStep(int twips);
    // The ruler: its start mark and the slider taking the focus, or the
    // mark parked and the focus back on F4.
    void showRulerOn();
    void showRulerOff();
    int cursorValue() const;
    // The cursor line at slider value `v` and the read-out of its point.
    void showCursorAt(int v);

    RangeEntry rangeEntry() const;
    // An accepted range hides the editor where this kind hides it.
    void rangeAccepted();

private:
    TwipsRect place(const TwipsRect& r) const;
    void buildPlot();
    void buildAxisLabels();
    void buildKeysAndEditor();
    void lendChart();
    void showCursor(int point);
    void setEditorVisible(bool on);
    void setValueColours(QRgb colour);
    void setLine(QRgb colour, int x, int y2);
    QPushButton* key(TrendKey k) const { return keys_[static_cast<size_t>(k)]; }

    const TrendKind& kind_;
    TrendHost host_;
    TrendChart chart_;

    PictureBox* pt0;
    PictureBox* pt;
    LineControl* Line1;
    Slider* hc;
    ControlArray<QLabel> Label4, Label7, Label5, Label6;
    QLabel *Label9, *Label10, *Label11;
    QLineEdit *YKD, *YKD1;
    QPushButton* Command26;
    QGroupBox* Frame11; // "功能"
    std::array<QPushButton*, kTrendKeys> keys_{};
};

} // namespace trend
