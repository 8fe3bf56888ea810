// One row per operation: what to send, how to transact, how to decode. One routine runs them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "modbus_transact.h"

namespace linkra {

// How the elements of an accepted reply are decoded (k counts elements from 0).
enum class Decode : uint8_t {
    Signed,       // register word k, signed
    Unsigned,     // register word k, unsigned
    Float,        // the float of register words 2k (low half) and 2k + 1 (high half)
    DataByte,     // data byte k of a bit read
    Echo,         // the value echoed by a single write
    ReplyByte4,   // reply byte 4 (the high byte of an echoed coil value)
    FunctionCode, // the reply's function code
    Minutes,      // words 2k (high half) and 2k + 1 as signed milliseconds, in whole minutes
};

// Field values that the caller supplies instead of the row.
constexpr int32_t CallerCount = -1; // a counted read: quantity and elements are the count
constexpr int32_t CallerValue = -2; // a single write: the value to write

constexpr int32_t MaxCount = 64; // registers of the longest counted read

struct OperationRow {
    const char* name;
    uint8_t function;
    int32_t field;         // quantity or value sent, or CallerCount / CallerValue
    TransactParams params; // counted reads: ReplyLength is filled in from the count
    Decode decode;
    int32_t elements; // elements decoded into the output; counted reads: the count
};

// What the caller of one row passes.
struct OperationCall {
    int32_t port;
    int32_t slave;
    int32_t address;       // wire address, low 16 bits sent
    int32_t field;         // the count or value where the row asks for one
    const int32_t* values; // function 16: the register values to write
};

// Runs `row` once. On acceptance decodes its elements into `out`; on failure writes the
// failure result (COMM_FAIL or the row's mismatch result) into each of them. Returns element
// 0. A null `out` or a count outside 1..MaxCount sends nothing and returns COMM_FAIL.
template <class T> T runOperation(const OperationRow& row, const OperationCall& call, T* out);

// The wire address of a 1-based reference number (number - 1, modulo 2^32).
constexpr int32_t wireAddress(int32_t number)
{
    return static_cast<int32_t>(static_cast<uint32_t>(number) - 1u);
}

// The row called `name`; a name not in the table does not compile where used as a constant.
template <size_t N>
constexpr const OperationRow& findRow(const OperationRow (&rows)[N], std::string_view name)
{
    for (const OperationRow& row : rows)
        if (name == row.name) return row;
    throw "no operation of that name";
}

} // namespace linkra
