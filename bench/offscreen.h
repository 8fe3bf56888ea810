#pragma once
// What every window benchmark does before it makes its QApplication.
#include "core/link_service.h"
#include "platform/timer.h"

#include <QApplication>
#include <QString>

namespace bench {

inline QtMessageHandler qtMessagesBefore = nullptr;

// The offscreen platform cannot raise a window and says so at each raise();
// a window raises itself whenever it is shown, so the notice would come once
// per visit amid the results. Every other message passes on as before.
inline void dropRaiseNotice(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text == QLatin1String("This plugin does not support raise()"))
        return;
    qtMessagesBefore(type, context, text);
}

// The offscreen platform unless another is set, without its raise() notice;
// a tick a benchmark drives lasts until what it asked of the line is done.
inline void prepareQt()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qtMessagesBefore = qInstallMessageHandler(dropRaiseNotice);
    Timer::setAfterFire([] { linkService().drain(); });
}

} // namespace bench
