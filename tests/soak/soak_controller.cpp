#include "soak_controller.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>

namespace {

// A healthy start takes milliseconds; this is for a loaded machine.
constexpr int kStartTimeoutMs = 10000;

} // namespace

SoakController::SoakController(QString program, const QString& dir)
    : program_(std::move(program)), link_(dir + "/ttyTZ7315"), faultFile_(dir + "/faults"),
      output_(dir + "/sim.out")
{
    // Its writes are not looked at; its complaints reach the run's standard error.
    process_.setStandardOutputFile(output_, QIODevice::Append);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardInputFile(QProcess::nullDevice());
    // A run that is killed must not leave its simulator behind.
    process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

SoakController::~SoakController()
{
    stop();
}

bool SoakController::start()
{
    setFaults({});
    process_.start(program_, {"--link", link_, "--fault-file", faultFile_});
    const QDeadlineTimer deadline(kStartTimeoutMs);
    // The link is made once the simulator serves.
    while (!QFileInfo(link_).isSymLink()) {
        if (process_.state() == QProcess::NotRunning || deadline.hasExpired()) {
            std::fprintf(stderr, "soak: the controller simulator %s did not come up\n",
                         qPrintable(program_));
            return false;
        }
        QThread::msleep(5);
    }
    return true;
}

void SoakController::stop()
{
    if (!running()) return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished();
    }
}

void SoakController::setFaults(const QString& options)
{
    QFile file(faultFile_);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(options.toUtf8());
    file.close();
    if (running()) ::kill(pid_t(process_.processId()), SIGHUP);
}
