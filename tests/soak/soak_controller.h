// The controller of the soak run: tz7315-sim as a child process on one link
// path for the whole run, so that the station's port 1 names the same device
// while the simulator is ended and started again. Faults that switch while it
// serves go through its fault file and SIGHUP.
#pragma once

#include <QProcess>
#include <QString>

class SoakController {
public:
    // `program` is tz7315-sim; link, fault file and its standard output are
    // kept in `dir`.
    SoakController(QString program, const QString& dir);
    ~SoakController();
    SoakController(const SoakController&) = delete;
    SoakController& operator=(const SoakController&) = delete;

    // Starts the simulator and waits until it serves on the link; false
    // (said on standard error) when it does not come up.
    bool start();
    // Ends it (SIGTERM, so that it takes its link away) and waits.
    void stop();
    bool running() const { return process_.state() != QProcess::NotRunning; }

    // The faults in force from now: options as on its command line
    // ("--silent", "--bad-crc 2"), empty for none.
    void setFaults(const QString& options);

    const QString& link() const { return link_; }

private:
    QString program_;
    QString link_;
    QString faultFile_;
    QString output_;
    QProcess process_;
};
