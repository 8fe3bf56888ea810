#pragma once
// The status panel of the main window as data: which poll-image element each
// value label shows, in which text form, and the code tables of the coded
// labels. RefreshStatus (ssqx) walks these tables in order.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class QLabel;
class ssqx;
template <class T> class ControlArray;

namespace status {

using Rgb = std::uint32_t; // 0xRRGGBB

inline constexpr Rgb ALARM_COLOR = 0xFFC0C0;  // active: alarm type set, input on, coil set
inline constexpr Rgb NORMAL_COLOR = 0xC0FFFF; // inactive
// A lamp (mode coil, status input) whose last read failed: it keeps its last
// text, greyed on this colour, until a read is answered again.
inline constexpr Rgb UNKNOWN_COLOR = 0xD0D0D0;

// A label array of the panel: the main window's member.
using Array = ControlArray<QLabel> ssqx::*;

// The poll-image arrays the panel reads.
enum class Source { PVarr, In3X33, In3X4097, Hold4XVal, Hold4353Val, CoilSt, DinSt };

// What a listed code shows; a colour of nullopt leaves the label's colour as it is.
struct Coded {
    int code;
    const char* text;
    std::optional<Rgb> color;
};

// One look of a two-state label. Empty members leave that property as it is.
struct Look {
    const char* text;
    std::optional<Rgb> color;
    std::optional<bool> visible;
};

// A label that shows one of two looks: a coil or status input counts as on
// when its element is not 0, or, for the fault inputs, when it equals 1.
struct TwoState {
    enum class Rule { NonZero, EqualsOne } rule;
    Look on;
    Look off;
};

enum class Form { Single, Integer, Coded, TwoState };

// `count` consecutive labels from `index`, showing consecutive elements from
// `element`. Coded rows name their code table, two-state rows their looks.
struct Row {
    Array array;
    int index;
    int count;
    Source source;
    int element;
    Form form;
    std::span<const Coded> codes = {};
    const TwoState* twoState = nullptr;
};

// The entry of `codes` whose code equals `value`, or null: an unlisted code
// leaves its label unchanged.
const Coded* findCode(std::span<const Coded> codes, double value);

// The rows of RefreshStatus, in the order they are applied.
std::span<const Row> rows();

// Every text that RefreshStatus can give the label array(index): the texts of
// its code table or of its two looks, or for a number the widest texts of its
// form (a 16-bit register value with up to three decimals). Empty for a label
// that the panel does not refresh.
std::vector<std::string_view> textsOf(Array array, int index);

// The code tables, for the tests and the window's design captions.
extern const std::span<const Coded> kAlarm1;
extern const std::span<const Coded> kAlarm2;
extern const std::span<const Coded> kRunState;
extern const std::span<const Coded> kWaitState;
extern const std::span<const Coded> kProgramMode;

} // namespace status
