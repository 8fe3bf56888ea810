// The alarm page on the fake link: the read at load and on each tick, the
// rows' displays, and the write of an edited box when it loses the focus.
#include "core/met1.h"
#include "page_fixture.h"
#include "page_layout.h"
#include "pages/alm1.h"
#include "param_pages.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

using namespace param_pages;

using Alm1Test = PageTest;

TEST_F(Alm1Test, TheLoadReadsTheBlockOnceAndEachTickAgain)
{
    PortNo = 5;
    SlaveAddr = 3;
    link.holding[0x101] = 1400;
    ALM1& page = open<ALM1>();
    const FakeLink::Call read{"Get_4X_DX", 5, 3, 0x101, 16};
    EXPECT_EQ(link.calls, (std::vector<FakeLink::Call>{read}));
    EXPECT_EQ(page.D_4W(256).text(), "140");
    EXPECT_TRUE(page.Timer1.Enabled());
    EXPECT_EQ(page.Timer1.Interval(), 500);
    link.holding[0x101] = 1250;
    page.Timer1.fire();
    EXPECT_EQ(link.calls, (std::vector<FakeLink::Call>{read, read}));
    EXPECT_EQ(page.D_4W(256).text(), "125");
}

TEST_F(Alm1Test, EachRowShowsItsRegisterByItsRule)
{
    InType2 = 14; // a linear auxiliary input with two decimals
    Dot2 = 2;
    const int32_t block[8] = {125, 10, 30, -100, 15, 600, 150, 455};
    for (int j = 0; j < 8; ++j)
        link.holding[0x101 + j] = block[j];
    link.holding[0x109] = 77; // read with the block, not shown
    ALM1& page = open<ALM1>();
    const char* const shown[8] = {"12.5", "1", "30", "-10", "1.5", "600", "1.5", "45.5"};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(page.D_4W(256 + k).text(), shown[k]) << "row " << 256 + k;
    EXPECT_EQ(page.AlarmBuf[8], 77);

    // Degrees Fahrenheit on a thermocouple: no decimal on the main rows.
    TempUnit = 1;
    InType1 = 3;
    page.Timer1_Timer();
    settleLine();
    EXPECT_EQ(page.D_4W(256).text(), "125");
    EXPECT_EQ(page.D_4W(262).text(), "1.5") << "the auxiliary input keeps its own decimals";
}

TEST_F(Alm1Test, AFailedReadShowsCommFailDecodedByEachRow)
{
    link.failing.insert("Get_4X_DX");
    ALM1& page = open<ALM1>();
    const char* const shown[8] = {"-888.8", "-888.8", "-8888",  "-888.8",
                                  "-888.8", "-8888",  "-888.8", "-888.8"};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(page.D_4W(256 + k).text(), shown[k]) << "row " << 256 + k;
}

TEST_F(Alm1Test, AScaledRowWithoutScalingKeepsItsText)
{
    link.holding[0x101] = 1400;
    link.holding[0x107] = 50;
    link.holding[0x103] = 5;
    ALM1& page = open<ALM1>();
    InType1 = 14; // linear inputs whose decimal point lies outside 0..4
    Dot1 = 5;
    InType2 = 20;
    Dot2 = -1;
    link.holding[0x101] = 900;
    link.holding[0x107] = 60;
    link.holding[0x103] = 6;
    page.Timer1_Timer();
    settleLine();
    EXPECT_EQ(page.D_4W(256).text(), "140");
    EXPECT_EQ(page.D_4W(262).text(), "5");
    EXPECT_EQ(page.D_4W(258).text(), "6") << "an unscaled row goes on";
}

struct WriteCase {
    int index;
    const char* text;
    int32_t reg, value;
};

const WriteCase kWrites[] = {
    {256, "12.5", 0x101, 125},                           // main scaling, one decimal
    {257, "2", 0x102, 20},     {258, "30.7", 0x103, 30}, // whole number: cut
    {261, "-3.9", 0x106, -3},                            // toward zero
    {262, "1.5", 0x107, 150},                            // auxiliary scaling, two decimals
    {263, "45.5", 0x108, 455},                           // tenths
    {263, "0.25", 0x108, 2},                             // 2.5 goes to the even neighbour
    {259, "", 0x104, 0},                                 // an edited box left empty
    {260, "1x", 0x105, 10},                              // only the leading number counts
};

TEST_F(Alm1Test, LeavingAnEditedBoxWritesItByItsRowsCoding)
{
    InType2 = 14;
    Dot2 = 2;
    ALM1& page = open<ALM1>();
    for (const WriteCase& c : kWrites) {
        SCOPED_TRACE(testing::Message() << "row " << c.index << " '" << c.text << "'");
        QLineEdit& box = page.T_3RW(c.index);
        box.setText("9"); // an edit that the text of the case replaces
        box.setText(QString::fromUtf8(c.text));
        link.calls.clear();
        page.T_3RW_LostFocus(c.index);
        EXPECT_EQ(link.holdingWrites(), (Writes{{c.reg, c.value}}));
    }
}

TEST_F(Alm1Test, TabAfterTypingWritesAndAPassingFocusDoesNot)
{
    ALM1& page = open<ALM1>();
    ASSERT_TRUE(activate(&page, page.Command1));
    link.calls.clear();
    // From the return button through every box and round again: nothing is written.
    for (int k = 0; k <= 8; ++k)
        sendKey(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), page.Command1);
    EXPECT_TRUE(link.calls.empty());

    sendKey(page.Command1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &page.T_3RW(256));
    EXPECT_EQ(rgbOf(&page.T_3RW(256)), 0xC0FFFFu);
    typeInto(&page.T_3RW(256), "12.5");
    EXPECT_TRUE(link.calls.empty());
    sendKey(&page.T_3RW(256), Qt::Key_Tab);
    EXPECT_EQ(rgbOf(&page.T_3RW(256)), 0xFFFFFFu);
    EXPECT_EQ(link.holdingWrites(), (Writes{{0x101, 125}}));

    // Typed and deleted again: still an edit, written as 0.
    typeInto(&page.T_3RW(257), "5");
    pressBackspace(&page.T_3RW(257));
    sendKey(&page.T_3RW(257), Qt::Key_Tab);
    EXPECT_EQ(link.holdingWrites(), (Writes{{0x101, 125}, {0x102, 0}}));

    // Back through the written box: it is not written again.
    sendKey(QApplication::focusWidget(), Qt::Key_Backtab);
    sendKey(QApplication::focusWidget(), Qt::Key_Backtab);
    sendKey(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), page.Command1);
    EXPECT_EQ(link.holdingWrites().size(), 2u);
}

TEST_F(Alm1Test, AScaledRowWithoutScalingWritesNothing)
{
    InType1 = 14;
    Dot1 = 7;
    ALM1& page = open<ALM1>();
    link.calls.clear();
    page.T_3RW(256).setText("12.5");
    page.T_3RW_LostFocus(256);
    EXPECT_TRUE(link.calls.empty());
}

TEST_F(Alm1Test, ThreeGroupsOfRowsOneBelowTheOtherWithTheirTextsAndColours)
{
    ALM1& page = open<ALM1>();
    EXPECT_EQ(page.windowTitle(), "ALARM");
    const char* const captions[8] = {
        "报警1设定值/偏差值", "报警1动作回差",     "报警1动作延迟时间", "报警2设定值/偏差值",
        "报警2动作回差",      "报警2动作延迟时间", "加热器断线报警值",  "加热器断线判断输出值"};
    const char* const helps[8] = {"-10000~ 30000", "0 - 2000 LSB", "0 - 600 S",
                                  "-10000~ 30000", "0 - 2000 LSB", "0 - 600 S",
                                  "-10000~ 30000", "0.0% ~ 100.0%"};
    const int groupOf[8] = {0, 0, 0, 1, 1, 1, 2, 2};
    for (int k = 0; k < 8; ++k) {
        const int i = 256 + k;
        SCOPED_TRACE(i);
        EXPECT_EQ(page.Caption(i).text(), QString::fromUtf8(captions[k]));
        EXPECT_EQ(page.Help(i).text(), QString::fromUtf8(helps[k]));
        EXPECT_EQ(page.T_3RW(i).parentWidget(), &page.Frame1(groupOf[k]));
        EXPECT_EQ(page.Caption(i).parentWidget(), &page.Frame1(groupOf[k]));
        // Left to right on its row: caption, value, entry, help.
        EXPECT_EQ(page_layout::rightOf<QLabel>(&page.Caption(i)), &page.D_4W(i));
        EXPECT_EQ(page_layout::rightOf<QLineEdit>(&page.Caption(i)), &page.T_3RW(i));
        EXPECT_EQ(page_layout::rightOf<QLabel>(&page.T_3RW(i)), &page.Help(i));
        // Values and entries in one column each, across the groups.
        EXPECT_EQ(page.D_4W(i).mapTo(&page, QPoint()).x(),
                  page.D_4W(256).mapTo(&page, QPoint()).x());
        EXPECT_EQ(page.T_3RW(i).mapTo(&page, QPoint()).x(),
                  page.T_3RW(256).mapTo(&page, QPoint()).x());
        if (k > 0 && groupOf[k] == groupOf[k - 1]) {
            EXPECT_GT(page.T_3RW(i).y(), page.T_3RW(i - 1).geometry().bottom());
        }
        EXPECT_EQ(rgbOf(&page.D_4W(i)), 0xFFC0FFu);
        EXPECT_EQ(rgbOf(&page.T_3RW(i)), 0xFFFFFFu);
        EXPECT_EQ(page.T_3RW(i).text(), "");
    }
    const char* const groups[3] = {"ALARM1", "ALARM2", "加热器断线报警"};
    for (int g = 0; g < 3; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(page.Frame1(g).title(), QString::fromUtf8(groups[g]));
        EXPECT_EQ(page.Frame1(g).x(), page.Frame1(0).x());
        EXPECT_EQ(page.Frame1(g).width(), page.Frame1(0).width());
        if (g > 0) {
            EXPECT_GT(page.Frame1(g).y(), page.Frame1(g - 1).geometry().bottom());
        }
    }
    EXPECT_EQ(page.Command1->text(), "返回");
    EXPECT_GT(page.Command1->y(), page.Frame1(2).geometry().bottom());
    EXPECT_EQ(nextTabStop(page.Command1), &page.T_3RW(256)) << "the return button comes first";
}

struct LiteralRow {
    const char* caption;
    const char* typed;
    int32_t reg, value;
    const char* shown; // after the next read
};

// With the main input of one decimal and the auxiliary input of two.
// clang-format off
const LiteralRow kLiteralRows[] = {
    {"报警1设定值/偏差值",   "12.5", 0x101, 125, "12.5"}, // main scaling
    {"报警2动作延迟时间",    "30.7", 0x106, 30,  "30"},   // whole number: cut
    {"加热器断线报警值",     "1.5",  0x107, 150, "1.5"},  // auxiliary scaling
    {"加热器断线判断输出值", "45.5", 0x108, 455, "45.5"}, // tenths
};
// clang-format on

TEST_F(Alm1Test, TheEntryBesideACaptionWritesItsRegisterByItsCoding)
{
    InType2 = 14;
    Dot2 = 2;
    ALM1& page = open<ALM1>();
    for (const LiteralRow& r : kLiteralRows) {
        SCOPED_TRACE(r.caption);
        const QLabel* caption = page_layout::labelReading(page, QString::fromUtf8(r.caption));
        QLineEdit* box = page_layout::rightOf<QLineEdit>(caption);
        ASSERT_NE(box, nullptr);
        link.calls.clear();
        retype(*box, r.typed);
        page.T_3RW_LostFocus(indexIn(page.T_3RW, box));
        EXPECT_EQ(link.holdingWrites(), (Writes{{r.reg, r.value}}));
        page.Timer1_Timer();
        settleLine();
        EXPECT_EQ(page_layout::rightOf<QLabel>(caption)->text(), r.shown);
    }
}

TEST_F(Alm1Test, TheReturnButtonHasTheFocusWhenThePageOpens)
{
    open<ALM1>();
    ALM1& page = showForm<ALM1>();
    ASSERT_TRUE(activate(&page));
    EXPECT_EQ(QApplication::focusWidget(), page.Command1);
}

} // namespace

namespace {

using Alm1OnALineThatWaits = PageTest;

// The page's read waits for a reply that has not come: the window goes on,
// takes an entry and sends it after the read, and shows the read once it ends.
TEST_F(Alm1OnALineThatWaits, TheWindowGoesOnAndShowsTheReadWhenItEnds)
{
    ALM1& page = open<ALM1>();
    link.calls.clear();
    link.holding[0x101] = 1250;
    link.hold();
    page.Timer1_Timer();
    link.waitHeld();

    bool ticked = false;
    QTimer::singleShot(0, [&] { ticked = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(ticked) << "the window's timers tick while the read is held";
    page.T_3RW(257).setText("5");
    page.T_3RW_Change(257);
    page.T_3RW_LostFocus(257);
    EXPECT_EQ(page.D_4W(256).text(), "0") << "nothing shown before the reply";

    link.letGo();
    settleLine();
    EXPECT_EQ(page.D_4W(256).text(), "125");
    EXPECT_EQ(link.ops(), (std::vector<std::string>{"Get_4X_DX", "Set_4X_D1"}));
}

// A line on which a whole poll got no answer: the page's read fails at once
// without a send, as a read without a reply would; a write is still sent.
TEST_F(Alm1OnALineThatWaits, OnADeadLineTheReadFailsAtOnceAndAWriteIsStillSent)
{
    ALM1& page = open<ALM1>();
    link.failing = {"Get_3X_DX", "Get_4X_DX", "Get_1X_B16", "Get_0X_B16"};
    hideForm<Met1>().Timer1.fire();
    link.calls.clear();
    page.Timer1_Timer();
    settleLine();
    EXPECT_TRUE(link.calls.empty());
    EXPECT_EQ(page.AlarmBuf[0], LINKRA_COMM_FAIL);
    EXPECT_EQ(page.D_4W(256).text(), "-888.8");
    page.T_3RW(257).setText("5");
    page.T_3RW_Change(257);
    page.T_3RW_LostFocus(257);
    EXPECT_EQ(link.ops(), (std::vector<std::string>{"Set_4X_D1"}));
    unloadForm<Met1>();
    disposeUnloadedForms();
}

} // namespace
