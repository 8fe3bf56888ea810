// Controls that share a name and differ by an index: T_3RW(2), D_4W(5).
#pragma once

#include <map>
#include <stdexcept>
#include <string>

template <class T> class ControlArray {
public:
    // Element `index`; asking for one that does not exist is a programming
    // error and throws std::out_of_range.
    T& operator()(int index) const
    {
        auto it = controls_.find(index);
        if (it == controls_.end())
            throw std::out_of_range("no control array element " + std::to_string(index));
        return *it->second;
    }
    bool contains(int index) const { return controls_.count(index) != 0; }
    int count() const { return static_cast<int>(controls_.size()); }

    // The control belongs to its parent widget; the array only names it.
    T* add(int index, T* control)
    {
        controls_[index] = control;
        return control;
    }

    // In index order, as pairs (index, control*).
    auto begin() const { return controls_.begin(); }
    auto end() const { return controls_.end(); }

private:
    std::map<int, T*> controls_;
};
