// The operator commands of the main window against a fake link: what goes
// out (register, value, repeats), what is refused, and the write buttons.
#include "main_window_fixture.h"

#include "fake_link.h"
#include "window_focus.h"

#include <QApplication>
#include <QPushButton>

namespace {

using Call = FakeLink::Call;

class Commands : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Set after MainWindowTest::SetUp, whose resetProcessState runs first. Every expected call
        // below carries port 1 and slave 7.
        PortNo = 1;
        SlaveAddr = 7;
    }

    // The box's text typed, the box focused, its button pressed.
    void enterAndPress(int box, const char* text)
    {
        // The focus handler is what shows the button (see the focus test below), so the box is
        // focused before the click, as an operator would do.
        w->T_3RW(box).setText(QString::fromUtf8(text));
        w->T_3RW_GotFocus(box);
        button(box)->click();
    }

    QPushButton* button(int box)
    {
        // Index 0 is empty so that box numbers 1 to 3 index directly: box 1 pairs with Command25,
        // 2 with Command11 and 3 with Command17.
        QPushButton* const buttons[] = {nullptr, w->Command25, w->Command11, w->Command17};
        return buttons[box];
    }

    // Records each write as a Call; setResults and failing set what it answers.
    FakeLink link;
};

} // namespace

TEST_F(Commands, SetPointAndOutputWritesConvertCheckAndHideTheirButton)
{
    struct Case {
        int box;
        const char* text;
        int32_t inType1, tempUnit, dot1;
        int32_t reg;
        std::optional<int32_t> written; // empty: refused
    };
    // Box 2 writes register 3 in tenths, so "25.5" sends 255, and its range of -1000 to 3000 maps
    // to -10000 and 30000. Box 1 writes register 2 with a range of 0 to 100, so "12.25" gives
    // 122.5, which rounds to 122. Box 3 writes register 4. With InType1 3 and TempUnit 1, the same
    // "25.5" is sent unscaled as 26.
    const Case cases[] = {
        {2, "25.5", 0, 0, 0, 3, 255},    {2, "-1000", 0, 0, 0, 3, -10000},
        {2, "-1000.1", 0, 0, 0, 3, {}},  {2, "3000", 0, 0, 0, 3, 30000},
        {2, "3000.1", 0, 0, 0, 3, {}},   {2, "25.5", 3, 1, 0, 3, 26}, // unscaled, rounded
        {2, "", 0, 0, 0, 3, 0},                                       // empty reads as 0
        {2, "1e9", 0, 0, 0, 3, 10},                                   // no exponent: reads 1
        {2, "99999999", 0, 0, 0, 3, {}},                              // far beyond the range
        {2, "1.5", 14, 0, 5, 3, {}},     // no scaling for decimal point 5
        {2, "1.234", 20, 0, 3, 3, 1234}, // linear input, three decimals
        {3, "12.3abc", 0, 0, 0, 4, 123}, // leading number only
        {3, "-1000.1", 0, 0, 0, 4, {}},  {1, "100", 0, 0, 0, 2, 1000},
        {1, "100.01", 0, 0, 0, 2, {}},   {1, "-0.01", 0, 0, 0, 2, {}},
        {1, "12.25", 0, 0, 0, 2, 122}, // a half goes to the even neighbour
        {1, "45.6", 0, 0, 0, 2, 456},    {1, "", 0, 0, 0, 2, 0},
        {1, "50", 14, 0, 5, 2, 500}, // the output ignores the scaling
    };
    for (const auto& c : cases) {
        link.calls.clear();
        // The conversion reads these globals, so each case sets all three before its entry.
        InType1 = c.inType1;
        TempUnit = c.tempUnit;
        Dot1 = c.dot1;
        enterAndPress(c.box, c.text);
        const std::string what = std::to_string(c.box) + " '" + c.text + "'";
        // An accepted entry makes exactly one call, with the box's register, and hides the button.
        // A refused entry sends nothing and leaves the button shown.
        if (c.written) {
            EXPECT_EQ(link.calls, (std::vector<Call>{{"Set_4X_D1", 1, 7, c.reg, *c.written}}))
                << what;
            EXPECT_TRUE(button(c.box)->isHidden()) << what;
        } else {
            EXPECT_TRUE(link.calls.empty()) << what;
            EXPECT_FALSE(button(c.box)->isHidden()) << what << " leaves its button shown";
        }
        EXPECT_EQ(w->T_3RW(c.box).text(), QString::fromUtf8(c.text)) << "the box keeps its text";
    }
}

TEST_F(Commands, AWriteWithoutReplyIsRepeatedOnceAndOnlyOnce)
{
    struct Case {
        std::deque<int32_t> results;
        std::size_t requests;
    };
    // The fake link answers the writes in order. A success takes one request, a COMM_FAIL followed
    // by a success takes two, and two COMM_FAILs still take only two.
    const Case cases[] = {
        {{255}, 1}, {{LINKRA_COMM_FAIL, 255}, 2}, {{LINKRA_COMM_FAIL, LINKRA_COMM_FAIL}, 2}};
    for (const auto& c : cases) {
        link.calls.clear();
        link.setResults = c.results;
        enterAndPress(2, "25.5");
        ASSERT_EQ(link.calls.size(), c.requests);
        for (const Call& call : link.calls)
            EXPECT_EQ(call, (Call{"Set_4X_D1", 1, 7, 3, 255}));
        EXPECT_TRUE(w->Command11->isHidden()) << "hidden whatever the result";
    }
}

TEST_F(Commands, ListWritesSendTheEntryCodeAndKeepTheText)
{
    struct Case {
        ComboBox* ssqx::*list;
        QPushButton* ssqx::*button;
        int entry; // selected by position, or -1 to type `typed`
        const char* typed;
        int32_t reg;
        int32_t code;
        const char* shown;
    };
    // Combo3's position 3 sends 4. Combo6's position 23 sends 24 and its position 0 sends 1.
    // Combo4's position 8 sends 8. Typed text sends its leading number: " 2.5" gives 2, and "run",
    // with no number, gives 0.
    const Case cases[] = {
        {&ssqx::Combo3, &ssqx::Command13, 3, nullptr, 8, 4, "4:结束 "},
        {&ssqx::Combo3, &ssqx::Command13, 0, nullptr, 8, 0, "0:停止 "},
        {&ssqx::Combo3, &ssqx::Command13, -1, "run", 8, 0, "run"}, // no number: stop
        {&ssqx::Combo6, &ssqx::Command30, 23, nullptr, 6, 24, "24 "},
        {&ssqx::Combo6, &ssqx::Command30, 0, nullptr, 6, 1, "1 "},
        {&ssqx::Combo4, &ssqx::Command27, 8, nullptr, 7, 8, "8 "},
        {&ssqx::Combo4, &ssqx::Command27, -1, " 2.5", 7, 2, " 2.5"},
    };
    for (const auto& c : cases) {
        link.calls.clear();
        // The member pointers let one loop reach each list and its button on the window.
        ComboBox* list = w->*c.list;
        if (c.entry >= 0)
            list->setListIndex(c.entry);
        else
            list->setText(QString::fromUtf8(c.typed));
        (w->*c.button)->click();
        EXPECT_EQ(link.calls, (std::vector<Call>{{"Set_4X_D1", 1, 7, c.reg, c.code}})) << c.shown;
        EXPECT_EQ(list->Text(), QString::fromUtf8(c.shown));
    }
}

TEST_F(Commands, CoilButtonsSendTheOppositeOfThePollImage)
{
    struct Case {
        QPushButton* ssqx::*button;
        int coil;
    };
    const Case cases[] = {{&ssqx::Command19, 1},
                          {&ssqx::Command12, 2},
                          {&ssqx::Command18, 3},
                          {&ssqx::Command28, 4},
                          {&ssqx::Command20, 7}};
    for (const auto& c : cases) {
        for (int state : {0, 1}) {
            link.calls.clear();
            // The whole poll image is cleared, and then only this coil is given the state under
            // test. A set coil gets the reset call, and a clear coil gets the set call.
            CoilSt = {};
            CoilSt[c.coil - 1] = state;
            (w->*c.button)->click();
            const char* op = state ? "Rst_0X_Bit1" : "Set_0X_Bit1";
            EXPECT_EQ(link.calls, (std::vector<Call>{{op, 1, 7, c.coil}})) << "coil " << c.coil;
        }
    }
}

TEST_F(Commands, CoilWritesAreNotRepeated)
{
    // With coil sets failing on the fake link, one click still makes only one call, unlike the
    // set-point write, which is repeated once.
    link.failing = {"Set_0X_Bit1"};
    w->Command19->click();
    EXPECT_EQ(link.calls.size(), 1u);
}

TEST_F(Commands, FocusShowsTheButtonAndLeavingKeepsIt)
{
    for (int box : {1, 2, 3}) {
        EXPECT_TRUE(button(box)->isHidden()) << "hidden when the window is created";
        w->T_3RW_GotFocus(box);
        EXPECT_FALSE(button(box)->isHidden());
        // 0xFFFFC0 is the focused box's colour; it turns to 0xFFFFFF once focus leaves, while the
        // button stays shown.
        EXPECT_EQ(rgbOf(&w->T_3RW(box)), 0xFFFFC0u);
        w->T_3RW_LostFocus(box);
        EXPECT_FALSE(button(box)->isHidden());
        EXPECT_EQ(rgbOf(&w->T_3RW(box)), 0xFFFFFFu);
    }
}

TEST_F(Commands, RealFocusChangesRaiseTheFocusHandlers)
{
    // The focus handlers are not called directly here: focus moves by activate and by setFocus.
    ASSERT_TRUE(activate(w, &w->T_3RW(2)));
    EXPECT_FALSE(w->Command11->isHidden());
    EXPECT_EQ(rgbOf(&w->T_3RW(2)), 0xFFFFC0u);
    w->T_3RW(3).setFocus(Qt::TabFocusReason);
    // Delivers the pending focus events, so the handlers of boxes 2 and 3 have run before the
    // checks.
    QApplication::processEvents();
    EXPECT_EQ(rgbOf(&w->T_3RW(2)), 0xFFFFFFu);
    EXPECT_FALSE(w->Command17->isHidden());
}
