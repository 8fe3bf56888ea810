/*
 * Curve::from turns the curve registers into engineering targets and segment times in seconds, and
 * Program runs a ramp-and-soak over such a Curve: each segment moves the set value linearly from
 * from_ to its target over its time. Program keeps no copy of the curve; every call takes the
 * Curve in force, so a curve read again after a register write takes effect at once, and advance
 * ends the run if the current segment no longer exists. The query methods derive the segment,
 * target and remaining time from the state alone.
 */
#include "program.h"

#include "register_map.h"
#include "scaling.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {
// Seconds per unit of the curve time unit register: hours, minutes, seconds.
constexpr double kUnitSeconds[] = {3600, 60, 1};
constexpr int kSegmentRegisters = 8;

// Whole time units left, counting a started unit as a whole one.
int wholeUnits(double seconds, double unitSeconds)
{
    // The small subtraction keeps a float error from adding a unit: 60 s left in minutes gives
    // ceil(1 - 1e-9) = 1, while 61 s gives 2.
    return static_cast<int>(std::ceil(std::max(0.0, seconds) / unitSeconds - 1e-9));
}
} // namespace

Curve Curve::from(const RegisterMap& map, const InputScaling& main)
{
    auto at = [&](int offset) { return map.holding(reg::CurveSettings + offset); };
    Curve c;
    c.waitType = at(0);
    c.waitDeviation = main.toEng(at(1));
    int unit = at(2);
    // A time unit outside 0..2 counts as seconds.
    c.unitSeconds = unit >= 0 && unit <= 2 ? kUnitSeconds[unit] : 1;
    // The clamp keeps segment indices within the 25-entry array, whose index 0 is unused.
    c.segments = std::clamp<int>(at(3), 0, 24);
    c.runCount = std::max<int>(1, at(4));
    c.startFromSv = at(6) == 1;
    c.keepAtEnd = at(7) == 1;
    c.loopCount = at(8);
    c.loopStart = at(9);
    c.loopEnd = at(10);
    for (int s = 1; s <= 24; ++s) {
        int base = reg::CurveSegments + kSegmentRegisters * (s - 1);
        c.segment[s].target = main.toEng(map.holding(base));
        // Negative times count as 0. With the minute unit, a register value of 30 gives 1800 s.
        c.segment[s].seconds = std::max<int>(0, map.holding(base + 1)) * c.unitSeconds;
        c.segment[s].pidGroup = map.holding(base + 3);
    }
    return c;
}

bool Curve::waits(double pv, double sv) const
{
    switch (waitType) {
    case 1:
        return pv < sv - waitDeviation;
    case 2:
        return pv > sv + waitDeviation;
    case 3:
        return std::abs(pv - sv) > waitDeviation;
    default:
        return false;
    }
}

void Program::start(const Curve& c, double startValue)
{
    state_ = Run;
    segment_ = 1;
    elapsed_ = 0;
    from_ = startValue;
    cycles_ = segmentCycles_ = 0;
    // With no segments the program ends at once, showing segment 1.
    if (c.segments == 0) finish(c);
}

void Program::pause()
{
    if (state_ == Run) state_ = Pause;
}

void Program::resume()
{
    if (state_ == Pause) state_ = Run;
}

void Program::end(const Curve& c)
{
    if (state_ != Run && state_ != Pause) return;
    // The set value of the moment becomes the held value, so the output stays where the ramp
    // stood.
    from_ = setValue(c);
    finish(c);
}

void Program::jump(const Curve& c, int n)
{
    if ((state_ != Run && state_ != Pause) || n < 1) return;
    from_ = setValue(c);
    elapsed_ = 0;
    if (n > c.segments)
        finish(c);
    else
        segment_ = n;
}

void Program::advance(const Curve& c, double dt, double pv)
{
    waiting_ = false;
    if (state_ != Run) return;
    if (segment_ > c.segments) { // the curve was shortened under the program
        finish(c);
        return;
    }
    // While the wait holds, elapsed_ does not grow, so the ramp stands still.
    waiting_ = c.waits(pv, setValue(c));
    if (waiting_) return;
    elapsed_ += dt;
    // Time past the segment's end is dropped rather than carried into the next segment.
    if (elapsed_ >= c.segment[segment_].seconds) nextSegment(c);
}

// After segment `segment_`: the segment loop, then the next segment, then
// the next run of the whole program, then the end.
void Program::nextSegment(const Curve& c)
{
    from_ = c.segment[segment_].target;
    elapsed_ = 0;
    // With loopStart 2, loopEnd 3 and loopCount 2, segments 2 and 3 run three times in all.
    bool loop = c.loopStart >= 1 && c.loopStart <= c.loopEnd && segment_ == c.loopEnd;
    if (loop && segmentCycles_ < c.loopCount) {
        ++segmentCycles_;
        segment_ = c.loopStart;
    } else if (segment_ < c.segments) {
        ++segment_;
    } else if (++cycles_ < c.runCount) {
        segment_ = 1;
        segmentCycles_ = 0;
    } else {
        finish(c);
    }
}

void Program::finish(const Curve& c)
{
    state_ = End;
    segment_ = std::max(1, c.segments);
    elapsed_ = 0;
}

double Program::setValue(const Curve& c) const
{
    if (state_ == Stop || state_ == End || segment_ > c.segments) return from_;
    const Curve::Segment& s = c.segment[segment_];
    if (s.seconds <= 0) return s.target;
    // A ramp from 20.0 to 150.0 over 30 s gives 85.0 after 15 s.
    return from_ + (s.target - from_) * std::min(1.0, elapsed_ / s.seconds);
}

double Program::target(const Curve& c) const
{
    if (state_ == End) return from_;
    // In Stop with no segments, segment() gives 0, so the clamp keeps the index valid.
    return c.segment[std::clamp(segment(c), 1, 24)].target;
}

int Program::segment(const Curve& c) const
{
    if (state_ == Stop) return c.segments > 0 ? 1 : 0;
    return segment_;
}

double Program::segmentSecondsLeft(const Curve& c) const
{
    if (state_ == End || segment(c) < 1 || segment(c) > c.segments) return 0;
    // A stopped program reports the first segment's full time.
    double elapsed = state_ == Stop ? 0 : elapsed_;
    return c.segment[segment(c)].seconds - elapsed;
}

int Program::remainingSegment(const Curve& c) const
{
    return wholeUnits(segmentSecondsLeft(c), c.unitSeconds);
}

int Program::remainingTotal(const Curve& c) const
{
    double left = segmentSecondsLeft(c);
    if (state_ != End)
        for (int s = segment(c) + 1; s <= c.segments; ++s)
            left += c.segment[s].seconds;
    return wholeUnits(left, c.unitSeconds);
}

} // namespace sim
