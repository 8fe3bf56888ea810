#pragma once
// The controls of the main window as data: kind, name and index, container,
// place in twips and design caption. The window builds itself from these rows.
#include <cstdint>
#include <span>
#include <string_view>

namespace ssqx_layout {

inline constexpr int kClientWidth = 19380; // twips
inline constexpr int kClientHeight = 11085;

// The area left free for the trend chart (plot, its frame, cursor slider,
// axis labels, the "功能" buttons and the Y-range editor), in window twips.
struct Rect {
    int x, y, w, h;
};
inline constexpr Rect kTrendArea{60, 2280, 14100, 8745};

enum class Kind {
    Frame,  // group box; its children are placed relative to it
    Label,  // fixed caption
    Value,  // value label of the status panel: framed, coloured, centred
    Clock,  // the date and time labels
    Button, // command button
    Combo,  // editable drop-down list
    Option, // option button
    Text,   // entry box
};

enum class Font { Normal, Large };

// `count` controls `name`(first), (first + 1), ..., the i-th placed at
// (x + i * dx, y + i * dy) inside `parent` (nullptr: the window itself).
// Controls without an index (count 1, first -1) are single controls.
struct Placement {
    Kind kind;
    const char* name;
    int first;
    int count;
    const char* parent;
    int x, y, w, h;
    int dx, dy;
    const char* captions;   // "|" between the controls' captions; the last one repeats
    std::uint32_t back = 0; // 0xRRGGBB; 0 keeps the style's colour
    Font font = Font::Normal;
};

// In creation order: every frame comes before its children.
std::span<const Placement> placements();

// The design caption of the i-th control of `run` (0-based within the run).
std::string_view captionOf(const Placement& run, int i);

// A list of the main window: its entries in order and the one selected at
// load. Numbered lists (no explicit entries) hold "from " to "to ", each
// number followed by one blank.
struct List {
    const char* name;
    std::span<const char* const> entries;
    int from, to;
    int selected;
};

std::span<const List> lists();

} // namespace ssqx_layout
