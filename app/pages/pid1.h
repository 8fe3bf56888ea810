// The PID-group page: the controller's five PID groups, read every 800 ms,
// and an entry box per field that writes the field when the operator
// commits it (Enter, or leaving the box after an edit).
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

class PID1 : public entry_rows::EntryPage {
public:
    PID1();

    void Command2_Click();        // "返回"
    void Timer1_Timer() override; // read, then show
    void Text1C_Change(int Index);
    void Text1C_KeyPress(int Index, int& KeyAscii);
    void Text1C_LostFocus(int Index);

    // The two halves of a tick (the second once the read is done): the block read into PidGroupBuf,
    // and the thirty labels from it.
    void ReadBlock();
    void ShowBlock();

    // Element j is holding register 0x1401 + j, j = 0..31.
    std::array<int32_t, 51> PidGroupBuf{};

    ControlArray<QLabel> D_4WRWC;
    ControlArray<QLineEdit> Text1C;
    ControlArray<QLabel> Caption, Help; // the fields' fixed texts
    ControlArray<Frame> Frame1;         // the five groups
    QPushButton* Command2 = nullptr;

private:
    WindowReads reads_{*this};
    void commit(int Index);

    std::array<entry_rows::RegisterLabel, 30> shown_;
};
