// The configuration window: the controller's configuration block decoded
// row by row on twelve tabbed pages and in a network block, read every
// second, and written one parameter at a time by the rows' "DOWN" buttons.
#pragma once

#include "config/code_texts.h"
#include "config/config_rows.h"
#include "core/link_service.h"
#include "core/register_map.h"
#include "platform/frame_control.h"
#include "platform/placement.h"
#include "platform/tab_control.h"
#include "platform/window_platform.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CONFIG1 : public Form {
public:
    CONFIG1();

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    // " Esc 返回": back to the main window.
    void Command11_Click();
    // The read cycle: the configuration block's reads, each asked when the
    // one before is done and its rows shown then. A window unloaded
    // meanwhile ends the cycle there.
    void Timer1_Timer();
    // "DOWN" of parameter Index: its entry converted by its register's
    // coding and written; nothing when the conversion gives no value. A
    // written scaling selector has the scaling block read again.
    void Command1_Click(int Index);

    // The row of parameter `index`, or nullptr when it has none.
    const config::ConfigRow* row(int index) const;
    // The list of a coded row.
    ComboBox& list(int index) const;

    Frame* Frame1 = nullptr;
    TabControl* SSTab2 = nullptr;
    ControlArray<QFrame> Frame2;   // title band of tab k + 1
    ControlArray<QLabel> Label3;   // its group title
    ControlArray<QLabel> D_4W;     // read-back value of parameter i
    ControlArray<QLineEdit> T_3RW; // entry of a numeric row
    ControlArray<ComboBox> Combo;  // the lists by their number: Combo(31) is Combo31
    ControlArray<QPushButton> Command1;
    ControlArray<QLabel> Label1; // row names, by parameter index
    // Help texts: a row's by its parameter index, the free labels from 200 on.
    ControlArray<QLabel> Label2;
    QPushButton* Command11 = nullptr;
    std::map<std::string, QWidget*> Pictures; // Image1, Image2, Image3, Picture1

    Timer Timer1{this, 1000, [this] { Timer1_Timer(); }};

    // Parameter i as last read (register regmap::kConfigBase + i); the read
    // cycle fills 1..112.
    std::array<int32_t, 201> CfgValues{};
    // Factor of the electrical rows, set when they are shown; 0 until then.
    int32_t ElectricalScale = 0;

    static constexpr int kFreeLabelBase = 200;

private:
    void runCycle(size_t from);
    WindowReads reads_{*this};
    struct RowControls {
        const config::ConfigRow* row;
        config::CodeTexts texts;
        QLabel* value;
        QLineEdit* box;
        ComboBox* list;
        // The value and the scaling selectors that the label was last shown
        // for: the same again show the same text.
        std::optional<RegisterTextKey> shownFor{};
    };

    void build();
    void buildTabs();
    void buildRow(const config::ConfigRow& row);
    void addPart(RowControls& made, layout_table::RowPart part, QWidget* parent,
                 const TwipsRect& rect);
    void addEntry(RowControls& made, QWidget* parent, const TwipsRect& rect);
    void addHelp(const config::ConfigRow& row, QWidget* parent, const TwipsRect& rect);
    QWidget* containerOf(int tab) const;
    void showRows(const regmap::Block& read);
    void showRow(RowControls& controls);

    std::vector<RowControls> rows_; // in table order
    // parameter index -> rows_ position, -1: no row
    std::array<int, regmap::kConfiguration.count + 1> position_;
};
