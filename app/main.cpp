/*
 * Entry point of the operator station. It answers --help and --version before Qt sees the
 * arguments, then shows the splash window and runs the event loop. When the loop returns, the link
 * service is stopped before main returns the loop's status.
 */
#include "core/link_service.h"
#include "main_window/frm_splash.h"
#include "platform/end_on_signal.h"

#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// One line for each environment variable the station heeds.
constexpr const char* kHelp =
    "usage: vextral [--help | --version]\n"
    "The operator station of the TZ7315 temperature and process controller. It talks\n"
    "to one controller over a serial line with Modbus RTU through liblinkra.so, which\n"
    "it loads from its own folder, and records the process values into its database.\n"
    "Qt's own options (-platform NAME, ...) are taken as well. SIGTERM ends it as\n"
    "\"Exit\" does.\n"
    "\n"
    "environment:\n"
    "  LINKRA_COM<n>    serial device of port n (default /dev/ttyS<n-1>)\n"
    "  LINKRA_TRACE     a file (or - for standard error) for a trace of the line: every\n"
    "                   frame sent and received, with what the link made of it\n"
    "  VEXTRAL_DRIVES   folder of the drive letters: the recording database is\n"
    "                   $VEXTRAL_DRIVES/d/Pvlog/Rdatabj.mdb (default\n"
    "                   $XDG_DATA_HOME/vextral/drives, else ~/.local/share/vextral/drives);\n"
    "                   made there when it is missing, as vextral-initdb makes it\n";

} // namespace

int main(int argc, char** argv)
{
    // The first of the two options found wins; any other argument is left for QApplication to take
    // or ignore.
    for (int i = 1; i < argc; ++i) {
        // The comparison turns a write error into exit status 1 and a successful write into 0.
        if (std::strcmp(argv[i], "--help") == 0) return std::fputs(kHelp, stdout) < 0;
        if (std::strcmp(argv[i], "--version") == 0)
            return std::puts("vextral " VEXTRAL_VERSION) < 0;
    }
    QApplication app(argc, argv);
    endProgramOnSignal(SIGTERM);
    startStation();
    const int status = app.exec();
    // Stopped after exec returns, so nothing is left on the line while the process ends.
    linkService().stop();
    return status;
}
