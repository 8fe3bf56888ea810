// The windows' fixed texts stand in the sources as UTF-8.
#pragma once

#include <QString>

inline QString qs(const char* utf8)
{
    return QString::fromUtf8(utf8);
}
