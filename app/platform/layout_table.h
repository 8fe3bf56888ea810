#pragma once
// A window built from its layout tables (placement.h): the controls made,
// named and kept under their names, and each bound to the window's member
// that its name stands for.
#include "platform/control_array.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/frame_control.h"
#include "platform/picture_box.h"
#include "platform/placement.h"
#include "platform/status_bar.h"
#include "platform/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace layout_table {

// "Name" for a single control (index kSingle), "Name(index)" for an array element.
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

// ---------------------------------------------------------------- members

// A member of Window that a name of the layout stands for: a control, or a
// control array, which takes the control under its index. A command button
// may name its click handler.
template <class Window, class... Control>
using MemberPointer = std::variant<Control * Window::*..., ControlArray<Control> Window::*...>;

template <class Window> struct Member {
    const char* name;
    MemberPointer<Window, Frame, QLabel, QPushButton, ComboBox, QLineEdit, OptionButton, FlexGrid,
                  PictureBox, StatusBar>
        member;
    void (Window::*click)() = nullptr;
};

// The entry of `members` named `name`. Not a constant expression for a name
// that `members` lacks, so that a lookup made at compile time does not
// compile; at run time it throws std::out_of_range.
template <class Members>
constexpr const auto& findMember(const Members& members, std::string_view name)
{
    for (const auto& m : members)
        if (name == m.name) return m;
    throw std::out_of_range("no member named " + std::string(name));
}

// The member of type M (ComboBox* Window::*, ...) named `name`; as findMember,
// and not one either when that member is of another type.
template <class M, class Members>
constexpr M memberOf(const Members& members, std::string_view name)
{
    if (const M* m = std::get_if<M>(&findMember(members, name).member)) return *m;
    throw std::out_of_range("member " + std::string(name) + " is of another type");
}

// True when `members` holds the name of every element of `named` (runs of a
// layout, lists, ...). Meant for static_assert, which does not compile while
// a name lacks its member.
template <class Named, class Members>
consteval bool bindsEvery(const Named& named, const Members& members)
{
    for (const auto& n : named)
        (void)findMember(members, n.name);
    return true;
}

namespace detail {

template <class> struct ArrayOf;
template <class Control> struct ArrayOf<ControlArray<Control>> {
    using element = Control;
};

template <class Control> Control* as(QWidget* control, std::string_view name)
{
    auto* typed = dynamic_cast<Control*>(control);
    if (!typed)
        throw std::logic_error("control " + std::string(name) + " is not of its member's type");
    return typed;
}

} // namespace detail

// Puts `control` into the member of `window` that `name` stands for (an
// array takes it under `index`) and connects a button to its click handler.
template <class Window, class Members>
void bind(Window& window, const Members& members, std::string_view name, int index,
          QWidget* control)
{
    const Member<Window>& m = findMember(members, name);
    std::visit(
        [&](auto member) {
            using Held = std::remove_reference_t<decltype(window.*member)>;
            if constexpr (std::is_pointer_v<Held>)
                window.*member = detail::as<std::remove_pointer_t<Held>>(control, name);
            else
                (window.*member)
                    .add(index, detail::as<typename detail::ArrayOf<Held>::element>(control, name));
        },
        m.member);
    if (m.click)
        QObject::connect(detail::as<QPushButton>(control, name), &QPushButton::clicked, &window,
                         [&window, click = m.click] { (window.*click)(); });
}

// Makes the controls of `runs` in order, the i-th of a run by
// create(run, i, parent); names each, puts it in place and binds it to its
// member. A run's parent is a control made before it. Gives the controls in
// the order made.
template <class Window, class Runs, class Members, class Create>
std::vector<QWidget*> buildRuns(Window& window, const Runs& runs, const Members& members,
                                Controls& controls, Create&& create)
{
    std::vector<QWidget*> made;
    for (const auto& run : runs) {
        QWidget* parent = run.parent ? controls.at(run.parent) : &window;
        for (int i = 0; i < run.count; ++i) {
            const int index = indexOf(run, i);
            QWidget* w = controls.add(create(run, i, parent), run.name, index);
            placeTwips(w, rectOf(run, i));
            bind(window, members, run.name, index, w);
            made.push_back(w);
        }
    }
    return made;
}

} // namespace layout_table
