// The alarm page: the controller's alarm settings, read at load and every
// 500 ms, and an entry box per setting that writes it when the operator
// leaves the box after editing it.
#pragma once

#include "core/link_service.h"
#include "pages/entry_rows.h"
#include "platform/frame_control.h"
#include "platform/window_platform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <cstdint>

class ALM1 : public entry_rows::EntryPage {
public:
    ALM1();

    void Form_Load() override;    // and a first read at once
    void Command1_Click();        // "返回"
    void Timer1_Timer() override; // read, then show
    // The rows' controls carry the indexes 256..263; row i is register i + 1.
    void T_3RW_Change(int Index);
    void T_3RW_GotFocus(int Index);
    void T_3RW_LostFocus(int Index);

    // The two halves of a tick: the block read into AlarmBuf, and the eight
    // labels from it once the read is done.
    void ReadBlock();
    void ShowBlock();

    // Element j is holding register 0x101 + j, j = 0..15.
    std::array<int32_t, 51> AlarmBuf{};

    ControlArray<QLabel> D_4W;
    ControlArray<QLineEdit> T_3RW;
    ControlArray<QLabel> Caption, Help; // the rows' fixed texts
    ControlArray<Frame> Frame1;         // alarm 1, alarm 2, heater break
    QPushButton* Command1 = nullptr;

private:
    std::array<entry_rows::RegisterLabel, 8> shown_;
    WindowReads reads_{*this};
};
