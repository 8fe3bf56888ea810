// The program page: the twelve settings of the current curve, the curve
// selection, the table of 24 segments that the operator uploads and edits
// cell by cell, and a preview of the curve drawn from that table.
#pragma once

#include "core/link_service.h"
#include "pages/tech_layout.h"
#include "platform/flex_grid.h"
#include "platform/frame_control.h"
#include "platform/layout_table.h"
#include "platform/picture_box.h"
#include "platform/status_bar.h"
#include "platform/window_platform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <cstdint>
#include <map>
#include <string_view>

class Tech : public Form {
public:
    Tech();

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    void Command11_Click(); // Esc 返回
    // "DOWN" of TextA(Index), Index 1, 3, 4, 8, 9, 10.
    void Command1_Click(int Index);
    // "DOWN" of the lists CB1 to CB6.
    void Command1b_Click();
    void Command1c_Click();
    void Command1d_Click();
    void Command1e_Click();
    void Command1f_Click();
    void Command1g_Click();
    void Command27_Click(); // 曲线选择
    void Command1A_Click(); // 上传曲线
    void Flxg_Click();
    void Text1_KeyPress(int& KeyAscii);
    void Timer1_Timer(); // page refresh
    void Timer2_Timer(); // settings read

    // The preview's drawing steps, on the surface of previewCanvas().
    void DrawCurveGrid();
    void DrawTimeAxis();
    void DrawCurve();
    // pt1, unless another surface was put in its place (nullptr puts pt1
    // back); the page does not own it.
    Canvas& previewCanvas() { return canvas_ ? *canvas_ : *pt1; }
    void setPreviewCanvas(Canvas* canvas) { canvas_ = canvas; }

    // Settings.
    Frame* Frame3;
    ComboBox *CB1, *CB2, *CB3, *CB4, *CB5, *CB6;
    ControlArray<QLineEdit> TextA;
    ControlArray<QLabel> Label1; // the settings' captions
    ControlArray<QLabel> Label3; // the settings' values
    ControlArray<QPushButton> Command1;
    QPushButton *Command1b, *Command1c, *Command1d, *Command1e, *Command1f, *Command1g;

    // Curve selection.
    Frame* Frame2;
    ComboBox* Combo4;
    QPushButton* Command27;
    ControlArray<QLabel> D_4W;

    // Segment table.
    FlexGrid* Flxg;
    QLineEdit* Text1;
    QPushButton* Command1A;
    StatusBar* StatusBar1;

    // Preview.
    PictureBox* pt1;
    ControlArray<QLabel> Label6, Label7, Label8;
    QLabel *Label4, *Label5, *Label10, *Label11;

    QPushButton* Command11;

    Timer Timer1{this, 1000, [this] { Timer1_Timer(); }};
    Timer Timer2{this, 1000, [this] { Timer2_Timer(); }};

    // Element k (0..15) holds register 0x2001 + k as last read; element 1
    // the wait deviation in engineering units, as a whole number.
    std::array<int32_t, 101> SettingsBuf{};
    // Element j (1..192) holds register 0x2011 + j - 1 as last uploaded.
    std::array<int32_t, 251> SegmentBuf{};
    // Element s (1..24): field 0..5 of segment s; SegTemp in engineering
    // units as whole numbers, SegTemp(0) the curve's start value.
    std::array<int32_t, 61> SegTemp{}, SegTime{}, SegIO{}, SegPidGroup{}, SegLimitGroup{},
        SegNAlm{};
    int16_t EditRow = 0;
    int16_t EditCol = 0;

    // Scales and extremes of the preview, as the tick before computed them.
    float CurveXScale = 0; // twips per time unit
    float CurveYScale = 0; // twips per degree
    int16_t CurveYOffset = 0;
    int16_t CurveMaxTemp = 0;
    int16_t CurveMinTemp = 0;
    int16_t CurveSpan = 0;
    float CurveYStep = 0; // degrees per 1000 twips of height

private:
    void takeSettings();
    void takeSegments();
    WindowReads reads_{*this};
    WindowReads upload_{*this};
    void build();
    QWidget* create(tech_layout::Kind kind, std::string_view name, const QString& caption,
                    std::uint32_t back, QWidget* parent);
    static QLabel* createLabel(tech_layout::Kind kind, std::string_view name,
                               const QString& caption, std::uint32_t back, QWidget* parent);
    void buildSettings();
    void connectHandlers();
    void setUpGrid();
    void fillLists();
    void setUpPreview();
    void drawPreview();
    void computePreviewScale();

    layout_table::Controls controls_;
    Canvas* canvas_ = nullptr;
};
