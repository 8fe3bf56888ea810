// The PID-group page on the fake link: its block read and display, and the
// commit of a field (Enter, or leaving the box after an edit) that sends one
// write with the final text instead of one per keystroke.
#include "page_fixture.h"
#include "page_layout.h"
#include "pages/pid1.h"
#include "param_pages.h"

namespace {

using namespace param_pages;

class Pid1Test : public PageTest {
protected:
    // The reads of the group block, as (first register, count).
    std::vector<std::pair<int32_t, int32_t>> reads() const
    {
        std::vector<std::pair<int32_t, int32_t>> r;
        for (const FakeLink::Call& c : link.calls)
            if (c.op == "Get_4X_DX") r.emplace_back(c.number, c.arg);
        return r;
    }
};

TEST_F(Pid1Test, TheTimerReadsTheBlockAndShowsTenthsFieldsDividedByTen)
{
    // PortNo and SlaveAddr are globals the page hands to the link; they come back as 2 and 9 in
    // the recorded call.
    PortNo = 2;
    SlaveAddr = 9;
    PID1& page = open<PID1>();
    // Opening the page reads nothing.
    EXPECT_TRUE(link.calls.empty()) << "the first read comes with the first tick";
    EXPECT_TRUE(page.Timer1.Enabled());
    EXPECT_EQ(page.Timer1.Interval(), 800);

    // Field i is register 0x1401 + i, and the block of 32 registers is read in one call. Fields
    // with i % 3 == 2 (the D fields) are shown in tenths: 125 shows as 12.5, 1 as 0.1, 3600 as
    // 360. The other fields are shown whole, so field 0 shows 125.
    link.holding[0x1401] = 125;  // first group P1
    link.holding[0x1403] = 125;  // first group D1
    link.holding[0x1406] = 1;    // first group D2
    link.holding[0x1407] = -40;  // second group P1
    link.holding[0x141E] = 3600; // fifth group D2
    // 0x141F is offset 30. It lands in PidGroupBuf[30] but has no field of its own.
    link.holding[0x141F] = 7;    // read, not shown
    page.Timer1.fire();
    EXPECT_EQ(link.calls, (std::vector<FakeLink::Call>{{"Get_4X_DX", 2, 9, 0x1401, 32}}));
    EXPECT_EQ(page.D_4WRWC(0).text(), "125");
    EXPECT_EQ(page.D_4WRWC(2).text(), "12.5");
    EXPECT_EQ(page.D_4WRWC(5).text(), "0.1");
    EXPECT_EQ(page.D_4WRWC(6).text(), "-40");
    EXPECT_EQ(page.D_4WRWC(29).text(), "360");
    // A register the fake never set reads as 0.
    EXPECT_EQ(page.D_4WRWC(1).text(), "0");
    EXPECT_EQ(page.PidGroupBuf[30], 7);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(page.Text1C(i).text(), "") << "the boxes are never filled";
}

// After a failed read, each D field shows -888.8 and every other field shows -8888. The next good
// read replaces the markers: 600 in tenths shows as 60.
TEST_F(Pid1Test, AFailedReadShowsCommFailInEveryField)
{
    PID1& page = open<PID1>();
    link.failing.insert("Get_4X_DX");
    page.Timer1_Timer();
    // The direct handler call is followed by settleLine, so the read's result has reached the page
    // before the fields are checked.
    settleLine();
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(page.D_4WRWC(i).text(), i % 3 == 2 ? "-888.8" : "-8888") << "field " << i;
    link.failing.clear();
    link.holding[0x1403] = 600;
    page.Timer1_Timer();
    settleLine();
    EXPECT_EQ(page.D_4WRWC(2).text(), "60");
}

// How the operator ends an entry.
enum class Commit { Enter, Leave };

// One commit: the field index, the text typed into it, how the entry ends, and the single holding
// write expected.
struct CommitCase {
    int field;
    const char* typed;
    Commit commit;
    int32_t reg, value;
};

const CommitCase kCommits[] = {
    {0, "125", Commit::Enter, 0x1401, 125},
    {2, "12.5", Commit::Enter, 0x1403, 125}, // tenths: once, not 10, 120, 120, 125
    {3, "99.9", Commit::Leave, 0x1404, 99},  // cut, not rounded
    {8, "0.25", Commit::Leave, 0x1409, 2},   // 2.5 goes to the even neighbour
    {13, "-", Commit::Enter, 0x140E, 0},     // a minus sign alone reads as 0
    {29, "360.0", Commit::Enter, 0x141E, 3600},
    {24, "12abc", Commit::Leave, 0x1419, 12}, // only the leading number counts
    {27, "-3.9", Commit::Leave, 0x141C, -3},
};

TEST_F(Pid1Test, TypingSendsNothingAndACommitSendsTheFinalTextOnce)
{
    PID1& page = open<PID1>();
    // The window must be active so that setFocus really moves focus and the focus-out events that
    // commit a box arrive.
    ASSERT_TRUE(activate(&page, &page.Text1C(0)));
    for (const CommitCase& c : kCommits) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " '" << c.typed << "'");
        QLineEdit* box = &page.Text1C(c.field);
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // Calls are cleared after focus moves in, so only this case's typing and commit are
        // counted.
        link.calls.clear();
        typeInto(box, QString::fromUtf8(c.typed));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.typed));
        EXPECT_TRUE(link.calls.empty()) << "no write while typing";
        if (c.commit == Commit::Enter) {
            pressEnter(box);
            // Enter writes at once. Leaving the box afterwards must then add nothing, which the
            // check after the focus change confirms.
            EXPECT_EQ(link.holdingWrites(), (Writes{{c.reg, c.value}}));
        }
        // For the Leave cases, losing focus is the commit itself.
        page.Command2->setFocus(Qt::TabFocusReason); // leave the box
        QApplication::processEvents();
        EXPECT_EQ(link.holdingWrites(), (Writes{{c.reg, c.value}})) << "one write per commit";
    }
}

TEST_F(Pid1Test, AClearedBoxWritesZeroOnceWhenLeft)
{
    PID1& page = open<PID1>();
    // 13 is the Return key code that Text1C_KeyPress treats as a commit.
    int enter = 13;
    page.Text1C(3).setText("40");
    // 40 is committed first, so the clear that follows is a fresh edit of the box.
    page.Text1C_KeyPress(3, enter);
    link.calls.clear();
    page.Text1C(3).clear();
    EXPECT_TRUE(link.calls.empty()) << "clearing the box sends no 0 on its own";
    // An empty box reads as 0. Field 3 writes 0x1404.
    page.Text1C_LostFocus(3);
    EXPECT_EQ(link.holdingWrites(), (Writes{{0x1404, 0}}));
}

TEST_F(Pid1Test, APassingFocusWritesNothing)
{
    PID1& page = open<PID1>();
    ASSERT_TRUE(activate(&page, &page.Text1C(0)));
    for (int i = 0; i < 30; ++i)
        sendKey(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), page.Command2) << "Tab went through all thirty";
    EXPECT_TRUE(link.calls.empty());

    // After a commit the box is no longer edited: leaving it again writes nothing.
    page.Text1C(4).setText("240");
    page.Text1C_LostFocus(4);
    // The second lost focus finds no pending edit, so only one write of 240 to 0x1405 is made.
    page.Text1C_LostFocus(4);
    EXPECT_EQ(link.holdingWrites(), (Writes{{0x1405, 240}}));
}

TEST_F(Pid1Test, EnterCommitsTheBoxAsItStandsEachTime)
{
    PID1& page = open<PID1>();
    int enter = 13;
    // Every Enter writes the text as it stands, even when it is unchanged. A key other than 13
    // writes nothing.
    page.Text1C(1).setText("240");
    page.Text1C_KeyPress(1, enter);
    page.Text1C_KeyPress(1, enter);
    int other = '5';
    page.Text1C_KeyPress(1, other);
    EXPECT_EQ(link.holdingWrites(), (Writes{{0x1402, 240}, {0x1402, 240}}));
}

TEST_F(Pid1Test, FiveGroupsOneBelowTheOtherEachOfTwoRowsOfThreeFields)
{
    PID1& page = open<PID1>();
    EXPECT_EQ(page.windowTitle(), "分组PID");
    const char* const groups[5] = {"第一组PID", "第二组PID", "第三组PID", "第四组PID", "第五组PID"};
    const char* const captions[6] = {"主输出比例带P1", "主输出积分时间I1", "主输出微分时间D1",
                                     "付输出比例带P2", "付输出积分时间I2", "付输出微分时间D2"};
    const char* const ranges[6] = {"0-10000", "0-3600", "0-360.0", "0-10000", "0-3600", "0-360.0"};
    for (int g = 0; g < 5; ++g) {
        SCOPED_TRACE(g);
        const Frame& frame = page.Frame1(g);
        EXPECT_EQ(frame.title(), QString::fromUtf8(groups[g]));
        EXPECT_EQ(frame.x(), page.Frame1(0).x());
        EXPECT_EQ(frame.width(), page.Frame1(0).width());
        if (g > 0) {
            EXPECT_GT(frame.y(), page.Frame1(g - 1).geometry().bottom());
        }
        for (int k = 0; k < 6; ++k) {
            const int i = 6 * g + k;
            SCOPED_TRACE(i);
            EXPECT_EQ(page.Caption(i).text(), QString::fromUtf8(captions[k]));
            EXPECT_EQ(page.Help(i).text(), QString::fromUtf8(ranges[k]));
            // Left to right on its row: caption, value, entry, range.
            EXPECT_EQ(page_layout::rightOf<QLabel>(&page.Caption(i)), &page.D_4WRWC(i));
            EXPECT_EQ(page_layout::rightOf<QLineEdit>(&page.Caption(i)), &page.Text1C(i));
            EXPECT_EQ(page_layout::rightOf<QLabel>(&page.Text1C(i)), &page.Help(i));
            for (const QWidget* c : {&page.Caption(i), &page.Help(i)})
                EXPECT_EQ(c->parentWidget(), &frame);
            EXPECT_EQ(page.Text1C(i).parentWidget(), &frame);
            EXPECT_EQ(page.D_4WRWC(i).parentWidget(), &frame);
            // Value labels are white (0xFFFFFF) and entry boxes are light cyan (0xC0FFFF).
            EXPECT_EQ(rgbOf(&page.D_4WRWC(i)), 0xFFFFFFu);
            EXPECT_EQ(rgbOf(&page.Text1C(i)), 0xC0FFFFu);
            if (k < 3) { // P2, I2, D2 below P1, I1, D1, in their columns
                EXPECT_GT(page.Text1C(i + 3).y(), page.Text1C(i).geometry().bottom());
                EXPECT_EQ(page.Text1C(i + 3).x(), page.Text1C(i).x());
                EXPECT_EQ(page.D_4WRWC(i + 3).x(), page.D_4WRWC(i).x());
            }
        }
    }
    EXPECT_EQ(page.Command2->text(), "返回");
    EXPECT_GT(page.Command2->y(), page.Frame1(4).geometry().bottom());
}

// A field found by its group title and caption, so the check follows what the operator reads
// instead of an index.
struct LiteralField {
    const char* group;
    const char* caption;
    const char* typed;
    int32_t reg, value;
    // The text expected in the value label beside the caption after the next read.
    const char* shown; // after the next read
};

// clang-format off
const LiteralField kLiteralFields[] = {
    {"第一组PID", "主输出微分时间D1", "45.5",  0x1403, 455, "45.5"}, // tenths
    {"第二组PID", "主输出积分时间I1", "240.9", 0x1408, 240, "240"},  // whole number: cut
    {"第四组PID", "付输出比例带P2",   "99",    0x1416, 99,  "99"},
    {"第五组PID", "付输出微分时间D2", "360",   0x141E, 3600, "360"},
};
// clang-format on

TEST_F(Pid1Test, TheEntryBesideACaptionWritesItsRegisterByItsCoding)
{
    PID1& page = open<PID1>();
    for (const LiteralField& f : kLiteralFields) {
        SCOPED_TRACE(testing::Message() << f.group << " " << f.caption);
        const QGroupBox* frame = page_layout::frameTitled(page, QString::fromUtf8(f.group));
        ASSERT_NE(frame, nullptr);
        const QLabel* caption = page_layout::labelReading(*frame, QString::fromUtf8(f.caption));
        QLineEdit* box = page_layout::rightOf<QLineEdit>(caption);
        ASSERT_NE(box, nullptr);
        // indexIn gives the box's place in Text1C, so its lost-focus handler can be called with
        // the right index.
        const int i = indexIn(page.Text1C, box);
        link.calls.clear();
        retype(*box, f.typed);
        page.Text1C_LostFocus(i);
        EXPECT_EQ(link.holdingWrites(), (Writes{{f.reg, f.value}}));
        // The read after the write returns the value from the fake's holding registers. For
        // example, 3600 in tenths comes back as 360.
        page.Timer1_Timer();
        settleLine();
        EXPECT_EQ(page_layout::rightOf<QLabel>(caption)->text(), f.shown);
    }
}

} // namespace
