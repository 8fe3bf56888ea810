/*
 * Lays out labels in one horizontal row as sunken panels, each at least its twips width, with only
 * the newest one stretching. Date and time panels are filled by refreshClock, which a one-second
 * timer calls once such a panel exists. Text panels are left to callers through Panels(), which
 * counts from 1 and throws for any other number.
 */
#include "platform/status_bar.h"

#include "platform/clock.h"
#include "platform/twips.h"

#include <QHBoxLayout>
#include <QLocale>

#include <stdexcept>
#include <string>

StatusBar::StatusBar(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(2);
    // One second, so a time panel in short format turns within a second of the minute.
    clock_.setInterval(1000);
    QObject::connect(&clock_, &QTimer::timeout, this, [this] { refreshClock(); });
}

QLabel& StatusBar::addPanel(PanelStyle style, int twips, const QString& text)
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    // Only the last panel stretches over what the others leave.
    if (!panels_.empty()) {
        QLabel* last = panels_.back().label;
        // The previous last panel is frozen at its minimum width before the new one takes stretch
        // factor 1.
        last->setFixedWidth(last->minimumWidth());
        row->setStretchFactor(last, 0);
    }
    auto* label = new QLabel(text, this);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setContentsMargins(3, 0, 3, 0);
    label->setMinimumWidth(toPixels(twips));
    row->addWidget(label, 1);
    panels_.push_back({label, style});
    // Starting an already running timer restarts its count, which is harmless since refreshClock
    // has just run.
    if (style != PanelStyle::Text) {
        refreshClock();
        clock_.start();
    }
    return *label;
}

QLabel& StatusBar::Panels(int index) const
{
    if (index < 1 || index > Count())
        throw std::out_of_range("no status bar panel " + std::to_string(index));
    return *panels_[index - 1].label;
}

// Panels(index) is called first only for its range check, so a bad index throws before panels_ is
// indexed.
PanelStyle StatusBar::style(int index) const
{
    (void)Panels(index);
    return panels_[index - 1].style;
}

void StatusBar::refreshClock()
{
    // One reading, so that date and time agree across midnight.
    const QDateTime now = Clock::now();
    // A default QLocale follows the application's default locale, so formats change with it.
    const QLocale locale;
    for (const Panel& p : panels_) {
        if (p.style == PanelStyle::Date)
            p.label->setText(locale.toString(now.date(), QLocale::ShortFormat));
        else if (p.style == PanelStyle::Time)
            p.label->setText(locale.toString(now.time(), QLocale::ShortFormat));
    }
}
