// The operator of the soak run: from the main window it gives the next
// operator command and opens the next window, then leaves that window
// through its return button, one step at a time, round and round.
#pragma once

#include "window_visits.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

struct OperatorCommand {
    const char* name;
    void (*run)(ssqx& main);
};
std::span<const OperatorCommand> operatorCommands();

class SoakOperator {
public:
    // step() is called this often.
    static constexpr int kStepMs = 50;

    // `onTrendLoad` is told of each trend window loaded (the history window,
    // and a new main window after it).
    explicit SoakOperator(std::function<void()> onTrendLoad);

    // At the main window: the next command (every other time), then the
    // next window opened;
    // in a window: its return once it has been shown for its time (most
    // visits are short; every tenth is long enough for the window's own
    // timers to tick). A window that does not open or return as it
    // should is counted and noted, and the main window is brought back.
    void step();

    // Visits completed (opened and left again), per row of windowVisits().
    const std::vector<int>& visits() const { return visits_; }
    int commands() const { return commands_; }
    // At the main window, which has been drawn, no other window open, the
    // line open.
    bool atRest() const;
    int completedVisits() const;
    // What went wrong, the first few times.
    const std::vector<std::string>& failures() const { return failures_; }
    int failureCount() const { return failureCount_; }

private:
    void fail(const std::string& what);
    void openNext();
    void leaveOpen();

    std::function<void()> onTrendLoad_;
    std::vector<int> visits_;
    long long stayUntil_ = 0; // ms: the window shown (a page or the main window) stays till then
    size_t next_ = 0;
    int open_ = -1; // the row of the window that is open
    size_t nextCommand_ = 0;
    int mainVisits_ = 0;
    bool lineOpen_ = true;
    int commands_ = 0;
    std::vector<std::string> failures_;
    int failureCount_ = 0;
};
