/*
 * Runs link calls on one worker thread and hands their ends back to the thread that made the
 * service. A job is a step, run on the worker with a Line, plus an end. A step that returns true
 * goes to the back of the queue; once it returns false, its end is queued for delivery through
 * receiver_. One mutex guards the queue, the pending ends, busy_, stopping_ and lineDead_, and
 * waitIdle, drain and lineReplaced let the window's thread wait for the worker. WindowReads builds
 * jobs that read holding registers into a window's array.
 */
#include "core/link_service.h"

#include "platform/events.h"
#include "platform/form.h"

#include "core/state.h"

#include <QObject>

#include <algorithm>
#include <atomic>
#include <memory>

int32_t LinkService::Line::readHolding(int32_t port, int32_t slave, int32_t first, int32_t count,
                                       int32_t* values)
{
    // A dead line answers like a read without a reply, filling the values with COMM_FAIL without
    // touching the link.
    if (dead) return noCountedReply(port, slave, first, count, values);
    return link.Get_4X_DX(port, slave, first, count, values);
}

// receiver_ belongs to the constructing thread, so the queued deliver() calls run on that thread.
LinkService::LinkService() : receiver_(new QObject)
{
    // The library is made before the thread that calls it, so that it is
    // destroyed after the thread has ended.
    linkLibrary();
    thread_ = std::thread([this] { run(); });
}

LinkService::~LinkService()
{
    stop();
    delete receiver_;
}

void LinkService::ask(Step step, End end)
{
    {
        const std::lock_guard lock(mutex_);
        // Once stop has begun, asks are dropped and their ends never run.
        if (stopping_) return;
        queue_.push_back({std::move(step), std::move(end)});
    }
    wake_.notify_one();
}

void LinkService::ask(Form& window, Step step, End end)
{
    // The step runs regardless; the end runs only while the window still exists and is not
    // unloaded.
    ask(std::move(step), [w = QPointer<Form>(&window), end = std::move(end)] {
        if (w && !w->isUnloaded() && end) end();
    });
}

void LinkService::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // busy_ covers a job that has left the queue but is still running, so waitIdle does not
        // take an empty queue for idle.
        busy_ = true;
        // The lock is released around the step so that a slow link call does not block ask() or
        // waitIdle.
        lock.unlock();
        // The link is fetched for each step, so a replacement takes effect from the next step.
        Line line{controllerLink(), lineDead_};
        const bool more = job.step(line);
        lock.lock();
        busy_ = false;
        // A job with more to do goes to the back of the queue, so other jobs run between its
        // steps.
        if (more)
            queue_.push_back(std::move(job));
        else
            finish(std::move(job));
        finished_.notify_all();
    }
}

// Under the mutex: the job's end goes to the window's thread, woken once
// for all the ends that pile up before it looks.
void LinkService::finish(Job job)
{
    if (!job.end) return;
    done_.push_back(std::move(job.end));
    // One queued delivery serves every end added until deliver() swaps them out, and deliver()
    // clears the flag under the same mutex.
    if (wakePosted_) return;
    wakePosted_ = true;
    QMetaObject::invokeMethod(
        receiver_, [this] { deliver(); }, Qt::QueuedConnection);
}

bool LinkService::deliver()
{
    std::deque<End> ends;
    {
        const std::lock_guard lock(mutex_);
        ends.swap(done_);
        wakePosted_ = false;
    }
    // The ends run outside the lock, so an end may ask for new jobs.
    for (End& end : ends)
        end();
    // This returns true when any end ran, and drain then waits again for the work those ends may
    // have asked for.
    return !ends.empty();
}

void LinkService::waitIdle()
{
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return stopping_ || (queue_.empty() && !busy_); });
}

// Only the window's thread asks for jobs, so none begins between the wait
// and the reset.
void LinkService::lineReplaced()
{
    waitIdle();
    const std::lock_guard lock(mutex_);
    lineDead_ = false;
}

void LinkService::drain()
{
    do
        waitIdle();
    while (deliver());
}

void LinkService::stop()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        // Queued jobs are discarded; a step already running finishes before join returns.
        queue_.clear();
    }
    wake_.notify_one();
    finished_.notify_all();
    if (thread_.joinable()) thread_.join();
}

namespace {
std::atomic<LinkService*> started{nullptr};
}

LinkService& linkService()
{
    static LinkService& service = []() -> LinkService& {
        static LinkService one;
        // At most the call on the line holds the end up.
        atProgramEnd([] { one.stop(); });
        // started is set only once the service exists, so startedLinkService stays null until the
        // first linkService() call.
        started = &one;
        return one;
    }();
    return service;
}

LinkService* startedLinkService()
{
    return started;
}

bool WindowReads::tick(std::vector<HoldingRead> reads, Steps steps, int32_t* into,
                       std::function<void()> end)
{
    if (onLine()) return false;
    ask(std::move(reads), steps, into, std::move(end));
    return true;
}

void WindowReads::ask(std::vector<HoldingRead> reads, Steps steps, int32_t* into,
                      std::function<void()> end)
{
    ++onLine_;
    struct Job {
        std::vector<HoldingRead> reads;
        std::vector<int32_t> values;
        size_t next = 0;
    };
    auto job = std::make_shared<Job>();
    size_t size = 0;
    for (const HoldingRead& r : reads)
        size = std::max(size, r.at + static_cast<size_t>(std::max(r.count, 0)));
    // The buffer covers every read's span, and is at least 64 values long.
    job->values.resize(std::max<size_t>(size, 64));
    job->reads = std::move(reads);
    const bool together = steps == Steps::Together;
    linkService().ask(
        window_,
        [job, together, gone = gone_, port = PortNo, slave = SlaveAddr](LinkService::Line& line) {
            // Once *gone is true, the job ends at its next step without reading.
            if (*gone) return false;
            // With Steps::Together every read runs in this one step; otherwise each step makes a
            // single read and the job is requeued in between.
            do {
                const HoldingRead& r = job->reads[job->next++];
                line.readHolding(port, slave, r.first, r.count, job->values.data() + r.at);
            } while (together && job->next < job->reads.size());
            return job->next < job->reads.size();
        },
        [this, job, into, end = std::move(end)] {
            // On the window's thread, only reads with a count of 1 to 64 are copied, each into the
            // same offset of `into`.
            --onLine_;
            for (const HoldingRead& r : job->reads)
                if (r.count >= 1 && r.count <= 64)
                    std::copy_n(job->values.begin() + static_cast<std::ptrdiff_t>(r.at), r.count,
                                into + r.at);
            if (end) end();
        });
}
