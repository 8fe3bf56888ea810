#include "main_window/frm_splash.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    startStation();
    return app.exec();
}
