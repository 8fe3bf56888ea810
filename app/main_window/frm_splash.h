// The start-up window: shown first, it hands over to the main window, the
// poller and the recorder about 1.5 s later.
#pragma once

#include "platform/form.h"
#include "platform/timer.h"

#include <QLabel>

#include <cstdint>

class frmSplash : public Form {
public:
    frmSplash();

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Timer2_Timer();
    void Timer1_Timer();

    QLabel* Label1;
    Timer Timer2{this, 200, [this] { Timer2_Timer(); }};
    Timer Timer1{this, 100, [this] { Timer1_Timer(); }};
    int16_t SplashTicks = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The program's first window, as main() starts it.
void startStation();
