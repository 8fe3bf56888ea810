// How an operator's entry becomes the value of a holding register, and how a
// register value read back becomes the text of its label: one coding per
// entry of every window, run by one routine each way. The scaled codings read
// the scaling selectors at the moment of the call.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// The codings. Each is a row of the table in coding.cpp; "single" is a
// number held in single precision, "half to even" rounds 2.5 to 2.
enum class ParamCoding : uint8_t {
    // The code that begins a list's text ("3:偏差带等待 " and a typed "3"
    // send 3): the leading number, half to even. Its text is the list's.
    Code,
    // The leading number, half to even; shown in decimal.
    Plain,
    // The leading number in single, its fraction cut toward zero (30.7
    // sends 30); shown in decimal.
    Truncated,
    // The leading number in single times 10 in double (0.15 sends 2, 1.15
    // sends 11); shown with one decimal (300 shows 30.0).
    Tenths,
    // The leading number times 10, both in double (1.15 sends 12); shown as
    // the shortest text (300 shows 30).
    TenthsDouble,
    // The leading number times 100 in double; shown as the shortest text of
    // the register over 100 (the valve limits, which no window writes).
    Hundredths,
    // The leading number in single times 10, the product held in single as
    // a main input with one decimal forms it (45.5 sends 455); shown as the
    // shortest text.
    TenthsAsScaled,
    // A complete number only (12abc sends nothing) in single, by ToRaw1;
    // shown as ToEng1 in single.
    MainScaled,
    // The leading number in single by ToRaw1; shown as ToEng1 in single.
    MainScaledLeading,
    // The leading number in single by ToRaw2; shown as ToEng2 in single.
    AuxScaled,
    // The leading number made whole (half to even) first, then by ToRaw1
    // (3276.7 is 3277 before the scaling); shown as ToEng1 made whole.
    WholeMainScaled,
    // The leading number times the electrical factor in double; shown as the
    // register over the factor of the main input type, in single.
    Electrical,
};

// The register value that `entry` writes. Empty when nothing is to be
// written: a text the coding does not take, a scaling without a valid
// decimal point, or a value outside -32768..32767, which a holding register
// cannot hold (the link would send its low 16 bits, another number).
// `electricalScale` is the Electrical factor; 0 takes the one that the main
// input type gives now.
std::optional<int16_t> registerValue(ParamCoding coding, QStringView entry,
                                     int32_t electricalScale = 0);

// The number that `entry` stands for in register units, before it is made
// whole and checked against the register's range; empty as registerValue
// for a text or a scaling it does not take.
std::optional<double> registerNumber(ParamCoding coding, QStringView entry,
                                     int32_t electricalScale = 0);

// The text of register value `raw` read from the controller. Empty when the
// label keeps its text: a scaling without a valid decimal point, or a Code,
// whose texts are its list's.
std::optional<QString> registerText(ParamCoding coding, int32_t raw);

// The engineering value of register value `raw`: the register over the
// coding's factor (ToEng1 and ToEng2 for the scaled codings), in double.
// Empty for a scaling without a valid decimal point.
std::optional<double> engineeringValue(ParamCoding coding, int32_t raw);

// engineeringValue made whole (half to even): the values the program and
// output-limit pages keep. Empty without a scaling.
std::optional<int32_t> wholeValue(ParamCoding coding, int32_t raw);

// The Electrical factor: 100 while the main input is a millivolt type (20
// to 23), else 1000.
int32_t electricalFactor(int32_t inputType);

// The scaling selectors that the coding's text depends on, with the value:
// the same key again shows the same text.
struct RegisterTextKey {
    int32_t raw = 0, tempUnit = 0, inputType = 0, decimalPoint = 0;
    bool operator==(const RegisterTextKey&) const = default;
};
RegisterTextKey registerTextKey(ParamCoding coding, int32_t raw);
