/*
 * Paints the frame itself: a border lowered by half a line height, then each non-empty caption
 * line on a window-coloured box, one line height below the line before it.
 */
#include "platform/frame_control.h"

#include <QPainter>

void Frame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFontMetrics metrics = fontMetrics();
    const int lineHeight = metrics.height();

    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, lineHeight / 2, -1, -1));

    // Carriage returns are removed, so a "\r\n" break splits the caption exactly as "\n" does.
    const QStringList lines = QString(title()).remove('\r').split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) continue;
        const QRect box(6, i * lineHeight, metrics.horizontalAdvance(lines[i]) + 4, lineHeight);
        p.fillRect(box, palette().window());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(box, Qt::AlignCenter, lines[i]);
    }
}
