// The main window's load, line set-up, keys, close protection, main loop and
// clock, against a fake link.
#include "main_window_fixture.h"
#include "trend/trend_panel.h"

#include "core/clock_text.h"
#include "fake_link.h"
#include "platform/clock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

namespace {

using Call = FakeLink::Call;

// The FakeLink records each line operation in calls, so a test clears calls before an action and
// compares it afterwards.
class MainWindow : public MainWindowTest {
protected:
    FakeLink link;
};

// A trend that notes what the window asks of it and what the panel showed then.
class NotingTrend : public MainTrend {
public:
    // Holds the window so that liveStep can note what D_3W(0) shows at the moment of the step.
    explicit NotingTrend(ssqx& w) : w_(w) {}
    void setUp() override { notes.push_back("setUp"); }
    void liveStep() override { notes.push_back("liveStep " + w_.D_3W(0).text().toStdString()); }
    void release() override { notes.push_back("release"); }
    void keyDown(int keyCode) override { notes.push_back("key " + std::to_string(keyCode)); }
    // Answers from the ruler field, which a test sets to play the ruler cursor being on or off.
    bool rulerOn() const override { return ruler; }

    std::vector<std::string> notes;
    bool ruler = false;

private:
    ssqx& w_;
};

} // namespace

// Each row gives a list's item count, first and last items, and the item shown after load; most
// items end in a space, and those strings must match exactly.
TEST_F(MainWindow, LoadFillsTheListsWithTheirDefaults)
{
    struct Case {
        ComboBox* ssqx::*list;
        int count;
        const char* first;
        const char* last;
        const char* shown;
    };
    const Case cases[] = {
        {&ssqx::Combo1, 20, "1 ", "20 ", "1 "},
        {&ssqx::Combo5, 9, "0:4800 BPS", "8: 921600 BPS", "2:19200 BPS"},
        {&ssqx::Combo2, 16, "1 ", "16 ", "1 "},
        {&ssqx::Combo4, 9, "0 ", "8 ", "0 "},
        {&ssqx::Combo3, 4, "0:停止 ", "4:结束 ", "0:停止 "},
        {&ssqx::Combo6, 24, "1 ", "24 ", "1 "},
    };
    for (const auto& c : cases) {
        const ComboBox* list = w->*c.list;
        EXPECT_EQ(list->ListCount(), c.count) << c.shown;
        EXPECT_EQ(list->List(0), QString::fromUtf8(c.first));
        EXPECT_EQ(list->List(c.count - 1), QString::fromUtf8(c.last));
        EXPECT_EQ(list->Text(), QString::fromUtf8(c.shown));
    }
    EXPECT_EQ(w->Combo5->List(3), "3: 38400 BPS");
    EXPECT_TRUE(w->Option2(2).Value());
    EXPECT_FALSE(w->Option2(0).Value() || w->Option2(1).Value());
    EXPECT_TRUE(w->Command21->isEnabled());
    EXPECT_TRUE(w->Command29->isEnabled());
    EXPECT_TRUE(w->CloseGuard);
    EXPECT_EQ(w->windowTitle(), "\r\nProcess Controller  TZ7315       OverView");
    auto& chart = dynamic_cast<trend::TrendPanel&>(w->trend());
    EXPECT_TRUE(w->Timer1.Enabled() && chart.redrawTimer().Enabled() && w->Timer3.Enabled());
    EXPECT_EQ(chart.redrawTimer().Interval(), 1000);
    EXPECT_EQ(w->Timer1.Interval(), 200);
    EXPECT_EQ(w->Timer3.Interval(), 1000);
    // The load must leave the link untouched, so no call may be recorded.
    EXPECT_TRUE(link.calls.empty()) << "the load touches neither the line nor the controller";
}

// Each row sets the port, baud and address texts and a parity button, clicks Open, and expects one
// OpenPort_Modbus call. Only the text's leading whole number is read: "9600" gives 9600 rather
// than an index, "2.5" gives 2, " 7abc" gives 7, and "COM3" or "fast" give 0. The last row depends
// on the row before it: its port text is too large, so the port stays 4.
TEST_F(MainWindow, OpenStoresTheListsAndOpensThePort)
{
    struct Case {
        const char* port;
        const char* baud;
        int parity;
        const char* address;
        Call open;
        int32_t slave;
    };
    const Case cases[] = {
        {"1 ", "2:19200 BPS", 2, "1 ", {"OpenPort_Modbus", 1, 0, 2, 2}, 1},
        {"20 ", "5: 115200 BPS", 0, "16 ", {"OpenPort_Modbus", 20, 0, 5, 0}, 16},
        {"3", "9600", 1, "2.5", {"OpenPort_Modbus", 3, 0, 9600, 1}, 2},
        {"COM3", "fast", 2, "x", {"OpenPort_Modbus", 0, 0, 0, 2}, 0},
        {" 4.5 ", "-1", 2, " 7abc", {"OpenPort_Modbus", 4, 0, -1, 2}, 7},
        // Beyond a whole number: that setting is skipped and keeps the last Open's.
        {"99999999999 ", "2:19200 BPS", 2, "1 ", {"OpenPort_Modbus", 4, 0, 2, 2}, 1},
    };
    for (const auto& c : cases) {
        link.calls.clear();
        OpenResult = 12345; // so that a result left from before cannot pass for this one
        w->Combo1->setText(QString::fromUtf8(c.port));
        w->Combo5->setText(QString::fromUtf8(c.baud));
        w->Option2(c.parity).setValue(true);
        w->Combo2->setText(QString::fromUtf8(c.address));
        w->Command9->click();
        EXPECT_EQ(link.calls, std::vector<Call>{c.open}) << c.port << " " << c.baud;
        // The stored globals must agree with what the call carried: the port, and the baud as the
        // call's number.
        EXPECT_EQ(PortNo, c.open.port);
        EXPECT_EQ(BaudIndex, c.open.number);
        EXPECT_EQ(ParityIndex, c.parity);
        EXPECT_EQ(SlaveAddr, c.slave);
        EXPECT_EQ(OpenResult, 0);
    }
}

// With the open failing, the link returns -8888; Open stores it in OpenResult but still enables
// the configuration button and the Met1 poller.
TEST_F(MainWindow, OpenStoresAFailedOpensResultAndGoesOn)
{
    w->Command10->click(); // Close: the configuration button and the poller off
    ASSERT_FALSE(w->Command21->isEnabled());
    settleLine();
    link.failing.insert("OpenPort_Modbus");
    w->Command9->click();
    settleLine();
    EXPECT_EQ(OpenResult, -8888) << "stored as the link returned it";
    EXPECT_TRUE(w->Command21->isEnabled()) << "the result is not examined";
    EXPECT_TRUE(loadedForm<Met1>()->Timer1.Enabled());
}

// Index 4 selects "5 ", so the second Open uses port 5. Close then closes port 5, disables the
// configuration button and the poller, and leaves PortNo alone; the next Open turns both back on.
TEST_F(MainWindow, OpenTwiceKeepsTheFirstPortAndCloseClosesTheLast)
{
    w->Command9->click();
    w->Combo1->setListIndex(4);
    w->Command9->click();
    EXPECT_EQ(link.ops(), (std::vector<std::string>{"OpenPort_Modbus", "OpenPort_Modbus"}));
    EXPECT_TRUE(loadedForm<Met1>()->Timer1.Enabled());
    w->Command10->click();
    EXPECT_EQ(link.calls.back(), (Call{"ClosePort_Modbus", 5}));
    EXPECT_FALSE(w->Command21->isEnabled());
    EXPECT_FALSE(loadedForm<Met1>()->Timer1.Enabled());
    EXPECT_EQ(PortNo, 5) << "Close leaves the settings";
    w->Command9->click();
    EXPECT_TRUE(w->Command21->isEnabled());
    EXPECT_TRUE(loadedForm<Met1>()->Timer1.Enabled());
}

// Sent to the window handle with focus on Combo2, Esc still ends the program, records no ClosePort
// call and unloads the main window.
TEST_F(MainWindow, EscEndsTheProgramWithoutClosingThePort)
{
    w->show();
    w->Command9->click();
    link.calls.clear();
    w->Combo2->setFocus();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w->windowHandle(), &esc); // as the window system delivers it
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(link.calls.empty());
    EXPECT_EQ(loadedForm<ssqx>(), nullptr) << "the main window is unloaded";
}

// Form_KeyDown takes the key code through an int variable; with the ruler on, the main loop stops,
// yet Esc (27) still ends the program.
TEST_F(MainWindow, EscEndsTheProgramAlsoWhileTheRulerIsOn)
{
    int f4 = 115;
    w->Form_KeyDown(f4, 0);
    ASSERT_TRUE(w->trend().rulerOn());
    EXPECT_FALSE(w->Timer1.Enabled()) << "the ruler stops the main loop";
    int esc = 27;
    w->Form_KeyDown(esc, 0);
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(loadedForm<ssqx>(), nullptr);
}

// The first note after Exit must be "release", so the trend is released before the unload.
TEST_F(MainWindow, ExitReleasesTheTrendThenUnloadsAndEnds)
{
    auto trend = std::make_unique<NotingTrend>(*w);
    auto* noted = trend.get();
    w->setTrend(std::move(trend));
    w->Command1->click();
    ASSERT_GE(noted->notes.size(), 1u);
    EXPECT_EQ(noted->notes.front(), "release");
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(loadedForm<ssqx>(), nullptr);
}

// With CloseGuard set, close() is refused, the window stays visible with its loop running, and
// unload() returns false.
TEST_F(MainWindow, CloseRequestsAreRefusedWhileTheGuardIsSet)
{
    w->show();
    w->close();
    EXPECT_EQ(loadedForm<ssqx>(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Timer1.Enabled()) << "the main loop goes on";
    EXPECT_FALSE(w->unload());
    EXPECT_EQ(programEnds, 0);
}

// Each key code here reaches the trend's keyDown unchanged and in the order sent, and none of them
// ends the program.
TEST_F(MainWindow, OtherKeysGoToTheTrend)
{
    auto trend = std::make_unique<NotingTrend>(*w);
    auto* noted = trend.get();
    w->setTrend(std::move(trend));
    for (int code : {113, 112, 117, 118, 115, 114, 116}) {
        int key = code;
        w->Form_KeyDown(key, 1);
    }
    EXPECT_EQ(noted->notes, (std::vector<std::string>{"key 113", "key 112", "key 117", "key 118",
                                                      "key 115", "key 114", "key 116"}));
    EXPECT_EQ(programEnds, 0);
}

// The noted "liveStep 0" shows that D_3W(0) still held its old text during the step; only the
// refresh after it shows 12.5.
TEST_F(MainWindow, TheMainLoopRunsTheTrendStepBeforeTheRefresh)
{
    auto trend = std::make_unique<NotingTrend>(*w);
    auto* noted = trend.get();
    w->setTrend(std::move(trend));
    PVarr[0] = 12.5f;
    w->Timer1.fire();
    EXPECT_EQ(noted->notes, std::vector<std::string>{"liveStep 0"});
    EXPECT_EQ(w->D_3W(0).text(), "12.5");
    EXPECT_TRUE(link.calls.empty()) << "the window never reads the controller";
}

// While rulerOn is true, Timer3 leaves the date label as set. One tick at 23:59:59 followed by a
// 1000 ms advance crosses midnight to the next date. useSystem restores the real clock for later
// tests.
TEST_F(MainWindow, TheClockLeavesItsLabelsToTheRulerCursor)
{
    auto trend = std::make_unique<NotingTrend>(*w);
    auto* noted = trend.get();
    w->setTrend(std::move(trend));
    noted->ruler = true;
    w->Label2(9).setText("cursor");
    w->Timer3.fire();
    EXPECT_EQ(w->Label2(9).text(), "cursor");
    noted->ruler = false;
    // Across midnight: the new day, and a 24-hour time.
    Clock::set(QDateTime(QDate(2020, 7, 19), QTime(23, 59, 59)));
    w->Timer3.fire();
    EXPECT_EQ(w->Label2(9).text(), "07-19-2020");
    EXPECT_EQ(w->Label2(10).text(), "23:59:59");
    Clock::advance(1000);
    w->Timer3.fire();
    EXPECT_EQ(w->Label2(9).text(), "07-20-2020");
    EXPECT_EQ(w->Label2(10).text(), "00:00:00");
    Clock::useSystem();
}

// Date and time are zero-padded to a fixed width; milliseconds are dropped, not rounded, so
// 13:04:09.999 gives "13:04:09".
TEST(ClockText, DateAndTimeHaveFixedDigitsAndA24HourClock)
{
    EXPECT_EQ(clockDateText(QDate(2020, 7, 19)), "07-19-2020");
    EXPECT_EQ(clockDateText(QDate(2021, 1, 1)), "01-01-2021");
    EXPECT_EQ(clockTimeText(QTime(0, 0, 0)), "00:00:00");
    EXPECT_EQ(clockTimeText(QTime(0, 0, 5)), "00:00:05");
    EXPECT_EQ(clockTimeText(QTime(23, 59, 59)), "23:59:59");
    EXPECT_EQ(clockTimeText(QTime(13, 4, 9, 999)), "13:04:09");
}
