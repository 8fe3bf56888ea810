// Holding the link service for a test: a job that takes the line and lets
// it go only when the test says so, so that what the test asks meanwhile
// queues up behind it in a known order. Header only.
#pragma once

#include "core/link_service.h"

#include <condition_variable>
#include <memory>
#include <mutex>

class LineHold {
public:
    LineHold() : gate_(std::make_shared<Gate>())
    {
        linkService().ask([gate = gate_](LinkService::Line&) {
            std::unique_lock lock(gate->mutex);
            gate->open.wait(lock, [&] { return gate->released; });
            return false;
        });
    }
    ~LineHold() { release(); }
    LineHold(const LineHold&) = delete;
    LineHold& operator=(const LineHold&) = delete;

    void release()
    {
        {
            const std::lock_guard lock(gate_->mutex);
            gate_->released = true;
        }
        gate_->open.notify_all();
    }

private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable open;
        bool released = false;
    };
    std::shared_ptr<Gate> gate_;
};
