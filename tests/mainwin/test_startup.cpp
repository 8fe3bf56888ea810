// Start-up: the splash hands over to the main window and the hidden poller
// after seven 200 ms ticks and one 100 ms tick.
#include "main_window_fixture.h"

#include "core/frm_splash.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

class Startup : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base SetUp is skipped, so no main window exists until startStation and the splash
        // create one; the base TearDown still unloads it.
        resetProcessState();
        setEndProgramHandler([this] { ++programEnds; });
    }
    void TearDown() override
    {
        // Unloads the splash too when a failed check stopped the test before the splash handed
        // over.
        unloadForm<frmSplash>();
        MainWindowTest::TearDown();
    }
};

} // namespace

TEST_F(Startup, SplashTicksSevenTimesThenShowsTheMainWindowAndLoadsThePoller)
{
    startStation();
    frmSplash* splash = loadedForm<frmSplash>();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->Label1->text(), "系统正在初始化数据引擎，请稍后。。。。。。");
    EXPECT_EQ(YSpan, 1500);
    EXPECT_EQ(splash->Timer2.Interval(), 200);
    EXPECT_EQ(splash->Timer1.Interval(), 100);
    EXPECT_TRUE(splash->Timer2.Enabled());
    EXPECT_FALSE(splash->Timer1.Enabled());

    // Ticks 1 to 6 only count; the seventh sets the count back to 0, stops Timer2 and starts
    // Timer1, so the hand-over comes after 7 × 200 ms plus 100 ms.
    for (int tick = 1; tick <= 6; ++tick) {
        splash->Timer2.fire();
        EXPECT_EQ(splash->SplashTicks, tick);
        EXPECT_FALSE(splash->Timer1.Enabled());
    }
    splash->Timer2.fire();
    EXPECT_EQ(splash->SplashTicks, 0);
    EXPECT_FALSE(splash->Timer2.Enabled());
    EXPECT_TRUE(splash->Timer1.Enabled());
    EXPECT_EQ(loadedForm<ssqx>(), nullptr) << "nothing else before the last tick";
    EXPECT_EQ(loadedForm<Met1>(), nullptr);

    // Only this tick unloads the splash and loads the visible main window and the hidden poller.
    splash->Timer1.fire();
    EXPECT_EQ(loadedForm<frmSplash>(), nullptr);
    ssqx* main = loadedForm<ssqx>();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    Met1* poller = loadedForm<Met1>();
    ASSERT_NE(poller, nullptr);
    EXPECT_FALSE(poller->isVisible());
    EXPECT_FALSE(poller->Timer1.Enabled()) << "the poller waits for Open";
    EXPECT_EQ(YSpan, 1500);
}

TEST_F(Startup, OnThePlatformsTimersTheMainWindowFollowsTheSplash)
{
    startStation();
    QElapsedTimer waited;
    waited.start();
    // Real timers: each pass waits up to 50 ms for events, and the test gives up after 10 s.
    while (!loadedForm<ssqx>() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_NE(loadedForm<ssqx>(), nullptr);
    EXPECT_EQ(loadedForm<frmSplash>(), nullptr);
    EXPECT_TRUE(loadedForm<ssqx>()->isVisible());
    EXPECT_FALSE(loadedForm<Met1>()->Timer1.Enabled());
}
