// The windows of a fixed layout keep the client size their layout gives them:
// a smaller window would cut off the grid and the return button.
#include "close_form.h"
#include "config/config1.h"
#include "fake_link.h"
#include "main_window_fixture.h"
#include "pages/alm1.h"
#include "pages/fenzuout1.h"
#include "pages/pid1.h"
#include "pages/pidc.h"
#include "pages/tech.h"
#include "trend/lsqx.h"

#include <QApplication>
#include <QWindow>

#include <ostream>

// Sizes in failure messages as width x height.
static void PrintTo(const QSize& size, std::ostream* os)
{
    *os << size.width() << " x " << size.height();
}

namespace {

struct SizeCase {
    const char* name;
    Form* (*load)();
    void (*unloadForGood)();
    QSize pixels; // the layout's client area in twips, 15 to the pixel
};

template <class W> Form* load()
{
    return &loadForm<W>();
}

template <class W> constexpr SizeCase window(const char* name, QSize pixels)
{
    return {name, load<W>, closeForm<W>, pixels};
}

const SizeCase kWindows[] = {
    window<ssqx>("ssqx", {1292, 739}),          // 19380 x 11085 twips
    window<Tech>("Tech", {1431, 780}),          // 21465 x 11700
    window<PIDC>("PIDC", {483, 527}),           // 7245 x 7905
    window<PID1>("PID1", {1021, 440}),          // 15315 x 6600
    window<ALM1>("ALM1", {341, 349}),           // 5115 x 5235
    window<Fenzuout1>("Fenzuout1", {463, 499}), // 6945 x 7485
    window<CONFIG1>("CONFIG1", {974, 760}),     // 14610 x 11400
    window<lsqx>("lsqx", {948, 668}),           // 14220 x 10020
};

void PrintTo(const SizeCase& row, std::ostream* os)
{
    *os << row.name;
}

class WindowSize : public MainWindowTest, public testing::WithParamInterface<SizeCase> {
protected:
    void TearDown() override
    {
        GetParam().unloadForGood();
        MainWindowTest::TearDown();
    }

    FakeLink link;
};

TEST_P(WindowSize, AResizeBelowTheLayoutIsRefused)
{
    const SizeCase& row = GetParam();
    Form* form = row.load();
    form->show();
    QApplication::processEvents();
    ASSERT_EQ(form->size(), row.pixels);

    const QSize full = row.pixels;
    for (QSize smaller : {full / 2, QSize(full.width() - 1, full.height()),
                          QSize(full.width(), full.height() - 1)}) {
        form->resize(smaller);
        QApplication::processEvents();
        EXPECT_EQ(form->size(), full) << "asked for " << testing::PrintToString(smaller);
    }
    // What the window system is told, so that no drag of the frame changes it.
    EXPECT_EQ(form->windowHandle()->minimumSize(), full);
    EXPECT_EQ(form->windowHandle()->maximumSize(), full);
}

INSTANTIATE_TEST_SUITE_P(, WindowSize, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             return info.param.name;
                         });

} // namespace
