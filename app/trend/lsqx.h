// The history window: the ten-second records of Lpv_wdjl with the same chart
// and interaction as the main window's, its live values and its clock.
#pragma once

#include "platform/window_platform.h"
#include "trend/trend_panel.h"

#include <QLabel>
#include <QPushButton>

#include <memory>

class lsqx : public Form {
public:
    lsqx();
    ~lsqx() override;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    void Command1_Click(); // "返回", also Esc: back to a main window
    void Timer1_Timer();   // live step, then the value labels
    void Timer3_Timer();   // clock

    QLabel* Label12;             // title
    ControlArray<QLabel> Label1; // captions beside the value labels
    ControlArray<QLabel> D_3W;   // PV, OP, SV, PV1, PV2, SV1
    ControlArray<QLabel> Label2; // (9) date, (10) time
    QPushButton* Command1;
    QLabel* Label14; // "Not recording: ..." while the recorder cannot record

    Timer Timer1{this, 200, [this] { Timer1_Timer(); }};
    Timer Timer3{this, 1000, [this] { Timer3_Timer(); }};

    // The chart with its controls and trend handlers.
    std::unique_ptr<trend::TrendPanel> trend;
};
