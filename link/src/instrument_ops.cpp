// The instrument operations: one row each, run by runOperation at the row's wire address.
#include "instrument_ops.h"

#include <limits>
#include <string_view>

#include "linkra.h"

namespace linkra {
namespace {

// Gives names to the two boolean flags in each row's transaction. Rows can then be read as words
// instead of a bare true or false. Each transaction in the table uses Flush or NoFlush in its
// fourth position.
constexpr bool Flush = true, NoFlush = false;
// Each row in the table passes NoCrc as the seventh transaction value. This file defines no true
// counterpart.
constexpr bool NoCrc = false;
// Every row uses Minimum except the two JETTER rows, which use AnyCode. Combined with their
// 19-byte minimum, AnyCode lets those rows take a long-enough reply whatever function code it
// carries.
constexpr AcceptRule Minimum = AcceptRule::Minimum, AnyCode = AcceptRule::MinimumAnyCode;

using enum Decode;
using enum Addressing;

// The generic row (name, function, quantity or value, transaction, decoding, elements), then
// the addressing with its address and second address or step. None of them sends twice.
// clang-format off
constexpr InstrumentRow InstrumentOperations[] = {
    {{"Get_3500SegSP",     4, 1,           {100, 100,  7, Flush,   Minimum,  5, NoCrc},  Unsigned,     1}, Fixed,   25037, 0},

    {{"Get_818PV",         4, 1,           {  0, 150,  7, Flush,   Minimum,  5, NoCrc},  Unsigned,     1}, Fixed,   0,     0},
    {{"Get_818SV",         4, 1,           {  0, 150,  7, Flush,   Minimum,  5, NoCrc},  Unsigned,     1}, Fixed,   1,     0},
    {{"Set_818SV",         6, CallerValue, {  0, 150,  8, Flush,   Minimum,  5, NoCrc},  FunctionCode, 1}, Fixed,   4,     0},

    {{"Get_JT_BitPV",      1, 8,           {100, 100,  6, Flush,   Minimum,  6, NoCrc},  DataByte,     1}, Fixed,   0,     0},
    {{"Get_JT_PV",         3, 2,           {100, 100,  9, Flush,   Minimum,  9, NoCrc},  Unsigned,     1}, Fixed,   356,   0},

    {{"Get_Computer_S",    3, 1,           {100, 100,  7, Flush,   Minimum,  5, NoCrc},  Signed,       1}, Fixed,   0,     0},
    {{"Get_Slope_ADJ",     3, 1,           {100, 100,  7, NoFlush, Minimum,  5, NoCrc},  Signed,       1}, Fixed,   1,     0},
    {{"Get_Slow_Time",     3, 1,           {100, 100,  7, NoFlush, Minimum,  5, NoCrc},  Signed,       1}, Fixed,   2,     0},
    {{"Get_Slow_CTime",    3, 1,           {100, 100,  7, NoFlush, Minimum,  5, NoCrc},  Signed,       1}, Fixed,   3,     0},
    {{"Get_Over_A",        3, 1,           {  0, 100,  7, Flush,   Minimum,  5, NoCrc},  Signed,       1}, Fixed,   4,     0},
    {{"Get_Limit_A",       3, 1,           {100, 100,  7, Flush,   Minimum,  5, NoCrc},  Signed,       1}, Fixed,   5,     0},
    {{"Get_Over_V",        3, 1,           {  0, 100,  7, Flush,   Minimum,  5, NoCrc},  Signed,       1}, Fixed,   6,     0},
    {{"Get_Limit_V",       3, 1,           {100, 100,  7, Flush,   Minimum,  5, NoCrc},  Signed,       1}, Fixed,   7,     0},
    {{"Get_Input_S",       4, 1,           {100, 100,  7, Flush,   Minimum,  5, NoCrc},  Signed,       1}, Fixed,   0,     0},
    {{"Get_Load_V",        4, 1,           {  0, 100,  7, Flush,   Minimum,  5, NoCrc},  Signed,       1}, Fixed,   1,     0},
    {{"Get_Load_A",        4, 1,           {  0, 100,  7, Flush,   Minimum,  5, NoCrc},  Signed,       1}, Fixed,   2,     0},
    {{"Get_Load_B",        4, 1,           {100, 100,  7, Flush,   Minimum,  5, NoCrc},  Signed,       1}, Fixed,   3,     0},
    {{"Get_Load_C",        4, 1,           {  0, 100,  7, Flush,   Minimum,  5, NoCrc},  Signed,       1}, Fixed,   4,     0},
    {{"Set_Computer_S",    6, CallerValue, {100, 100,  8, NoFlush, Minimum,  5, NoCrc},  Echo,         1}, Fixed,   0,     0},
    {{"Set_Slow_Time",     6, CallerValue, {100, 100,  8, NoFlush, Minimum,  5, NoCrc},  Echo,         1}, Fixed,   2,     0},
    {{"Set_Slow_CTime",    6, CallerValue, {100, 100,  8, NoFlush, Minimum,  5, NoCrc},  Echo,         1}, Fixed,   3,     0},
    {{"Set_Over_A",        6, CallerValue, {100, 100,  8, NoFlush, Minimum,  5, NoCrc},  Echo,         1}, Fixed,   4,     0},
    {{"Set_Limit_A",       6, CallerValue, {100, 100,  8, NoFlush, Minimum,  5, NoCrc},  Echo,         1}, Fixed,   5,     0},
    {{"Set_Over_V",        6, CallerValue, {100, 100,  8, NoFlush, Minimum,  5, NoCrc},  Echo,         1}, Fixed,   6,     0},
    {{"Set_Limit_V",       6, CallerValue, {100, 100,  8, NoFlush, Minimum,  5, NoCrc},  Echo,         1}, Fixed,   7,     0},

    {{"Get_WestPV",        4, 1,           {100, 100,  7, NoFlush, Minimum,  5, NoCrc},  Signed,       1}, Fixed,   1,     0},
    {{"Get_WestSV",        4, 1,           {100, 100,  7, NoFlush, Minimum,  5, NoCrc},  Signed,       1}, Fixed,   2,     0},
    {{"Set_WestSV",        6, CallerValue, {100, 100,  8, NoFlush, Minimum,  5, NoCrc},  Echo,         1}, Fixed,   2,     0},

    {{"Get_2604PV",        4, 1,           {100, 100,  7, Flush,   Minimum,  5, NoCrc},  Unsigned,     1}, Loop,    1,     1025},
    {{"Get_2604SV",        4, 1,           {100, 100,  7, Flush,   Minimum,  5, NoCrc},  Unsigned,     1}, Loop,    2,     1026},
    {{"Set_2604SV",        6, CallerValue, {100, 100,  8, NoFlush, Minimum,  5, NoCrc},  Echo,         1}, Loop,    2,     1026},
    {{"Get_2604OP",        4, 1,           {  0, 100,  7, Flush,   Minimum,  5, NoCrc},  Unsigned,     1}, Loop,    3,     1027},
    {{"Get_2604AM",        4, 1,           {100, 100,  7, Flush,   Minimum,  5, NoCrc},  Unsigned,     1}, Loop,    273,   1297},
    {{"Set_2604AM",        6, CallerValue, {100, 100,  8, NoFlush, Minimum,  5, NoCrc},  Echo,         1}, Loop,    273,   1297},
    {{"Get_2604PRun",      4, 1,           {100, 100,  7, Flush,   Minimum,  5, NoCrc},  Unsigned,     1}, Fixed,   5844,  0},
    {{"Set_2604PRun",      6, CallerValue, {100, 100,  8, NoFlush, Minimum,  5, NoCrc},  Echo,         1}, Fixed,   5844,  0},
    {{"Set_2604P1",        6, CallerValue, {100, 100,  8, NoFlush, Minimum,  5, NoCrc},  Echo,         1}, Fixed,   5820,  0},
    {{"Get_2604SegNo",     4, 1,           {100, 100,  7, Flush,   Minimum,  5, NoCrc},  Unsigned,     1}, Fixed,   5822,  0},
    {{"Get_2604LP1SV",     4, 1,           {100, 100,  7, Flush,   Minimum,  5, NoCrc},  Unsigned,     1}, Segment, 12285, 32},
    {{"Get_2604LP2SV",     4, 1,           {100, 100,  7, Flush,   Minimum,  5, NoCrc},  Unsigned,     1}, Segment, 12292, 32},
    {{"Set_2604LP1SV",     6, CallerValue, {100, 100,  8, NoFlush, Minimum,  5, NoCrc, -2}, Echo,         1}, Segment, 12285, 32},
    {{"Set_2604LP2SV",     6, CallerValue, {100, 100,  8, NoFlush, Minimum,  5, NoCrc, -2}, Echo,         1}, Segment, 12292, 32},
    {{"Get_2604PRTime",    4, 2,           {100, 100,  9, Flush,   Minimum,  7, NoCrc},  Minutes,      1}, Segment, 57334, 64},
    {{"Set_2604PRTime",   16, 2,           {100, 100,  8, NoFlush, Minimum,  5, NoCrc, -2}, Echo,         1}, Segment, 57334, 64},
    {{"Get_2604ProgRT",    4, 2,           {100, 100,  9, Flush,   Minimum,  7, NoCrc},  Minutes,      1}, Fixed,   44398, 0},
    {{"Get_2604SegLTime",  4, 2,           {100, 100,  9, Flush,   Minimum,  7, NoCrc},  Minutes,      1}, Fixed,   44394, 0},
    {{"Get_2604ProgLRT",   4, 2,           {  0, 100,  9, Flush,   Minimum,  7, NoCrc},  Minutes,      1}, Fixed,   44422, 0},

    {{"Get_JETTER_8DD",    3, 8,           {  0,  50, 21, Flush,   AnyCode, 19, NoCrc},  Unsigned,     8}, Fixed,   0,     0},
    {{"Get_JETTER_DD",     3, 8,           {100,  50, 21, Flush,   AnyCode, 19, NoCrc},  Unsigned,     8}, Fixed,   0,     0},

    {{"Get_FUJIPXR_PV",    4, 1,           {100, 200,  7, Flush,   Minimum,  5, NoCrc, -22}, Unsigned,     1}, Fixed,   1000,  0},
    {{"Get_FUJIPXR_SV",    4, 1,           {100, 200,  7, Flush,   Minimum,  5, NoCrc},  Unsigned,     1}, Fixed,   1001,  0},
    {{"Set_FUJIPXR_SV",    6, CallerValue, {100,  80,  8, NoFlush, Minimum,  5, NoCrc},  Echo,         1}, Fixed,   1002,  0},

    {{"Get_Jinnou_PV",     3, 1,           {100,  50,  7, Flush,   Minimum,  5, NoCrc, -22}, Unsigned,     1}, Fixed,   0,     0},
    {{"Get_Jinnou_SV",     3, 1,           {100,  50,  7, Flush,   Minimum,  5, NoCrc},  Unsigned,     1}, Fixed,   12,    0},
    {{"Set_Jinnou_SV",     6, CallerValue, {100,  80,  8, NoFlush, Minimum,  5, NoCrc},  Echo,         1}, Fixed,   12,    0},

    {{"Get_Shinko_SV",     3, 1,           {100, 200,  7, NoFlush, Minimum,  5, NoCrc},  Signed,       1}, Fixed,   1,     0},
    {{"Get_Shinko_Run",    3, 1,           {100, 100,  7, NoFlush, Minimum,  5, NoCrc},  Unsigned,     1}, Fixed,   56,    0},
    {{"Get_Shinko_PV",     3, 1,           {100, 200,  7, NoFlush, Minimum,  5, NoCrc},  Signed,       1}, Fixed,   128,   0},
    {{"Get_Shinko_MV",     3, 1,           {100, 200,  7, NoFlush, Minimum,  5, NoCrc},  Unsigned,     1}, Fixed,   129,   0},
    {{"Set_Shinko_SV",     6, CallerValue, {100, 100,  8, NoFlush, Minimum,  5, NoCrc},  Echo,         1}, Fixed,   1,     0},
    {{"Set_Shinko_Run",    6, CallerValue, {100, 100,  8, NoFlush, Minimum,  5, NoCrc},  Echo,         1}, Fixed,   56,    0},
    {{"Set_Shinko_MV",     6, CallerValue, {100, 100,  8, NoFlush, Minimum,  5, NoCrc},  Echo,         1}, Fixed,   57,    0},

    {{"Get_EuPV",          4, 1,           {  0, 150,  7, Flush,   Minimum,  5, NoCrc},  Unsigned,     1}, Fixed,   1,     0},
    {{"Get_EuSV",          4, 1,           {  0, 150,  7, Flush,   Minimum,  5, NoCrc},  Unsigned,     1}, Fixed,   2,     0},
    {{"Set_EuSV",          6, CallerValue, {100, 150,  8, NoFlush, Minimum,  5, NoCrc},  Echo,         1}, Fixed,   2,     0},
};
// clang-format on

consteval const InstrumentRow& row(std::string_view name)
{
    // The search runs during constant evaluation, because row is consteval. If two rows shared a
    // name, the first one in the table would win. Each wrapper below names its own row, so each
    // lookup costs nothing at run time.
    for (const InstrumentRow& row : InstrumentOperations)
        if (name == row.op.name) return row;
    // Reaching a throw during constant evaluation makes the call not a constant expression. A
    // misspelt name in any wrapper is therefore a compile error, not a run-time failure.
    throw "no instrument operation of that name";
}

// Bundles port, slave, address, write value and word array into the request that runOperation
// takes, in that order. `out` receives the decoded elements. Callers size `out` to the row's
// element count: one for most rows, eight for the two JETTER rows.
int32_t run(const InstrumentRow& row, int32_t port, int32_t slave, uint16_t address, int32_t value,
            const int32_t* values, int32_t* out)
{
    // `value` carries the caller's number for the function-6 rows that write CallerValue. `values`
    // is null everywhere except Set_2604PRTime, which passes its two millisecond words there with
    // a value of 0.
    return runOperation<int32_t>(row.op, {port, slave, address, value, values}, out);
}

// An operation at a fixed address, with the value it writes (reads ignore it).
int32_t fixed(const InstrumentRow& row, int32_t port, int32_t slave, int32_t value = 0)
{
    // A single slot is enough because every row reached through fixed decodes one element. The
    // call returns the decoded value, not this slot.
    int32_t out[1];
    // Fixed rows go straight to their stored address without instrumentAddress. Reads pass the
    // default value 0, which their rows do not send.
    return run(row, port, slave, row.address, value, nullptr, out);
}

// An operation whose address depends on a loop or segment; a loop other than 1 or 2 sends
// nothing.
int32_t selected(const InstrumentRow& row, int32_t port, int32_t slave, int32_t selector,
                 int32_t value = 0)
{
    // Takes the selector as a loop for Loop rows and as a segment for Segment rows. Only a loop
    // outside 1..2 yields no address.
    std::optional<uint16_t> address = instrumentAddress(row, selector);
    // Returns before runOperation, so a bad loop puts nothing on the line and touches no receive
    // buffer.
    if (!address) return COMM_FAIL;
    int32_t out[1];
    return run(row, port, slave, *address, value, nullptr, out);
}

} // namespace

// Turns a row and the caller's selector into the wire address. Loop rows store a separate address
// for each of the two loops, and Segment rows store a base address and a step. Set_2604PRTime
// calls this directly before checking its minutes.
std::optional<uint16_t> instrumentAddress(const InstrumentRow& row, int32_t selector)
{
    // Fixed rows ignore the selector entirely, so any value passed for it has no effect.
    switch (row.addressing) {
    case Fixed:
        return row.address;
    // For example, Get_2604PV sends to address 1 for loop 1 and to 1025 for loop 2. A loop of 0 or
    // 3 gets no address.
    case Loop:
        if (selector == 1) return row.address;
        if (selector == 2) return row.address2;
        return std::nullopt;
    // Address = base + step × segment, cut to 16 bits. Get_2604LP1SV with segment 3 gives 12285 +
    // 96 = 12381, and Set_2604PRTime with segment 2 gives 57334 + 128 = 57462. Segment 200 on that
    // row gives 70134, which wraps to 4598. Segment -1 on Get_2604LP1SV gives 12253. A Segment row
    // never returns nullopt.
    case Segment:
        // Unsigned arithmetic: every segment gives the formula's low 16 bits, never an overflow.
        return static_cast<uint16_t>(row.address + row.address2 * static_cast<uint32_t>(selector));
    }
    // Reached only if addressing holds a value outside the three enumerators handled above.
    return std::nullopt;
}

// Converts whole minutes to the instrument's millisecond time as two 16-bit register words, high
// word first. It returns nullopt when the milliseconds do not fit in 32 signed bits.
std::optional<std::array<int32_t, 2>> millisecondWords(int32_t minutes)
{
    constexpr int64_t MsPerMinute = 60000;
    // MsPerMinute is 64-bit, so the product is formed in 64 bits and cannot overflow even for the
    // extreme int32 minutes. The range test then sees the true value.
    int64_t ms = minutes * MsPerMinute;
    // 35791 minutes is 2,147,460,000 ms and passes. 35792 minutes is 2,147,520,000 ms, which
    // exceeds INT32_MAX and is refused. This gives the -35791..35791 range the header promises.
    if (ms < std::numeric_limits<int32_t>::min() || ms > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    // Conversion to unsigned is modular, so negative times keep their two's-complement bits. For
    // example, -1 minute (-60000 ms) becomes 0xFFFF15A0.
    uint32_t bits = static_cast<uint32_t>(ms);
    // 90 minutes is 5,400,000 ms and splits into {82, 26048}. -1 minute splits into {65535, 5536}.
    return std::array<int32_t, 2>{static_cast<int32_t>(bits >> 16),
                                  static_cast<int32_t>(bits & 0xFFFF)};
}

} // namespace linkra

using linkra::fixed;
using linkra::row;
using linkra::selected;

extern "C" {

// clang-format off
LINKRA_API int32_t Get_3500SegSP(int32_t port, int32_t slave) { return fixed(row("Get_3500SegSP"), port, slave); }
// Each wrapper resolves its row by name at compile time. It then lets fixed or selected do the
// rest, so changing an operation means editing only its table row.
LINKRA_API int32_t Get_818PV(int32_t port, int32_t slave) { return fixed(row("Get_818PV"), port, slave); }
LINKRA_API int32_t Get_818SV(int32_t port, int32_t slave) { return fixed(row("Get_818SV"), port, slave); }
// The row decodes FunctionCode rather than Echo. That is why this setter returns 6 instead of the
// value the instrument echoed.
LINKRA_API int32_t Set_818SV(int32_t port, int32_t slave, int32_t value) { return fixed(row("Set_818SV"), port, slave, value); }
// The row reads eight coils with function 1 and decodes the reply's data byte, so coil 0 lands in
// bit 0 of the result.
LINKRA_API int32_t Get_JT_BitPV(int32_t port, int32_t slave) { return fixed(row("Get_JT_BitPV"), port, slave); }
// The row asks for two holding registers at 356, but the decoded value is only the first of them.
LINKRA_API int32_t Get_JT_PV(int32_t port, int32_t slave) { return fixed(row("Get_JT_PV"), port, slave); }
// The power-unit rows read holding registers with function 3 and decode them as signed 16-bit
// values.
LINKRA_API int32_t Get_Computer_S(int32_t port, int32_t slave) { return fixed(row("Get_Computer_S"), port, slave); }
LINKRA_API int32_t Get_Slope_ADJ(int32_t port, int32_t slave) { return fixed(row("Get_Slope_ADJ"), port, slave); }
LINKRA_API int32_t Get_Slow_Time(int32_t port, int32_t slave) { return fixed(row("Get_Slow_Time"), port, slave); }
LINKRA_API int32_t Get_Slow_CTime(int32_t port, int32_t slave) { return fixed(row("Get_Slow_CTime"), port, slave); }
LINKRA_API int32_t Get_Over_A(int32_t port, int32_t slave) { return fixed(row("Get_Over_A"), port, slave); }
LINKRA_API int32_t Get_Limit_A(int32_t port, int32_t slave) { return fixed(row("Get_Limit_A"), port, slave); }
LINKRA_API int32_t Get_Over_V(int32_t port, int32_t slave) { return fixed(row("Get_Over_V"), port, slave); }
LINKRA_API int32_t Get_Limit_V(int32_t port, int32_t slave) { return fixed(row("Get_Limit_V"), port, slave); }
// From here the power-unit reads switch to function 4, the input registers 0..4, and stay signed.
LINKRA_API int32_t Get_Input_S(int32_t port, int32_t slave) { return fixed(row("Get_Input_S"), port, slave); }
LINKRA_API int32_t Get_Load_V(int32_t port, int32_t slave) { return fixed(row("Get_Load_V"), port, slave); }
LINKRA_API int32_t Get_Load_A(int32_t port, int32_t slave) { return fixed(row("Get_Load_A"), port, slave); }
LINKRA_API int32_t Get_Load_B(int32_t port, int32_t slave) { return fixed(row("Get_Load_B"), port, slave); }
LINKRA_API int32_t Get_Load_C(int32_t port, int32_t slave) { return fixed(row("Get_Load_C"), port, slave); }
// The power-unit setters write single registers with function 6 at the same addresses as the
// holding-register reads. They return the echoed value.
LINKRA_API int32_t Set_Computer_S(int32_t port, int32_t slave, int32_t value) { return fixed(row("Set_Computer_S"), port, slave, value); }
LINKRA_API int32_t Set_Slow_Time(int32_t port, int32_t slave, int32_t value) { return fixed(row("Set_Slow_Time"), port, slave, value); }
LINKRA_API int32_t Set_Slow_CTime(int32_t port, int32_t slave, int32_t value) { return fixed(row("Set_Slow_CTime"), port, slave, value); }
LINKRA_API int32_t Set_Over_A(int32_t port, int32_t slave, int32_t value) { return fixed(row("Set_Over_A"), port, slave, value); }
LINKRA_API int32_t Set_Limit_A(int32_t port, int32_t slave, int32_t value) { return fixed(row("Set_Limit_A"), port, slave, value); }
LINKRA_API int32_t Set_Over_V(int32_t port, int32_t slave, int32_t value) { return fixed(row("Set_Over_V"), port, slave, value); }
LINKRA_API int32_t Set_Limit_V(int32_t port, int32_t slave, int32_t value) { return fixed(row("Set_Limit_V"), port, slave, value); }
LINKRA_API int32_t Get_WestPV(int32_t port, int32_t slave) { return fixed(row("Get_WestPV"), port, slave); }
LINKRA_API int32_t Get_WestSV(int32_t port, int32_t slave) { return fixed(row("Get_WestSV"), port, slave); }
LINKRA_API int32_t Set_WestSV(int32_t port, int32_t slave, int32_t value) { return fixed(row("Set_WestSV"), port, slave, value); }
// These loop-addressed operations go through selected, which refuses a loop other than 1 or 2
// before anything is sent.
LINKRA_API int32_t Get_2604PV(int32_t port, int32_t slave, int32_t loop) { return selected(row("Get_2604PV"), port, slave, loop); }
LINKRA_API int32_t Get_2604SV(int32_t port, int32_t slave, int32_t loop) { return selected(row("Get_2604SV"), port, slave, loop); }
LINKRA_API int32_t Set_2604SV(int32_t port, int32_t slave, int32_t loop, int32_t value) { return selected(row("Set_2604SV"), port, slave, loop, value); }
LINKRA_API int32_t Get_2604OP(int32_t port, int32_t slave, int32_t loop) { return selected(row("Get_2604OP"), port, slave, loop); }
LINKRA_API int32_t Get_2604AM(int32_t port, int32_t slave, int32_t loop) { return selected(row("Get_2604AM"), port, slave, loop); }
LINKRA_API int32_t Set_2604AM(int32_t port, int32_t slave, int32_t loop, int32_t value) { return selected(row("Set_2604AM"), port, slave, loop, value); }
LINKRA_API int32_t Get_2604PRun(int32_t port, int32_t slave) { return fixed(row("Get_2604PRun"), port, slave); }
LINKRA_API int32_t Set_2604PRun(int32_t port, int32_t slave, int32_t value) { return fixed(row("Set_2604PRun"), port, slave, value); }
LINKRA_API int32_t Set_2604P1(int32_t port, int32_t slave, int32_t value) { return fixed(row("Set_2604P1"), port, slave, value); }
LINKRA_API int32_t Get_2604SegNo(int32_t port, int32_t slave) { return fixed(row("Get_2604SegNo"), port, slave); }
// Segment-addressed rows accept any segment number, so a value outside the instrument's range
// still produces some wrapped address.
LINKRA_API int32_t Get_2604LP1SV(int32_t port, int32_t slave, int32_t segment) { return selected(row("Get_2604LP1SV"), port, slave, segment); }
LINKRA_API int32_t Get_2604LP2SV(int32_t port, int32_t slave, int32_t segment) { return selected(row("Get_2604LP2SV"), port, slave, segment); }
// The -2 in these setter rows is what the header documents as the result for a reply with another
// function code.
LINKRA_API int32_t Set_2604LP1SV(int32_t port, int32_t slave, int32_t segment, int32_t value) { return selected(row("Set_2604LP1SV"), port, slave, segment, value); }
LINKRA_API int32_t Set_2604LP2SV(int32_t port, int32_t slave, int32_t segment, int32_t value) { return selected(row("Set_2604LP2SV"), port, slave, segment, value); }
// Reads two registers and decodes them as Minutes: the instrument's millisecond count truncated
// toward zero. The row needs 9 reply bytes, with 7 as the shortest accepted.
LINKRA_API int32_t Get_2604PRTime(int32_t port, int32_t slave, int32_t segment) { return selected(row("Get_2604PRTime"), port, slave, segment); }
LINKRA_API int32_t Get_2604ProgRT(int32_t port, int32_t slave) { return fixed(row("Get_2604ProgRT"), port, slave); }
LINKRA_API int32_t Get_2604SegLTime(int32_t port, int32_t slave) { return fixed(row("Get_2604SegLTime"), port, slave); }
LINKRA_API int32_t Get_2604ProgLRT(int32_t port, int32_t slave) { return fixed(row("Get_2604ProgLRT"), port, slave); }
// The -22 carried in this row is the documented result when the reply has another function code.
// The SV read of the same instrument does not carry it.
LINKRA_API int32_t Get_FUJIPXR_PV(int32_t port, int32_t slave) { return fixed(row("Get_FUJIPXR_PV"), port, slave); }
LINKRA_API int32_t Get_FUJIPXR_SV(int32_t port, int32_t slave) { return fixed(row("Get_FUJIPXR_SV"), port, slave); }
LINKRA_API int32_t Set_FUJIPXR_SV(int32_t port, int32_t slave, int32_t value) { return fixed(row("Set_FUJIPXR_SV"), port, slave, value); }
// Like the FUJIPXR PV read, this row's -22 is returned for a reply with another function code.
LINKRA_API int32_t Get_Jinnou_PV(int32_t port, int32_t slave) { return fixed(row("Get_Jinnou_PV"), port, slave); }
LINKRA_API int32_t Get_Jinnou_SV(int32_t port, int32_t slave) { return fixed(row("Get_Jinnou_SV"), port, slave); }
LINKRA_API int32_t Set_Jinnou_SV(int32_t port, int32_t slave, int32_t value) { return fixed(row("Set_Jinnou_SV"), port, slave, value); }
// Only the SV and PV reads of this instrument decode signed; Run and MV stay unsigned.
LINKRA_API int32_t Get_Shinko_SV(int32_t port, int32_t slave) { return fixed(row("Get_Shinko_SV"), port, slave); }
LINKRA_API int32_t Get_Shinko_Run(int32_t port, int32_t slave) { return fixed(row("Get_Shinko_Run"), port, slave); }
LINKRA_API int32_t Get_Shinko_PV(int32_t port, int32_t slave) { return fixed(row("Get_Shinko_PV"), port, slave); }
LINKRA_API int32_t Get_Shinko_MV(int32_t port, int32_t slave) { return fixed(row("Get_Shinko_MV"), port, slave); }
LINKRA_API int32_t Set_Shinko_SV(int32_t port, int32_t slave, int32_t value) { return fixed(row("Set_Shinko_SV"), port, slave, value); }
LINKRA_API int32_t Set_Shinko_Run(int32_t port, int32_t slave, int32_t value) { return fixed(row("Set_Shinko_Run"), port, slave, value); }
LINKRA_API int32_t Set_Shinko_MV(int32_t port, int32_t slave, int32_t value) { return fixed(row("Set_Shinko_MV"), port, slave, value); }
// The Eu reads use function 4 at addresses 1 and 2, and the setter writes address 2 with function
// 6.
LINKRA_API int32_t Get_EuPV(int32_t port, int32_t slave) { return fixed(row("Get_EuPV"), port, slave); }
LINKRA_API int32_t Get_EuSV(int32_t port, int32_t slave) { return fixed(row("Get_EuSV"), port, slave); }
LINKRA_API int32_t Set_EuSV(int32_t port, int32_t slave, int32_t value) { return fixed(row("Set_EuSV"), port, slave, value); }
// clang-format on

// The time goes out as milliseconds in two registers; minutes that do not fit are not sent.
LINKRA_API int32_t Set_2604PRTime(int32_t port, int32_t slave, int32_t segment, int32_t minutes)
{
    // Bound at compile time, like the rows used by the one-line wrappers above.
    constexpr const linkra::InstrumentRow& op = row("Set_2604PRTime");
    // For a Segment row this always yields an address, so a failure below can only come from the
    // minutes.
    std::optional<uint16_t> address = linkra::instrumentAddress(op, segment);
    std::optional<std::array<int32_t, 2>> words = linkra::millisecondWords(minutes);
    // Both checks come before the transaction. Minutes out of range therefore send nothing and
    // leave the line untouched.
    if (!address || !words) return LINKRA_COMM_FAIL;
    int32_t out[1];
    // Function 16 writes the two words from `values`; the value argument is unused here. The Echo
    // decode of its reply gives the register count, 2.
    return linkra::run(op, port, slave, *address, 0, words->data(), out);
}

// Registers 0..7 into the caller's array, whatever function code the reply carries.
LINKRA_API int32_t Get_JETTER_8DD(int32_t port, int32_t slave, int32_t* values)
{
    // Unlike the other JETTER read, this row has 0 as its first transaction value.
    constexpr const linkra::InstrumentRow& op = row("Get_JETTER_8DD");
    // The caller's array receives all eight decoded registers directly. By the header's contract,
    // a null array sends nothing and the call returns LINKRA_COMM_FAIL.
    return linkra::run(op, port, slave, op.address, 0, nullptr, values);
}

// The same eight registers; only the eighth is returned. The third argument is not used.
LINKRA_API int32_t Get_JETTER_DD(int32_t port, int32_t slave, int32_t)
{
    constexpr const linkra::InstrumentRow& op = row("Get_JETTER_DD");
    // Local storage for the eight registers the row reads; none of them leaves this function
    // except the last.
    int32_t out[8];
    // The return value is ignored because the result is taken from the array. On failure, every
    // element holds LINKRA_COMM_FAIL.
    linkra::run(op, port, slave, op.address, 0, nullptr, out);
    // Returns register 7: its decoded value on success, or LINKRA_COMM_FAIL when no usable reply
    // came.
    return out[7];
}

} // extern "C"
