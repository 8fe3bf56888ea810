// The rows of tabs 6 to 12 and of the network block (parameters 41 to 107),
// with the lists they use and the labels that belong to no single row.
#include "config/config_rows.h"

namespace config {

std::span<const ConfigRow> outputRows()
{
    return {};
}

std::span<const FreeLabel> outputLabels()
{
    return {};
}

} // namespace config
