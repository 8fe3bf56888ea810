#pragma once
#include <array>

namespace sim {

class RegisterMap;
class InputScaling;

// The program settings and segments of the current curve, read from the
// curve registers with the main input's scaling.
struct Curve {
    struct Segment {
        double target = 0;  // engineering value at the segment's end
        double seconds = 0; // segment time
        int pidGroup = 0;
    };
    int waitType = 0; // 0 none, 1 below, 2 above, 3 outside the band
    double waitDeviation = 0;
    double unitSeconds = 1; // seconds per unit of the segment times
    int segments = 0;       // 0..24
    int runCount = 1;
    bool startFromSv = false;
    bool keepAtEnd = true; // else the output goes to 0 at the end
    int loopCount = 0, loopStart = 0, loopEnd = 0;
    std::array<Segment, 25> segment{}; // index 1..24

    static Curve from(const RegisterMap& map, const InputScaling& main);
    // True while the deviation wait holds the program.
    bool waits(double pv, double sv) const;
};

// The ramp-and-soak program as the controller runs it: each segment ramps
// the set value from where the previous one ended to its target within its
// time.
class Program {
public:
    enum State { Stop = 0, Run = 1, Pause = 2, End = 4 };

    State state() const { return state_; }
    void start(const Curve& c, double startValue);
    void stop() { state_ = Stop; }
    void pause();
    void resume();
    void end(const Curve& c);
    // Goes on at segment n (1-based) from the set value of the moment.
    void jump(const Curve& c, int n);
    // Advances by `dt` seconds of process time; `pv` for the deviation wait.
    void advance(const Curve& c, double dt, double pv);

    double setValue(const Curve& c) const;
    double target(const Curve& c) const;
    int segment(const Curve& c) const;
    int remainingSegment(const Curve& c) const; // in curve time units
    int remainingTotal(const Curve& c) const;
    int cycles() const { return cycles_; }
    int segmentCycles() const { return segmentCycles_; }
    bool waiting() const { return waiting_; }

private:
    void nextSegment(const Curve& c);
    void finish(const Curve& c);
    double segmentSecondsLeft(const Curve& c) const;

    State state_ = Stop;
    int segment_ = 1;
    double elapsed_ = 0; // seconds into the segment
    double from_ = 0;    // set value at the segment's start
    int cycles_ = 0, segmentCycles_ = 0;
    bool waiting_ = false;
};

} // namespace sim
