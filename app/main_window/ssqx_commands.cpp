// The main window's line set-up and operator commands. Nothing is read back:
// what a command wrote shows in the panel after the poller's next read.
#include "main_window/ssqx.h"

#include "core/coding.h"
#include "core/controller_link.h"
#include "core/met1.h"
#include "core/numbers.h"
#include "core/state.h"

namespace {

constexpr int kSetPointMin = -10000; // register units, both ends allowed
constexpr int kSetPointMax = 30000;

// The leading number of a list's text as a whole number; a number that does
// not fit gives no result and its setting is skipped.
std::optional<int32_t> wholeNumberOf(const ComboBox* list)
{
    return roundHalfEven<int32_t>(leadingNumber(list->Text()));
}

void setFrom(int32_t& setting, const ComboBox* list)
{
    if (auto n = wholeNumberOf(list)) setting = *n;
}

// The poller exists from start-up on; it is created hidden here otherwise.
void setPollerTimer(bool on)
{
    hideForm<Met1>().setPolling(on);
}

} // namespace

void ssqx::Command9_Click()
{
    setFrom(PortNo, Combo1);
    setFrom(BaudIndex, Combo5);
    for (int i = 0; i < 3; ++i)
        if (Option2(i).Value()) ParityIndex = i;
    setFrom(SlaveAddr, Combo2);
    OpenResult = controllerLink().OpenPort_Modbus(PortNo, BaudIndex, ParityIndex);
    Command21->setEnabled(true);
    setPollerTimer(true);
}

void ssqx::Command10_Click()
{
    controllerLink().ClosePort_Modbus(PortNo);
    setPollerTimer(false);
    Command21->setEnabled(false);
}

// SV1 or SV2 from its box, scaled by the main input; a value without scaling
// or outside the register range is not written and the button stays shown.
void ssqx::writeSetPoint(QLineEdit* box, int reg, QPushButton* button)
{
    const auto v = registerNumber(ParamCoding::MainScaledLeading, box->text());
    if (!v || *v > kSetPointMax || *v < kSetPointMin) return;
    writeEntry(reg, ParamCoding::MainScaledLeading, box->text());
    button->setVisible(false);
}

void ssqx::Command11_Click()
{
    writeSetPoint(&T_3RW(2), 3, Command11);
}

void ssqx::Command17_Click()
{
    writeSetPoint(&T_3RW(3), 4, Command17);
}

// The output in percent, sent in tenths.
void ssqx::Command25_Click()
{
    const double y = leadingNumber(T_3RW(1).text());
    if (y > 100 || y < 0) return;
    writeEntry(2, ParamCoding::TenthsDouble, T_3RW(1).text());
    Command25->setVisible(false);
}

void ssqx::Command13_Click()
{
    writeEntry(8, ParamCoding::Code, Combo3->Text());
}

void ssqx::Command27_Click()
{
    writeEntry(7, ParamCoding::Code, Combo4->Text());
}

void ssqx::Command30_Click()
{
    writeEntry(6, ParamCoding::Code, Combo6->Text());
}

// The opposite of the coil's state in the poll image; the coil is not read first.
void ssqx::toggleCoil(int coil)
{
    if (CoilSt[coil - 1] != 0)
        controllerLink().Rst_0X_Bit1(PortNo, SlaveAddr, coil);
    else
        controllerLink().Set_0X_Bit1(PortNo, SlaveAddr, coil);
}

void ssqx::Command19_Click()
{
    toggleCoil(1);
}

void ssqx::Command12_Click()
{
    toggleCoil(2);
}

void ssqx::Command18_Click()
{
    toggleCoil(3);
}

void ssqx::Command28_Click()
{
    toggleCoil(4);
}

void ssqx::Command20_Click()
{
    toggleCoil(7);
}

void ssqx::T_3RW_GotFocus(int Index)
{
    QPushButton* const buttons[] = {nullptr, Command25, Command11, Command17};
    buttons[Index]->setVisible(true);
    setBackColor(&T_3RW(Index), QColor(0xFF, 0xFF, 0xC0));
}

void ssqx::T_3RW_LostFocus(int Index)
{
    setBackColor(&T_3RW(Index), Qt::white);
}
