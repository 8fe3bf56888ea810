// The output-limit-group page on the fake link: its layout, the grid's
// entries with their ranges and registers, the enable list, the two reads of
// a tick and what failed reads show.
#include "page_fixture.h"
#include "page_layout.h"
#include "pages/fenzuout1.h"
#include "param_pages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <string>
#include <vector>

namespace {

using namespace param_pages;

// Each test gets a freshly opened page and helpers that drive it as the operator would; `page` is
// reassigned only when a test closes and reopens the page.
class Fenzuout1Test : public PageTest {
protected:
    void SetUp() override { page = &open<Fenzuout1>(); }

    // The operator clicks a cell, types `text` and presses Enter.
    void enter(int row, int col, const QString& text)
    {
        // The click chooses the cell and opens the Text1 editor over it; 13 is the Enter key's
        // character code, the only key that commits (see
        // TypingKeepsTheRefreshOnAndEnterIsTheOnlyCommit), so every call of this helper ends in
        // one commit of `text`.
        page->MSFlexGrid1->click(row, col);
        page->Text1->setText(text);
        int key = 13;
        page->Text1_KeyPress(key);
    }

    // Only the Set_4X_D1 calls are kept, so reads made by ticks between the steps of a test do not
    // disturb comparisons of what was written.
    std::vector<FakeLink::Call> writes() const
    {
        std::vector<FakeLink::Call> found;
        for (const auto& call : link.calls)
            if (call.op == "Set_4X_D1") found.push_back(call);
        return found;
    }

    // Row 0 holds the headers and column 0 the group numbers; rows 1 to 20 are groups 1 to 20.
    QString cell(int row, int col) const { return page->MSFlexGrid1->TextMatrix(row, col); }

    Fenzuout1* page = nullptr;
};

// Ends with an empty call list, so loading shows captions and the grid without touching the line;
// the first read waits for Timer1.
TEST_F(Fenzuout1Test, LoadsWithItsCaptionsGridAndListAndReadsNothing)
{
    EXPECT_EQ(page->windowTitle(), QString::fromUtf8("分组输出限制"));
    EXPECT_TRUE(page->CloseGuard);
    EXPECT_EQ(page->Label1->text(), QString::fromUtf8("当前功能"));
    EXPECT_EQ(page->Label2->text(),
              QString::fromUtf8("更改数据用鼠标选中单元格，输入数据后按回车确认"));
    EXPECT_EQ(page->Command1->text(), QString::fromUtf8("返回"));
    EXPECT_EQ(rgbOf(&page->D_4WRWC(0)), 0xFFFFFFu);
    EXPECT_EQ(rgbOf(page->Text1), 0xFFE0C0u);
    EXPECT_TRUE(page->Text1->isHidden());

    // The enable in a row above the grid, the help text and the return button below it.
    EXPECT_EQ(page_layout::rightOf<QLabel>(page->Label1), &page->D_4WRWC(0));
    EXPECT_EQ(page_layout::rightOf<QComboBox>(&page->D_4WRWC(0)), page->Combo30);
    const QRect gridRect = page->MSFlexGrid1->geometry();
    EXPECT_GT(gridRect.top(), page->Label1->geometry().bottom());
    EXPECT_GT(gridRect.top(), page->Combo30->geometry().bottom());
    EXPECT_GT(page->Label2->y(), gridRect.bottom());
    EXPECT_GT(page->Command1->y(), gridRect.bottom());

    const FlexGrid& grid = *page->MSFlexGrid1;
    // 21 rows are the header plus groups 1..20; 5 columns are the group number plus temperature,
    // upper limit, lower limit and PID group.
    ASSERT_EQ(grid.Rows(), 21);
    ASSERT_EQ(grid.Cols(), 5);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    const char* headers[] = {"分组号 ", "温度", "输出上限福", "输出下限福", "PID组"};
    int columnsWidth = 0;
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(cell(0, c), QString::fromUtf8(headers[c]));
        EXPECT_GT(grid.ColWidth(c), 0);
        columnsWidth += grid.ColWidth(c);
    }
    // Widths are summed in twips and held against the grid's own width in twips, so no column
    // starts out of view.
    EXPECT_LE(columnsWidth, twipsGeometry(page->MSFlexGrid1).Width) << "every column in sight";
    EXPECT_EQ(cell(1, 0), "1");
    EXPECT_EQ(cell(20, 0), "20");
    EXPECT_EQ(cell(20, 4), "");

    ASSERT_EQ(page->Combo30->ListCount(), 2);
    EXPECT_EQ(page->Combo30->List(0), QString::fromUtf8("0:禁止 "));
    EXPECT_EQ(page->Combo30->List(1), QString::fromUtf8("1:允许 "));
    EXPECT_EQ(page->Combo30->Text(), QString::fromUtf8("0:禁止 "));

    // Panels 1 and 3 carry the captions; panels 2 and 4 carry the row and column that Timer2
    // copies in.
    ASSERT_EQ(page->StatusBar1->Count(), 4);
    EXPECT_EQ(page->StatusBar1->Panels(1).text(), QString::fromUtf8("当前行"));
    EXPECT_EQ(page->StatusBar1->Panels(3).text(), QString::fromUtf8("当前列"));

    // Timer1 is the one-second refresh of the grid; Timer2 refreshes the status bar every 100 ms.
    EXPECT_EQ(page->Timer1.Interval(), 1000);
    EXPECT_TRUE(page->Timer1.Enabled());
    EXPECT_EQ(page->Timer2.Interval(), 100);
    EXPECT_TRUE(page->Timer2.Enabled());
    EXPECT_TRUE(link.calls.empty());
}

TEST_F(Fenzuout1Test, TabOrderBeginsWithTheReturnButtonThenTheList)
{
    EXPECT_EQ(page->Command1->nextInFocusChain(), page->Combo30);
    ASSERT_TRUE(activate(page));
    EXPECT_EQ(QApplication::focusWidget(), page->Command1);
}

// The 96 registers 0x1201..0x1260 come in two reads, 64 from 0x1201 and 32 from 0x1241. 0x1201 is
// the enable; group g then takes four registers from 0x1202 + 4(g-1): temperature, upper, lower,
// PID group. For group 20 that gives 0x124E..0x1251, hence lower 0x1250 and PID 0x1251.
TEST_F(Fenzuout1Test, ATickReadsTheBlockInTwoReadsAndShowsIt)
{
    PortNo = 3;
    SlaveAddr = 7;
    link.holding[0x1201] = 1;
    // The temperature carries the main input's one decimal and is shown as a whole number: 1234 is
    // 123.4, shown and stored as 123.
    link.holding[0x1202] = 1234; // group 1: 123.4 -> 123
    link.holding[0x1203] = 90;
    link.holding[0x1204] = 10;
    link.holding[0x1205] = 2;
    link.holding[0x1250] = 99; // group 20, lower limit
    link.holding[0x1251] = 5;  // group 20, PID group
    page->Timer1.fire();
    EXPECT_EQ(link.calls, (std::vector<FakeLink::Call>{{"Get_4X_DX", 3, 7, 0x1201, 64},
                                                       {"Get_4X_DX", 3, 7, 0x1241, 32}}));
    EXPECT_EQ(page->D_4WRWC(0).text(), "1");
    EXPECT_EQ((std::vector<QString>{cell(1, 1), cell(1, 2), cell(1, 3), cell(1, 4)}),
              (std::vector<QString>{"123", "90", "10", "2"}));
    EXPECT_EQ(cell(20, 3), "99");
    EXPECT_EQ(cell(20, 4), "5");
    EXPECT_EQ(page->GroupTemp[1], 123);
    EXPECT_EQ(page->GroupPid[20], 5);
}

// Groups 1, 2 and 3 have their temperatures at 0x1202, 0x1206 and 0x120A; halves go to the even
// neighbour, both above and below zero.
TEST_F(Fenzuout1Test, TheTemperatureIsReadHalfToEven)
{
    link.holding[0x1202] = 245;  // 24.5 -> 24
    link.holding[0x1206] = 255;  // 25.5 -> 26
    link.holding[0x120A] = -255; // -25.5 -> -26
    page->Timer1.fire();
    EXPECT_EQ(cell(1, 1), "24");
    EXPECT_EQ(cell(2, 1), "26");
    EXPECT_EQ(cell(3, 1), "-26");
}

// onCall runs on the service thread; a step asked for during the first read is logged between the
// two reads, which shows the second read is queued as its own step rather than sent in the same
// step as the first.
TEST_F(Fenzuout1Test, ATicksTwoReadsAreTwoStepsOnTheLine)
{
    std::vector<int32_t> log; // of the service thread alone
    link.onCall = [&](const FakeLink::Call& call) {
        log.push_back(call.number);
        if (call.number == 0x1201)
            linkService().ask([&](LinkService::Line&) {
                log.push_back(0);
                return false;
            });
    };
    page->Timer1.fire();
    EXPECT_EQ(log, (std::vector<int32_t>{0x1201, 0, 0x1241}));
    // The hook captures the local log, so it is cleared before the log goes out of scope.
    link.onCall = nullptr;
}

// The first read is held on the line while the GUI thread handles the Enter; the write queues
// behind it and goes out before the second read, as the op order shows.
TEST_F(Fenzuout1Test, AnEnterWhileTheFirstReadIsOnTheLineWritesBetweenTheReads)
{
    link.hold();
    page->Timer1_Timer();
    link.waitHeld();
    enter(1, 2, "60"); // handled while the read waits for its reply
    EXPECT_EQ(cell(1, 2), "60");
    link.letGo();
    settleLine();
    EXPECT_EQ(link.ops(), (std::vector<std::string>{"Get_4X_DX", "Set_4X_D1", "Get_4X_DX"}));
    // The tick displays data captured by its first read, taken before the write landed, so the
    // cell falls back to 0 until the next tick reads 60.
    EXPECT_EQ(cell(1, 2), "0")
        << "the rest of the tick shows the first read, from before the write";
    page->Timer1.fire();
    EXPECT_EQ(cell(1, 2), "60");
}

// The page is disposed before the held read is let go, so the read's completion must cope with a
// page that no longer exists; only the first read ever reached the link.
TEST_F(Fenzuout1Test, ReturningWhileAReadIsOnTheLineClosesAtOnceWithoutTheSecondRead)
{
    link.holding[0x1202] = 245;
    link.hold();
    page->Timer1_Timer();
    link.waitHeld();
    page->Command1->click();
    EXPECT_EQ(loadedForm<Fenzuout1>(), nullptr) << "closed with its read still on the line";
    disposeUnloadedForms();
    link.letGo();
    settleLine(); // the read's end finds no page, and nothing crashes
    EXPECT_EQ(link.calls.size(), 1u);
}

// Group 16 straddles the two reads: its temperature, upper and lower limits are 0x123E..0x1240 in
// the first read, its PID group 0x1241 opens the second.
struct FailedRead {
    int32_t failingRegister;
    std::vector<int> failedRows;   // every field -8888
    bool group16PidFailed;         // the one field of group 16 in the second read
    bool group16FirstFieldsFailed; // its other three, in the first
};

TEST_F(Fenzuout1Test, AFailedReadShowsTheFailureValueInTheGroupsItHolds)
{
    // A failing first read blanks the enable, groups 1 to 15 and the first three fields of group
    // 16; a failing second read blanks group 16's PID and groups 17 to 20.
    const FailedRead cases[] = {
        {0x1201, {1, 2, 15}, false, true},
        {0x1241, {17, 18, 20}, true, false},
    };
    for (const FailedRead& c : cases) {
        SCOPED_TRACE(c.failingRegister);
        link.calls.clear();
        link.failing.clear();
        // Every register holds 3, so a good temperature shows 0.3 rounded to 0 and the other good
        // fields show 3.
        for (int r = 0x1201; r <= 0x1260; ++r)
            link.holding[r] = 3;
        // The failure set is switched per call, so only the read that starts at failingRegister
        // fails and the other succeeds within the same tick.
        link.onCall = [&](const FakeLink::Call& call) {
            if (call.number == c.failingRegister)
                link.failing.insert("Get_4X_DX");
            else
                link.failing.clear();
        };
        page->Timer1.fire();
        const QString okTemp = "0"; // 0.3 -> 0
        for (int row : c.failedRows) {
            // The failure value -8888 is scaled like any temperature: -888.8 rounds to -889, while
            // unscaled fields show -8888 as is.
            EXPECT_EQ(cell(row, 1), "-889") << row;
            EXPECT_EQ(cell(row, 2), "-8888") << row;
            EXPECT_EQ(cell(row, 4), "-8888") << row;
        }
        // Picks a row held by the read that did not fail: group 20 when the first read fails,
        // group 1 otherwise.
        const int goodRow = c.failedRows.front() == 1 ? 20 : 1;
        EXPECT_EQ(cell(goodRow, 1), okTemp);
        EXPECT_EQ(cell(goodRow, 4), "3");
        EXPECT_EQ(cell(16, 1), c.group16FirstFieldsFailed ? "-889" : okTemp);
        EXPECT_EQ(cell(16, 3), c.group16FirstFieldsFailed ? "-8888" : "3");
        EXPECT_EQ(cell(16, 4), c.group16PidFailed ? "-8888" : "3");
        EXPECT_EQ(page->D_4WRWC(0).text(), c.failingRegister == 0x1201 ? "-8888" : "3");
    }
}

// Rejected cases set only the first four fields; reg, value and shown keep their defaults and are
// not checked for them.
struct Entry {
    int row, col;
    const char* typed;
    bool accepted;
    int32_t reg = 0;   // written register (accepted entries)
    int32_t value = 0; // written value
    const char* shown = "";
};

// Upper limits take 100 and 0.4 but refuse 100.5 and -0.4; 0.4 and 2.5 are written as whole
// numbers while the cell shows the typed text. PID group 5 passes and 6 is refused. A temperature
// is rounded half to even, then written in tenths: 25.5 becomes 26 and 260, 24.5 becomes 24 and
// 240. Text without a leading number writes 0, and " 42kg" writes 42.
TEST_F(Fenzuout1Test, AnEntryIsTestedAsTypedStoredAndWrittenToItsRegister)
{
    // Before the first scaling read the main input shows one decimal.
    const Entry cases[] = {
        {1, 2, "100", true, 0x1203, 100, "100"},
        {1, 2, "100.5", false},
        {1, 2, "-0.4", false},
        {1, 2, "0.4", true, 0x1203, 0, "0.4"},
        {1, 3, "2.5", true, 0x1204, 2, "2.5"},
        {7, 4, "5", true, 0x121D, 5, "5"},
        {7, 4, "6", false},
        {20, 4, "3", true, 0x1251, 3, "3"},
        {3, 1, "25.5", true, 0x120A, 260, "25.5"},
        {3, 1, "24.5", true, 0x120A, 240, "24.5"},
        {2, 1, "-1000", true, 0x1206, -10000, "-1000"},
        {2, 1, "-10000.5", false},
        {2, 1, "30000.4", false},
        {5, 2, "abc", true, 0x1213, 0, "0"},
        {5, 2, "", true, 0x1213, 0, "0"},
        {5, 2, " 42kg", true, 0x1213, 42, "42"},
    };
    for (const Entry& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in row " + std::to_string(c.row) + ", column " +
                     std::to_string(c.col));
        link.calls.clear();
        // The cell is preset to 7 so an entry that changes nothing can be told apart from one that
        // was stored.
        page->MSFlexGrid1->setTextMatrix(c.row, c.col, "7");
        enter(c.row, c.col, QString::fromUtf8(c.typed));
        EXPECT_TRUE(page->Text1->isHidden());
        EXPECT_TRUE(page->Timer1.Enabled());
        if (!c.accepted) {
            EXPECT_TRUE(writes().empty());
            EXPECT_EQ(cell(c.row, c.col), "7") << "a rejected entry changes nothing";
            continue;
        }
        // Port and slave are 0 because this fixture sets neither.
        EXPECT_EQ(writes(), (std::vector<FakeLink::Call>{{"Set_4X_D1", 0, 0, c.reg, c.value}}));
        EXPECT_EQ(cell(c.row, c.col), QString::fromUtf8(c.shown));
    }
}

// The stored value is the rounded one at once, but the cell keeps the typed text until the next
// read brings back 260, shown as 26.
TEST_F(Fenzuout1Test, TheTemperatureIsStoredHalfToEvenAndShownAfterTheNextRead)
{
    enter(3, 1, "25.5");
    EXPECT_EQ(page->GroupTemp[3], 26);
    EXPECT_EQ(cell(3, 1), "25.5") << "the typed number, at once";
    page->Timer1.fire();
    EXPECT_EQ(cell(3, 1), "26") << "what the controller took";
}

// settleLine lets the refused write finish before the failure is cleared; the next read then
// restores 80 over the typed 50.
TEST_F(Fenzuout1Test, AWriteTheControllerRefusedShowsTheOldValueAfterTheRead)
{
    link.holding[0x1203] = 80;
    page->Timer1.fire();
    link.failing.insert("Set_4X_D1");
    enter(1, 2, "50");
    EXPECT_EQ(cell(1, 2), "50");
    settleLine();
    link.failing.clear();
    page->Timer1.fire();
    EXPECT_EQ(cell(1, 2), "80");
}

// A linear input with a decimal point of 5 has no scaling, so the temperature is stored in
// GroupTemp[4] yet never sent.
TEST_F(Fenzuout1Test, ATemperatureWithoutAScalingIsStoredButNotWrittenOneBeyondTheRegisterRefused)
{
    InType1 = 14; // linear
    Dot1 = 5;     // without a valid decimal point
    enter(4, 1, "12");
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(page->GroupTemp[4], 12);
    EXPECT_EQ(cell(4, 1), "12");

    // 30000 with one decimal is 300000, which a 16-bit register cannot hold:
    // nothing is sent and the cell keeps what it showed.
    InType1 = 0;
    Dot1 = 0;
    enter(4, 1, "30000");
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(page->GroupTemp[4], 12);
    EXPECT_EQ(cell(4, 1), "12");
    enter(4, 1, "3276.8");
    EXPECT_TRUE(writes().empty()) << "3277, 32770 does not fit either";
    EXPECT_EQ(cell(4, 1), "12");
    enter(4, 1, "3276.4");
    EXPECT_EQ(writes(), (std::vector<FakeLink::Call>{{"Set_4X_D1", 0, 0, 0x120E, 32760}}));
    EXPECT_EQ(page->GroupTemp[4], 3276);
}

// With no scaling the temperature column keeps 50 from the earlier read, while the upper limit
// beside it still takes the new 70.
TEST_F(Fenzuout1Test, WithoutAScalingTheTemperatureKeepsItsLastValue)
{
    link.holding[0x1202] = 500;
    page->Timer1.fire();
    InType1 = 14;
    Dot1 = 7;
    link.holding[0x1202] = 800;
    link.holding[0x1203] = 70;
    page->Timer1.fire();
    EXPECT_EQ(cell(1, 1), "50");
    EXPECT_EQ(cell(1, 2), "70");
}

// Row 0 and column 0 are not editable, so EditRow and EditCol stay at their start of 0.
TEST_F(Fenzuout1Test, AClickOnAHeaderOrGroupNumberOpensNoEditor)
{
    page->MSFlexGrid1->click(0, 2);
    page->MSFlexGrid1->click(4, 0);
    EXPECT_TRUE(page->Text1->isHidden());
    EXPECT_EQ(page->EditRow, 0);
    EXPECT_EQ(page->EditCol, 0);
}

// The editor is placed in twips at the grid's origin plus the cell's offset and given the cell's
// width; its text starts fully selected so typing replaces it.
TEST_F(Fenzuout1Test, TheEditorOpensOverTheCellWithItsText)
{
    page->Timer1.fire();
    page->MSFlexGrid1->click(2, 3);
    EXPECT_FALSE(page->Text1->isHidden());
    EXPECT_EQ(page->Text1->text(), "0");
    EXPECT_EQ(page->Text1->selectedText(), "0");
    const auto grid = twipsGeometry(page->MSFlexGrid1);
    const auto editor = twipsGeometry(page->Text1);
    EXPECT_EQ(editor.Left, grid.Left + page->MSFlexGrid1->CellLeft());
    EXPECT_EQ(editor.Top, grid.Top + page->MSFlexGrid1->CellTop());
    EXPECT_EQ(editor.Width, page->MSFlexGrid1->CellWidth());
}

// Refusing an entry still leaves Timer1 running, so the next tick refreshes the cell from the
// register.
TEST_F(Fenzuout1Test, AfterARejectedEntryTheGridGoesOnRefreshing)
{
    enter(1, 4, "9");
    EXPECT_TRUE(page->Timer1.Enabled());
    link.holding[0x1205] = 4;
    page->Timer1.fire();
    EXPECT_EQ(cell(1, 4), "4");
}

// Timer1 is switched off beforehand to prove that a typed key turns the refresh back on; only
// Enter commits, so nothing is written.
TEST_F(Fenzuout1Test, TypingKeepsTheRefreshOnAndEnterIsTheOnlyCommit)
{
    page->MSFlexGrid1->click(1, 2);
    page->Timer1.setEnabled(false);
    int key = '5';
    page->Text1_KeyPress(key);
    EXPECT_TRUE(page->Timer1.Enabled());
    EXPECT_TRUE(writes().empty());
}

// The status bar shows the cell last edited; a click on a header does not replace it.
TEST_F(Fenzuout1Test, TheStatusBarShowsTheCellLastChosen)
{
    page->Timer2.fire();
    EXPECT_EQ(page->StatusBar1->Panels(2).text(), "0");
    EXPECT_EQ(page->StatusBar1->Panels(4).text(), "0");
    enter(12, 3, "1");
    page->MSFlexGrid1->click(0, 1); // a header: no new cell
    page->Timer2.fire();
    EXPECT_EQ(page->StatusBar1->Panels(2).text(), "12");
    EXPECT_EQ(page->StatusBar1->Panels(4).text(), "3");
}

// ---------------------------------------------------------------- the enable list

class EnableList : public Fenzuout1Test {
protected:
    // The window is activated so that focus changes below raise real focus-in and focus-out
    // events.
    void SetUp() override
    {
        Fenzuout1Test::SetUp();
        ASSERT_TRUE(activate(page));
    }

    // processEvents lets the focus-out handlers run before the test checks the writes.
    void focus(QWidget* control)
    {
        control->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    // Sends a single key press straight to the control, with an optional text for keys that type a
    // character.
    void key(QWidget* control, Qt::Key code, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(control, &press);
    }
};

TEST_F(EnableList, PassingThroughTheListWritesNothing)
{
    focus(page->Combo30);
    focus(page->Command1);
    focus(page->Combo30);
    focus(page->MSFlexGrid1);
    EXPECT_TRUE(writes().empty());
}

// Down moves the list to its second entry; the write comes only when the list loses the focus, and
// the shown text stays on the choice until the next read confirms it.
TEST_F(EnableList, AChoiceIsWrittenWhenTheListLosesTheFocusAndShownAfterTheRead)
{
    focus(page->Combo30);
    key(page->Combo30, Qt::Key_Down);
    EXPECT_EQ(page->Combo30->Text(), QString::fromUtf8("1:允许 "));
    EXPECT_TRUE(writes().empty()) << "written on the focus loss, not on the choice";
    focus(page->Command1);
    EXPECT_EQ(writes(), (std::vector<FakeLink::Call>{{"Set_4X_D1", 0, 0, 0x1201, 1}}));
    EXPECT_EQ(page->Combo30->Text(), QString::fromUtf8("1:允许 "));

    focus(page->Combo30);
    focus(page->Command1);
    EXPECT_EQ(writes().size(), 1u) << "no new choice since the write";

    page->Timer1.fire();
    EXPECT_EQ(page->D_4WRWC(0).text(), "1");
}

// Typing "0" over the selected text counts as a new entry even though the list already showed
// choice 0, and the leading code 0 is what gets written.
TEST_F(EnableList, ATypedEntryIsWrittenByItsCode)
{
    focus(page->Combo30);
    page->Combo30->lineEdit()->selectAll();
    key(page->Combo30, Qt::Key_0, "0");
    focus(page->Command1);
    EXPECT_EQ(writes(), (std::vector<FakeLink::Call>{{"Set_4X_D1", 0, 0, 0x1201, 0}}));
}

// A real Return key event reaches the editor's key-press handler and commits the cell: group 6's
// upper limit at 0x1217.
TEST_F(EnableList, TheEnterKeyInTheEditorCommitsTheCell)
{
    page->MSFlexGrid1->click(6, 2);
    QApplication::processEvents();
    key(page->Text1, Qt::Key_Backspace);
    key(page->Text1, Qt::Key_7, "7");
    key(page->Text1, Qt::Key_Return, "\r");
    EXPECT_EQ(writes(), (std::vector<FakeLink::Call>{{"Set_4X_D1", 0, 0, 0x1217, 7}}));
    EXPECT_TRUE(page->Text1->isHidden());
}

// ---------------------------------------------------------------- closing

TEST_F(Fenzuout1Test, AReopenedPageStartsAfresh)
{
    // After a close and dispose, the new page has its stored values, grid cells and chosen cell
    // back at their start.
    enter(2, 2, "40");
    page->Command1->click();
    disposeUnloadedForms();
    page = &open<Fenzuout1>();
    EXPECT_EQ(page->GroupUpper[2], 0);
    EXPECT_EQ(cell(2, 2), "");
    EXPECT_EQ(page->EditRow, 0);
}

} // namespace
