// The generic register and coil operations: one row each, run by runOperation.
#include "linkra.h"
#include "operation_row.h"

namespace linkra {
namespace {

// Named flags so that the table's flush and crc columns read as words: Flush or NoFlush, Crc or
// NoCrc.
constexpr bool Flush = true, NoFlush = false;
constexpr bool Crc = true, NoCrc = false;
// Shorthand for the accept column; in this table every Answer row carries a min of 5 and every
// Exact row a min of 0.
constexpr AcceptRule Exact = AcceptRule::Exact, Answer = AcceptRule::Answer;
// Used only by the two coil-write rows, where it follows COMM_FAIL in the row's trailing fields.
constexpr bool Partial = true;

using enum Decode;

// clang-format off
constexpr OperationRow RegisterOperations[] = {
//   name            fn  field        {wait tmo len flush    accept  min crc}          decode        elements
    {"Get_4X_D1",    3,  1,           {0,  100, 7,  NoFlush, Exact,   0, NoCrc},        Signed,       1},
    {"Get_4X_UnD1",  3,  1,           {0,  100, 7,  NoFlush, Exact,   0, NoCrc},        Unsigned,     1},
    {"Get_3X_D1",    4,  1,           {0,  100, 7,  NoFlush, Exact,   0, Crc},          Signed,       1},
    {"Get_3X_UnD1",  4,  1,           {0,  100, 7,  NoFlush, Exact,   0, NoCrc},        Unsigned,     1},
    {"Get_4X_D8",    3,  8,           {0,  150, 21, NoFlush, Exact,   0, NoCrc},        Signed,       8},
    {"Get_4X_UnD8",  3,  8,           {0,  100, 21, NoFlush, Exact,   0, NoCrc},        Unsigned,     8},
    {"Get_3X_D8",    4,  8,           {0,  100, 21, NoFlush, Exact,   0, Crc},          Signed,       8},
    {"Get_3X_UnD8",  4,  8,           {0,  100, 21, NoFlush, Exact,   0, NoCrc},        Unsigned,     8},
    {"Get_4X_D16",   3,  16,          {0,  150, 37, NoFlush, Exact,   0, NoCrc},        Signed,       16},
    {"Get_4X_DX",    3,  CallerCount, {0,  150, 0,  NoFlush, Exact,   0, NoCrc},        Signed,       CallerCount},
    {"Get_3X_DX",    4,  CallerCount, {0,  100, 0,  NoFlush, Exact,   0, Crc},          Signed,       CallerCount},
    {"Get_4X_DR1",   3,  2,           {0,  150, 9,  NoFlush, Exact,   0, NoCrc},        Float,        1},
    {"Get_3X_DR1",   4,  2,           {0,  150, 9,  NoFlush, Exact,   0, NoCrc},        Float,        1},
    {"Get_3X_DR8",   4,  16,          {0,  150, 37, NoFlush, Exact,   0, NoCrc},        Float,        8},
    {"Set_4X_D1",    6,  CallerValue, {0,  100, 8,  NoFlush, Answer,  5, NoCrc},        Echo,         1},
    {"Set_4X_D16",   16, 16,          {0,  150, 8,  NoFlush, Answer,  5, NoCrc},        FunctionCode, 1},
    {"Get_0X_B16",   1,  16,          {0,  100, 7,  Flush,   Answer,  5, NoCrc},        DataByte,     2},
    {"Get_1X_B16",   2,  16,          {0,  100, 7,  Flush,   Answer,  5, NoCrc},        DataByte,     2},
    {"Get_0X_Bit1",  1,  1,           {0,  100, 6,  Flush,   Answer,  5, NoCrc},        DataByte,     1},
    {"Get_1X_Bit1",  2,  1,           {0,  100, 6,  Flush,   Answer,  5, NoCrc},        DataByte,     1},
    // The coil writes read only 6 of the 8 echo bytes; the flush takes the rest.
    {"Set_0X_Bit1",  5,  0xFF00,      {150, 100, 6, Flush,   Answer,  5, NoCrc, COMM_FAIL, Partial}, ReplyByte4, 1},
    {"Rst_0X_Bit1",  5,  0x0000,      {150, 100, 6, Flush,   Answer,  5, NoCrc, COMM_FAIL, Partial}, ReplyByte4, 1},
};
// clang-format on

consteval const OperationRow& row(std::string_view name)
{
    // Being consteval, this lookup is done during compilation, so each exported function below is
    // bound to its row with no search when it is called.
    return findRow(RegisterOperations, name);
}

// An operation with one result and no array.
template <class T>
T single(const OperationRow& op, int32_t port, int32_t slave, int32_t number, int32_t field = 0)
{
    // A one-element place for runOperation to write into; the caller gets the value that
    // runOperation returns. field is the request's fourth member: 0 for reads, and the caller's
    // value for Set_4X_D1, whose row names CallerValue.
    T out[1];
    return runOperation<T>(op, {port, slave, wireAddress(number), field, nullptr}, out);
}

// Runs a row that decodes several elements into the caller's buffer. count is used only by the DX
// rows, whose field is CallerCount; the other rows fix their register count and take the default
// 0.
template <class T>
T array(const OperationRow& op, int32_t port, int32_t slave, int32_t number, T* out,
        int32_t count = 0)
{
    // The request has no values pointer, because only Set_4X_D16 sends caller data.
    return runOperation<T>(op, {port, slave, wireAddress(number), count, nullptr}, out);
}

// The eight fixed values that Get_FuD hands back; no request is sent for them.
constexpr float FuDValues[8] = {1.11223f, 2.223f, 3.334f, 4.445f,
                                5.678f,   6.123f, 7.815f, 9.616355f};

} // namespace
} // namespace linkra

using linkra::array;
using linkra::row;
using linkra::single;

extern "C" {

// clang-format off
LINKRA_API int32_t Get_4X_D1(int32_t port, int32_t slave, int32_t number) { return single<int32_t>(row("Get_4X_D1"), port, slave, number); }
// The unsigned and signed forms share function code and length and differ only in the Decode
// column, so the register is read the same way and decoded differently.
LINKRA_API int32_t Get_4X_UnD1(int32_t port, int32_t slave, int32_t number) { return single<int32_t>(row("Get_4X_UnD1"), port, slave, number); }
LINKRA_API int32_t Get_3X_D1(int32_t port, int32_t slave, int32_t number) { return single<int32_t>(row("Get_3X_D1"), port, slave, number); }
LINKRA_API int32_t Get_3X_UnD1(int32_t port, int32_t slave, int32_t number) { return single<int32_t>(row("Get_3X_UnD1"), port, slave, number); }
// values must have room for the row's element count, 8 here and 16 for Get_4X_D16.
LINKRA_API int32_t Get_4X_D8(int32_t port, int32_t slave, int32_t number, int32_t* values) { return array(row("Get_4X_D8"), port, slave, number, values); }
LINKRA_API int32_t Get_4X_UnD8(int32_t port, int32_t slave, int32_t number, int32_t* values) { return array(row("Get_4X_UnD8"), port, slave, number, values); }
LINKRA_API int32_t Get_3X_D8(int32_t port, int32_t slave, int32_t number, int32_t* values) { return array(row("Get_3X_D8"), port, slave, number, values); }
LINKRA_API int32_t Get_3X_UnD8(int32_t port, int32_t slave, int32_t number, int32_t* values) { return array(row("Get_3X_UnD8"), port, slave, number, values); }
LINKRA_API int32_t Get_4X_D16(int32_t port, int32_t slave, int32_t number, int32_t* values) { return array(row("Get_4X_D16"), port, slave, number, values); }
// count is both the row's register count and its element count, for example 5 registers decoded
// into values[0..4].
LINKRA_API int32_t Get_4X_DX(int32_t port, int32_t slave, int32_t number, int32_t count, int32_t* values) { return array(row("Get_4X_DX"), port, slave, number, values, count); }
LINKRA_API int32_t Get_3X_DX(int32_t port, int32_t slave, int32_t number, int32_t count, int32_t* values) { return array(row("Get_3X_DX"), port, slave, number, values, count); }
// Each float takes two registers (field 2), so one request yields one element decoded from both
// words.
LINKRA_API float Get_4X_DR1(int32_t port, int32_t slave, int32_t number) { return single<float>(row("Get_4X_DR1"), port, slave, number); }
LINKRA_API float Get_3X_DR1(int32_t port, int32_t slave, int32_t number) { return single<float>(row("Get_3X_DR1"), port, slave, number); }
// 16 registers decoded as 8 floats into values; the return type is float, like the single-float
// reads.
LINKRA_API float Get_3X_DR8(int32_t port, int32_t slave, int32_t number, float* values) { return array(row("Get_3X_DR8"), port, slave, number, values); }
// The value to write travels in the request's field member, because the row's field is
// CallerValue.
LINKRA_API int32_t Set_4X_D1(int32_t port, int32_t slave, int32_t number, int32_t value) { return single<int32_t>(row("Set_4X_D1"), port, slave, number, value); }
// Sixteen bits come back as 2 data bytes, so bytes needs room for 2 elements.
LINKRA_API int32_t Get_0X_B16(int32_t port, int32_t slave, int32_t number, int32_t* bytes) { return array(row("Get_0X_B16"), port, slave, number, bytes); }
LINKRA_API int32_t Get_1X_B16(int32_t port, int32_t slave, int32_t number, int32_t* bytes) { return array(row("Get_1X_B16"), port, slave, number, bytes); }
// One bit is read, and one data byte is decoded as the result.
LINKRA_API int32_t Get_0X_Bit1(int32_t port, int32_t slave, int32_t number) { return single<int32_t>(row("Get_0X_Bit1"), port, slave, number); }
LINKRA_API int32_t Get_1X_Bit1(int32_t port, int32_t slave, int32_t number) { return single<int32_t>(row("Get_1X_Bit1"), port, slave, number); }
// The value written is fixed in the row, 0xFF00 here and 0x0000 for Rst_0X_Bit1, so neither
// function takes a value parameter.
LINKRA_API int32_t Set_0X_Bit1(int32_t port, int32_t slave, int32_t number) { return single<int32_t>(row("Set_0X_Bit1"), port, slave, number); }
LINKRA_API int32_t Rst_0X_Bit1(int32_t port, int32_t slave, int32_t number) { return single<int32_t>(row("Rst_0X_Bit1"), port, slave, number); }
// clang-format on

LINKRA_API int32_t Set_4X_D16(int32_t port, int32_t slave, int32_t number, int32_t v0, int32_t v1,
                              int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6,
                              int32_t v7, int32_t v8, int32_t v9, int32_t v10, int32_t v11,
                              int32_t v12, int32_t v13, int32_t v14, int32_t v15)
{
    // The sixteen arguments, packed in register order for the request's values pointer.
    const int32_t values[16] = {v0, v1, v2,  v3,  v4,  v5,  v6,  v7,
                                v8, v9, v10, v11, v12, v13, v14, v15};
    // runOperation needs somewhere to write; the result is its return value.
    int32_t out[1];
    return linkra::runOperation<int32_t>(
        row("Set_4X_D16"), {port, slave, linkra::wireAddress(number), 0, values}, out);
}

// Both integer arguments are ignored, and neither the port nor the serial layer is touched.
LINKRA_API float Get_FuD(int32_t, int32_t, float* values)
{
    // A null buffer yields the failure code, converted to float to fit the return type.
    if (!values) return static_cast<float>(LINKRA_COMM_FAIL);
    for (int k = 0; k < 8; ++k)
        values[k] = linkra::FuDValues[k];
    // Returns the first of the eight, 1.11223f.
    return values[0];
}

} // extern "C"
