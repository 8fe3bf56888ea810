/*
 * Names controls and finds them again by name: an array element's name ends in its index in
 * parentheses. That full name is both the control's Qt object name and its key in the map.
 */
#include "platform/layout_table.h"

#include <stdexcept>

namespace layout_table {

std::string controlName(std::string_view name, int index)
{
    std::string full(name);
    // ("Button", 2) gives "Button(2)"; a negative index leaves the name bare.
    if (index >= 0) full.append("(").append(std::to_string(index)).append(")");
    return full;
}

QWidget* Controls::add(QWidget* control, std::string_view name, int index)
{
    const std::string full = controlName(name, index);
    control->setObjectName(QString::fromStdString(full));
    byName_[full] = control;
    return control;
}

QWidget* Controls::at(std::string_view name) const
{
    const auto found = byName_.find(name);
    if (found == byName_.end()) throw std::out_of_range("no control named " + std::string(name));
    return found->second;
}

} // namespace layout_table
