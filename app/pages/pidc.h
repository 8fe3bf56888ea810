// The PID-parameter page: the sixteen PID parameters as the poller last
// read them, and a "DOWN" button per parameter that writes its entry.
#pragma once

#include "pages/entry_rows.h"
#include "platform/frame_control.h"
#include "platform/window_platform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class PIDC : public entry_rows::EntryPage {
public:
    PIDC();

    void Command1_Click(int Index); // "DOWN": write parameter Index
    void Command2_Click();          // "返回"
    void T_3RW_GotFocus(int Index);
    void T_3RW_LostFocus(int Index);
    void Timer1_Timer() override; // shows the poll image

    ControlArray<QLabel> D_4W;
    ControlArray<QLineEdit> T_3RW;
    ControlArray<QPushButton> Command1;
    ControlArray<QLabel> Caption, Help; // the rows' fixed texts
    ControlArray<Frame> Frame1;         // the three group boxes
    QPushButton* Command2 = nullptr;
};
