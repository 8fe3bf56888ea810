#pragma once
// The layout of a window as the operator sees it: every control that the
// window places lies inside its container, and no two of one container
// cover each other.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace page_layout {

// A control as a failure names it: its class, its name or text, and where it is.
inline std::string describe(const QWidget* w)
{
    QString text = w->objectName();
    if (const auto* label = qobject_cast<const QLabel*>(w)) text += " " + label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) text += " " + button->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(w)) text += " " + frame->title();
    const QRect r = w->geometry();
    return std::string(w->metaObject()->className()) + " '" + text.trimmed().toStdString() +
           "' at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
           std::to_string(r.width()) + "x" + std::to_string(r.height());
}

// The controls that `container` places itself: its shown child widgets, not
// the parts that a control builds within itself.
inline std::vector<QWidget*> placedIn(const QWidget& container)
{
    std::vector<QWidget*> placed;
    for (QWidget* w : container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden()) placed.push_back(w);
    return placed;
}

// The frame of `window` titled `title`, or the label within `container`
// that reads `text`; nullptr when there is none.
inline QGroupBox* frameTitled(const QWidget& window, const QString& title)
{
    for (QGroupBox* frame : window.findChildren<QGroupBox*>())
        if (frame->title() == title) return frame;
    return nullptr;
}
inline QLabel* labelReading(const QWidget& container, const QString& text)
{
    for (QLabel* label : container.findChildren<QLabel*>())
        if (label->text() == text) return label;
    return nullptr;
}

// The control of class T nearest to the right of `anchor` on its row, as the
// operator reads a row: a caption, then its value, its entry, its button.
template <class T> T* rightOf(const QWidget* anchor)
{
    if (!anchor || !anchor->parentWidget()) return nullptr;
    const QRect a = anchor->geometry();
    T* nearest = nullptr;
    for (T* w : anchor->parentWidget()->template findChildren<T*>(Qt::FindDirectChildrenOnly)) {
        const QRect r = w->geometry();
        const bool sameRow = r.top() <= a.bottom() && a.top() <= r.bottom();
        if (w != anchor && sameRow && r.left() > a.left() &&
            (!nearest || r.left() < nearest->geometry().left()))
            nearest = w;
    }
    return nearest;
}

} // namespace page_layout

// Checks the window and, inside it, each of its frames.
inline void expectLaidOut(const QWidget& container)
{
    using namespace page_layout;
    const std::vector<QWidget*> controls = placedIn(container);
    EXPECT_FALSE(controls.empty()) << describe(&container) << " holds no control";
    for (const QWidget* c : controls) {
        EXPECT_TRUE(container.rect().contains(c->geometry()))
            << describe(c) << " leaves " << describe(&container);
        if (qobject_cast<const QGroupBox*>(c)) expectLaidOut(*c);
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << describe(controls[i]) << " and " << describe(controls[j]) << " overlap";
}
