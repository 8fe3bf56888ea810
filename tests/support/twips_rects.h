// Rectangles in twips for the layout tests: whether two overlap and whether
// one lies inside a container.
#pragma once

#include "platform/twips.h"

inline bool overlap(const TwipsRect& a, const TwipsRect& b)
{
    return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
           b.Top < a.Top + a.Height;
}

// Inside a container of that width and height, the rectangle in its coordinates.
inline bool inside(const TwipsRect& r, int width, int height)
{
    return r.Left >= 0 && r.Top >= 0 && r.Left + r.Width <= width && r.Top + r.Height <= height;
}
