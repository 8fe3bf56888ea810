// The names of the eight recorded values, in the order of the record's
// columns 3..10: the history window's captions for the six it shows, and the
// same form for SV2 and the alarm-1 type code.
#pragma once

#include <array>

namespace trend {

inline constexpr std::array<const char*, 8> kValueNames{"PV值",  "输出OP", "SV值",  "PV1值",
                                                        "PV2值", "SV1值",  "SV2值", "报警1"};

} // namespace trend
