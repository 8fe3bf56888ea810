/*
 * A horizontal QSlider with tracking on, so onChange fires on every value step, dragging included.
 */
#include "platform/slider.h"

Slider::Slider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setTracking(true);
    connect(this, &QSlider::valueChanged, this, [this] {
        if (onChange) onChange();
    });
}

void Slider::setTabStop(bool on)
{
    // ClickFocus keeps the slider out of the Tab order but still lets a click focus it.
    setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}
