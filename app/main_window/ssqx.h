// The main window: line set-up, the live status panel, the operator commands
// and the buttons that lead to the other windows.
#pragma once

#include "main_window/ssqx_layout.h"
#include "main_window/status_tables.h"
#include "platform/layout_table.h"
#include "platform/window_platform.h"
#include "trend/main_trend.h"

#include "platform/frame_control.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <map>
#include <memory>
#include <string>

namespace regmap {
struct Register;
}

class ssqx : public Form {
public:
    ssqx();
    ~ssqx() override;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    // Line set-up.
    void Command9_Click();  // Open
    void Command10_Click(); // Close

    // Leaving.
    void Command1_Click();  // Exit
    void Command29_Click(); // Historical curve

    // Pages.
    void Command14_Click();
    void Command15_Click();
    void Command16_Click();
    void Command21_Click();
    void Command22_Click();
    void Command24_Click();

    // Operator commands: set points and output, list writes, coil toggles.
    void Command11_Click();
    void Command17_Click();
    void Command25_Click();
    void Command13_Click();
    void Command27_Click();
    void Command30_Click();
    void Command19_Click();
    void Command12_Click();
    void Command18_Click();
    void Command28_Click();
    void Command20_Click();
    void T_3RW_GotFocus(int Index);
    void T_3RW_LostFocus(int Index);

    void Timer1_Timer(); // main loop
    void Timer3_Timer(); // clock

    // Turns the poll image into the panel's texts, colours and visibility.
    void RefreshStatus();
    // The chart that the window carries; replaces the one before.
    void setTrend(std::unique_ptr<MainTrend> trend);
    MainTrend& trend() { return *trend_; }

    // Status panel.
    ControlArray<QLabel> D_3W, D3WW, D3XX, D_4W, D3WWP, D_1RW, D_2R;
    // Captions and clock.
    ControlArray<QLabel> Label1, Label2, Label3, Label12, Label13;
    QLabel* Label14; // "Not recording: ..." while the recorder cannot record
    ControlArray<QLineEdit> T_3RW;
    ControlArray<OptionButton> Option2;
    ComboBox *Combo1, *Combo2, *Combo3, *Combo4, *Combo5, *Combo6;
    QPushButton *Command1, *Command9, *Command10, *Command11, *Command12, *Command13, *Command14,
        *Command15, *Command16, *Command17, *Command18, *Command19, *Command20, *Command21,
        *Command22, *Command24, *Command25, *Command27, *Command28, *Command29, *Command30;
    Frame *Frame1, *Frame2, *Frame3, *Frame4, *Frame5, *Frame6, *Frame7, *Frame8, *Frame9, *Frame10;

    Timer Timer1{this, 200, [this] { Timer1_Timer(); }};
    // The chart's redraw timer Timer2 is the trend's own.
    Timer Timer3{this, 1000, [this] { Timer3_Timer(); }};

private:
    void build();
    QWidget* create(const ssqx_layout::Placement& place, int i, QWidget* parent);
    void fitPanelFont(const ssqx_layout::Placement& place);
    void fillLists();
    void writeOperatorBox(QLineEdit* box, const regmap::Register& reg, QPushButton* button);
    void toggleCoil(const regmap::Register& coil);
    void showRow(QLabel* label, const status::Row& row, double value);

    layout_table::Controls controls_;
    std::unique_ptr<MainTrend> trend_;
};
