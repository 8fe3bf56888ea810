#pragma once
#include "core/register_map.h"
#include "platform/db_schema.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The recording database as the recorder and both trend windows open it.
inline constexpr const char* kRecordingConnection =
    "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=d:\\Pvlog\\Rdatabj.mdb;"
    "Persist Security Info=False";

// The number of ids in each ring table: they run 1..ID_RING, then 1 again.
inline constexpr int32_t ID_RING = 65500;

// The process values a record holds, in the order of its value columns:
// channel k of a record (column schema::kFirstValueColumn + k) is the value
// of register kRecordedRegisters[k].
inline constexpr std::array<const regmap::Register*, schema::kValueColumns> kRecordedRegisters{
    &regmap::named(regmap::kProcessValues, "PV"),
    &regmap::named(regmap::kProcessValues, "OP"),
    &regmap::named(regmap::kProcessValues, "SV"),
    &regmap::named(regmap::kProcessValues, "PV1"),
    &regmap::named(regmap::kProcessValues, "PV2"),
    &regmap::named(regmap::kProcessValues, "SV1"),
    &regmap::named(regmap::kProcessValues, "SV2"),
    &regmap::named(regmap::kProcessValues, "Alarm1Type"),
};

// The channel of the recorded register `name`; no constant for a name that
// no record holds, so that a misspelt one does not compile.
consteval int recordedChannel(std::string_view name)
{
    for (size_t k = 0; k < kRecordedRegisters.size(); ++k)
        if (name == kRecordedRegisters[k]->name) return int(k);
    throw "no recorded register of this name";
}

// The element of PVarr that holds the live value of channel k.
constexpr size_t pollElement(size_t channel)
{
    return size_t(regmap::kProcessValues.element(kRecordedRegisters[channel]->number));
}
