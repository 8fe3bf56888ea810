// Conversions between engineering values and register values by the number
// of decimals of the main (1) or auxiliary (2) input. Each reads the scaling
// selectors at the moment of the call and gives no result when the input is
// linear (type 14 or more) and its decimal point lies outside 0..4.
#pragma once

#include <cstdint>
#include <optional>

// x times 10^k, formed in double precision and rounded to single.
std::optional<float> ToRaw1(float x);
std::optional<float> ToRaw2(float x);

// n divided by 10^k, formed in double precision and rounded to single.
std::optional<float> ToEng1(int32_t n);
std::optional<float> ToEng2(int32_t n);

// The number of decimals k of an input of the given type and decimal point
// under the current temperature unit; empty when the input has no scaling.
std::optional<int> inputDecimals(int32_t inputType, int32_t decimalPoint);
