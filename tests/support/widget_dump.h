// A window's widgets as text, a line each, in the order they were made:
// class, name, place, whether shown and enabled, colours and text. Dates and
// times in labels are masked, so that two dumps of one window differ only where the
// window itself differs.
#pragma once

#include "platform/controls.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>

#include <string>
#include <vector>

namespace widget_dump_detail {

inline QString masked(QString text)
{
    static const QRegularExpression kDate(R"(\b\d{4}[-/]\d{1,2}[-/]\d{1,2}\b)");
    static const QRegularExpression kTime(R"(\b\d{1,2}:\d{2}(:\d{2})?\b)");
    return text.replace(kDate, "#").replace(kTime, "#");
}

inline QString textOf(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w)) return masked(label->text());
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text();
    if (auto* group = qobject_cast<const QGroupBox*>(w)) return group->title();
    if (auto* list = dynamic_cast<const ComboBox*>(w)) {
        QStringList items{list->Text()};
        for (int k = 0; k < list->ListCount(); ++k)
            items << list->List(k);
        return items.join('|');
    }
    return {};
}

inline std::string lineOf(const QWidget* w, const QWidget* window, int depth)
{
    const QRect g = w->geometry();
    const QPalette& p = w->palette();
    const QString line =
        QString("%1%2 %3 %4,%5 %6x%7 %8%9 fg%10 bg%11 \"%12\"")
            .arg(QString(depth * 2, ' '), w->metaObject()->className(), w->objectName())
            .arg(g.x())
            .arg(g.y())
            .arg(g.width())
            .arg(g.height())
            .arg(w == window || w->isVisibleTo(window) ? "v" : "-", w->isEnabled() ? "e" : "-")
            .arg(p.color(w->foregroundRole()).name(), p.color(w->backgroundRole()).name(),
                 textOf(w).replace('\n', "\\n"));
    return line.toStdString();
}

inline void dumpInto(std::vector<std::string>& lines, const QWidget* w, const QWidget* window,
                     int depth)
{
    lines.push_back(lineOf(w, window, depth));
    for (const QObject* child : w->children())
        if (auto* cw = qobject_cast<const QWidget*>(child); cw && !cw->isWindow())
            dumpInto(lines, cw, window, depth + 1);
}

} // namespace widget_dump_detail

inline std::vector<std::string> widgetDump(const QWidget* window)
{
    std::vector<std::string> lines;
    widget_dump_detail::dumpInto(lines, window, window, 0);
    return lines;
}
