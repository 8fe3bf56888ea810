#pragma once
#include <cstdint>

// The recording database as the recorder and both trend windows open it.
inline constexpr const char* kRecordingConnection =
    "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=d:\\Pvlog\\Rdatabj.mdb;"
    "Persist Security Info=False";

// The number of ids in each ring table: they run 1..ID_RING, then 1 again.
inline constexpr int32_t ID_RING = 65500;
