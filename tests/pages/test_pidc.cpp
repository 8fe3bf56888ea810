// The PID-parameter page on the fake link: each row's coding on "DOWN", the
// display of the poll image, the entry colours and the page's frame.
#include "page_fixture.h"
#include "page_layout.h"
#include "pages/pidc.h"
#include "param_pages.h"

namespace {

using namespace param_pages;

using PidcTest = PageTest;

// The three globals that decide how the main-scaled rows convert an entry. They are set before
// each DOWN.
struct Selectors {
    int32_t tempUnit = 0, inType1 = 0, dot1 = 0;
};
constexpr Selectors kOneDecimal{};          // every selector 0 before the first scaling read
constexpr Selectors kTwoDecimals{0, 20, 2}; // a linear input with two decimals
constexpr Selectors kFahrenheit{1, 3, 0};   // a thermocouple in degF: no decimal
constexpr Selectors kNoScaling{0, 14, 5};   // a linear input without a valid decimal point

// PIDC reads these globals when DOWN is pressed, so each case sets them before its click.
void select(const Selectors& s)
{
    TempUnit = s.tempUnit;
    InType1 = s.inType1;
    Dot1 = s.dot1;
}

// One DOWN press: the row index, the text in its box, the scaling selectors, and the single
// holding write expected.
struct WriteCase {
    int index;
    const char* text;
    Selectors selectors;
    int32_t reg, value;
};

// Row index i writes 0x1101 + i. Rows 0, 3, 5, 8 and 10 follow the main scaling: one decimal
// multiplies by 10, two decimals by 100, and the degF thermocouple uses no decimal. Rows such as
// 2, 4 and 14 are tenths rounded half to even. Rows such as 1, 6, 11, 12, 13 and 15 are whole
// numbers cut toward zero. Text that is empty or not a number reads as 0, and a leading space is
// accepted: " 7" becomes 70.
const WriteCase kWrites[] = {
    {1, "", kOneDecimal, 0x1102, 0},       // empty reads as 0
    {2, "12.5", kOneDecimal, 0x1103, 125}, // tenths
    {14, "1.25", kOneDecimal, 0x110F, 12}, // 12.5 goes to the even neighbour
    {4, "0.35", kOneDecimal, 0x1105, 4},   // 3.5 goes to the even neighbour
    {9, "200", kOneDecimal, 0x110A, 2000},
    {11, "99.9", kOneDecimal, 0x110C, 99}, // whole number: cut, not rounded
    {13, "-3.9", kOneDecimal, 0x110E, -3}, // cut toward zero
    {6, "12abc", kOneDecimal, 0x1107, 12}, // only the leading number counts
    {12, "-", kOneDecimal, 0x110D, 0},
    {15, "abc", kOneDecimal, 0x1110, 0},
    {0, "25.5", kOneDecimal, 0x1101, 255}, // main scaling, one decimal
    {3, "25.5", kTwoDecimals, 0x1104, 2550},
    {5, "25.5", kFahrenheit, 0x1106, 26}, // 25.5 unscaled, then to the even neighbour
    {8, "-10.05", kTwoDecimals, 0x1109, -1005},
    {10, " 7", kOneDecimal, 0x110B, 70},
};

TEST_F(PidcTest, DownWritesTheEntryByItsRowsCoding)
{
    PIDC& page = open<PIDC>();
    for (const WriteCase& c : kWrites) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " text '" << c.text << "'");
        select(c.selectors);
        link.calls.clear();
        page.T_3RW(c.index).setText(QString::fromUtf8(c.text));
        page.Command1(c.index).click();
        EXPECT_EQ(link.holdingWrites(), (Writes{{c.reg, c.value}}));
    }
}

// In each case the conversion fails, so DOWN sends nothing. A main-scaled row without a valid
// decimal point has no scale. A whole row's text may exceed 32 bits, or a scaled row's value may
// exceed 32 bits once multiplied by ten (300000000 becomes 3000000000).
TEST_F(PidcTest, AnEntryWithoutAValueSendsNothing)
{
    PIDC& page = open<PIDC>();
    const struct {
        int index;
        const char* text;
        Selectors selectors;
    } cases[] = {
        {0, "25.5", kNoScaling}, // main scaling without a decimal point
        {10, "1", kNoScaling},         {1, "99999999999", kOneDecimal}, // beyond a 32-bit integer
        {2, "300000000", kOneDecimal}, // ten times that is beyond it
        {3, "300000000", kOneDecimal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        select(c.selectors);
        page.T_3RW(c.index).setText(c.text);
        page.Command1_Click(c.index);
    }
    // None of the five cases reaches the link.
    EXPECT_TRUE(link.calls.empty());
}

TEST_F(PidcTest, TheTimerShowsThePollImageAndReadsNothing)
{
    PIDC& page = open<PIDC>();
    EXPECT_TRUE(page.Timer1.Enabled());
    EXPECT_EQ(page.Timer1.Interval(), 800);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(page.D_4W(i).text(), "") << "empty until the first tick";

    const float image[16] = {25.5f, 240, 60.5f, 0.5f, 20, -888.8f, -8888, 0.1f,
                             1.25f, 360, 12,    5,    0,  -10000,  1.5f,  4};
    const char* const shown[16] = {"25.5", "240", "60.5", "0.5", "20", "-888.8", "-8888", "0.1",
                                   "1.25", "360", "12",   "5",   "0",  "-10000", "1.5",   "4"};
    // Hold4353Val is the float image the poller fills. The page prints it in its shortest form:
    // 240 shows as 240 and 60.5 as 60.5.
    std::copy(std::begin(image), std::end(image), Hold4353Val.begin());
    page.Timer1.fire();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(page.D_4W(i).text(), shown[i]) << "index " << i;
    EXPECT_TRUE(link.calls.empty()) << "the poller reads the block, not the page";

    // A large value is still shown in plain digits, not in exponent form.
    Hold4353Val[0] = 1234567.0f;
    page.Timer1_Timer();
    EXPECT_EQ(page.D_4W(0).text(), "1234567");
}

TEST_F(PidcTest, TheFocusedBoxIsLightYellowAndTurnsWhiteWhenLeft)
{
    PIDC& page = open<PIDC>();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(rgbOf(&page.T_3RW(i)), 0xFFFFFFu);
    // Calling GotFocus directly turns the box light yellow (0xFFFFC0) even without real focus.
    page.T_3RW_GotFocus(3);
    EXPECT_EQ(rgbOf(&page.T_3RW(3)), 0xFFFFC0u);

    // With real focus, moving on to box 4 turns box 3 white again and box 4 light yellow, through
    // the focus events alone.
    ASSERT_TRUE(activate(&page, &page.T_3RW(3)));
    EXPECT_EQ(rgbOf(&page.T_3RW(3)), 0xFFFFC0u);
    page.T_3RW(4).setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(rgbOf(&page.T_3RW(3)), 0xFFFFFFu);
    EXPECT_EQ(rgbOf(&page.T_3RW(4)), 0xFFFFC0u);
    EXPECT_TRUE(link.calls.empty()) << "leaving a box writes nothing on this page";
}

TEST_F(PidcTest, RowsCarryTheirCaptionsHelpTextsAndColours)
{
    PIDC& page = open<PIDC>();
    EXPECT_EQ(page.windowTitle(), "PID参数设置");
    const char* const captions[16] = {
        "输出1比例带",       "输出1积分时间",     "输出1微分时间", "输出1控制回差",
        "输出1开关控制周期", "输出2比例带",       "输出2积分时间", "输出2微分时间",
        "输出2控制回差",     "输出2开关控制周期", "冷却死区",      "微分滤波系数",
        "双PID切换设定",     "双PID值切换值",     "上过冲抑制",    "下过冲抑制"};
    const char* const helps[16] = {"0-10000工程量", "0-3600 S",      "0-360.0 S", "0-2000 LSB",
                                   "0.1~200.0 S",   "0-10000工程量", "0-3600 S",  "0-360.0 S",
                                   "0-2000 LSB",    "0.1~200.0 S",   "0-1000",    "1-10",
                                   "0-5",           "-10000--30000", "1.0--4.0",  "1.0--4.0"};
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(page.Caption(i).text(), QString::fromUtf8(captions[i]));
        EXPECT_EQ(page.Help(i).text(), QString::fromUtf8(helps[i]));
        EXPECT_EQ(page.Command1(i).text(), "DOWN");
        EXPECT_EQ(rgbOf(&page.D_4W(i)), 0xFFC0FFu);
        EXPECT_EQ(page.T_3RW(i).text(), "");
    }
    // Rows 0..4, 5..10 and 11..15 in three boxes one below the other.
    const struct {
        const char* caption;
        int first, last;
    } groups[] = {{"PID1 设置", 0, 4}, {"PID2 设置", 5, 10}, {"", 11, 15}};
    for (int g = 0; g < 3; ++g) {
        SCOPED_TRACE(g);
        Frame& frame = page.Frame1(g);
        EXPECT_EQ(frame.title(), QString::fromUtf8(groups[g].caption));
        EXPECT_EQ(frame.x(), page.Frame1(0).x());
        EXPECT_EQ(frame.width(), page.Frame1(0).width());
        if (g > 0) {
            EXPECT_GT(frame.y(), page.Frame1(g - 1).geometry().bottom());
        }
        for (int i = groups[g].first; i <= groups[g].last; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(page.T_3RW(i).parentWidget(), &frame);
            EXPECT_EQ(page.Caption(i).parentWidget(), &frame);
            if (i > groups[g].first) {
                EXPECT_GT(page.T_3RW(i).y(), page.T_3RW(i - 1).geometry().bottom());
            }
            // Left to right: caption, value, entry, "DOWN", help; in the columns of row 0.
            EXPECT_EQ(page_layout::rightOf<QLabel>(&page.Caption(i)), &page.D_4W(i));
            EXPECT_EQ(page_layout::rightOf<QLineEdit>(&page.Caption(i)), &page.T_3RW(i));
            EXPECT_EQ(page_layout::rightOf<QPushButton>(&page.T_3RW(i)), &page.Command1(i));
            EXPECT_EQ(page_layout::rightOf<QLabel>(&page.Command1(i)), &page.Help(i));
            EXPECT_EQ(page.T_3RW(i).x(), page.T_3RW(0).x());
            EXPECT_EQ(page.Command1(i).x(), page.Command1(0).x());
        }
    }
    EXPECT_EQ(page.Command2->text(), "返回");
    EXPECT_GT(page.Command2->y(), page.Frame1(2).geometry().bottom());
}

// A row found by its caption: the text typed beside it and the write expected from the DOWN to its
// right.
struct LiteralRow {
    const char* caption;
    const char* typed;
    int32_t reg, value;
};

// With the main input of one decimal.
// clang-format off
const LiteralRow kLiteralRows[] = {
    {"输出1比例带",   "25.5", 0x1101, 255}, // main scaling
    {"输出1微分时间", "12.5", 0x1103, 125}, // tenths
    {"双PID值切换值", "-3.9", 0x110E, -3},  // whole number: cut toward zero
    {"上过冲抑制",    "1.25", 0x110F, 12},  // tenths, 12.5 to the even neighbour
};
// clang-format on

TEST_F(PidcTest, DownBesideACaptionWritesItsRegisterByItsCoding)
{
    PIDC& page = open<PIDC>();
    for (const LiteralRow& r : kLiteralRows) {
        SCOPED_TRACE(r.caption);
        // The row is found by its caption, and its box and DOWN button by their positions to the
        // right of it, so the wiring is checked by what is shown.
        const QLabel* caption = page_layout::labelReading(page, QString::fromUtf8(r.caption));
        QLineEdit* box = page_layout::rightOf<QLineEdit>(caption);
        QPushButton* down = page_layout::rightOf<QPushButton>(box);
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(down->text(), "DOWN");
        link.calls.clear();
        box->setText(QString::fromUtf8(r.typed));
        down->click();
        EXPECT_EQ(link.holdingWrites(), (Writes{{r.reg, r.value}}));
    }
}

TEST_F(PidcTest, TabGoesThroughEachRowsEntryAndButtonThenTheReturn)
{
    PIDC& page = open<PIDC>();
    QWidget* at = &page.T_3RW(0);
    for (int i = 0; i < 16; ++i) {
        ASSERT_EQ(at, &page.T_3RW(i));
        // After each row's box comes its DOWN button, then the next row's box. After the sixteenth
        // button comes Command2.
        at = nextTabStop(at);
        ASSERT_EQ(at, &page.Command1(i));
        at = nextTabStop(at);
    }
    EXPECT_EQ(at, page.Command2);
}

} // namespace
