#pragma once
// The placement vocabulary of the layout tables, in twips: runs of controls
// with their design captions and names ("Name" or "Name(index)"), and the
// columns of a row of controls with the one routine that places a row.
// Plain data, checked at compile time; the machinery that makes and binds
// the controls is layout_table.h.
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

// The controls of a row.
enum class RowPart { Caption, Value, Entry, Button, Help };

// Where a control of a row stands from the row's line, and its height
// (twips); a height of 0 is the row's.
struct Rise {
    int dy = 0, h = 0;
};

// The heights of the controls of a row, their offsets from its line, and
// the order in which they are made (which is the order of the tab chain),
// each part once.
struct RowShape {
    int height = 0;
    Rise caption = {}, value = {}, entry = {}, button = {}, help = {};
    RowPart order[5] = {RowPart::Caption, RowPart::Value, RowPart::Entry, RowPart::Button,
                        RowPart::Help};
};

// True when the order of `shape` holds every part once. Meant for
// static_assert, which does not compile otherwise.
consteval bool ordersEveryPart(const RowShape& shape)
{
    int seen = 0;
    for (const RowPart part : shape.order)
        seen |= 1 << static_cast<int>(part);
    if (seen != 0x1F) throw "a part of the row twice or never";
    return true;
}

// The column and the rise of `part`.
constexpr Span columnOf(const RowColumns& columns, RowPart part)
{
    const Span RowColumns::*const spans[] = {&RowColumns::caption, &RowColumns::value,
                                             &RowColumns::entry, &RowColumns::button,
                                             &RowColumns::help};
    return columns.*spans[static_cast<int>(part)];
}

constexpr Rise riseOf(const RowShape& shape, RowPart part)
{
    const Rise RowShape::*const rises[] = {&RowShape::caption, &RowShape::value, &RowShape::entry,
                                           &RowShape::button, &RowShape::help};
    return shape.*rises[static_cast<int>(part)];
}

// The place of `part` in the row whose line stands at `top`.
constexpr TwipsRect partRect(const RowColumns& columns, const RowShape& shape, RowPart part,
                             int top)
{
    const Span column = columnOf(columns, part);
    const Rise rise = riseOf(shape, part);
    return {column.x, top + rise.dy, column.w, rise.h ? rise.h : shape.height};
}

// The one builder of rows: calls make(part, rect) for each control of the
// row whose line stands at `top`, in the order of `shape`, with the place
// that `columns` and `shape` give it; a part whose column has width 0 is
// left out. `make` makes the control, names and binds it, and gives it its
// look; the builder decides which controls there are, where, and in what
// order.
template <class Make>
void buildRow(const RowColumns& columns, const RowShape& shape, int top, Make&& make)
{
    for (const RowPart part : shape.order)
        if (columnOf(columns, part).w > 0) make(part, partRect(columns, shape, part, top));
}

} // namespace layout_table
