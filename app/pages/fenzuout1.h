// The output-limit-group page: the controller's twenty output-limit groups
// and their enable, read every second into a grid whose cells the operator
// edits and commits one register at a time.
#pragma once

#include "core/link_service.h"
#include "pages/fenzuout1_layout.h"
#include "platform/flex_grid.h"
#include "platform/status_bar.h"
#include "platform/window_platform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <cstdint>
#include <optional>

class Fenzuout1 : public Form {
public:
    Fenzuout1();

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    void Command1_Click(); // return
    void Combo30_LostFocus();
    void MSFlexGrid1_Click();
    void Text1_KeyPress(int& KeyAscii);
    void Timer1_Timer(); // read and grid refresh
    void Timer2_Timer(); // status bar

    QLabel *Label1, *Label2;
    ControlArray<QLabel> D_4WRWC;
    ComboBox* Combo30;
    QPushButton* Command1;
    FlexGrid* MSFlexGrid1;
    QLineEdit* Text1;
    StatusBar* StatusBar1;

    Timer Timer1{this, 1000, [this] { Timer1_Timer(); }};
    Timer Timer2{this, 100, [this] { Timer2_Timer(); }};

    // Element j (0..95) holds register 0x1201 + j after a read.
    std::array<int32_t, 101> GroupBuf{};
    // Element g (1..20) holds a field of group g: the temperature in
    // engineering units as a whole number, the others as the register holds them.
    std::array<int32_t, 31> GroupTemp{}, GroupUpper{}, GroupLower{}, GroupPid{};
    // The cell last chosen for editing; 0 until one is.
    int32_t EditRow = 0;
    int32_t EditCol = 0;

private:
    void takeGroups();
    WindowReads reads_{*this};
    void build();
    QWidget* create(const fenzuout1_layout::Placement& place);
    std::array<int32_t, 31>& fieldArray(int field);
    void showGroups();
    void showCell(int row, int col, int32_t value);

    // A choice or typing in Combo30 since the page opened or its last write:
    // only then does its focus loss write.
    bool enableChosen_ = false;
    // The number each cell shows, so that a tick rewrites only the cells whose
    // value changed; empty while a cell shows anything else (at load, after
    // an entry).
    std::array<std::array<std::optional<int32_t>, 5>, 21> shown_{};
};
