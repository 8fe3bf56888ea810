// vextral-screenshots: makes the README's pictures of the station's windows
// on the simulator.
//
//     vextral-screenshots DIR [NAME...]   every picture (or the named ones) as DIR/NAME.png
//     vextral-screenshots --list          the names, one a line
#include "pictures.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>
#include <cstring>
#include <exception>
#include <set>
#include <string>

namespace screenshots {

namespace {
// A function-local static is built on its first call, so Picture objects in other files can
// register during their own static initialisation, whose order between files the language leaves
// unspecified; that is also the order the pictures are listed and made in.
std::vector<const Picture*>& registry()
{
    static std::vector<const Picture*> pictures;
    return pictures;
}
} // namespace

Picture::Picture(const char* name, MakePicture make) : name(name), make(make)
{
    // Only the address is kept; each file's pictures array has static storage, so the pointer
    // stays valid for the whole run.
    registry().push_back(this);
}

const std::vector<const Picture*>& allPictures()
{
    return registry();
}

} // namespace screenshots

int main(int argc, char** argv)
{
    using screenshots::allPictures;
    // "--list" is tested before the usage check below, which would otherwise reject it for its
    // leading dash.
    if (argc >= 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const auto* picture : allPictures())
            std::printf("%s\n", picture->name);
        return 0;
    }
    // With no DIR, or a first argument that starts with '-', the exit code is 2.
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: vextral-screenshots DIR [NAME...]\n"
                             "       vextral-screenshots --list\n");
        return 2;
    }
    // The set drops repeated names; an empty set means every picture.
    std::set<std::string> wanted(argv + 2, argv + argc);
    // Every name is checked before the application is made or any picture is taken, so one unknown
    // name makes nothing.
    for (const std::string& name : wanted) {
        bool known = false;
        for (const auto* picture : allPictures())
            known = known || name == picture->name;
        if (!known) {
            std::fprintf(stderr, "vextral-screenshots: no picture named %s (see --list)\n",
                         name.c_str());
            return 2;
        }
    }

    // A platform the caller chose is kept; otherwise the offscreen one lets pictures be made
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The station's own texts are Chinese; so are the dates in the pictures.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "vextral-screenshots: cannot make the folder %s\n", argv[1]);
        return 1;
    }
    int failed = 0;
    for (const auto* picture : allPictures()) {
        // Pictures are made in registry order, not in the order the names were given.
        if (!wanted.empty() && !wanted.count(picture->name)) continue;
        const QString file = dir.filePath(QString::fromUtf8(picture->name) + ".png");
        // A failing picture is counted and the rest still run; any failure makes the exit code 1.
        try {
            picture->make(file);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vextral-screenshots: %s: %s\n", picture->name, e.what());
            ++failed;
            continue;
        }
        // The saved file is checked separately, because a picture function can return without
        // throwing even when its save did not happen.
        if (!QFileInfo::exists(file)) {
            std::fprintf(stderr, "vextral-screenshots: %s was not written\n",
                         file.toLocal8Bit().constData());
            ++failed;
            continue;
        }
        std::printf("%s\n", file.toLocal8Bit().constData());
    }
    return failed ? 1 : 0;
}
