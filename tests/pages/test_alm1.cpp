// The alarm page on the fake link: the read at load and on each tick, the
// rows' displays, and the write of an edited box when it loses the focus.
#include "page_fixture.h"
#include "pages/alm1.h"
#include "param_pages.h"

namespace {

using namespace param_pages;

using Alm1Test = PageTest<ALM1>;

TEST_F(Alm1Test, TheLoadReadsTheBlockOnceAndEachTickAgain)
{
    PortNo = 5;
    SlaveAddr = 3;
    link.holding[0x101] = 1400;
    ALM1& page = open();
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
    ALM1& page = open();
    const char* const shown[8] = {"12.5", "1", "30", "-10", "1.5", "600", "1.5", "45.5"};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(page.D_4W(256 + k).text(), shown[k]) << "row " << 256 + k;
    EXPECT_EQ(page.AlarmBuf[8], 77);

    // Degrees Fahrenheit on a thermocouple: no decimal on the main rows.
    TempUnit = 1;
    InType1 = 3;
    page.Timer1_Timer();
    EXPECT_EQ(page.D_4W(256).text(), "125");
    EXPECT_EQ(page.D_4W(262).text(), "1.5") << "the auxiliary input keeps its own decimals";
}

TEST_F(Alm1Test, AFailedReadShowsCommFailDecodedByEachRow)
{
    link.failing.insert("Get_4X_DX");
    ALM1& page = open();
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
    ALM1& page = open();
    InType1 = 14; // linear inputs whose decimal point lies outside 0..4
    Dot1 = 5;
    InType2 = 20;
    Dot2 = -1;
    link.holding[0x101] = 900;
    link.holding[0x107] = 60;
    link.holding[0x103] = 6;
    page.Timer1_Timer();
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
    ALM1& page = open();
    for (const WriteCase& c : kWrites) {
        SCOPED_TRACE(testing::Message() << "row " << c.index << " '" << c.text << "'");
        QLineEdit& box = page.T_3RW(c.index);
        box.setText("9"); // an edit that the text of the case replaces
        box.setText(QString::fromUtf8(c.text));
        link.calls.clear();
        page.T_3RW_LostFocus(c.index);
        EXPECT_EQ(writesOf(link), (Writes{{c.reg, c.value}}));
    }
}

TEST_F(Alm1Test, TabAfterTypingWritesAndAPassingFocusDoesNot)
{
    ALM1& page = open();
    if (!activate(&page, page.Command1)) GTEST_SKIP() << "this platform gives no focus";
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
    EXPECT_EQ(writesOf(link), (Writes{{0x101, 125}}));

    // Typed and deleted again: still an edit, written as 0.
    typeInto(&page.T_3RW(257), "5");
    pressBackspace(&page.T_3RW(257));
    sendKey(&page.T_3RW(257), Qt::Key_Tab);
    EXPECT_EQ(writesOf(link), (Writes{{0x101, 125}, {0x102, 0}}));

    // Back through the written box: it is not written again.
    sendKey(QApplication::focusWidget(), Qt::Key_Backtab);
    sendKey(QApplication::focusWidget(), Qt::Key_Backtab);
    sendKey(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), page.Command1);
    EXPECT_EQ(writesOf(link).size(), 2u);
}

TEST_F(Alm1Test, AScaledRowWithoutScalingWritesNothing)
{
    InType1 = 14;
    Dot1 = 7;
    ALM1& page = open();
    link.calls.clear();
    page.T_3RW(256).setText("12.5");
    page.T_3RW_LostFocus(256);
    EXPECT_TRUE(link.calls.empty());
}

TEST_F(Alm1Test, AFailedWriteIsRepeatedOnce)
{
    PortNo = 6;
    SlaveAddr = 1;
    ALM1& page = open();
    link.calls.clear();
    link.setResults = {LINKRA_COMM_FAIL, LINKRA_COMM_FAIL};
    page.T_3RW(258).setText("15");
    page.T_3RW_LostFocus(258);
    const FakeLink::Call write{"Set_4X_D1", 6, 1, 0x103, 15};
    EXPECT_EQ(link.calls, (std::vector<FakeLink::Call>{write, write}));
}

TEST_F(Alm1Test, ReturnWritesTheEditedBoxFirstThenClosesThePage)
{
    ALM1& page = open();
    page.show();
    page.close();
    EXPECT_EQ(loadedForm<ALM1>(), &page) << "the title-bar close is refused";
    link.calls.clear();
    page.T_3RW(263).setText("50");
    page.Command1->click();
    EXPECT_EQ(writesOf(link), (Writes{{0x108, 500}}));
    EXPECT_EQ(loadedForm<ALM1>(), nullptr);
}

TEST_F(Alm1Test, ThreeGroupsOfRowsWithTheirTextsAndColours)
{
    ALM1& page = open();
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
        const TwipsRect value = twipsGeometry(&page.D_4W(i));
        const TwipsRect entry = twipsGeometry(&page.T_3RW(i));
        EXPECT_EQ(std::tie(value.Left, value.Width, entry.Left, entry.Width),
                  std::make_tuple(1890, 645, 2580, 645));
        EXPECT_EQ(rgbOf(&page.D_4W(i)), 0xFFC0FFu);
        EXPECT_EQ(rgbOf(&page.T_3RW(i)), 0xFFFFFFu);
        EXPECT_EQ(page.T_3RW(i).text(), "");
    }
    const struct {
        const char* caption;
        TwipsRect rect;
    } groups[] = {{"ALARM1", {30, 30, 5025, 1575}},
                  {"ALARM2", {30, 1680, 5025, 1635}},
                  {"加热器断线报警", {30, 3390, 5025, 1155}}};
    for (int g = 0; g < 3; ++g) {
        const TwipsRect at = twipsGeometry(&page.Frame1(g));
        EXPECT_EQ(page.Frame1(g).title(), QString::fromUtf8(groups[g].caption));
        EXPECT_EQ(std::tie(at.Left, at.Top, at.Width, at.Height),
                  std::tie(groups[g].rect.Left, groups[g].rect.Top, groups[g].rect.Width,
                           groups[g].rect.Height));
    }
    const TwipsRect back = twipsGeometry(page.Command1);
    EXPECT_EQ(page.Command1->text(), "返回");
    EXPECT_EQ(std::tie(back.Left, back.Top, back.Width, back.Height),
              std::make_tuple(2070, 4650, 1245, 465));
    EXPECT_EQ(nextTabStop(page.Command1), &page.T_3RW(256)) << "the return button comes first";
}

TEST_F(Alm1Test, TheReturnButtonHasTheFocusWhenThePageOpens)
{
    ALM1& page = showForm<ALM1>();
    QApplication::setActiveWindow(&page);
    QApplication::processEvents();
    if (!page.isActiveWindow()) GTEST_SKIP() << "this platform gives no focus";
    EXPECT_EQ(QApplication::focusWidget(), page.Command1);
}

} // namespace
