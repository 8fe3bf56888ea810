#pragma once
// The placement vocabulary of the layout tables, in twips: runs of controls
// with their design captions and names ("Name" or "Name(index)"), and the
// columns of a row of controls. Plain data, checked at compile time; the
// machinery that makes and binds the controls is layout_table.h.
#include "platform/twips.h"

#include <cstdint>
#include <iterator>
#include <string_view>

namespace layout_table {

// The index of a single control, not an element of a control array.
inline constexpr int kSingle = -1;

// From one control of a run to the next, in twips.
struct Step {
    int dx = 0, dy = 0;
};

// A run of `count` controls of one kind: name(first), name(first + 1), ...,
// or the single control `name`. The first stands at `rect` inside `parent`
// (a control of a run before it; nullptr: the window), each next one a step
// further, in twips. `captions` holds the design captions with "|" between
// the controls'; the last one repeats.
template <class Kind> struct Placement {
    Kind kind;
    const char* name;
    int first = kSingle;
    int count = 1;
    const char* parent = nullptr;
    TwipsRect rect;
    Step step = {};
    const char* captions = "";
    std::uint32_t back = 0; // 0xRRGGBB; 0 keeps the style's colour
};

// The design caption of the i-th control (0-based) of a run's `captions`.
std::string_view captionOf(const char* captions, int i);

template <class Kind> std::string_view captionOf(const Placement<Kind>& run, int i)
{
    return captionOf(run.captions, i);
}

// The index of the i-th control of a run; kSingle for a single control.
template <class Kind> constexpr int indexOf(const Placement<Kind>& run, int i)
{
    return run.first == kSingle ? kSingle : run.first + i;
}

// The place of the i-th control of a run in its parent.
template <class Kind> constexpr TwipsRect rectOf(const Placement<Kind>& run, int i)
{
    return {run.rect.Left + i * run.step.dx, run.rect.Top + i * run.step.dy, run.rect.Width,
            run.rect.Height};
}

// True when the parent of every run is a run before it, so that it is made
// first. Meant for static_assert, which does not compile otherwise.
template <class Runs> consteval bool parentsComeFirst(const Runs& runs)
{
    for (auto run = std::begin(runs); run != std::end(runs); ++run) {
        if (!run->parent) continue;
        auto before = std::begin(runs);
        while (before != run && std::string_view(before->name) != run->parent)
            ++before;
        if (before == run) throw "a parent after its child";
    }
    return true;
}

// ---------------------------------------------------------------- rows

// Left and width of a control of a row, in twips; a width of 0 leaves the
// control out.
struct Span {
    int x = 0, w = 0;
};

// Where the controls of a row stand, left to right, and the lines that rows
// stand on: the Top of line 0 and the distance between lines (twips, in the
// rows' container).
struct RowColumns {
    Span caption = {}, value = {}, entry = {}, button = {}, help = {};
    int firstTop = 0, pitch = 0;
};

// The Top of line `line` (fractions allowed), to the nearest twip.
constexpr int lineTop(const RowColumns& columns, double line)
{
    return columns.firstTop + static_cast<int>(line * columns.pitch + 0.5);
}

} // namespace layout_table
