// The station's one way to the line: a thread of its own runs every
// transaction (Open and Close, the poller's reads, the pages' and the
// configuration window's reads, every write), one at a time, in the order
// in which they were asked for, so that the window's thread never waits for
// a controller that answers late or not at all.
//
// What the service thread owns: the controller link (controllerLink(); no
// other thread calls it while the service runs) and whether the poller found
// the line dead. What crosses to it: a job, asked on the window's thread,
// holding a step to run on the line and, for its result, what to do on the
// window's thread when the job is done. What crosses back: the job once its
// last step has run. A step works on buffers of its own job only; every
// value of the window's thread it needs (the port, the slave) is copied into
// the job when it is asked, and the results are copied into the windows'
// arrays by its end, on the window's thread. Both crossings go through one
// queue guarded by a mutex, with a condition variable for the service thread
// and for drain(); the window's thread is woken by a queued Qt event.
#pragma once

#include "core/controller_link.h"

#include <QPointer>

#include <atomic>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class Form;
class QObject;

class LinkService {
public:
    // What a step sees: the link and the poller's finding that the line is
    // dead, both the service thread's.
    struct Line {
        ControllerLink& link;
        bool& dead;

        // A window's read of holding registers: on a dead line it fails at
        // once, with the values of a call without a reply, and sends nothing.
        int32_t readHolding(int32_t port, int32_t slave, int32_t first, int32_t count,
                            int32_t* values);
    };
    // One transaction (or a few that belong together); true when the job
    // has another step, which goes to the back of the queue, behind what was
    // asked meanwhile.
    using Step = std::function<bool(Line&)>;
    // The job's end on the window's thread.
    using End = std::function<void()>;

    LinkService();
    ~LinkService();
    LinkService(const LinkService&) = delete;
    LinkService& operator=(const LinkService&) = delete;

    // Asks for a job; its end runs on the window's thread once the last step
    // has run, unless `window` has been unloaded meanwhile. A service that
    // has stopped takes no job.
    void ask(Step step, End end = {});
    void ask(Form& window, Step step, End end);

    // On the window's thread: runs the ends of the jobs done so far; true
    // when there was one. The queued event that wakes the window calls it.
    bool deliver();
    // On the window's thread: waits until every job asked, and every job
    // those asked in their ends, is done and has ended. For tests and exit.
    void drain();
    // Waits until every job asked is done, without taking their results.
    void waitIdle();
    // Once the jobs asked are done: a line put in place of the link is not
    // yet found dead.
    void lineReplaced();
    // Drops the jobs not begun, waits for the one on the line (at most one
    // call) and ends the thread. For the program's end.
    void stop();

private:
    struct Job {
        Step step;
        End end;
    };
    void run();
    void finish(Job job);

    std::mutex mutex_;
    std::condition_variable wake_;     // the service thread: a job, or stop
    std::condition_variable finished_; // drain(): a job done or the queue idle
    std::deque<Job> queue_;
    std::deque<End> done_;
    bool busy_ = false; // a step is running
    bool stopping_ = false;
    bool wakePosted_ = false;
    QObject* receiver_ = nullptr; // lives on the window's thread
    bool lineDead_ = false;       // the service thread's alone
    std::thread thread_;
};

// The station's service, started at its first use.
LinkService& linkService();
// The service if it has been started, else nullptr.
LinkService* startedLinkService();

// One read of holding registers of a window: `count` from `first`, into
// the window's buffer from element `at`.
struct HoldingRead {
    int32_t first;
    int32_t count;
    size_t at;
};

// A window's reads on the line, one job at a time, with the link settings'
// port and slave; each a window's read (LinkService::Line::readHolding).
class WindowReads {
public:
    enum class Steps { Apart, Together }; // a step each, or all in one
    explicit WindowReads(Form& window) : window_(window) {}
    ~WindowReads() { *gone_ = true; }
    WindowReads(const WindowReads&) = delete;
    WindowReads& operator=(const WindowReads&) = delete;

    // Asks for `reads`. When the job is done and the window is still loaded,
    // `into` takes what the reads brought and `end` runs. The reads not yet
    // sent when the window is destroyed are not sent.
    void ask(std::vector<HoldingRead> reads, Steps steps, int32_t* into, std::function<void()> end);
    // The same for a window's tick, unless a job asked before is still on
    // the line: a tick that falls due meanwhile asks nothing (false).
    bool tick(std::vector<HoldingRead> reads, Steps steps, int32_t* into,
              std::function<void()> end);
    bool onLine() const { return onLine_ > 0; }

private:
    Form& window_;
    int onLine_ = 0;
    std::shared_ptr<std::atomic<bool>> gone_ = std::make_shared<std::atomic<bool>>(false);
};
