// Slider: a horizontal track with a value between a minimum and a maximum,
// a small change (arrow keys) and a large change (page keys, clicks on the
// track), and a change event whenever the value changes, by the operator or
// by the program.
#pragma once

#include <QSlider>
#include <functional>

class Slider : public QSlider {
public:
    explicit Slider(QWidget* parent = nullptr);

    void setMin(int value) { setMinimum(value); }
    void setMax(int value) { setMaximum(value); }
    void setSmallChange(int step) { setSingleStep(step); }
    void setLargeChange(int step) { setPageStep(step); }
    int smallChange() const { return singleStep(); }
    int largeChange() const { return pageStep(); }

    // A slider that is no tab stop still takes the focus when given it.
    void setTabStop(bool on);
    bool tabStop() const { return focusPolicy() == Qt::StrongFocus; }

    // The change event; runs after the value has changed.
    std::function<void()> onChange;
};
