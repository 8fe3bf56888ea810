#pragma once
// The controls of the main window as data: kind, name and index, container,
// place in twips and design caption. The window builds itself from these rows.
#include "platform/layout_table.h"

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

// A run of controls (layout_table::Run) with the font of its texts.
struct Placement : layout_table::Run<Kind> {
    Font font = Font::Normal;
};

// In creation order: every frame comes before its children.
std::span<const Placement> placements();

using layout_table::captionOf;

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
