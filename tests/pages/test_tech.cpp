// The program page on the fake link: load, close and return, the settings
// writes and read, the curve selection, the segment grid with its editor,
// the upload and the status bar.
#include "tech_fixture.h"

#include "core/navigation.h"
#include "core/state.h"
#include "platform/clock.h"

#include <QAccessible>
#include <QWindow>

namespace {

// Turns the UTF-8 literals of these tests into QStrings.
QString qs(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Counts calls to the main-window shower installed by the Esc test. It is a file-scope global, so
// that test resets it before use.
int mainShown = 0;

// ---------------------------------------------------------------- window

TEST_F(TechTest, LoadsWithItsCaptionListsGridAndGuard)
{
    EXPECT_EQ(page->windowTitle(), qs("工艺曲线设定"));
    EXPECT_TRUE(page->CloseGuard);
    EXPECT_TRUE(page->Timer1.Enabled());
    EXPECT_TRUE(page->Timer2.Enabled());
    EXPECT_EQ(page->Timer1.Interval(), 1000);
    EXPECT_EQ(page->Timer2.Interval(), 1000);
    // Combo4 lists curves "0 " to "8 ", each with a trailing space, and starts on "0 ".
    EXPECT_EQ(page->Combo4->ListCount(), 9);
    EXPECT_EQ(page->Combo4->Text(), "0 ");
    EXPECT_EQ(page->Combo4->List(8), "8 ");
    EXPECT_EQ(page->CB3->ListCount(), 5);
    EXPECT_EQ(page->CB3->List(3), qs("3:无偏差继续运行，有偏差停 "));
    for (ComboBox* list : {page->CB1, page->CB2, page->CB3, page->CB4, page->CB5, page->CB6})
        EXPECT_EQ(list->Text(), list->List(0)) << "each list shows its first entry";
    EXPECT_EQ(page->CB1->Text(), qs("0:禁止 "));
    EXPECT_EQ(page->CB6->List(1), qs("1:剩余时间 "));

    // The grid has a header row plus 24 segment rows, and a segment-number column plus six value
    // columns.
    EXPECT_EQ(page->Flxg->Rows(), 25);
    EXPECT_EQ(page->Flxg->Cols(), 7);
    const int widths[] = {550, 750, 750, 800, 750, 800, 750};
    const char* headers[] = {"段号 ", "温度", "时间", "IO状态 ", "PID组", "限幅组", "NAlm"};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(page->Flxg->ColWidth(c), widths[c]);
        EXPECT_EQ(page->Flxg->TextMatrix(0, c), qs(headers[c]));
    }
    EXPECT_EQ(page->Flxg->TextMatrix(24, 0), "24");
    EXPECT_EQ(page->Flxg->TextMatrix(24, 1), "") << "empty until the first refresh";
    EXPECT_TRUE(page->Text1->isHidden());
    // Loading neither reads nor writes. Both timers start enabled at 1000 ms.
    EXPECT_TRUE(link.calls.empty()) << "the page reads nothing at load";
}

TEST_F(TechTest, ControlsStandWhereTheLayoutPutsThem)
{
    EXPECT_EQ(twipsGeometry(page->Flxg).Left, 16170);
    EXPECT_EQ(twipsGeometry(page->pt1).Width, 15015); // 15008 twips in whole pixels
    EXPECT_EQ(page->pt1->scaleWidth(), 15008);
    EXPECT_EQ(page->pt1->scaleHeight(), 9008);
    EXPECT_EQ(page->Frame3->title(), qs("功能设定"));
    EXPECT_EQ(page->Frame2->title(), qs("当前曲线"));
    EXPECT_EQ(page->Command27->text(), qs("曲线选择"));
    EXPECT_EQ(page->Command1A->text(), qs("上传曲线"));
    EXPECT_EQ(page->Command11->text(), qs(" Esc 返回"));
    EXPECT_EQ(page->Label1(0).text(), qs("程序等待类型"));
    EXPECT_EQ(page->Label1(11).text(), qs("第三行显示"));
    EXPECT_EQ(page->Label7(0).text(), qs("温度  ℃ "));
    EXPECT_EQ(page->Label7(1).text(), qs("时间   MIN"));
    EXPECT_EQ(page->Label4->text(), qs("当前程序曲线："));
    EXPECT_EQ(page->Command1(8).text(), "DOWN");
    EXPECT_EQ(page->Command1g->text(), "DOWN");
    EXPECT_EQ(page->TextA.count(), 6);
    EXPECT_EQ(page->Label3.count(), 12);
    EXPECT_EQ(page->Label6.count(), 10);
    EXPECT_EQ(page->Label8.count(), 16);
    // backColor includes alpha, so the check masks it off with & 0xFFFFFF before comparing.
    EXPECT_EQ(backColor(&page->Label3(4)).rgb() & 0xFFFFFF, 0xFFE0C0u);
    EXPECT_EQ(backColor(&page->D_4W(6)).rgb() & 0xFFFFFF, 0xC0FFFFu);
    EXPECT_EQ(backColor(page->Text1).rgb() & 0xFFFFFF, 0xFFC0C0u);
    // Setting k sits in its row and column group: CB4 (k 6) in row 1, group 3.
    EXPECT_EQ(twipsGeometry(page->CB4).Left, 9030);
    EXPECT_EQ(twipsGeometry(page->CB4).Top, 210);
    // TextA(4) sits lower than CB4, at top 1110 twips.
    EXPECT_EQ(twipsGeometry(&page->TextA(4)).Left, 5310);
    EXPECT_EQ(twipsGeometry(&page->TextA(4)).Top, 1110);
    EXPECT_EQ(twipsGeometry(&page->Label3(11)).Left, 14250);
    EXPECT_EQ(twipsGeometry(page->Command1A).Left, 18000);
    EXPECT_EQ(twipsGeometry(page->Command11).Top, 10110);
}

TEST_F(TechTest, ButtonsAndLabelsSayTheirCaptionsToReaders)
{
    // The page is shown before its accessible interfaces are queried.
    page->show();
    QAccessibleInterface* upload = QAccessible::queryAccessibleInterface(page->Command1A);
    ASSERT_NE(upload, nullptr);
    EXPECT_EQ(upload->role(), QAccessible::Button);
    EXPECT_EQ(upload->text(QAccessible::Name), qs("上传曲线"));
    page->Timer1.fire();
    // After one refresh, a setting label reads "0" to a screen reader, and so does grid cell (3,
    // 2).
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&page->Label3(2))->text(QAccessible::Name),
              "0");
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(page->Flxg);
    EXPECT_EQ(grid->tableInterface()->cellAt(0, 2)->text(QAccessible::Name), qs("时间"));
    EXPECT_EQ(grid->tableInterface()->cellAt(3, 2)->text(QAccessible::Name), "0");
}

TEST_F(TechTest, EscPressesTheReturnButton)
{
    mainShown = 0;
    // The shower is counted here and reset to nullptr at the end, so other tests do not bump the
    // count.
    setMainWindowShower([] { ++mainShown; });
    page->show();
    page->activateWindow();
    QApplication::processEvents();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Esc goes to the window handle. Like the return button, it unloads the page and shows the
    // main window once.
    QApplication::sendEvent(page->windowHandle(), &esc);
    EXPECT_EQ(loadedForm<Tech>(), nullptr);
    EXPECT_EQ(mainShown, 1);
    setMainWindowShower(nullptr);
}

TEST_F(TechTest, ANewOpeningStartsFromScratch)
{
    // The upload reads 1500 for segment 1's temperature. With one decimal, that shows as 150 after
    // the refresh.
    link.holding[0x2011] = 1500;
    page->Command1A_Click();
    settleLine();
    page->TextA(3).setText("7");
    page->Timer2.fire();
    page->Timer1.fire();
    EXPECT_EQ(page->Flxg->TextMatrix(1, 1), "150");
    page->Command11_Click();
    // The closed page is disposed, so loadForm builds a new Tech instead of returning the old one.
    disposeUnloadedForms();

    Tech& again = loadForm<Tech>();
    EXPECT_EQ(again.Flxg->TextMatrix(1, 1), "");
    EXPECT_EQ(again.TextA(3).text(), "");
    EXPECT_EQ(again.SegTemp[1], 0);
    EXPECT_EQ(again.SettingsBuf[0], 0);
    EXPECT_EQ(again.EditRow, 0);
    // The old page was disposed, so the fixture's pointer now refers to the form just loaded.
    page = &again;
}

// ---------------------------------------------------------------- settings

struct SettingWrite {
    const char* what;
    // A box k writes 0x2001 + k: box 1 writes 0x2002 and box 10 writes 0x200B.
    int box;          // TextA(box), or 0 for a list
    const char* text; // typed into the box, or the list entry chosen
    // The list and its DOWN button, given as pointers to Tech members. Both are null for a box
    // case.
    ComboBox* Tech::*list;
    QPushButton* Tech::*down;
    int32_t reg;
    int32_t value;
};

TEST_F(TechTest, EachDownButtonWritesItsRegisterOnce)
{
    // Box 1 has one decimal: " -3.25abc" keeps only the leading number, so -32.5 is rounded half
    // to even to -32. Other boxes are whole numbers rounded half to even: 12.5 becomes 12 and 13.5
    // becomes 14. A list writes the number in front of its colon, or the typed number alone ("2").
    // The current-curve list writes register 7.
    const SettingWrite cases[] = {
        {"wait deviation, one decimal", 1, "2.5", nullptr, nullptr, 0x2002, 25},
        {"wait deviation, leading number", 1, " -3.25abc", nullptr, nullptr, 0x2002, -32},
        {"empty segment count", 3, "", nullptr, nullptr, 0x2004, 0},
        {"run count, not a number", 4, "abc", nullptr, nullptr, 0x2005, 0},
        {"loop count, half down to even", 8, "12.5", nullptr, nullptr, 0x2009, 12},
        {"loop count, half up to even", 8, "13.5", nullptr, nullptr, 0x2009, 14},
        {"loop start", 9, "2", nullptr, nullptr, 0x200A, 2},
        {"loop end", 10, "3.4", nullptr, nullptr, 0x200B, 3},
        {"wait type", 0, "3:偏差带等待 ", &Tech::CB1, &Tech::Command1b, 0x2001, 3},
        {"time unit", 0, "2:秒 ", &Tech::CB2, &Tech::Command1c, 0x2003, 2},
        {"power failure", 0, "4:来电进入暂停 ", &Tech::CB3, &Tech::Command1d, 0x2006, 4},
        {"start value", 0, "1:设定值 ", &Tech::CB4, &Tech::Command1e, 0x2007, 1},
        {"end output", 0, "1:保持最后SV控制 ", &Tech::CB5, &Tech::Command1f, 0x2008, 1},
        {"third row", 0, "1:剩余时间 ", &Tech::CB6, &Tech::Command1g, 0x200C, 1},
        {"current curve", 0, "5 ", &Tech::Combo4, &Tech::Command27, 7, 5},
        {"typed list text", 0, "2", &Tech::CB1, &Tech::Command1b, 0x2001, 2},
    };
    // The port and slave chosen here must appear in each recorded call.
    PortNo = 3;
    SlaveAddr = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        link.calls.clear();
        if (c.list) {
            ComboBox* list = page->*c.list;
            list->setText(qs(c.text));
            (page->*c.down)->click();
            EXPECT_EQ(list->Text(), qs(c.text)) << "the list keeps its entry";
        } else {
            page->TextA(c.box).setText(qs(c.text));
            page->Command1(c.box).click();
            EXPECT_EQ(page->TextA(c.box).text(), qs(c.text)) << "the box keeps its text";
        }
        // Exactly one Set_4X_D1 per click, with no read-back.
        ASSERT_EQ(link.calls.size(), 1u);
        EXPECT_EQ(link.calls[0], (FakeLink::Call{"Set_4X_D1", 3, 7, c.reg, c.value}));
    }
}

TEST_F(TechTest, AFailedConversionWritesNothing)
{
    // A value beyond 32 bits fails to convert, and the box-1 entry has no scaling under InType1 14
    // with Dot1 5. Neither is sent.
    page->TextA(9).setText("30000000000"); // beyond a 32-bit value
    page->Command1_Click(9);
    InType1 = 14;
    Dot1 = 5; // no scaling
    page->TextA(1).setText("2.5");
    page->Command1_Click(1);
    EXPECT_TRUE(link.calls.empty());
}

TEST_F(TechTest, AValueARegisterCannotHoldIsNotSent)
{
    // TextA(4) writes a 16-bit signed register, so only -32768..32767 goes out.
    const std::pair<const char*, bool> entries[] = {
        {"32767", true}, {"-32768", true}, {"32768", false}, {"40000", false}, {"-32769", false}};
    for (const auto& [typed, sent] : entries) {
        SCOPED_TRACE(typed);
        link.calls.clear();
        page->TextA(4).setText(typed);
        page->Command1_Click(4);
        EXPECT_EQ(link.calls.size(), sent ? 1u : 0u);
    }
    // 4000 with one decimal, 40000 in the register, would be cut to its low 16 bits.
    link.calls.clear();
    page->TextA(1).setText("4000");
    page->Command1_Click(1);
    EXPECT_TRUE(link.calls.empty());
}

// Settings register k is 0x2001 + k, and all 16 are read in one call.
TEST_F(TechTest, TheSettingsReadShowsOnTheNextRefresh)
{
    PortNo = 2;
    SlaveAddr = 4;
    for (int k = 0; k < 16; ++k)
        link.holding[0x2001 + k] = 100 + k;
    // 25 with one decimal is 2.5, which rounds half to even into SettingsBuf[1] as 2.
    link.holding[0x2002] = 25; // 2.5 with one decimal
    Hold4XVal[6] = 5;
    page->Timer2.fire();
    ASSERT_EQ(link.calls.size(), 1u);
    EXPECT_EQ(link.calls[0], (FakeLink::Call{"Get_4X_DX", 2, 4, 0x2001, 16}));
    EXPECT_EQ(page->SettingsBuf[1], 2) << "2.5 rounds half to even";
    EXPECT_EQ(page->SettingsBuf[15], 115);
    // The read only fills SettingsBuf. Label3 changes on Timer1's refresh.
    EXPECT_EQ(page->Label3(0).text(), "") << "shown by the refresh, not the read";

    page->Timer1.fire();
    EXPECT_EQ(page->Label3(0).text(), "100");
    // Label3(k) shows SettingsBuf[k]: Label3(11) shows 100 + 11. D_4W(6) shows Hold4XVal[6].
    EXPECT_EQ(page->Label3(1).text(), "2");
    EXPECT_EQ(page->Label3(11).text(), "111");
    EXPECT_EQ(page->D_4W(6).text(), "5");
}

TEST_F(TechTest, AFailedSettingsReadShowsTheFailureValue)
{
    link.failing.insert("Get_4X_DX");
    page->Timer2.fire();
    page->Timer1.fire();
    // After a failed read, the one-decimal setting (Label3(1)) shows -889 and the other labels
    // show -8888.
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(page->Label3(k).text(), k == 1 ? "-889" : "-8888") << k;
}

TEST_F(TechTest, ThePagesRefreshRunsWhileTheSettingsReadIsOnTheLine)
{
    link.holding[0x2001] = 1;
    // hold keeps the read's reply back, so the refresh below runs while the read is still pending.
    link.hold();
    page->Timer2_Timer();
    link.waitHeld();
    page->Timer1_Timer(); // the refresh falls due while the read waits for its reply
    EXPECT_EQ(page->Label3(0).text(), "0") << "shown from the settings before the read";
    link.letGo();
    settleLine();
    // Once released, the read still completes into SettingsBuf.
    EXPECT_EQ(page->SettingsBuf[0], 1);
}

// The page closes at once even though its read is still pending.
TEST_F(TechTest, ReturningWhileTheSettingsReadIsOnTheLineClosesAtOnce)
{
    link.hold();
    page->Timer2_Timer();
    link.waitHeld();
    page->Command11->click();
    EXPECT_EQ(loadedForm<Tech>(), nullptr);
    disposeUnloadedForms();
    link.letGo();
    settleLine(); // the read's end finds no page
    // The late reply adds no call, and only the one read is recorded.
    EXPECT_EQ(link.calls.size(), 1u);
}

// ---------------------------------------------------------------- grid

struct CellEntry {
    // One cell entry: the column, the typed text, whether it is accepted, and the whole value the
    // copy must hold if it is.
    int col;
    const char* typed;
    bool accepted;
    int32_t stored;
};

TEST_F(TechTest, EachColumnAcceptsItsRangeWithBothBounds)
{
    // With no decimals the temperature register equals the value, so only the column's range
    // decides acceptance.
    InType1 = 14; // linear input without decimals: the register is the value
    Dot1 = 0;
    // The range is checked before rounding: 0.4 is inside 0..999 and is stored as 0, while -0.4 is
    // refused. Text that is not a number reads as 0 and is accepted. Column 2 rounds half to even:
    // 12.5 becomes 12 and 13.5 becomes 14.
    const CellEntry cases[] = {
        {1, "30000", true, 30000}, {1, "-10000", true, -10000}, {1, "30000.4", false, 0},
        {1, "-10000.5", false, 0}, {2, "999", true, 999},       {2, "1000", false, 0},
        {2, "0.4", true, 0},       {2, "-0.4", false, 0},       {3, "1", true, 1},
        {3, "2", false, 0},        {4, "5", true, 5},           {4, "6", false, 0},
        {5, "20", true, 20},       {5, "20.6", false, 0},       {6, "1", true, 1},
        {6, "-1", false, 0},       {1, "x1", true, 0},          {2, "abc", true, 0},
        {3, "", true, 0},          {4, "--", true, 0},          {5, "e5", true, 0},
        {6, "?", true, 0},         {2, "12.5", true, 12},       {2, "13.5", true, 14},
    };
    // The arrays are indexed by grid column. Column 0 is the segment number and has no array.
    std::array<int32_t, 61> Tech::*const fields[] = {
        nullptr,       &Tech::SegTemp,     &Tech::SegTime,
        &Tech::SegIO,  &Tech::SegPidGroup, &Tech::SegLimitGroup,
        &Tech::SegNAlm};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("column ") + std::to_string(c.col) + " entry " + c.typed);
        link.calls.clear();
        (page->*fields[c.col])[3] = 77;
        enterCell(3, c.col, qs(c.typed));
        EXPECT_TRUE(page->Text1->isHidden());
        EXPECT_TRUE(page->Timer1.Enabled());
        EXPECT_TRUE(page->Timer2.Enabled());
        if (c.accepted) {
            EXPECT_EQ((page->*fields[c.col])[3], c.stored);
            // Cell (row, col) writes 0x2011 + 8 * (row - 1) + col - 1, so row 3 starts at 0x2021.
            const std::vector<std::pair<int32_t, int32_t>> one = {{0x2021 + c.col - 1, c.stored}};
            EXPECT_EQ(writes(), one);
        } else {
            EXPECT_EQ((page->*fields[c.col])[3], 77) << "the copy keeps its value";
            EXPECT_TRUE(link.calls.empty());
        }
    }
}

TEST_F(TechTest, TemperaturesAreStoredWholeAndWrittenScaled)
{
    // 25.5 is stored rounded half to even as 26, then written with one decimal as 260 to 0x2011.
    // 24.5 becomes 24, written as 240 to row 2 at 0x2019.
    enterCell(1, 1, "25.5");
    EXPECT_EQ(page->SegTemp[1], 26);
    enterCell(2, 1, "24.5");
    EXPECT_EQ(page->SegTemp[2], 24);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0x2011, 260}, {0x2019, 240}};
    EXPECT_EQ(writes(), expected);
    page->Timer1.fire();
    EXPECT_EQ(page->Flxg->TextMatrix(1, 1), "26");

    // Temperatures in range whose register value does not fit 16 bits with
    // one decimal are refused: nothing is sent, copy and cell keep their value.
    link.calls.clear();
    // 30000 is in range, but 300000 does not fit 16 bits. -3277 becomes -32770. 3276.7 first
    // rounds to 3277 and becomes 32770. All three are refused.
    enterCell(5, 1, "30000");
    EXPECT_EQ(page->SegTemp[5], 0);
    EXPECT_EQ(page->Flxg->TextMatrix(5, 1), "0");
    enterCell(6, 1, "-3277");
    EXPECT_EQ(page->SegTemp[6], 0);
    enterCell(6, 1, "3276.7"); // 3277 before the scaling
    EXPECT_EQ(page->SegTemp[6], 0);
    EXPECT_TRUE(link.calls.empty());
    enterCell(6, 1, "3276");
    // 3276 is the highest that fits: 32760, written to row 6 at 0x2039.
    const std::vector<std::pair<int32_t, int32_t>> highest = {{0x2039, 32760}};
    EXPECT_EQ(writes(), highest);

    // Without a valid decimal point the entry is kept and nothing is written.
    link.calls.clear();
    InType1 = 20;
    // With a Dot1 of -1 there is no scale: the copy takes the entry, but no write goes out.
    Dot1 = -1;
    enterCell(3, 1, "40");
    EXPECT_EQ(page->SegTemp[3], 40);
    EXPECT_TRUE(link.calls.empty());
}

TEST_F(TechTest, CellsWriteTheirOwnRegisters)
{
    enterCell(5, 4, "3");
    enterCell(24, 6, "1");
    enterCell(1, 2, "60");
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {0x2034, 3}, {0x20CE, 1}, {0x2012, 60}};
    EXPECT_EQ(writes(), expected);
}

TEST_F(TechTest, ACommitsFailedWriteIsRepeatedOnceAndTheTimersGoOn)
{
    link.failing.insert("Set_4X_D1");
    enterCell(7, 3, "1");
    // A failed write is sent twice in total. The copy and the timers are not affected by the
    // failure.
    EXPECT_EQ(writes().size(), 2u) << "a failed write is repeated once";
    EXPECT_EQ(page->SegIO[7], 1) << "the copy keeps the entry whatever the write did";
    EXPECT_TRUE(page->Timer1.Enabled());
    EXPECT_TRUE(page->Timer2.Enabled());
}

TEST_F(TechTest, TheCommittedCellShowsTheStoredValueAtOnce)
{
    enterCell(4, 1, "25.5");
    EXPECT_EQ(page->Flxg->TextMatrix(4, 1), "26");
    // 2000 is outside column 2's range, so the cell keeps its empty text.
    enterCell(4, 2, "2000"); // rejected: the cell keeps what it showed
    EXPECT_EQ(page->Flxg->TextMatrix(4, 2), "");
}

TEST_F(TechTest, TheEditorOpensOverTheClickedCellWithItsTextSelected)
{
    page->show();
    page->Timer1.fire();
    page->Flxg->click(5, 4);
    EXPECT_EQ(page->EditRow, 5);
    EXPECT_EQ(page->EditCol, 4);
    EXPECT_TRUE(page->Text1->isVisible());
    EXPECT_EQ(page->Text1->text(), "0");
    // The editor shows the cell's text with all of it selected, so typing replaces it.
    EXPECT_EQ(page->Text1->selectedText(), "0");
    const TwipsRect grid = twipsGeometry(page->Flxg);
    const TwipsRect editor = twipsGeometry(page->Text1);
    // The editor sits at the grid's left plus the cell's offset. Column 4 lies past the widths of
    // columns 0 to 2.
    EXPECT_EQ(editor.Left, grid.Left + page->Flxg->CellLeft());
    EXPECT_EQ(editor.Top, grid.Top + page->Flxg->CellTop());
    EXPECT_GT(editor.Left, grid.Left + 550 + 750 + 750);
}

TEST_F(TechTest, AnotherCellBeforeEnterMovesTheEditorAndDropsTheTyping)
{
    page->show();
    page->Flxg->click(2, 2);
    sendKey(page->Text1, Qt::Key_9, "9");
    // Clicking another cell moves the editor, clears the 9, and never commits it.
    page->Flxg->click(6, 5);
    EXPECT_EQ(page->Text1->text(), "");
    sendKey(page->Text1, Qt::Key_4, "4");
    sendKey(page->Text1, Qt::Key_Return, "\r");
    // Row 6, column 5 is 0x2011 + 8 * 5 + 4. SegTime[2] stays 0 because the first cell was never
    // committed.
    const std::vector<std::pair<int32_t, int32_t>> one = {{0x2011 + 8 * 5 + 4, 4}};
    EXPECT_EQ(writes(), one);
    EXPECT_EQ(page->SegTime[2], 0);
    EXPECT_TRUE(page->Text1->isHidden());
}

TEST_F(TechTest, AnyOtherKeySwitchesTheTimersOn)
{
    page->show();
    page->Flxg->click(1, 1);
    page->Timer1.setEnabled(false);
    page->Timer2.setEnabled(false);
    // A plain key in the editor turns both timers back on and still types.
    sendKey(page->Text1, Qt::Key_1, "1");
    EXPECT_TRUE(page->Timer1.Enabled());
    EXPECT_TRUE(page->Timer2.Enabled());
    EXPECT_EQ(page->Text1->text(), "1");
}

TEST_F(TechTest, HeaderClicksOpenNoEditor)
{
    // A click on row 0 or column 0 opens no editor and leaves EditRow and EditCol at 0.
    page->Flxg->click(0, 3);
    page->Flxg->click(4, 0);
    page->Flxg->click(0, 0);
    EXPECT_TRUE(page->Text1->isHidden());
    EXPECT_EQ(page->EditRow, 0);
    EXPECT_EQ(page->EditCol, 0);
}

TEST_F(TechTest, TheRefreshRewritesTheCellUnderTheOpenEditor)
{
    page->show();
    page->Flxg->click(3, 2);
    page->Text1->setText("12");
    page->SegTime[3] = 40;
    // The refresh rewrites the cell from SegTime even under an open editor, and leaves the
    // editor's text and visibility as they were.
    page->Timer1.fire();
    EXPECT_EQ(page->Flxg->TextMatrix(3, 2), "40");
    EXPECT_EQ(page->Text1->text(), "12");
    EXPECT_TRUE(page->Text1->isVisible());
}

TEST_F(TechTest, TheStatusBarShowsTheCellLastSelected)
{
    // Clock::set fixes the time shown in panel 6. The test returns to the system clock at its end.
    Clock::set(QDateTime(QDate(2026, 5, 4), QTime(8, 30, 0)));
    StatusBar& bar = *page->StatusBar1;
    bar.refreshClock();
    ASSERT_EQ(bar.Count(), 6);
    EXPECT_EQ(bar.Panels(1).text(), qs("当前行"));
    EXPECT_EQ(bar.Panels(3).text(), qs("当前列"));
    EXPECT_EQ(bar.style(5), PanelStyle::Date);
    EXPECT_EQ(bar.style(6), PanelStyle::Time);
    EXPECT_EQ(bar.Panels(6).text(), QLocale().toString(QTime(8, 30, 0), QLocale::ShortFormat));
    page->Timer1.fire();
    // Panels 2 and 4 show EditRow and EditCol at each refresh, so a header click leaves the last
    // values in place.
    EXPECT_EQ(bar.Panels(2).text(), "0");
    EXPECT_EQ(bar.Panels(4).text(), "0");
    enterCell(5, 4, "2");
    page->Timer1.fire();
    EXPECT_EQ(bar.Panels(2).text(), "5");
    EXPECT_EQ(bar.Panels(4).text(), "4");
    page->Flxg->click(0, 2); // a header: nothing selected for editing
    page->Timer1.fire();
    EXPECT_EQ(bar.Panels(2).text(), "5");
    Clock::useSystem();
}

// ---------------------------------------------------------------- upload

TEST_F(TechTest, TheUploadReadsThreeBlocksAndFillsTheSixColumns)
{
    PortNo = 1;
    SlaveAddr = 9;
    for (int s = 1; s <= 24; ++s) {
        // Segment s spans eight registers from 0x2011 + 8 * (s - 1). Field 0 is the temperature in
        // tenths, and fields 1 to 7 hold 100 * f + s.
        const int base = 0x2011 + 8 * (s - 1);
        link.holding[base] = 1000 + 10 * s + 5; // 100.5 + s with one decimal
        for (int f = 1; f < 8; ++f)
            link.holding[base + f] = 100 * f + s;
    }
    std::vector<MousePointer> pointers;
    // The mouse pointer is recorded at each call, to check the hourglass is up while each read
    // runs.
    link.onCall = [&](const FakeLink::Call&) { pointers.push_back(page->mousePointer()); };
    page->Command1A_Click();
    settleLine();
    // The 192 segment registers are read in three blocks of 64.
    const std::vector<FakeLink::Call> reads = {{"Get_4X_DX", 1, 9, 0x2011, 64},
                                               {"Get_4X_DX", 1, 9, 0x2051, 64},
                                               {"Get_4X_DX", 1, 9, 0x2091, 64}};
    EXPECT_EQ(link.calls, reads);
    EXPECT_EQ(pointers, std::vector<MousePointer>(3, MousePointer::Hourglass));
    EXPECT_EQ(page->mousePointer(), MousePointer::Default);
    // SegmentBuf starts at index 1: index 192 holds offset 191, which is segment 24's field 7.
    EXPECT_EQ(page->SegmentBuf[192], 700 + 24);
    EXPECT_EQ(page->Flxg->TextMatrix(1, 1), "") << "the grid shows it from the next refresh";

    page->Timer1.fire();
    // 1015 in tenths is 101.5, which rounds half to even to 102. 1025 is 102.5, which also gives
    // 102.
    EXPECT_EQ(page->Flxg->TextMatrix(1, 1), "102"); // 101.5 to even
    EXPECT_EQ(page->Flxg->TextMatrix(2, 1), "102"); // 102.5 to even
    EXPECT_EQ(page->Flxg->TextMatrix(24, 2), "124");
    EXPECT_EQ(page->Flxg->TextMatrix(24, 6), "524");
    // Column 6 comes from field 5, so segment 9 holds 500 + 9.
    EXPECT_EQ(page->SegNAlm[9], 509);
}

TEST_F(TechTest, AnUploadWhoseSecondReadFailsShowsTheFailureInRows9To16)
{
    for (int s = 1; s <= 24; ++s)
        for (int f = 0; f < 6; ++f)
            link.holding[0x2011 + 8 * (s - 1) + f] = 10 + f;
    // Only the call at 0x2051 fails; the first and third blocks succeed.
    link.onCall = [&](const FakeLink::Call& c) {
        if (c.number == 0x2051)
            link.failing.insert("Get_4X_DX");
        else
            link.failing.erase("Get_4X_DX");
    };
    page->Command1A_Click();
    settleLine();
    settleLine();
    page->Timer1.fire();
    for (int row = 1; row <= 24; ++row) {
        // The failed block covers offsets 64 to 127, which are segments 9 to 16. Their temperature
        // shows -889 and their other columns -8888. The other rows show 10 in tenths as 1, and
        // fields 1 to 5 as 10 + f.
        const bool failed = row >= 9 && row <= 16;
        SCOPED_TRACE(row);
        EXPECT_EQ(page->Flxg->TextMatrix(row, 1), failed ? "-889" : "1");
        for (int col = 2; col <= 6; ++col)
            EXPECT_EQ(page->Flxg->TextMatrix(row, col),
                      failed ? QString("-8888") : QString::number(10 + col - 1));
    }
}

} // namespace
