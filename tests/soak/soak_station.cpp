#include "soak_station.h"

#include "main_window/ssqx.h"

#include <QBackingStore>
#include <QDateTime>

namespace {

void enter(ssqx& w, int box, const char* text)
{
    w.T_3RW_GotFocus(box);
    w.T_3RW(box).setText(QString::fromUtf8(text));
    w.T_3RW_LostFocus(box);
}

void closeLine(ssqx& w)
{
    w.Command10->click();
}

void openLine(ssqx& w)
{
    w.Command9->click();
}

void key(ssqx& w, int code)
{
    w.Form_KeyDown(code, 0);
}

// A command before every other visit, round and round. A coil's second
// toggle comes some commands after its first, when a poll has shown the first.
const OperatorCommand kCommands[] = {
    {"SV1 120", [](ssqx& w) { enter(w, 2, "120"), w.Command11->click(); }},
    {"A/M", [](ssqx& w) { w.Command19->click(); }},
    {"OP 35", [](ssqx& w) { enter(w, 1, "35"), w.Command25->click(); }},
    {"Tech Set 0", [](ssqx& w) { w.Combo4->setListIndex(0), w.Command27->click(); }},
    {"Prog Func run", [](ssqx& w) { w.Combo3->setListIndex(1), w.Command13->click(); }},
    {"FIX/PROG", [](ssqx& w) { w.Command12->click(); }},
    {"跳段选择 2", [](ssqx& w) { w.Combo6->setListIndex(1), w.Command30->click(); }},
    {"SV1/2", [](ssqx& w) { w.Command18->click(); }},
    {"A/M", [](ssqx& w) { w.Command19->click(); }},
    {"Prog Func pause", [](ssqx& w) { w.Combo3->setListIndex(2), w.Command13->click(); }},
    {"STBY", [](ssqx& w) { w.Command28->click(); }},
    {"SV2 80", [](ssqx& w) { enter(w, 3, "80"), w.Command17->click(); }},
    {"FIX/PROG", [](ssqx& w) { w.Command12->click(); }},
    {"Prog Func stop", [](ssqx& w) { w.Combo3->setListIndex(0), w.Command13->click(); }},
    {"SV1/2", [](ssqx& w) { w.Command18->click(); }},
    {"AT", [](ssqx& w) { w.Command20->click(); }},
    {"STBY", [](ssqx& w) { w.Command28->click(); }},
    {"F2 zoom in", [](ssqx& w) { key(w, 113); }},
    {"AT", [](ssqx& w) { w.Command20->click(); }},
    {"Close", closeLine},
    {"Open", openLine},
    {"F1 zoom out", [](ssqx& w) { key(w, 112); }},
};

// How long a window is shown: most visits, and every tenth, long enough for
// the window's own timers to tick; and the main window after a return: the
// one that hid behind a page, and one created anew after a trend window,
// which needs the time for a tick of its loop. While a fault holds the
// station up, the time has often passed by the next step.
constexpr qint64 kShortStayMs = 100;
constexpr qint64 kLongStayMs = 1200;
constexpr int kLongEvery = 10;
constexpr qint64 kMainStayMs = 50;
constexpr qint64 kNewMainStayMs = 250;

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

bool shown(const Form* w)
{
    return w && w->isVisible();
}

// Drawn at least once: its backing store has the window's size. A main
// window made anew after a trend window has none for its first moments, a
// few megabytes short of the same window a moment later.
bool drawn(const Form* w)
{
    const QBackingStore* store = w ? w->backingStore() : nullptr;
    return store && store->size() == w->size();
}

} // namespace

std::span<const OperatorCommand> operatorCommands()
{
    return kCommands;
}

SoakOperator::SoakOperator(std::function<void()> onTrendLoad)
    : onTrendLoad_(std::move(onTrendLoad)), visits_(windowVisits().size(), 0)
{
}

void SoakOperator::step()
{
    if (nowMs() < stayUntil_) return;
    if (open_ >= 0) return leaveOpen();
    ssqx* main = loadedForm<ssqx>();
    if (!shown(main)) {
        fail("the main window is not shown");
        main = &showForm<ssqx>();
    }
    if (++mainVisits_ % 2) {
        const OperatorCommand& c = kCommands[nextCommand_];
        c.run(*main);
        if (c.run == closeLine) lineOpen_ = false;
        if (c.run == openLine) lineOpen_ = true;
        nextCommand_ = (nextCommand_ + 1) % std::size(kCommands);
        ++commands_;
    }
    openNext();
}

void SoakOperator::openNext()
{
    const WindowVisit& w = windowVisits()[next_];
    w.open();
    if (!shown(w.loaded())) return fail(std::string(w.name) + " did not open");
    if (w.trend) onTrendLoad_();
    open_ = int(next_);
    stayUntil_ =
        nowMs() + (visits_[next_] % kLongEvery == kLongEvery - 1 ? kLongStayMs : kShortStayMs);
    next_ = (next_ + 1) % windowVisits().size();
}

void SoakOperator::leaveOpen()
{
    const WindowVisit& w = windowVisits()[size_t(open_)];
    const int row = open_;
    open_ = -1;
    w.leave();
    if (w.loaded()) return fail(std::string(w.name) + " is still loaded after its return");
    if (!shown(loadedForm<ssqx>()))
        return fail("no main window after the return of " + std::string(w.name));
    if (w.trend) onTrendLoad_();
    ++visits_[size_t(row)];
    stayUntil_ = nowMs() + (w.trend ? kNewMainStayMs : kMainStayMs);
}

bool SoakOperator::atRest() const
{
    const ssqx* main = loadedForm<ssqx>();
    return open_ < 0 && lineOpen_ && shown(main) && drawn(main);
}

int SoakOperator::completedVisits() const
{
    int n = 0;
    for (int v : visits_)
        n += v;
    return n;
}

void SoakOperator::fail(const std::string& what)
{
    if (failures_.size() < 10) failures_.push_back(what);
    ++failureCount_;
}
