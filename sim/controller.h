#pragma once
#include "program.h"
#include "register_map.h"

#include <array>
#include <cstdint>
#include <random>

namespace sim {

struct Scaling;

// The simulated TZ7315: its register map and a simple process behind it.
// Every step advances the process by kStepSeconds and publishes the input
// registers and status inputs; writes arrive through written(), which shows
// their effect at once. Given the same seed and the same writes between the
// same steps, it produces the same values.
class Controller {
public:
    static constexpr double kStepSeconds = 0.2;
    static constexpr int kCurves = 9;

    Controller(uint32_t seed, int slave);

    RegisterMap& registers() { return map_; }
    const RegisterMap& registers() const { return map_; }

    // True when the controller refuses this holding-register value (the
    // exception reply "illegal data value").
    bool refuses(int ref, int value) const;
    // Reacts to `count` coils or holding registers from `ref` that a
    // master has just written.
    void written(Table table, int ref, int count);
    void step();

private:
    struct Alarm {
        bool on = false;
        double held = 0; // seconds the condition has held while off
    };
    struct Readings {
        double pv, sv, pv2; // engineering values
        bool programRuns;
    };

    void command(int code, const Curve& curve);
    void selectCurve(int curve);
    void syncMode();
    void refresh();
    double fixedSetValue(const Scaling& s) const;
    double setValueInUse(const Scaling& s, const Curve& curve) const;
    double output(double error, const Curve& curve);
    Readings measure(const Scaling& s, double sv);
    void updateAlarm(int index, const Scaling& s, const Readings& r);
    void publish(const Scaling& s, const Curve& curve, const Readings& r);
    void publishActivePid(const Scaling& s, const Curve& curve);

    RegisterMap map_;
    Program program_;
    int curve_ = 0;
    std::array<std::array<uint16_t, reg::CurveEnd - reg::CurveSettings + 1>, kCurves> curves_{};
    std::mt19937 noise_;
    double pv_, pv2_; // process values in process units (Celsius or linear)
    double integral_ = 0, op_ = 0;
    std::array<Alarm, 2> alarms_{};
};

} // namespace sim
