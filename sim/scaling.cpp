/*
 * Converts between signed register integers and engineering values with a per-input number of
 * implied decimals. It also converts between the shown temperature unit and the Celsius the
 * process uses. Scaling::from rebuilds both inputs from the configuration registers, so it must be
 * called again after those registers change.
 */
#include "scaling.h"

#include "register_map.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {
constexpr int Celsius = 0, Fahrenheit = 1, Kelvin = 2;
constexpr int FirstLinearType = 14;
} // namespace

// A linear input whose decimal point lies outside 0..4 has no scaling at
// the station; the controller then shows whole numbers.
InputScaling::InputScaling(int unit, int type, int dot)
    : unit_(unit), temperature_(type < FirstLinearType)
{
    // Temperature inputs have one decimal in Celsius and Kelvin, and none in Fahrenheit.
    if (!temperature_)
        decimals_ = dot >= 0 && dot <= 4 ? dot : 0;
    else
        decimals_ = unit == Celsius || unit == Kelvin ? 1 : 0;
}

double InputScaling::toEng(int raw) const
{
    return raw / std::pow(10.0, decimals_);
}

int InputScaling::toRaw(double eng) const
{
    // With one decimal, 85.25 gives 852.5, which nearbyint turns into 852 under the default
    // rounding mode.
    double raw = std::nearbyint(eng * std::pow(10.0, decimals_));
    return static_cast<int>(std::clamp(raw, -32768.0, 32767.0));
}

double InputScaling::toProcess(double eng) const
{
    if (!temperature_) return eng;
    // 212 °F gives 100 °C.
    if (unit_ == Fahrenheit) return (eng - 32.0) * 5.0 / 9.0;
    if (unit_ == Kelvin) return eng - 273.15;
    return eng;
}

double InputScaling::fromProcess(double value) const
{
    if (!temperature_) return value;
    if (unit_ == Fahrenheit) return value * 9.0 / 5.0 + 32.0;
    if (unit_ == Kelvin) return value + 273.15;
    return value;
}

Scaling Scaling::from(const RegisterMap& map)
{
    int unit = map.holding(reg::TempUnit);
    return {InputScaling(unit, map.holding(reg::InType1), map.holding(reg::Dot1)),
            InputScaling(unit, map.holding(reg::InType2), map.holding(reg::Dot2))};
}

} // namespace sim
