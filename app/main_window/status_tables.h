#pragma once
// The status panel of the main window as data: which register of the map
// each value label shows, in which text form, and the code tables of the
// coded labels. RefreshStatus (ssqx) walks these tables in order.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class QLabel;
class ssqx;
template <class T> class ControlArray;

namespace regmap {
struct Block;
}

namespace status {

using Rgb = std::uint32_t; // 0xRRGGBB

inline constexpr Rgb ALARM_COLOR = 0xFFC0C0;  // active: alarm type set, input on, coil set
inline constexpr Rgb NORMAL_COLOR = 0xC0FFFF; // inactive
// A lamp (mode coil, status input) whose last read failed: it keeps its last
// text, greyed on this colour, until a read is answered again.
inline constexpr Rgb UNKNOWN_COLOR = 0xD0D0D0;

// A label array of the panel: the main window's member.
using Array = ControlArray<QLabel> ssqx::*;

// Where the poller keeps a block that the panel shows: decoded to single or
// as whole numbers (bits as 0/1), element k holding register
// block->first + k. For bits, `failed` tells whether their last read gave
// no byte.
struct Image {
    const regmap::Block* block;
    std::span<const float> decoded;
    std::span<const int32_t> whole;
    const bool* failed = nullptr;
};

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

// `count` consecutive labels of `array` from `index`, showing consecutive
// registers of the image's block: label k of a panel array shows element k
// of its image. The rows are made from register names, so both numbers come
// from the map. Coded rows name their code table, two-state rows their looks.
struct Row {
    Array array;
    const Image* image;
    int index;
    int count;
    Form form;
    std::span<const Coded> codes = {};
    const TwoState* twoState = nullptr;
};

// The entry of `codes` whose code equals `value`, or null: an unlisted code
// leaves its label unchanged.
const Coded* findCode(std::span<const Coded> codes, double value);

// The rows of RefreshStatus, in the order they are applied.
std::span<const Row> rows();

// The value that label row.index + i shows, widened without loss.
double valueOf(const Row& row, int i);

// False while the last read of the row's bits gave no byte.
bool known(const Row& row);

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
