// The window platform layer on the offscreen platform: single instances,
// unload and close, timers, key preview, control events and properties.
#include "platform/window_platform.h"
#include "widget_probe.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// A window that counts its handlers.
class Probe : public Form {
public:
    // Controls are placed in twips; GeometryColoursAndPointer shows 15 twips per pixel here, so
    // 1500 by 300 twips is 100 by 20 pixels.
    Probe()
    {
        Text1 = addControl<QLineEdit>(this, {120, 120, 1500, 300});
        Label1 = addControl<QLabel>(this, {120, 600, 1500, 300}, QStringLiteral("t.PV"));
    }
    void Form_Load() override { ++loads; }
    // A nonzero Cancel refuses the unload and keeps the window loaded.
    void Form_Unload(int& Cancel) override
    {
        ++unloads;
        Cancel = refuse ? 1 : 0;
    }
    void Form_KeyDown(int& KeyCode, int Shift) override
    {
        keys.push_back({KeyCode, Shift});
        // A KeyCode set to 0 in the preview keeps the key from the focused control.
        if (swallow) KeyCode = 0;
    }

    // The 1 ms interval lets tests see several ticks within the event-loop deadline; each tick
    // runs onTick, which tests replace.
    Timer Timer1{this, 1, [this] { onTick(); }};
    std::function<void()> onTick = [] {};
    QLineEdit* Text1;
    QLabel* Label1;
    int loads = 0;
    int unloads = 0;
    bool refuse = false;
    bool swallow = false;
    std::vector<std::pair<int, int>> keys;
};

class WindowPlatform : public testing::Test {
protected:
    void TearDown() override
    {
        // CloseGuard and refuse are cleared first so this unload cannot be refused, and the window
        // is then disposed so each test starts with no Probe loaded.
        if (Probe* probe = loadedForm<Probe>()) {
            probe->CloseGuard = false;
            probe->refuse = false;
            probe->unload();
        }
        disposeUnloadedForms();
    }

    // Runs the event loop until `done` holds or a generous deadline passes;
    // the tests assert on what happened, never on how long it took.
    static void runEventsUntil(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};

// hideForm loads the window without showing it, and showForm returns that same instance without a
// second Form_Load. Hiding again leaves it loaded.
TEST_F(WindowPlatform, AWindowIsCreatedOnceOnFirstShowOrHide)
{
    EXPECT_EQ(loadedForm<Probe>(), nullptr);
    Probe& hidden = hideForm<Probe>();
    EXPECT_EQ(hidden.loads, 1);
    EXPECT_FALSE(hidden.isVisible());
    Probe& shown = showForm<Probe>();
    EXPECT_EQ(&shown, &hidden);
    EXPECT_EQ(shown.loads, 1);
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.parentWidget(), nullptr); // no owner
    hideForm<Probe>();
    EXPECT_FALSE(shown.isVisible());
    EXPECT_EQ(loadedForm<Probe>(), &shown);
}

TEST_F(WindowPlatform, UnloadRaisesTheHandlerAndACancelKeepsTheWindow)
{
    Probe& first = showForm<Probe>();
    first.refuse = true;
    EXPECT_FALSE(unloadForm<Probe>());
    EXPECT_EQ(first.unloads, 1);
    EXPECT_EQ(loadedForm<Probe>(), &first);
    EXPECT_TRUE(first.isVisible());

    first.refuse = false;
    // After a granted unload the window is hidden but the object lives until disposeUnloadedForms,
    // which the QPointer shows by going null.
    QPointer<Probe> gone = &first;
    EXPECT_TRUE(unloadForm<Probe>());
    EXPECT_EQ(loadedForm<Probe>(), nullptr);
    EXPECT_FALSE(gone->isVisible());
    disposeUnloadedForms();
    EXPECT_TRUE(gone.isNull());

    Probe& second = loadForm<Probe>(); // a new instance with a new load
    EXPECT_EQ(second.loads, 1);
    EXPECT_EQ(second.unloads, 0);
}

// close() takes the title-bar path to Form_Unload. CloseGuard refuses before the handler runs, so
// unloads stays 0, and unload() is refused the same way.
TEST_F(WindowPlatform, TitleBarCloseRaisesTheSameHandlerAndCloseGuardRefusesIt)
{
    Probe& probe = showForm<Probe>();
    probe.CloseGuard = true;
    probe.close();
    EXPECT_FALSE(probe.unload());
    EXPECT_EQ(probe.unloads, 0); // refused before the handler
    EXPECT_TRUE(probe.isVisible());
    EXPECT_EQ(loadedForm<Probe>(), &probe);

    probe.refuse = true;
    probe.CloseGuard = false;
    probe.close();
    EXPECT_EQ(probe.unloads, 1);
    EXPECT_TRUE(probe.isVisible());

    probe.refuse = false;
    probe.close();
    EXPECT_EQ(probe.unloads, 2);
    EXPECT_EQ(loadedForm<Probe>(), nullptr);
}

TEST_F(WindowPlatform, TimerTicksWhileEnabledAndTheWindowIsHidden)
{
    Probe& probe = hideForm<Probe>();
    int ticks = 0;
    probe.onTick = [&] { ++ticks; };
    EXPECT_FALSE(probe.Timer1.Enabled());
    probe.Timer1.setEnabled(true);
    runEventsUntil([&] { return ticks >= 3; });
    EXPECT_GE(ticks, 3);
    EXPECT_FALSE(probe.isVisible());

    probe.Timer1.setEnabled(false);
    const int stopped = ticks;
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, stopped);

    // An interval of 0 keeps the timer silent though it is enabled.
    probe.Timer1.setInterval(0); // no ticks even when enabled
    probe.Timer1.setEnabled(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, stopped);
}

// The handler fires its own timer and then yields to an event loop past the 1 ms interval. The
// platform drops each nested tick, so depth never passes 1, every tick counts as one drop, and the
// timer is not ticking afterwards.
TEST_F(WindowPlatform, ATickThatYieldsWhileItsTimerFallsDueDoesNotNest)
{
    Probe& probe = hideForm<Probe>();
    int depth = 0, deepest = 0, ticks = 0, dropped = 0;
    probe.onTick = [&] {
        deepest = std::max(deepest, ++depth);
        ++ticks;
        probe.Timer1.fire(); // the platform's next tick, due at once: dropped
        dropped += depth == 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(3)); // past the 1 ms interval
        QCoreApplication::processEvents(); // an event loop of the handler's own
        --depth;
    };
    probe.Timer1.setEnabled(true);
    runEventsUntil([&] { return ticks >= 4; });
    probe.Timer1.setEnabled(false);
    EXPECT_GE(ticks, 4);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(dropped, ticks);
    EXPECT_FALSE(probe.Timer1.isTicking());
}

// The unload is queued and runs in the handler's own event loop. The window is unloaded but not
// deleted, even by disposeUnloadedForms inside the tick, and its timer cannot be re-enabled.
// Deletion happens only at the dispose after the tick.
TEST_F(WindowPlatform, AWindowUnloadedDuringItsOwnTickLivesUntilTheTickEnds)
{
    Probe& probe = hideForm<Probe>();
    QPointer<Probe> watch = &probe;
    bool aliveAfterYield = false;
    probe.onTick = [&] {
        QMetaObject::invokeMethod(
            qApp, [] { unloadForm<Probe>(); }, Qt::QueuedConnection);
        QCoreApplication::processEvents(); // an event loop of the handler's own
        disposeUnloadedForms();            // even a forced deletion waits for the tick
        aliveAfterYield = !watch.isNull() && probe.isUnloaded();
        probe.Timer1.setEnabled(true); // an unloaded window's timer stays off
        EXPECT_FALSE(probe.Timer1.Enabled());
    };
    probe.Timer1.fire();
    EXPECT_TRUE(aliveAfterYield);
    EXPECT_EQ(loadedForm<Probe>(), nullptr);
    disposeUnloadedForms();
    EXPECT_TRUE(watch.isNull());
}

TEST_F(WindowPlatform, KeyPreviewSeesEachKeyOnceBeforeTheControls)
{
    Probe& probe = showForm<Probe>();
    probe.Text1->setFocus();
    QWindow* window = probe.windowHandle();
    sendKey(window, Qt::Key_F2);
    // Without KeyPreview, Form_KeyDown is not called at all.
    EXPECT_TRUE(probe.keys.empty()); // no preview yet

    probe.setKeyPreview(true);
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int code, shift;
    } cases[] = {{Qt::Key_F2, Qt::NoModifier, 113, 0},
                 {Qt::Key_F7, Qt::ShiftModifier, 118, 1},
                 {Qt::Key_Escape, Qt::NoModifier, 27, 0},
                 {Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier, 13, 6},
                 {Qt::Key_A, Qt::NoModifier, 65, 0},
                 {Qt::Key_5, Qt::KeypadModifier, 101, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        probe.keys.clear();
        sendKey(window, c.key, {}, c.modifiers);
        ASSERT_EQ(probe.keys.size(), 1u);
        EXPECT_EQ(probe.keys[0], std::make_pair(c.code, c.shift));
    }

    probe.keys.clear();
    sendKey(window, Qt::Key_X, QStringLiteral("x"));
    // The window sees the key first, and a KeyCode zeroed there keeps "y" out of the box, though
    // the handler still recorded it, making two keys.
    EXPECT_EQ(probe.Text1->text(), u"x"); // the box has the key after the window
    probe.swallow = true;
    sendKey(window, Qt::Key_Y, QStringLiteral("y"));
    EXPECT_EQ(probe.Text1->text(), u"x");
    EXPECT_EQ(probe.keys.size(), 2u);
}

TEST_F(WindowPlatform, ControlEventsGiveFocusChangesAndCharacterCodes)
{
    Probe& probe = showForm<Probe>();
    std::vector<QString> seen;
    onGotFocus(probe.Text1, [&] { seen.push_back(QStringLiteral("got")); });
    onLostFocus(probe.Text1, [&] { seen.push_back(QStringLiteral("lost")); });
    onKeyPress(probe.Text1, [&](int& KeyAscii) {
        seen.push_back(QString::number(KeyAscii));
        if (KeyAscii == '#') KeyAscii = 0;
    });
    onDblClick(probe.Label1, [&] { seen.push_back(QStringLiteral("dbl")); });

    // Only the mouse-reason focus-out yields "lost"; the one for the window losing activation
    // raises no handler, as the expected list shows.
    for (auto [type, reason] : {std::pair{QEvent::FocusIn, Qt::TabFocusReason},
                                {QEvent::FocusOut, Qt::ActiveWindowFocusReason},
                                {QEvent::FocusOut, Qt::MouseFocusReason}}) {
        QFocusEvent focus(type, reason);
        QApplication::sendEvent(probe.Text1, &focus);
    }
    sendKey(probe.Text1, Qt::Key_Return, QStringLiteral("\r"));
    sendKey(probe.Text1, Qt::Key_1, QStringLiteral("1"));
    sendKey(probe.Text1, Qt::Key_NumberSign, QStringLiteral("#"));
    // F2 types no character, so KeyPress records nothing for it. '#' arrives as 35 and is kept out
    // of the box by the zeroed KeyAscii.
    sendKey(probe.Text1, Qt::Key_F2); // types no character
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(probe.Label1, &dbl);

    const std::vector<QString> expected{u"got"_qs, u"lost"_qs, u"13"_qs,
                                        u"49"_qs,  u"35"_qs,   u"dbl"_qs};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(probe.Text1->text(), u"1"); // '#' was kept from the box
}

TEST_F(WindowPlatform, EditableListIsReadByItsTextAndNeverCompletesOrAdds)
{
    Probe& probe = showForm<Probe>();
    auto* list = addControl<ComboBox>(&probe, {0, 0, 1500, 300});
    for (int port = 1; port <= 20; ++port)
        list->AddItem(QString::number(port) + u' ');
    list->setListIndex(0);
    EXPECT_EQ(list->Text(), u"1 ");
    list->setListIndex(19);
    EXPECT_EQ(list->Text(), u"20 ");
    EXPECT_EQ(caption(list), u"20 ");

    // The line edit is cleared first so the typed "1" is the whole text. The list neither
    // completes it to the item "1 " nor adds "9600" on Return, so ListCount stays 20. List is
    // zero-based, so List(2) is "3 ".
    list->lineEdit()->clear();
    sendKey(list, Qt::Key_1, QStringLiteral("1"));
    EXPECT_EQ(list->Text(), u"1"); // not completed to "1 "
    list->setText(QStringLiteral("9600"));
    sendKey(list, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(list->Text(), u"9600");
    EXPECT_EQ(list->ListCount(), 20);
    EXPECT_EQ(list->List(2), u"3 ");
}

TEST_F(WindowPlatform, OptionButtonsWithOneParentExcludeOneAnother)
{
    Probe& probe = showForm<Probe>();
    ControlArray<OptionButton> Option2;
    const char* captions[] = {"NONE", "Odd", "Even"};
    for (int i = 0; i < 3; ++i)
        Option2.add(i, addControl<OptionButton>(&probe, {0, 300 * i, 900, 300}, captions[i]));
    // Buttons with one parent exclude one another, so checking index 1 clears index 2. The array
    // iterates in ascending index order, and calling it with an absent index throws out_of_range.
    Option2(2).setValue(true);
    EXPECT_TRUE(Option2(2).Value());
    Option2(1).setValue(true);
    EXPECT_FALSE(Option2(2).Value());
    EXPECT_EQ(caption(&Option2(1)), u"Odd");

    std::vector<int> order;
    for (const auto& [index, button] : Option2)
        order.push_back(index);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(Option2.contains(0));
    EXPECT_FALSE(Option2.contains(3));
    EXPECT_THROW(Option2(3), std::out_of_range);
}

TEST_F(WindowPlatform, GeometryColoursAndPointer)
{
    Probe& probe = showForm<Probe>();
    // At 15 twips per pixel, 1500, 300 and 2055 become 100, 20 and 137 pixels, and 7 twips becomes
    // 0. Reading back gives 1500 and 2055 again, and 19380 by 11085 twips gives a 1292 by 739
    // client.
    placeTwips(probe.Label1, {1500, 300, 2055, 7});
    const QRect pixels = probe.Label1->geometry();
    EXPECT_EQ(pixels, QRect(100, 20, 137, 0));
    const TwipsRect back = twipsGeometry(probe.Label1);
    EXPECT_EQ(back.Left, 1500);
    EXPECT_EQ(back.Width, 2055);
    setClientSizeTwips(&probe, 19380, 11085);
    EXPECT_EQ(probe.size(), QSize(1292, 739));

    // What the colours and the caption do is seen in the painted pixels and
    // in the texts that Qt and a screen reader read.
    placeTwips(probe.Label1, {1500, 300, 3000, 600});
    placeTwips(probe.Text1, {1500, 1500, 3000, 600});
    setBackColor(probe.Label1, QColor(0xFF, 0xC0, 0xFF));
    setBackColor(probe.Text1, QColor(0xFF, 0xFF, 0xC0));
    setForeColor(probe.Label1, Qt::red);
    setCaption(probe.Label1, QStringLiteral("报警1无报警"));
    EXPECT_EQ(probe.Label1->text(), u"报警1无报警");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(probe.Label1)->text(QAccessible::Name),
              u"报警1无报警");
    const QImage label = probe.Label1->grab().toImage();
    const QImage box = probe.Text1->grab().toImage();
    // A point near the label's lower right corner and the box's centre lie outside any text, so
    // they show the back colours. More than 20 strongly red pixels show the caption drawn in the
    // fore colour.
    EXPECT_EQ(label.pixel(label.width() - 2, label.height() - 2) & 0xFFFFFF, 0xFFC0FFu);
    EXPECT_EQ(box.pixel(box.width() / 2, box.height() / 2) & 0xFFFFFF, 0xFFFFC0u);
    int reddish = 0; // the caption's strokes in the fore colour, antialiased
    for (int y = 0; y < label.height(); ++y)
        for (int x = 0; x < label.width(); ++x) {
            const QColor c = label.pixelColor(x, y);
            reddish += c.red() > 200 && c.green() < 100 && c.blue() < 100;
        }
    EXPECT_GT(reddish, 20);

    probe.setMousePointer(MousePointer::Hourglass);
    EXPECT_EQ(probe.cursor().shape(), Qt::WaitCursor);
    probe.setMousePointer(MousePointer::Default);
    EXPECT_EQ(probe.cursor().shape(), Qt::ArrowCursor);
}

// endProgram calls the installed handler once and unloads no window. The handler is cleared
// afterwards so it does not outlive the test.
TEST_F(WindowPlatform, EndProgramRunsTheInstalledHandler)
{
    Probe& probe = hideForm<Probe>();
    int ended = 0;
    setEndProgramHandler([&] { ++ended; });
    endProgram();
    setEndProgramHandler(nullptr);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(probe.unloads, 0); // no window is unloaded by the end
}

} // namespace
