// Every call on the wire through a scripted visit of the station on a line
// that answers: the poller's ticks, the main window's commands (some clicked
// while a read of a tick is on the line), and every window opened, ticked,
// written to and left. The calls are compared line by line with the calls
// the station made when it still talked to the line from the window's
// thread (wire_dump_expected.txt): the same requests, in the same order,
// with the same values. The widgets of every window, as the visit leaves
// it, are compared with theirs (widget_dump_expected.txt) in the same way.
#include "main_window_fixture.h"

#include "config/config1.h"
#include "fake_link.h"
#include "pages/alm1.h"
#include "pages/fenzuout1.h"
#include "pages/pid1.h"
#include "pages/pidc.h"
#include "pages/tech.h"
#include "trend/lsqx.h"
#include "widget_dump.h"
#include "window_visits.h"

#include <QCoreApplication>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// The windows' own timers never tick on their own here: only the ticks the
// visit drives reach the line, whatever the time the visit takes.
class NoTimerTicks : public QObject {
public:
    NoTimerTicks() { QCoreApplication::instance()->installEventFilter(this); }
    ~NoTimerTicks() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Timer; }
};

// What a visit does in a window once it is open: its timers' ticks, its
// writes where it has any, and its ticks' handlers as its timers run them,
// for a tick that falls due while the poller's read `during` is on the
// line. A window whose tick reads more than once gets it during the last
// read: earlier, its reads and the poller's remaining ones now take turns
// on the line in the order asked, where before the window's tick ran whole
// inside the poller's yield.
struct WindowSteps {
    const char* name;
    void (*tick)();
    void (*write)();
    void (*handlers)();
    int during = 3;
};

template <class W> W& loaded()
{
    return *loadedForm<W>();
}

const WindowSteps kWindowSteps[] = {
    {"lsqx",
     [] {
         loaded<lsqx>().Timer1.fire();
         loaded<lsqx>().Timer3.fire();
     },
     [] {},
     [] {
         loaded<lsqx>().Timer1_Timer();
         loaded<lsqx>().Timer3_Timer();
     }},
    {"Tech",
     [] {
         loaded<Tech>().Timer1.fire();
         loaded<Tech>().Timer2.fire();
     },
     [] {
         loaded<Tech>().Command1A_Click(); // 上传曲线
         loaded<Tech>().Combo4->setListIndex(2);
         loaded<Tech>().Command27_Click();
     },
     [] {
         loaded<Tech>().Timer1_Timer();
         loaded<Tech>().Timer2_Timer();
     }},
    {"PIDC", [] { loaded<PIDC>().Timer1.fire(); },
     [] {
         loaded<PIDC>().T_3RW(2).setText("12.5");
         loaded<PIDC>().Command1_Click(2);
     },
     [] { loaded<PIDC>().Timer1_Timer(); }},
    {"PID1", [] { loaded<PID1>().Timer1.fire(); },
     [] {
         int enter = 13;
         loaded<PID1>().Text1C(3).setText("40");
         loaded<PID1>().Text1C_KeyPress(3, enter);
     },
     [] { loaded<PID1>().Timer1_Timer(); }},
    {"ALM1", [] { loaded<ALM1>().Timer1.fire(); },
     [] {
         ALM1& page = loaded<ALM1>();
         page.T_3RW(257).setText("9");
         page.T_3RW(257).setText("5");
         page.T_3RW_LostFocus(257);
     },
     [] { loaded<ALM1>().Timer1_Timer(); }},
    {"Fenzuout1",
     [] {
         loaded<Fenzuout1>().Timer1.fire();
         loaded<Fenzuout1>().Timer2.fire();
     },
     [] {
         Fenzuout1& page = loaded<Fenzuout1>();
         page.Combo30->setListIndex(1);
         emit page.Combo30->activated(1); // the operator's choice
         page.Combo30_LostFocus();
     },
     [] {
         loaded<Fenzuout1>().Timer1_Timer();
         loaded<Fenzuout1>().Timer2_Timer();
     },
     7},
    {"CONFIG1", [] { loaded<CONFIG1>().Timer1.fire(); },
     [] {
         CONFIG1& config = loaded<CONFIG1>();
         config.T_3RW(10).setText("250.5");
         config.Command1_Click(10); // DOWN
         config.list(16).setText("7");
         config.Command1_Click(16);
     },
     [] { loaded<CONFIG1>().Timer1_Timer(); }, 7},
};

class WireDump : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Values of their own in every register read, so that a label
        // showing the wrong register shows in the widgets' dump; the inputs'
        // types and decimal points stay ordinary ones.
        for (int32_t r = 1; r <= 0x20D0; ++r) {
            link.holding[r] = r * 37 % 251;
            link.input[r] = r * 13 % 997;
        }
        for (int32_t selector : {0x1006, 0x100D, 0x1018}) // unit, input types
            link.holding[selector] = 0;
        for (int32_t dot : {0x1010, 0x101B})
            link.holding[dot] = 1;
        link.input[1] = 1234;     // PV
        link.holding[3] = 500;    // SV1
        link.coilBytes[0] = 0x05; // manual, and coil 3 on
        link.inputBytes[0] = 0x02;
    }

    // One tick of the poller, driven as its timer delivers it.
    void poll() { loadedForm<Met1>()->Timer1.fire(); }

    // A tick of the poller during whose `nth` call `action` is taken, as
    // when the operator clicks while that read is on the line.
    void pollWithActionAt(int nth, std::function<void()> action)
    {
        settleLine();
        link.hold();
        loadedForm<Met1>()->Timer1_Timer();
        for (int k = 1; k < nth; ++k) {
            link.waitHeld(++held_);
            link.letGo(true);
        }
        link.waitHeld(++held_);
        action();
        link.letGo();
        settleLine();
    }

    void enterAndPress(int box, const char* text, QPushButton* button)
    {
        w->T_3RW(box).setText(QString::fromUtf8(text));
        w->T_3RW_GotFocus(box);
        button->click();
    }

    void mainWindowCommands()
    {
        enterAndPress(2, "25.5", w->Command11); // SV1
        enterAndPress(3, "12.3", w->Command17); // SV2
        enterAndPress(1, "45.6", w->Command25); // output
        w->Combo3->setListIndex(1);             // program mode
        w->Command13->click();
        w->Combo6->setListIndex(3); // program number
        w->Command30->click();
        w->Combo4->setListIndex(2); // segment
        w->Command27->click();
        for (QPushButton* coil :
             {w->Command19, w->Command12, w->Command18, w->Command28, w->Command20})
            coil->click();
        settleLine();
    }

    void visitWindow(const WindowVisit& visit, const WindowSteps& steps)
    {
        ASSERT_STREQ(visit.name, steps.name);
        visit.open();
        settleLine();
        ASSERT_NE(visit.loaded(), nullptr) << visit.name;
        for (int k = 0; k < 3; ++k) {
            poll();
            steps.tick();
        }
        steps.write();
        settleLine();
        steps.tick();
        pollWithActionAt(steps.during, steps.handlers);
        poll();
        keepWidgets(visit.name, visit.loaded());
        visit.leave();
        settleLine();
        if (ssqx* main = loadedForm<ssqx>()) w = main; // the history window makes a new one
        poll();
    }

    void keepWidgets(const char* name, const QWidget* window)
    {
        widgets.push_back(std::string("# ") + name);
        for (std::string& line : widgetDump(window))
            widgets.push_back(std::move(line));
    }

    // One line per call: operation, port, slave, first register (or the
    // baud index of Open), count or value written (or the parity of Open).
    std::vector<std::string> dump() const
    {
        std::vector<std::string> lines;
        for (const FakeLink::Call& c : link.calls)
            lines.push_back(c.op + " " + std::to_string(c.port) + " " + std::to_string(c.slave) +
                            " " + std::to_string(c.number) + " " + std::to_string(c.arg));
        return lines;
    }

    NoTimerTicks noTimerTicks;
    FakeLink link;
    std::vector<std::string> widgets;
    int held_ = 0;
};

// The lines of a golden file; a line of '#' is a comment.
std::vector<std::string> expectedDump(const char* name)
{
    std::ifstream file(std::string(TESTS_SOURCE_DIR "/main_window/") + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

// Writes `got` to the file the environment variable `variable` names, if
// any, and compares it with the golden file `name`, comments left out.
void compareWithGolden(std::vector<std::string> got, const char* variable, const char* name,
                       const char* what)
{
    if (const char* out = std::getenv(variable)) {
        std::ofstream file(out);
        for (const std::string& line : got)
            file << line << '\n';
    }
    std::erase_if(got, [](const std::string& line) { return line[0] == '#'; });
    const std::vector<std::string> expected = expectedDump(name);
    ASSERT_FALSE(expected.empty()) << name << " is missing or empty";
    for (size_t i = 0; i < std::min(got.size(), expected.size()); ++i)
        ASSERT_EQ(got[i], expected[i]) << what << " " << i + 1 << " differs";
    EXPECT_EQ(got.size(), expected.size()) << what;
}

} // namespace

TEST_F(WireDump, AVisitOfEveryCommandAndWindowSendsTheCallsOfBefore)
{
    w->Command9->click(); // Open: port 1, 19200, even, address 1
    settleLine();
    for (int k = 0; k < 3; ++k)
        poll();
    mainWindowCommands();
    poll();
    w->Timer1.fire(); // the status panel shows the poll
    keepWidgets("ssqx", w);
    pollWithActionAt(2, [this] { enterAndPress(2, "30", w->Command11); });
    pollWithActionAt(4, [this] { w->Command19->click(); });
    pollWithActionAt(6, [this] { enterAndPress(1, "10", w->Command25); });
    poll();
    ASSERT_EQ(std::size(kWindowSteps), windowVisits().size());
    for (size_t i = 0; i < windowVisits().size(); ++i)
        visitWindow(windowVisits()[i], kWindowSteps[i]);
    w->Command10->click(); // Close
    settleLine();

    compareWithGolden(dump(), "VEXTRAL_WIRE_DUMP", "wire_dump_expected.txt", "call");
    compareWithGolden(widgets, "VEXTRAL_WIDGET_DUMP", "widget_dump_expected.txt", "widget line");
}
