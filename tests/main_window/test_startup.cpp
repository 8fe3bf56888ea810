// Start-up: the splash hands over to the main window, the hidden poller and
// the hidden recorder after seven 200 ms ticks and one 100 ms tick.
#include "main_window_fixture.h"

#include "main_window/frm_splash.h"
#include "record/mscom.h"

#include <QEventLoop>
#include <QTimer>

#include <cstdlib>
#include <string>

namespace {

class Startup : public MainWindowTest {
protected:
    void SetUp() override
    {
        resetProcessState();
        setEndProgramHandler([this] { ++programEnds; });
        setenv("VEXTRAL_DRIVES", drives.path().c_str(), 1);
        // The recorder that start-up loads writes into it.
        const auto db = drives / "d/Pvlog/Rdatabj.mdb";
        ASSERT_EQ(
            std::system((std::string(VEXTRAL_INITDB_PATH) + " '" + db.string() + "'").c_str()), 0);
    }
    void TearDown() override
    {
        if (frmSplash* splash = loadedForm<frmSplash>()) splash->CloseGuard = false;
        unloadForm<frmSplash>();
        unloadForm<mscom>();
        MainWindowTest::TearDown();
    }
};

} // namespace

TEST_F(Startup, SplashTicksSevenTimesThenShowsTheMainWindowAndLoadsPollerAndRecorder)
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

    splash->Timer1.fire();
    EXPECT_EQ(loadedForm<frmSplash>(), nullptr);
    ssqx* main = loadedForm<ssqx>();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    Met1* poller = loadedForm<Met1>();
    ASSERT_NE(poller, nullptr);
    EXPECT_FALSE(poller->isVisible());
    EXPECT_FALSE(poller->Timer1.Enabled()) << "the poller waits for Open";
    mscom* recorder = loadedForm<mscom>();
    ASSERT_NE(recorder, nullptr);
    EXPECT_FALSE(recorder->isVisible());
    EXPECT_TRUE(recorder->Timer1.Enabled()) << "the recorder records from start-up on";
    EXPECT_EQ(YSpan, 1500);
}

TEST_F(Startup, OnThePlatformsTimersTheMainWindowFollowsTheSplash)
{
    startStation();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (loadedForm<ssqx>()) loop.quit();
    });
    check.start(20);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit); // a start-up that never comes
    loop.exec();
    ASSERT_NE(loadedForm<ssqx>(), nullptr);
    EXPECT_EQ(loadedForm<frmSplash>(), nullptr);
    EXPECT_TRUE(loadedForm<ssqx>()->isVisible());
    EXPECT_FALSE(loadedForm<Met1>()->Timer1.Enabled());
}

TEST_F(Startup, ACloseRequestOnTheSplashIsRefusedAndTheHandOverComesOnTime)
{
    startStation();
    frmSplash* splash = loadedForm<frmSplash>();
    ASSERT_NE(splash, nullptr);
    for (int tick = 1; tick <= 3; ++tick)
        splash->Timer2.fire();
    // As a window manager's close key or a session manager asks.
    EXPECT_FALSE(splash->close());
    EXPECT_EQ(loadedForm<frmSplash>(), splash);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->Timer2.Enabled());
    EXPECT_EQ(splash->SplashTicks, 3);

    for (int tick = 4; tick <= 7; ++tick)
        splash->Timer2.fire();
    splash->Timer1.fire();
    EXPECT_EQ(loadedForm<frmSplash>(), nullptr);
    ASSERT_NE(loadedForm<ssqx>(), nullptr);
    EXPECT_TRUE(loadedForm<ssqx>()->isVisible());
    ASSERT_NE(loadedForm<Met1>(), nullptr);
    ASSERT_NE(loadedForm<mscom>(), nullptr);
    EXPECT_TRUE(loadedForm<mscom>()->Timer1.Enabled());
}
