// vextral-soak [--any-speed] [MINUTES]: the whole station in this process on the offscreen
// platform (splash, main window, poller, recorder, the real liblinkra.so
// beside this program) against tz7315-sim on a pseudo-terminal, for MINUTES
// minutes (default 10). An operator opens the line, gives the operator
// commands and opens and leaves every window, while a fixed round of faults
// of the controller and of the database repeats every minute. It prints its
// figures at the start, every minute and at the end, and exits with 1 when a
// figure is out of bounds (2 when the run cannot be set up). With --any-speed
// the figures that follow the machine's speed (the main loop's gaps, the
// records per second, the visits per minute) are printed, not bounded, the
// main loop counts as alive after a longer silence and a database fault's
// message may come however late: what is bounded then holds on a busy machine
// too.
// `vextral-soak --hold-lock FILE` is its other connection that locks the database.
#include "core/link_service.h"
#include "soak_controller.h"
#include "soak_database.h"
#include "soak_measure.h"
#include "soak_station.h"
#include "soak_values.h"

#include "core/met1.h"
#include "core/state.h"
#include "main_window/frm_splash.h"
#include "main_window/ssqx.h"
#include "record/mscom.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int64_t kRoundMs = 60000;
// After a fault has ended, the bounds hold again from this much later.
constexpr int64_t kGraceMs = 2000;
constexpr long kMemoryGrowthKb = 2048;
constexpr int kMissingRecordsPerMinute = 1;
constexpr int64_t kLoopGapMs = 1000;
// The main loop is alive when it ticked this recently.
constexpr int64_t kAliveMs = 2000;
constexpr int64_t kAliveAnySpeedMs = 30000;
// A run that had no moment at rest in its last seconds waits for one this long.
constexpr int64_t kEndSampleWaitMs = 60000;
// Memory and descriptors at the end are compared with their figures after
// the first minute; a run of one minute takes those here instead, in clean
// time after the silence. Each figure is the least over the few seconds
// before, taken while the operator is at rest (the main window shown and
// drawn, the line open), so that no window on its way in or out counts.
constexpr int64_t kShortBaselineMs = 30000;
constexpr int64_t kSettleMs = 4000;
constexpr int kVisitsPerMinute = 10; // a hundred over ten minutes
constexpr int32_t kCommFail = -8888;

// AddressSanitizer holds freed memory back for a while, so resident memory
// says nothing about leaks there; its own leak check at the end does.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryBounded = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMemoryBounded = false;
#else
constexpr bool kMemoryBounded = true;
#endif
#else
constexpr bool kMemoryBounded = true;
#endif

enum class Track { Line, Database };

class Run;

struct FaultKind {
    const char* name;
    Track track;
    void (*begin)(Run&);
    void (*end)(Run&);
};

// In the order of Run::kFaults.
enum Fault { SimulatorDown, Silent, BadCrcs, SlowReplies, Locked, ReadOnly, Removed, FaultCount };

// One fault of the round: from `atS` seconds into the minute for `forS` seconds.
struct Span {
    Fault fault;
    int atS;
    int forS;
};

// The round, repeated every minute. Faults of the line and of the database
// overlap, so that each minute holds every fault and still some clean time,
// after the silence and after the simulator's restart above all, when the
// line is back and the scaling must be right at once.
constexpr Span kRound[] = {
    {Silent, 5, 20},  {Locked, 7, 15},        {SlowReplies, 31, 6}, {ReadOnly, 31, 6},
    {BadCrcs, 37, 8}, {SimulatorDown, 45, 3}, {Removed, 45, 2},
};

// A fault as it happened; `toMs` is open while it lasts.
struct FaultWindow {
    Fault fault;
    int64_t fromMs;
    int64_t toMs = INT64_MAX;
    int trendLoads = 0; // trend windows loaded meanwhile, each with a connection of its own
};

struct Event {
    int64_t dueMs;
    Fault fault;
    bool begin;
};

struct Minute {
    int polls = 0;
    int64_t loopGapClean = 0;
    int64_t loopGapCleanAt = 0; // s into the run
    int64_t loopGapAll = 0;
    int64_t loopGapLine = 0; // outside database faults: a line fault costs the loop nothing
};

// The least resident memory and descriptor count seen while taking samples.
struct Figures {
    long kb = LONG_MAX;
    long heapKb = LONG_MAX;
    int fds = INT_MAX;
    std::vector<std::string> targets; // of the descriptors, at their least

    void take()
    {
        kb = std::min(kb, residentKb());
        heapKb = std::min(heapKb, heapInUseKb());
        const int n = openDescriptors();
        if (n < fds) fds = n, targets = descriptorTargets();
    }
};

struct Bound {
    std::string text;
    bool ok;
    bool bySpeed = false; // follows the machine's speed: only printed with --any-speed
};

// A count never taken: line and database did not settle at rest within its wait.
std::string descriptorText(int then, int atEnd)
{
    const auto count = [](int n) {
        return n == INT_MAX ? std::string("not counted (never settled)") : std::to_string(n);
    };
    return "descriptors " + count(atEnd) + " at the end, " + count(then) + " then";
}

double mb(long kb)
{
    return kb / 1024.0;
}

class Run {
public:
    Run(int minutes, bool anySpeed, const QString& dir, StderrCapture& said);

    bool setUp();
    // Waits for the station's start-up, then opens the line and runs.
    void start();

    SoakController sim;
    SoakDatabase db;

private:
    static const FaultKind kFaults[];

    void opened();
    void tick();
    void collectRecords(int64_t now);
    void apply(const Event& e, int64_t now);
    void onLoopTick();
    void onPollTick();
    void onTrendLoad();
    void checkScaling(int64_t now);
    void judgeValues(int64_t now, bool cycleRun);
    void judgeRecords(int64_t now);
    std::vector<Bound> valueBounds() const;
    bool lineSettled(int64_t now) const;
    bool databaseSettled() const;
    void checkReadings();
    void checkFile();
    bool clean(int64_t fromMs, int64_t toMs, std::optional<Track> track = {}) const;
    bool faultOn(Track track, int64_t now) const;
    void reportMinute(int64_t now);
    void finish(int64_t now);
    int faultSaying(int64_t ms) const;
    std::vector<Bound> saidBounds() const;
    std::string alive(int64_t now) const;

    int minutes_;
    bool anySpeed_;
    QString dir_;
    StderrCapture& said_;
    SoakOperator operator_;
    QTimer stepTimer_;
    QTimer clockTimer_;
    TickWatch ticks_;

    int64_t t0_ = 0;
    std::vector<Event> events_;
    size_t nextEvent_ = 0;
    std::vector<FaultWindow> windows_;

    std::set<int64_t> recorded_; // clock seconds with a pv_data row
    int64_t collectedTo_ = 0;    // seconds up to this one have been looked at

    int minute_ = 0;
    Minute now_;
    int64_t lastLoopTick_ = 0; // of the loop of the trend window loaded now
    int64_t lastAnyLoopTick_ = 0;
    int pollsSinceLineBack_ = 0;
    int scalingChecks_ = 0;
    int scalingWrong_ = 0;
    std::string firstScalingWrong_;
    int64_t lastTrendLoad_ = 0;
    BlockJudge values_;
    int64_t judgedTo_ = 0;    // records up to this second have been judged
    int failureReadings_ = 0; // rows holding a failure value as a reading, in every file
    int readingChecks_ = 0;
    int filesChecked_ = 0;
    std::string firstUnsound_;

    Figures baseline_;
    Figures end_;
    Figures minuteEnd_; // of the minute running
    int worstMissing_ = 0;
    int64_t worstLoopGap_ = 0;
    int64_t worstLineLoopGap_ = 0;
    int64_t longestLoopGap_ = 0;
};

const FaultKind Run::kFaults[] = {
    {"simulator ended and started again", Track::Line, [](Run& r) { r.sim.stop(); },
     [](Run& r) { r.sim.start(); }},
    {"controller silent", Track::Line, [](Run& r) { r.sim.setFaults("--silent"); },
     [](Run& r) { r.sim.setFaults({}); }},
    {"a run of bad CRCs", Track::Line, [](Run& r) { r.sim.setFaults("--bad-crc 1"); },
     [](Run& r) { r.sim.setFaults({}); }},
    // Later than the first time-out, within the resend's.
    {"slow replies", Track::Line, [](Run& r) { r.sim.setFaults("--slow 200"); },
     [](Run& r) { r.sim.setFaults({}); }},
    {"database locked by another connection", Track::Database, [](Run& r) { r.db.lock(); },
     [](Run& r) { r.db.unlock(); }},
    {"database read-only", Track::Database, [](Run& r) { r.db.readOnly(); },
     [](Run& r) { r.db.writable(); }},
    // The station makes the file anew itself; vextral-initdb, when it has not yet.
    {"database removed and recreated", Track::Database,
     [](Run& r) {
         r.checkReadings();
         r.db.remove();
     },
     [](Run& r) { r.db.createIfMissing(); }},
};

Run::Run(int minutes, bool anySpeed, const QString& dir, StderrCapture& said)
    : sim(QCoreApplication::applicationDirPath() + "/tz7315-sim", dir),
      db(dir + "/drives/d/Pvlog/Rdatabj.mdb",
         QCoreApplication::applicationDirPath() + "/vextral-initdb",
         QCoreApplication::applicationFilePath()),
      minutes_(minutes), anySpeed_(anySpeed), dir_(dir), said_(said),
      operator_([this] { onTrendLoad(); }),
      ticks_([this] { onLoopTick(); }, [this] { onPollTick(); })
{
    stepTimer_.setInterval(SoakOperator::kStepMs);
    QObject::connect(&stepTimer_, &QTimer::timeout, [this] { operator_.step(); });
    clockTimer_.setInterval(100);
    QObject::connect(&clockTimer_, &QTimer::timeout, [this] { tick(); });
}

bool Run::setUp()
{
    qputenv("VEXTRAL_DRIVES", (dir_ + "/drives").toUtf8());
    qputenv("LINKRA_COM1", sim.link().toUtf8());
    return db.create() && sim.start();
}

void Run::start()
{
    auto* wait = new QTimer;
    const int64_t deadline = nowMs() + 30000;
    QObject::connect(wait, &QTimer::timeout, [this, wait, deadline] {
        if (loadedForm<ssqx>() && loadedForm<mscom>() && loadedForm<Met1>()) {
            wait->deleteLater();
            opened();
        } else if (nowMs() > deadline) {
            std::printf("soak: the station did not start\n");
            QCoreApplication::exit(2);
        }
    });
    wait->start(50);
    startStation();
}

void Run::opened()
{
    loadedForm<ssqx>()->Command9->click();
    t0_ = nowMs();
    collectedTo_ = judgedTo_ = t0_ / 1000 - 1;
    for (int m = 0; m < minutes_; ++m)
        for (const Span& s : kRound) {
            events_.push_back({t0_ + m * kRoundMs + s.atS * 1000, s.fault, true});
            events_.push_back({t0_ + m * kRoundMs + (s.atS + s.forS) * 1000, s.fault, false});
        }
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& a, const Event& b) { return a.dueMs < b.dueMs; });
    std::printf("soak: %d minute(s), a round of faults every minute, %zu windows, "
                "%zu operator commands\n",
                minutes_, windowVisits().size(), operatorCommands().size());
    for (const Span& span : kRound)
        std::printf("soak: every minute at %2d s for %2d s: %s\n", span.atS, span.forS,
                    kFaults[span.fault].name);
    std::printf("soak: start  rss %.1f MB  fds %d\n", mb(residentKb()), openDescriptors());
    std::fflush(stdout);
    stepTimer_.start();
    clockTimer_.start();
}

void Run::tick()
{
    const int64_t now = nowMs();
    // Before a removal: the records so far are in the file that goes.
    collectRecords(now);
    judgeRecords(now);
    while (nextEvent_ < events_.size() && events_[nextEvent_].dueMs <= now)
        apply(events_[nextEvent_++], now);
    const int64_t baselineAt = t0_ + (minutes_ > 1 ? kRoundMs : kShortBaselineMs);
    const int64_t endAt = t0_ + minutes_ * kRoundMs;
    // A figure not yet taken (no moment at rest in its seconds) is taken at the next one.
    if (operator_.atRest()) {
        if (lineSettled(now) && databaseSettled()) {
            if (now >= baselineAt - kSettleMs && (now < baselineAt || baseline_.fds == INT_MAX))
                baseline_.take();
            if (now >= endAt - kSettleMs) end_.take();
        }
        if (now >= t0_ + (minute_ + 1) * kRoundMs - kSettleMs) minuteEnd_.take();
    }
    if (minute_ < minutes_ && now >= t0_ + (minute_ + 1) * kRoundMs) {
        reportMinute(now);
        ++minute_;
    }
    if (minute_ == minutes_ && (end_.fds != INT_MAX || now >= endAt + kEndSampleWaitMs)) {
        ++minute_; // finished once
        finish(now);
    }
}

// Looks up the seconds that have fully passed since the last look; while the
// file cannot be read (removed), they count as looked at.
void Run::collectRecords(int64_t now)
{
    const int64_t last = now / 1000 - 1;
    if (last <= collectedTo_) return;
    if (db.recordedSeconds(collectedTo_ + 1, last, recorded_) || faultOn(Track::Database, now))
        collectedTo_ = last;
}

void Run::apply(const Event& e, int64_t now)
{
    static_assert(std::size(kFaults) == FaultCount);
    const FaultKind& kind = kFaults[e.fault];
    if (kind.track == Track::Line) pollsSinceLineBack_ = 0;
    if (e.begin) {
        windows_.push_back({e.fault, now});
        kind.begin(*this);
        return;
    }
    kind.end(*this);
    for (FaultWindow& w : windows_)
        if (w.fault == e.fault && w.toMs == INT64_MAX) w.toMs = nowMs();
}

bool Run::faultOn(Track track, int64_t now) const
{
    for (const FaultWindow& w : windows_)
        if (kFaults[w.fault].track == track && now >= w.fromMs && now <= w.toMs) return true;
    return false;
}

// No fault (of `track`, or of any) touched fromMs..toMs or the grace after it.
bool Run::clean(int64_t fromMs, int64_t toMs, std::optional<Track> track) const
{
    for (const FaultWindow& w : windows_) {
        if (track && kFaults[w.fault].track != *track) continue;
        const int64_t until = w.toMs == INT64_MAX ? INT64_MAX : w.toMs + kGraceMs;
        if (fromMs <= until && toMs >= w.fromMs) return false;
    }
    return true;
}

void Run::onLoopTick()
{
    if (!t0_) return;
    const int64_t now = nowMs();
    if (lastLoopTick_) {
        const int64_t gap = now - lastLoopTick_;
        now_.loopGapAll = std::max(now_.loopGapAll, gap);
        if (clean(lastLoopTick_, now, Track::Database))
            now_.loopGapLine = std::max(now_.loopGapLine, gap);
        if (clean(lastLoopTick_, now) && gap > now_.loopGapClean) {
            now_.loopGapClean = gap;
            now_.loopGapCleanAt = (now - t0_) / 1000;
        }
    }
    lastLoopTick_ = lastAnyLoopTick_ = now;
    checkScaling(now);
    // Between the poll's ticks: a cycle has run since the line was back once one has ended.
    const Met1* poller = loadedForm<Met1>();
    judgeValues(now, pollsSinceLineBack_ >= 2 ||
                         (pollsSinceLineBack_ == 1 && poller && !poller->cycleOnLine()));
}

void Run::onPollTick()
{
    if (!t0_) return;
    ++now_.polls;
    ++pollsSinceLineBack_;
    // The cycle that begins now has not run yet.
    judgeValues(nowMs(), pollsSinceLineBack_ >= 2);
}

// A new trend window starts a loop of its own.
void Run::onTrendLoad()
{
    lastLoopTick_ = 0;
    const int64_t now = nowMs();
    lastTrendLoad_ = now;
    for (FaultWindow& w : windows_)
        if (kFaults[w.fault].track == Track::Database && now >= w.fromMs &&
            (w.toMs == INT64_MAX || now <= w.toMs + kGraceMs))
            ++w.trendLoads;
}

// Once a whole poll cycle has run on a line that is back, PV is shown scaled
// as the simulator's factory setting says: type K, degrees Celsius, one
// decimal, so the register holds tenths of a degree.
void Run::checkScaling(int64_t now)
{
    if (faultOn(Track::Line, now) || pollsSinceLineBack_ < 2 || In3X[0] == kCommFail) return;
    ++scalingChecks_;
    const double expected = In3X[0] / 10.0;
    if (std::fabs(PVarr[0] - expected) <= 0.01) return;
    if (!scalingWrong_++)
        firstScalingWrong_ = "PV register " + std::to_string(In3X[0]) + " shown as " +
                             std::to_string(PVarr[0]) + " at " +
                             std::to_string((now - t0_) / 1000) + " s";
}

// The descriptors are compared in a state that any speed reaches: the line
// open on the simulator's pseudo-terminal and a whole poll cycle run since the
// last line fault (the link opens a device that came back at its next call).
bool Run::lineSettled(int64_t now) const
{
    return !faultOn(Track::Line, now) && pollsSinceLineBack_ >= 2 &&
           descriptorOpenOn(sim.link().toStdString());
}

// And the database as after the last database fault: since its end a record
// has been written and the trend window shown now has been opened (one that
// met the fault holds no connection, or one on the removed file, until then).
bool Run::databaseSettled() const
{
    if (descriptorOnRemovedFile()) return false;
    int64_t lastEndMs = 0;
    for (const FaultWindow& w : windows_)
        if (kFaults[w.fault].track == Track::Database) {
            if (w.toMs == INT64_MAX) return false;
            lastEndMs = std::max(lastEndMs, w.toMs);
        }
    return !recorded_.empty() && *recorded_.rbegin() * 1000 > lastEndMs &&
           lastTrendLoad_ > lastEndMs;
}

// A value that the windows show or the recorder writes belongs to its own
// block, whatever the line does: judged at each tick of the loop and of the
// poller once a whole poll cycle on a clean line (`cycleRun`) has shown every
// block.
void Run::judgeValues(int64_t now, bool cycleRun)
{
    if (!values_.hasClean()) {
        // The records of this second may still hold the image before the first poll.
        if (!faultOn(Track::Line, now) && cycleRun && values_.takeClean())
            judgedTo_ = std::max(judgedTo_, now / 1000);
        return;
    }
    values_.judgeShown(std::to_string((now - t0_) / 1000) + " s");
}

// Each record once; those written up to the second the clean values were
// taken in (the image before the first poll among them) are passed over.
void Run::judgeRecords(int64_t now)
{
    const int64_t last = now / 1000 - 1;
    if (last <= judgedTo_) return;
    if (!values_.hasClean()) {
        judgedTo_ = last;
        return;
    }
    const auto judge = [this](int64_t s, const std::vector<double>& values) {
        values_.judgeRecord(values, "the record of " + std::to_string(s - t0_ / 1000) + " s");
    };
    if (db.eachRecord(judgedTo_ + 1, last, judge) || faultOn(Track::Database, now))
        judgedTo_ = last;
}

std::vector<Bound> Run::valueBounds() const
{
    const std::string judged = std::to_string(values_.shownJudged()) + " images and " +
                               std::to_string(values_.recordsJudged()) + " records";
    return {{"values of their own blocks: " +
                 (values_.wrong() ? std::to_string(values_.wrong()) + " out of place in " + judged +
                                        ", first " + values_.firstWrong()
                                  : judged + " right"),
             values_.wrong() == 0 && (anySpeed_ || values_.shownJudged() > 0)}};
}

// Before its file goes, and at the end: no failure value recorded as a reading.
void Run::checkReadings()
{
    if (const std::optional<int> rows = db.failureReadings()) {
        failureReadings_ += *rows;
        ++readingChecks_;
    }
}

// At the end of the round, the file made anew in it is sound.
void Run::checkFile()
{
    const std::optional<std::string> said = db.integrity();
    ++filesChecked_;
    if (said != "ok" && firstUnsound_.empty())
        firstUnsound_ =
            "minute " + std::to_string(minute_ + 1) + ": " + said.value_or("unreadable");
}

void Run::reportMinute(int64_t now)
{
    checkFile();
    const int64_t from = (t0_ + minute_ * kRoundMs + 999) / 1000;
    const int64_t to = (t0_ + (minute_ + 1) * kRoundMs) / 1000; // exclusive
    int clean = 0, cleanRecorded = 0, dbClean = 0, dbRecorded = 0;
    std::string missing;
    for (int64_t s = from; s < to; ++s) {
        const bool has = recorded_.count(s) > 0;
        if (this->clean(s * 1000, s * 1000 + 999)) {
            clean++, cleanRecorded += has;
            if (!has) missing += " " + std::to_string(s - t0_ / 1000);
        }
        if (this->clean(s * 1000, s * 1000 + 999, Track::Database)) dbClean++, dbRecorded += has;
    }
    worstMissing_ = std::max(worstMissing_, clean - cleanRecorded);
    worstLoopGap_ = std::max(worstLoopGap_, now_.loopGapClean);
    longestLoopGap_ = std::max(longestLoopGap_, now_.loopGapAll);
    worstLineLoopGap_ = std::max(worstLineLoopGap_, now_.loopGapLine);
    std::printf("soak: minute %d  rss %.1f MB  heap %.1f MB  fds %d  polls %d/min  longest loop "
                "gap %lld ms "
                "at %lld s (%lld ms with faults)  records %d/%d s outside faults, %d/%d s outside "
                "database faults  visits %d  commands %d  %s\n",
                minute_ + 1, mb(minuteEnd_.kb), mb(minuteEnd_.heapKb), minuteEnd_.fds, now_.polls,
                (long long)now_.loopGapClean, (long long)now_.loopGapCleanAt,
                (long long)now_.loopGapAll, cleanRecorded, clean, dbRecorded, dbClean,
                operator_.completedVisits(), operator_.commands(), alive(now).c_str());
    if (!missing.empty()) std::printf("soak: no record outside faults at s%s\n", missing.c_str());
    std::fflush(stdout);
    now_ = {};
    minuteEnd_ = {};
}

std::string Run::alive(int64_t now) const
{
    const bool looping =
        lastAnyLoopTick_ && now - lastAnyLoopTick_ < (anySpeed_ ? kAliveAnySpeedMs : kAliveMs);
    if (looping && sim.running()) return "alive";
    return looping ? "alive, simulator ended" : "main loop stopped";
}

// The database fault (its index in windows_) whose messages may be said at
// `ms`: the one that holds then or ended within the grace; with --any-speed,
// where a station held up says its message later, else the latest begun
// before. -1 for none.
int Run::faultSaying(int64_t ms) const
{
    int latest = -1;
    for (size_t i = 0; i < windows_.size(); ++i) {
        const FaultWindow& w = windows_[i];
        if (kFaults[w.fault].track != Track::Database || ms < w.fromMs) continue;
        if (ms <= w.toMs + kGraceMs) return int(i);
        latest = int(i);
    }
    return anySpeed_ ? latest : -1;
}

// Each message of a database fault may be said once by every connection that
// meets the fault: the recorder's and the trend windows'. Anything else said
// on standard error is a fault of the run.
std::vector<Bound> Run::saidBounds() const
{
    static const std::string kDatabase = "vextral: recording database";
    std::map<std::pair<size_t, std::string>, int> times;
    std::vector<std::string> other;
    for (const StderrCapture::Line& line : said_.lines()) {
        const int fault = line.text.starts_with(kDatabase) ? faultSaying(line.ms) : -1;
        if (fault < 0)
            other.push_back(line.text);
        else
            ++times[{size_t(fault), line.text}];
    }
    int repeated = 0;
    std::string example;
    for (const auto& [key, n] : times)
        if (n > 2 + windows_[key.first].trendLoads) {
            if (!repeated++) example = key.second + " (" + std::to_string(n) + " times)";
        }
    return {
        {"nothing said but the database faults' messages: " +
             (other.empty() ? std::string("none")
                            : std::to_string(other.size()) + ", first: " + other[0]),
         other.empty()},
        {"each fault message said once per connection: " +
             (repeated ? std::to_string(repeated) + " said more often, " + example
                       : std::string("yes")) +
             " (" + std::to_string(times.size()) + " messages)",
         repeated == 0},
    };
}

void Run::finish(int64_t now)
{
    stepTimer_.stop();
    clockTimer_.stop();
    checkReadings();
    const long kb = end_.kb;
    const int fds = end_.fds;
    std::printf("soak: end  rss %.1f MB  fds %d  %s\n", mb(kb), fds, alive(now).c_str());
    std::string perWindow;
    for (size_t i = 0; i < windowVisits().size(); ++i)
        perWindow += std::string(i ? ", " : "") + windowVisits()[i].name + " " +
                     std::to_string(operator_.visits()[i]);
    std::printf("soak: windows opened and left: %s\n", perWindow.c_str());
    if (fds != baseline_.fds) {
        const std::vector<std::string>& then = baseline_.targets;
        for (const std::string& t : end_.targets)
            if (std::find(then.begin(), then.end(), t) == then.end())
                std::printf("soak: descriptor new since then: %s\n", t.c_str());
        for (const std::string& t : then)
            if (std::find(end_.targets.begin(), end_.targets.end(), t) == end_.targets.end())
                std::printf("soak: descriptor gone since then: %s\n", t.c_str());
    }
    const int leastVisits = *std::min_element(operator_.visits().begin(), operator_.visits().end());
    const int visitsWanted = anySpeed_ ? 1 : kVisitsPerMinute * minutes_;

    std::vector<Bound> bounds = {
        {"memory growth after " + std::string(minutes_ > 1 ? "the first minute " : "30 s ") +
             std::to_string(kb - baseline_.kb) + " kB < " + std::to_string(kMemoryGrowthKb) +
             " kB" +
             (kMemoryBounded ? " (heap in use " + std::to_string(baseline_.heapKb) + " kB then, " +
                                   std::to_string(end_.heapKb) + " kB at the end)"
                             : " (not bounded under AddressSanitizer)"),
         !kMemoryBounded || kb - baseline_.kb < kMemoryGrowthKb},
        {descriptorText(baseline_.fds, fds), fds == baseline_.fds && fds != INT_MAX},
        {"records missing outside faults: at most " + std::to_string(worstMissing_) +
             " in a minute (bound " + std::to_string(kMissingRecordsPerMinute) + ")",
         worstMissing_ <= kMissingRecordsPerMinute, true},
        {"longest main-loop gap outside faults " + std::to_string(worstLoopGap_) + " ms < " +
             std::to_string(kLoopGapMs) + " ms (" + std::to_string(longestLoopGap_) +
             " ms with faults)",
         worstLoopGap_ < kLoopGapMs, true},
        {"longest main-loop gap outside database faults, line faults included " +
             std::to_string(worstLineLoopGap_) + " ms < " + std::to_string(kLoopGapMs) + " ms",
         worstLineLoopGap_ < kLoopGapMs, true},
        {"scaling right one poll after the line is back: " +
             (scalingWrong_
                  ? std::to_string(scalingWrong_) + " of " + std::to_string(scalingChecks_) +
                        " ticks wrong, first " + firstScalingWrong_
                  : std::to_string(scalingChecks_) + " ticks right"),
         scalingWrong_ == 0 && scalingChecks_ > 0},
        {"no failure value recorded as a reading: " + std::to_string(failureReadings_) +
             " rows in " + std::to_string(readingChecks_) + " files",
         failureReadings_ == 0 && readingChecks_ > 0},
        {"each new database file sound at the end of its round: " +
             (firstUnsound_.empty() ? std::to_string(filesChecked_) + " files"
                                    : "no, " + firstUnsound_),
         firstUnsound_.empty() && filesChecked_ > 0},
        {"every window opened and left again: " +
             (operator_.failureCount() ? std::to_string(operator_.failureCount()) +
                                             " failures, first: " + operator_.failures()[0]
                                       : std::string("yes")),
         operator_.failureCount() == 0},
        {"each window visited at least " + std::to_string(visitsWanted) +
             (visitsWanted == 1 ? " time: " : " times: ") + std::to_string(leastVisits),
         leastVisits >= visitsWanted},
        {"alive at the end: " + alive(now), alive(now) == "alive"},
    };
    for (Bound& b : saidBounds())
        bounds.push_back(std::move(b));
    for (Bound& b : valueBounds())
        bounds.push_back(std::move(b));
    int failed = 0;
    int judged = 0;
    for (const Bound& b : bounds) {
        if (anySpeed_ && b.bySpeed) {
            std::printf("soak: figure  %s\n", b.text.c_str());
            continue;
        }
        std::printf("soak: %s  %s\n", b.ok ? "ok    " : "FAILED", b.text.c_str());
        failed += !b.ok;
        ++judged;
    }
    if (failed)
        std::printf("soak: FAILED, %d of %d bounds\n", failed, judged);
    else
        std::printf("soak: passed\n");
    std::fflush(stdout);
    QCoreApplication::exit(failed ? 1 : 0);
}

// The offscreen platform says so for every window it cannot raise; that is
// the test platform talking, not the station.
void dropPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith("This plugin does not support")) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

// SIGINT and SIGTERM end the run through the event loop, so that the
// database is made writable again, the simulator ended and the run's folder
// removed (an immutable file would stay even for the super-user).
int signalPipe[2] = {-1, -1};

void onSignal(int signal)
{
    const char s = char(signal);
    (void)!write(signalPipe[1], &s, 1);
}

void endOnSignals(QObject* context)
{
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char s = 0;
        (void)!read(signalPipe[0], &s, 1);
        std::printf("soak: ended by signal %d\n", s);
        QCoreApplication::exit(128 + s);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM})
        sigaction(signal, &action, nullptr);
}

// The minutes of `vextral-soak [--any-speed] [MINUTES]`; 0 for anything else.
int minutesOf(int argc, char** argv, bool& anySpeed)
{
    int at = 1;
    anySpeed = argc > at && std::string(argv[at]) == "--any-speed";
    at += anySpeed;
    if (argc == at) return 10;
    char* end = nullptr;
    const long m = std::strtol(argv[at], &end, 10);
    if (argc > at + 1 || *end || m < 1 || m > 100000) return 0;
    return int(m);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--hold-lock") return holdLock(argv[2]);
    bool anySpeed = false;
    const int minutes = minutesOf(argc, argv, anySpeed);
    if (!minutes) {
        std::fputs("usage: vextral-soak [--any-speed] [MINUTES]  (a whole number, default 10)\n",
                   stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    StderrCapture said; // before Qt, so that its messages are caught too
    int code = 2;
    {
        QTemporaryDir dir;
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
            qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
        qInstallMessageHandler(dropPlatformNotes);
        QApplication app(argc, argv);
        endOnSignals(&app);
        Run run(minutes, anySpeed, dir.path(), said);
        if (dir.isValid() && run.setUp()) {
            run.start();
            code = app.exec();
        }
        // The line's thread ends before the station's windows and links go.
        linkService().stop();
    }
    said.stop();
    return code;
}
