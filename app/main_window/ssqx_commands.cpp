// The main window's line set-up and operator commands. Nothing is read back:
// what a command wrote shows in the panel after the poller's next read.
#include "main_window/ssqx.h"

#include "core/link_service.h"
#include "core/met1.h"
#include "core/numbers.h"
#include "core/register_map.h"
#include "core/state.h"
#include "core/write_holding.h"

#include <memory>

#include <string_view>

namespace {

// The operator registers the commands write.
consteval const regmap::Register& operatorRegister(std::string_view name)
{
    return regmap::named(regmap::kOperatorRegisters, name);
}

// The mode coils the buttons toggle.
consteval const regmap::Register& modeCoil(std::string_view name)
{
    return regmap::named(regmap::kModeCoils, name);
}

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

// A line opened anew is polled whole until it is found dead again.
void openLine()
{
    auto result = std::make_shared<int32_t>(0);
    linkService().ask(
        [result, port = PortNo, baud = BaudIndex, parity = ParityIndex](LinkService::Line& line) {
            *result = line.link.OpenPort_Modbus(port, baud, parity);
            line.dead = false;
            return false;
        },
        [result] { OpenResult = *result; });
}

} // namespace

void ssqx::Command9_Click()
{
    setFrom(PortNo, Combo1);
    setFrom(BaudIndex, Combo5);
    for (int i = 0; i < 3; ++i)
        if (Option2(i).Value()) ParityIndex = i;
    setFrom(SlaveAddr, Combo2);
    openLine();
    Command21->setEnabled(true);
    setPollerTimer(true);
}

void ssqx::Command10_Click()
{
    linkService().ask([port = PortNo](LinkService::Line& line) {
        line.link.ClosePort_Modbus(port);
        return false;
    });
    setPollerTimer(false);
    Command21->setEnabled(false);
}

// SV1, SV2 or OP from its box; a value without scaling or outside the
// register's range is not written and the button stays shown.
void ssqx::writeOperatorBox(QLineEdit* box, const regmap::Register& reg, QPushButton* button)
{
    if (!regmap::write(reg, box->text())) return;
    button->setVisible(false);
}

void ssqx::Command11_Click()
{
    writeOperatorBox(&T_3RW(2), operatorRegister("SV1"), Command11);
}

void ssqx::Command17_Click()
{
    writeOperatorBox(&T_3RW(3), operatorRegister("SV2"), Command17);
}

// The output in percent, sent in tenths.
void ssqx::Command25_Click()
{
    writeOperatorBox(&T_3RW(1), operatorRegister("OP"), Command25);
}

void ssqx::Command13_Click()
{
    regmap::write(operatorRegister("ProgramCommand"), Combo3->Text());
}

void ssqx::Command27_Click()
{
    regmap::write(operatorRegister("CurrentCurve"), Combo4->Text());
}

void ssqx::Command30_Click()
{
    regmap::write(operatorRegister("SegmentJump"), Combo6->Text());
}

// The opposite of the coil's state in the poll image; the coil is not read first.
void ssqx::toggleCoil(const regmap::Register& coil)
{
    WriteCoil(coil.number, CoilSt[size_t(regmap::kModeCoils.element(coil.number))] == 0);
}

void ssqx::Command19_Click()
{
    toggleCoil(modeCoil("Manual"));
}

void ssqx::Command12_Click()
{
    toggleCoil(modeCoil("ProgramRun"));
}

void ssqx::Command18_Click()
{
    toggleCoil(modeCoil("Sv2Selected"));
}

void ssqx::Command28_Click()
{
    toggleCoil(modeCoil("Standby"));
}

void ssqx::Command20_Click()
{
    toggleCoil(modeCoil("AutoTune"));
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
