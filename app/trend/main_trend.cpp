/*
 * Does what both trend windows do alike: dispatching keys, ticking the clock, and styling the
 * clock labels and the notice label.
 */
#include "trend/main_trend.h"

#include "core/clock_text.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/keys.h"

#include <QDateTime>
#include <QLabel>

void MainTrend::windowKeyDown(int keyCode, const std::function<void()>& back)
{
    // Esc never reaches keyDown.
    if (keyCode == kKeyEsc)
        back();
    else
        keyDown(keyCode);
}

void MainTrend::setClockLook(QLabel* label)
{
    setValueLook(label);
    label->setStyleSheet("color: #FF0000;");
    setBackColor(label, QColor::fromRgb(0x80FF80));
}

void MainTrend::showClock(QLabel& date, QLabel& time) const
{
    // While the ruler is on, the cursor owns these labels.
    if (rulerOn()) return;
    const QDateTime now = Clock::now();
    date.setText(clockDateText(now.date()));
    time.setText(clockTimeText(now.time()));
}

void MainTrend::setNoticeLook(QLabel* label)
{
    label->setObjectName("Label14");
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet("color: #A00000;");
    QFont font = label->font();
    font.setPixelSize(11);
    font.setBold(true);
    label->setFont(font);
    setBackColor(label, QColor::fromRgb(0xFFFF80));
    label->setVisible(false);
}
