#pragma once
// A window built from a layout table in twips: runs of controls, each
// control's design caption, its name ("Name" or "Name(index)") and the lookup
// of the window's member that a name stands for.
#include "platform/twips.h"

#include <QPushButton>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace layout_table {

// `count` controls `name`(first), (first + 1), ..., the i-th placed at
// (x + i * dx, y + i * dy) inside `parent` (nullptr: the window itself), in
// twips. A single control has first -1, count 1. `captions` holds the design
// captions with "|" between the controls'; the last one repeats.
template <class Kind> struct Run {
    Kind kind;
    const char* name;
    int first;
    int count;
    const char* parent;
    int x, y, w, h;
    int dx, dy;
    const char* captions = "";
    std::uint32_t back = 0; // 0xRRGGBB; 0 keeps the style's colour
};

// The design caption of the i-th control (0-based) of a run's `captions`.
std::string_view captionOf(const char* captions, int i);

template <class Kind> std::string_view captionOf(const Run<Kind>& run, int i)
{
    return captionOf(run.captions, i);
}

// The index of the i-th control of a run; -1 for a single control.
template <class Kind> int indexOf(const Run<Kind>& run, int i)
{
    return run.first < 0 ? -1 : run.first + i;
}

// "Name" for a single control (index -1), "Name(index)" for an array element.
std::string controlName(std::string_view name, int index);

// The controls of a window under their names.
class Controls {
public:
    // Gives `control` its object name and keeps it under that name.
    QWidget* add(QWidget* control, std::string_view name, int index);
    // The control of that name; std::out_of_range when there is none.
    QWidget* at(std::string_view name) const;

private:
    std::map<std::string, QWidget*, std::less<>> byName_;
};

// Makes the controls of `runs` in order, the i-th of a run by
// create(run, i, parent), names them and puts them in place. A run's parent
// is a control made before it.
template <class Runs, class Create>
void buildRuns(const Runs& runs, QWidget* window, Controls& controls, Create&& create)
{
    for (const auto& run : runs) {
        QWidget* parent = run.parent ? controls.at(run.parent) : window;
        for (int i = 0; i < run.count; ++i) {
            QWidget* w = controls.add(create(run, i, parent), run.name, indexOf(run, i));
            placeTwips(w, {run.x + i * run.dx, run.y + i * run.dy, run.w, run.h});
        }
    }
}

// The member that a table of (name, member) pairs gives `name`; a null
// member when the table has none.
template <class Table> auto memberOf(const Table& table, std::string_view name)
{
    for (const auto& entry : table)
        if (name == entry.first) return entry.second;
    return decltype(table[0].second){};
}

// A command button of a window: its name in the layout, its member and its
// click handler.
template <class Window> struct Button {
    const char* name;
    QPushButton* Window::*member;
    void (Window::*click)();
};

// Binds `button` to the member of `window` that its name gives, if any.
template <class Window, class Buttons>
void bindButton(Window& window, const Buttons& buttons, std::string_view name, QPushButton* button)
{
    for (const Button<Window>& b : buttons)
        if (name == b.name) window.*b.member = button;
}

// Connects the click of every button to its handler.
template <class Window, class Buttons> void connectButtons(Window& window, const Buttons& buttons)
{
    for (const Button<Window>& b : buttons)
        QObject::connect(window.*b.member, &QPushButton::clicked, &window,
                         [&window, click = b.click] { (window.*click)(); });
}

} // namespace layout_table
