// The clock labels of the trend windows: the date as month-day-year with
// hyphens (07-19-2020) and the time on the 24-hour clock (00:00:05).
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

inline QString clockDateText(const QDate& date)
{
    return date.toString("MM-dd-yyyy");
}
inline QString clockTimeText(const QTime& time)
{
    return time.toString("HH:mm:ss");
}
