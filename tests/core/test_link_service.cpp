// The link service: jobs run on its own thread one at a time in the order
// asked, a job's further steps go behind what was asked meanwhile, and each
// end comes back on the window's thread, for a window still loaded only.
#include "core/link_service.h"
#include "fake_link.h"
#include "line_hold.h"
#include "platform/form.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

class Window : public Form {};

TEST(LinkService, RunsJobsInTheOrderAskedOnItsOwnThreadAndEndsThemOnTheWindowsThread)
{
    FakeLink link;
    const std::thread::id windows = std::this_thread::get_id();
    std::vector<std::string> onLine; // of the service thread alone until drained
    std::vector<std::string> ended;
    bool ranElsewhere = true;
    int steps = 0;
    {
        LineHold busy; // everything below queues up behind it
        linkService().ask(
            [&](LinkService::Line& line) {
                ranElsewhere = ranElsewhere && std::this_thread::get_id() != windows;
                onLine.push_back("a" + std::to_string(++steps));
                line.link.Set_0X_Bit1(1, 1, 1);
                return steps < 3; // three steps, each behind what came meanwhile
            },
            [&] { ended.push_back(std::this_thread::get_id() == windows ? "a" : "a elsewhere"); });
        linkService().ask(
            [&](LinkService::Line&) {
                onLine.push_back("b");
                return false;
            },
            [&] { ended.push_back("b"); });
        EXPECT_TRUE(ended.empty());
    }
    settleLine();
    EXPECT_TRUE(ranElsewhere);
    EXPECT_EQ(onLine, (std::vector<std::string>{"a1", "b", "a2", "a3"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(link.calls.size(), 3u);
}

TEST(LinkService, AWindowUnloadedWhileItsJobIsOnTheLineGetsNothing)
{
    FakeLink link;
    link.hold();
    auto* window = new Window;
    const QPointer<Window> alive(window);
    bool ended = false;
    linkService().ask(
        *window,
        [](LinkService::Line& line) {
            line.link.Get_3X_DX(1, 1, 1, 16, std::vector<int32_t>(16).data());
            return false;
        },
        [&] { ended = true; });
    link.waitHeld();
    EXPECT_TRUE(window->unload()) << "at once, with its read on the line";
    disposeUnloadedForms();
    EXPECT_TRUE(alive.isNull());
    link.letGo();
    settleLine();
    EXPECT_FALSE(ended);
}

TEST(LinkService, TheEndsOfJobsDoneComeWithTheWindowsEvents)
{
    FakeLink link;
    bool ended = false;
    linkService().ask([](LinkService::Line&) { return false; }, [&] { ended = true; });
    linkService().waitIdle();
    EXPECT_FALSE(ended) << "not before the window's thread looks";
    QCoreApplication::processEvents();
    EXPECT_TRUE(ended);
}

} // namespace
