// The main window's "CONFIG" button and the configuration window's return.
#include "config/config1.h"
#include "fake_link.h"
#include "main_window_fixture.h"

namespace {

class ConfigButton : public MainWindowTest {
protected:
    // The configuration window refuses its title-bar close, so its guard is lowered and it is
    // unloaded before the main window's own tear-down.
    void TearDown() override
    {
        if (CONFIG1* config = loadedForm<CONFIG1>()) {
            config->CloseGuard = false;
            config->unload();
        }
        MainWindowTest::TearDown();
    }
    FakeLink link;
};

TEST_F(ConfigButton, OpensTheConfigurationWindowInPlaceOfTheMainWindow)
{
    w->show();
    w->Command21->click();
    CONFIG1* config = loadedForm<CONFIG1>();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(loadedForm<ssqx>(), w) << "hidden, not unloaded";
    EXPECT_TRUE(config->Timer1.Enabled());

    // close() returns false, and the window stays loaded.
    EXPECT_FALSE(config->close()) << "the title bar's close is refused";
    EXPECT_EQ(loadedForm<CONFIG1>(), config);

    config->Command11->click();
    EXPECT_EQ(loadedForm<CONFIG1>(), nullptr);
    EXPECT_TRUE(w->isVisible());
    // Disposing of the unloaded window lets the next click build a new one, which its empty
    // D_4W(1) shows.
    disposeUnloadedForms();

    w->Command21->click();
    ASSERT_NE(loadedForm<CONFIG1>(), nullptr);
    EXPECT_NE(loadedForm<CONFIG1>()->SSTab2, nullptr);
    EXPECT_TRUE(loadedForm<CONFIG1>()->D_4W(1).text().isEmpty()) << "a new window";
}

} // namespace
