#include "controller.h"

#include "scaling.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sim {

namespace {

// The process: a first-order lag from the output to PV. With the integral
// time equal to the lag, the PI law cancels it and PV follows the set value
// as a first-order lag of kProcessTau / (kGain * kProcessGain) = 4 s.
constexpr double kAmbient = 25.0;
constexpr double kProcessGain = 10.0; // process units per % output, steady state
constexpr double kProcessTau = 20.0;  // s
constexpr double kAuxTau = 30.0;      // s, PV2 follows PV
constexpr double kGain = 0.5;         // % output per process unit of error
constexpr double kIntegralTime = kProcessTau;
constexpr double kNoise = 0.05; // process units, either way

constexpr double kNever = -std::numeric_limits<double>::infinity();

// Program commands of register 8: stop, run, pause, end, reset, sleep.
constexpr int kCommands[] = {0, 1, 2, 4, 8, 16};

int nearest(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

// How far the alarm condition of `type` is exceeded: above 0 it holds.
// Heater break and sensor fault never occur in this process.
double alarmExcess(int type, double set, double pv, double sv, double pv2, bool programRuns)
{
    switch (type) {
    case 1:
        return pv - set;
    case 2:
        return set - pv;
    case 3:
        return pv - sv - set;
    case 4:
        return sv - pv - set;
    case 5:
        return std::abs(pv - sv) - set;
    case 8:
        return programRuns ? -kNever : kNever;
    case 9:
        return pv - pv2 - set;
    case 10:
        return pv2 - pv - set;
    case 11:
        return std::abs(pv - pv2) - set;
    default:
        return kNever;
    }
}

} // namespace

Controller::Controller(uint32_t seed, int slave) : noise_(seed), pv_(kAmbient), pv2_(kAmbient)
{
    map_.setValue(Table::HoldingRegisters, 0x103F, slave);
    for (size_t i = 0; i < curves_[0].size(); ++i)
        curves_[0][i] = map_.holding(reg::CurveSettings + static_cast<int>(i));
    refresh();
}

bool Controller::refuses(int ref, int value) const
{
    if (ref == reg::CurrentCurve) return value < 0 || value >= kCurves;
    if (ref == reg::ProgramCommand)
        return std::find(std::begin(kCommands), std::end(kCommands), value) == std::end(kCommands);
    return false;
}

void Controller::written(Table table, int ref, int count)
{
    for (int r = ref; r < ref + count; ++r) {
        Curve curve = Curve::from(map_, Scaling::from(map_).main);
        if (table == Table::Coils && r == reg::ProgramRun)
            command(map_.coil(r) ? Program::Run : Program::Stop, curve);
        else if (table == Table::HoldingRegisters && r == reg::ProgramCommand)
            command(map_.holding(r), curve);
        else if (table == Table::HoldingRegisters && r == reg::SegmentJump)
            program_.jump(curve, map_.holding(r));
        else if (table == Table::HoldingRegisters && r == reg::CurrentCurve)
            selectCurve(map_.holding(r));
    }
    refresh();
}

// Run starts the program, or resumes it from a pause; reset and sleep stop it.
void Controller::command(int code, const Curve& curve)
{
    Scaling s = Scaling::from(map_);
    switch (code) {
    case Program::Run:
        if (program_.state() == Program::Pause)
            program_.resume();
        else if (program_.state() != Program::Run)
            program_.start(curve, curve.startFromSv
                                      ? fixedSetValue(s)
                                      : s.main.toEng(map_.value(Table::InputRegisters, reg::Pv)));
        break;
    case Program::Pause:
        program_.pause();
        break;
    case Program::End:
        program_.end(curve);
        break;
    default:
        program_.stop();
        break;
    }
}

// The curve registers show the current curve; each of the nine keeps its own.
void Controller::selectCurve(int curve)
{
    if (curve == curve_) return;
    for (size_t i = 0; i < curves_[0].size(); ++i) {
        int ref = reg::CurveSettings + static_cast<int>(i);
        curves_[curve_][i] = static_cast<uint16_t>(map_.holding(ref));
        map_.setValue(Table::HoldingRegisters, ref, curves_[curve][i]);
    }
    curve_ = curve;
}

// Coil 2 and register 8 read back the program's state.
void Controller::syncMode()
{
    map_.setBit(Table::Coils, reg::ProgramRun, program_.state() != Program::Stop);
    map_.setValue(Table::HoldingRegisters, reg::ProgramCommand, program_.state());
}

double Controller::fixedSetValue(const Scaling& s) const
{
    return s.main.toEng(map_.holding(map_.coil(reg::Sv2Selected) ? reg::Sv2 : reg::Sv1));
}

double Controller::setValueInUse(const Scaling& s, const Curve& curve) const
{
    if (program_.state() != Program::Stop) return program_.setValue(curve);
    return fixedSetValue(s);
}

// The output in %: 0 in standby (and at a program's end when it is not to
// keep controlling), register 2 in manual, else the PI law within the
// output limits. Outside automatic the integral follows the output, so the
// return to automatic is bumpless.
double Controller::output(double error, const Curve& curve)
{
    double op;
    bool endsAtZero = program_.state() == Program::End && !curve.keepAtEnd;
    if (map_.coil(reg::Standby) || endsAtZero) {
        op = 0;
    } else if (map_.coil(reg::Manual)) {
        op = std::clamp(map_.holding(reg::ManualOutput) / 10.0, 0.0, 100.0);
    } else {
        double hi = std::clamp(map_.holding(reg::OutputUpper) / 10.0, 0.0, 100.0);
        double lo = std::clamp(map_.holding(reg::OutputLower) / 10.0, 0.0, hi);
        integral_ += kGain * Controller::kStepSeconds / kIntegralTime * error;
        double pi = kGain * error + integral_;
        op = std::clamp(pi, lo, hi);
        if (op == pi) return op;
    }
    integral_ = op - kGain * error;
    return op;
}

Controller::Readings Controller::measure(const Scaling& s, double sv)
{
    auto noise = [this] {
        return (static_cast<double>(noise_()) / 4294967296.0 - 0.5) * 2 * kNoise;
    };
    double pv = s.main.fromProcess(pv_ + noise()) + s.main.toEng(map_.holding(reg::PvOffset1));
    double pv2 = s.aux.fromProcess(pv2_ + noise()) + s.aux.toEng(map_.holding(reg::PvOffset2));
    return {pv, sv, pv2, program_.state() == Program::Run};
}

// Alarm `index` (0 or 1): on once its condition has held for its delay,
// off again when the condition is gone by more than the hysteresis.
void Controller::updateAlarm(int index, const Scaling& s, const Readings& r)
{
    int settings = reg::Alarm1Value + 3 * index;
    double set = s.main.toEng(map_.holding(settings));
    double hysteresis = s.main.toEng(map_.holding(settings + 1));
    int delay = map_.holding(settings + 2);
    double excess =
        alarmExcess(map_.holding(reg::Alarm1Type + index), set, r.pv, r.sv, r.pv2, r.programRuns);
    Alarm& a = alarms_[index];
    if (a.on) {
        a.on = excess >= -hysteresis;
    } else if (excess > 0) {
        a.held += kStepSeconds;
        a.on = a.held >= delay;
    } else {
        a.held = 0;
    }
    if (a.on) a.held = 0;
    map_.setBit(Table::DiscreteInputs, 1 + index, a.on);
}

// Publishes the values of the moment without advancing the process, so a
// read right after a write already shows its effect.
void Controller::refresh()
{
    Scaling s = Scaling::from(map_);
    Curve curve = Curve::from(map_, s.main);
    publish(s, curve, measure(s, setValueInUse(s, curve)));
    syncMode();
}

void Controller::step()
{
    Scaling s = Scaling::from(map_);
    Curve curve = Curve::from(map_, s.main);
    program_.advance(curve, kStepSeconds, s.main.toEng(map_.value(Table::InputRegisters, reg::Pv)));
    Readings r = measure(s, setValueInUse(s, curve));
    op_ = output(s.main.toProcess(r.sv) - s.main.toProcess(r.pv), curve);
    pv_ += kStepSeconds / kProcessTau * (kAmbient + kProcessGain * op_ - pv_);
    pv2_ += kStepSeconds / kAuxTau * (pv_ - pv2_);
    updateAlarm(0, s, r);
    updateAlarm(1, s, r);
    publish(s, curve, r);
    syncMode();
}

void Controller::publish(const Scaling& s, const Curve& curve, const Readings& r)
{
    const InputScaling& m = s.main;
    double hi = std::clamp(map_.holding(reg::OutputUpper) / 10.0, 0.0, 100.0);
    double lo = std::clamp(map_.holding(reg::OutputLower) / 10.0, 0.0, hi);
    double target = program_.state() == Program::Stop ? r.sv : program_.target(curve);
    const struct {
        int ref;
        int value;
    } values[] = {
        // process values
        {1, m.toRaw(r.pv)},
        {2, nearest(op_ * 10)},
        {3, m.toRaw(r.sv)},
        {4, m.toRaw(r.pv)},
        {5, s.aux.toRaw(r.pv2)},
        {6, map_.holding(reg::Sv1)},
        {7, map_.holding(reg::Sv2)},
        {8, map_.holding(reg::Alarm1Type)},
        {9, map_.holding(reg::Alarm2Type)},
        {12, nearest(hi * 100)},
        {13, nearest(lo * 100)},
        {14, nearest(target * 10)},
        // program status
        {reg::ProgramStatus, program_.state()},
        {reg::ProgramStatus + 1, m.toRaw(target)},
        {reg::ProgramStatus + 2, m.toRaw(r.sv)},
        {reg::ProgramStatus + 3, program_.segment(curve)},
        {reg::ProgramStatus + 4, program_.remainingSegment(curve)},
        {reg::ProgramStatus + 5, program_.remainingTotal(curve)},
        {reg::ProgramStatus + 6, program_.cycles()},
        {reg::ProgramStatus + 7, program_.waiting() ? 1 : 0},
        {reg::ProgramStatus + 8, program_.segmentCycles()},
    };
    for (const auto& v : values)
        map_.setInput(v.ref, v.value);
    publishActivePid(s, curve);
}

// The PID values in use: those of the running segment's PID group (1..5),
// else the PID parameters.
void Controller::publishActivePid(const Scaling& s, const Curve& curve)
{
    constexpr int kParameterOffsets[] = {0, 1, 2, 5, 6, 7};
    constexpr bool kBand[] = {true, false, false, true, false, false};
    int group =
        program_.state() == Program::Stop ? 0 : curve.segment[program_.segment(curve)].pidGroup;
    if (group < 1 || group > 5) group = 0;
    map_.setInput(reg::ActivePid, group);
    for (int i = 0; i < 6; ++i) {
        int value = map_.holding(reg::PidParameters + kParameterOffsets[i]);
        if (group > 0) {
            value = map_.holding(reg::PidGroups + 6 * (group - 1) + i);
            if (kBand[i]) // the groups hold the band as a whole number
                value = s.main.toRaw(value);
        }
        map_.setInput(reg::ActivePid + 1 + i, value);
    }
}

} // namespace sim
