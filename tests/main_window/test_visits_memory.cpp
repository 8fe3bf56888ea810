// Windows opened from the main window and left again, over and over, as an
// operator does all day: each visit must give back all it took.
#include "config/config1.h"
#include "fake_link.h"
#include "main_window_fixture.h"
#include "pages/alm1.h"
#include "pages/fenzuout1.h"
#include "pages/pid1.h"
#include "pages/pidc.h"
#include "pages/tech.h"
#include "trend/lsqx.h"

#include <QCoreApplication>

#include <malloc.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapMeasured = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kHeapMeasured = false;
#else
constexpr bool kHeapMeasured = true;
#endif
#else
constexpr bool kHeapMeasured = true;
#endif

// The first visits fill Qt's own caches (fonts, glyphs, the style's
// pixmaps of every colouring), which then hold; the visits after them count.
constexpr int kFirstVisits = 50;
constexpr int kCountedVisits = 200;
// A window of the station takes some hundred kilobytes while it is open; one
// that kept a hundredth of it per visit would take this over the counted ones.
constexpr size_t kMostGrowthBytes = 100 * 1024;

struct Visit {
    const char* window;
    void (*open)(ssqx&);
    void (*leave)();
};

void PrintTo(const Visit& visit, std::ostream* os)
{
    *os << visit.window;
}

template <class P, void (P::*Return)()> void leave()
{
    if (P* page = loadedForm<P>()) (page->*Return)();
}

template <QPushButton* ssqx::*Button> void click(ssqx& main)
{
    (main.*Button)->click();
}

const Visit kVisits[] = {
    {"Tech", click<&ssqx::Command14>, leave<Tech, &Tech::Command11_Click>},
    {"Fenzuout1", click<&ssqx::Command24>, leave<Fenzuout1, &Fenzuout1::Command1_Click>},
    {"CONFIG1", click<&ssqx::Command21>, leave<CONFIG1, &CONFIG1::Command11_Click>},
    {"PIDC", click<&ssqx::Command16>, leave<PIDC, &PIDC::Command2_Click>},
    {"PID1", click<&ssqx::Command22>, leave<PID1, &PID1::Command2_Click>},
    {"ALM1", click<&ssqx::Command15>, leave<ALM1, &ALM1::Command1_Click>},
    {"lsqx", [](ssqx& main) { main.Command29_Click(); }, leave<lsqx, &lsqx::Command1_Click>},
};

// Shown windows are painted, and unloaded ones destroyed, as by the event loop.
void runEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

size_t heapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

class Visits : public MainWindowTest, public testing::WithParamInterface<Visit> {
protected:
    void visit()
    {
        ssqx* main = loadedForm<ssqx>();
        ASSERT_NE(main, nullptr);
        GetParam().open(*main);
        runEvents();
        GetParam().leave();
        runEvents();
    }
    FakeLink link;
};

} // namespace

TEST_P(Visits, LeaveTheHeapAsItWas)
{
    if (!kHeapMeasured) GTEST_SKIP() << "the sanitizer's allocator keeps freed memory back";
    showForm<ssqx>();
    runEvents();
    for (int i = 0; i < kFirstVisits; ++i)
        ASSERT_NO_FATAL_FAILURE(visit());
    const size_t before = heapInUse();
    for (int i = 0; i < kCountedVisits; ++i)
        ASSERT_NO_FATAL_FAILURE(visit());
    const size_t after = heapInUse();
    EXPECT_LT(after, before + kMostGrowthBytes) << "grew by " << (after - before) << " bytes";
}

INSTANTIATE_TEST_SUITE_P(EachWindow, Visits, testing::ValuesIn(kVisits),
                         [](const auto& info) { return std::string(info.param.window); });
