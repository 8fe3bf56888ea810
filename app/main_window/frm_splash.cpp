/*
 * The start-up window. The constructor places the caption and centres the window, and Form_Load
 * makes the recording database when it is missing, then starts Timer2. Timer2 ticks every 200 ms
 * and on its seventh tick hands over to Timer1. Timer1's first tick unloads the splash, shows the
 * main window and calls hideForm for Met1 and mscom.
 */
#include "main_window/frm_splash.h"

#include "core/met1.h"
#include "core/state.h"
#include "main_window/ssqx.h"
#include "platform/twips.h"
#include "record/mscom.h"
#include "record/recording.h"
#include "record/recording_file.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

frmSplash::frmSplash()
{
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setClientSizeTwips(this, 14985, 5220);
    Label1 = new QLabel("系统正在初始化数据引擎，请稍后。。。。。。", this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet("color: white; background: transparent;");
    QFont font = Label1->font();
    font.setPointSize(12);
    Label1->setFont(font);
    placeTwips(Label1, {600, 4200, 13785, 450});
    centerOnScreen(this);
}

void frmSplash::Form_Load()
{
    // The shared trend Y span is set here, before any trend window opens and reads it.
    YSpan = 1500;
    // Before any window opens it: a first start finds no database.
    RecordingFile(kRecordingConnection).makeIfMissing("was missing");
    Timer2.setEnabled(true);
    // A close request before the hand-over would leave the process without
    // a window, a poller or a recorder.
    CloseGuard = true;
}

void frmSplash::Form_Unload(int&)
{
    Timer1.setEnabled(false);
}

void frmSplash::Timer2_Timer()
{
    ++SplashTicks;
    // The count passes 6 on the seventh tick, about 1.4 s in; Timer1's 100 ms then ends the splash
    // near 1.5 s.
    if (SplashTicks > 6) {
        Timer2.setEnabled(false);
        SplashTicks = 0;
        Timer1.setEnabled(true);
    }
}

void frmSplash::Timer1_Timer()
{
    // Both timers stop first, so no further tick reaches the window once it is unloaded.
    Timer2.setEnabled(false);
    Timer1.setEnabled(false);
    // The guard held since Form_Load is lowered for the window's own unload, the hand-over it was
    // kept for.
    CloseGuard = false;
    unload();
    showForm<ssqx>();
    hideForm<Met1>();
    hideForm<mscom>();
}

// The background picture: the controller's name on a dark blue gradient.
void frmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x10, 0x2A, 0x5C));
    sky.setColorAt(1, QColor(0x04, 0x0C, 0x1E));
    p.fillRect(rect(), sky);
    p.setPen(QColor(0x60, 0xA0, 0xE0));
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    QFont title = font();
    title.setPointSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, toPixels(900), width(), toPixels(1500)), Qt::AlignCenter, "TZ7315");
    QFont sub = font();
    sub.setPointSize(16);
    p.setFont(sub);
    p.setPen(QColor(0xB0, 0xD0, 0xF0));
    p.drawText(QRect(0, toPixels(2500), width(), toPixels(600)), Qt::AlignCenter,
               "Process Controller  ·  PID  ·  Ramp & Soak");
}

void startStation()
{
    showForm<frmSplash>();
}
