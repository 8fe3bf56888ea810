/*
 * Picks the i-th "|"-separated caption by dropping i bars; with too few bars the last caption
 * repeats, and null reads as empty.
 */
#include "platform/placement.h"

namespace layout_table {

std::string_view captionOf(const char* captions, int i)
{
    std::string_view all = captions ? captions : "";
    for (; i > 0; --i) {
        auto bar = all.find('|');
        if (bar == std::string_view::npos) break;
        all.remove_prefix(bar + 1);
    }
    return all.substr(0, all.find('|'));
}

} // namespace layout_table
