// A status bar with panels along the bottom edge of a window. A panel shows
// its text, or the current date or time, which the bar keeps current itself
// from the station's clock (clock.h). Each panel is a label, so readers see
// its text.
#pragma once

#include <QLabel>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <vector>

enum class PanelStyle { Text, Date, Time };

class StatusBar : public QWidget {
public:
    explicit StatusBar(QWidget* parent = nullptr);

    // Adds panel number Count() + 1 (panels count from 1), `twips` wide; the
    // last panel takes what is left of the width.
    QLabel& addPanel(PanelStyle style, int twips, const QString& text = {});
    int Count() const { return static_cast<int>(panels_.size()); }
    // Panel `index` (1-based); asking for one that does not exist throws
    // std::out_of_range.
    QLabel& Panels(int index) const;
    PanelStyle style(int index) const;

    // Puts the clock's date and time into their panels now (the bar does
    // so itself every second).
    void refreshClock();

private:
    struct Panel {
        QLabel* label;
        PanelStyle style;
    };
    std::vector<Panel> panels_;
    QTimer clock_;
};
