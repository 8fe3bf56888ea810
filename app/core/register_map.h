// The controller's registers as the station reads and writes them, each
// stated once: every block with its first register and the count one read
// takes, and every register that the poller decodes or a window shows or
// writes, with its number, coding, range and name. Numbers are the 1-based
// reference numbers the link takes; the poller, the pages, the
// configuration window, the main window's status panel and commands, the
// recorder and the trend windows read them from here. The tests do not: the numbers they
// expect are the controller's own, written out, so that a slip in this map
// shows as a failing test.
#pragma once

#include "core/coding.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace regmap {

// The entries a register takes, both bounds included: tested on the number
// as typed (Entry) or on its register value before it is made whole
// (RegisterUnits).
struct Range {
    enum class Of : uint8_t { Entry, RegisterUnits };
    double low = 0, high = 0;
    Of of = Of::Entry;
};

struct Register {
    int32_t number;
    ParamCoding coding; // how an entry is written and a value read is shown
    const char* name;
    std::optional<Range> range = std::nullopt;
};

// The registers one read takes: `count` from `first`. `registers` are those
// of the block that the station decodes, shows or writes, in number order.
struct Block {
    int32_t first;
    int32_t count;
    std::span<const Register> registers;

    // The element of a read buffer that register `number` lands in.
    constexpr int element(int32_t number) const { return number - first; }
    constexpr bool contains(int32_t number) const
    {
        return number >= first && number < first + count;
    }
};

// The register of `registers` (of a block, or the fields of a group) named
// `name`. Found while compiling, never at run time: a name they lack does
// not compile.
consteval const Register& named(std::span<const Register> registers, std::string_view name)
{
    for (const Register& r : registers)
        if (name == r.name) return r;
    throw "no register of this name";
}
consteval const Register& named(const Block& block, std::string_view name)
{
    return named(block.registers, name);
}

// True when every register of `block` lies inside it, in rising order.
// Meant for static_assert.
consteval bool wellFormed(const Block& block)
{
    int32_t last = block.first - 1;
    for (const Register& r : block.registers) {
        if (r.number <= last || r.number >= block.first + block.count) return false;
        last = r.number;
    }
    return true;
}

// True when `reads` follow one another from the first register of `block`
// to its last, without gap or overlap. Meant for static_assert.
consteval bool tiles(const Block& block, std::span<const Block> reads)
{
    int32_t next = block.first;
    for (const Block& read : reads) {
        if (read.first != next || read.count <= 0) return false;
        next += read.count;
    }
    return next == block.first + block.count;
}

// A block of `groups` groups of the same fields, one after the other from
// `first`, each group `stride` registers long.
struct GroupedBlock {
    int32_t first;
    int groups;
    int stride;
    std::span<const Register> fields; // number: the field's offset in its group

    // Field `field` (one of `fields`) of group `group` (1-based).
    constexpr Register at(int group, const Register& field) const
    {
        Register r = field;
        r.number = first + stride * (group - 1) + field.number;
        return r;
    }
    // The field of that name, found as `named` finds it.
    consteval const Register& field(std::string_view name) const { return named(fields, name); }
};

// ---------------------------------------------------------------- the map

using enum ParamCoding;
using Of = Range::Of;

// Input registers 1..16, into In3X and PVarr.
inline constexpr Register kProcessValueRegisters[] = {
    {1, MainScaled, "PV"},          {2, Tenths, "OP"},
    {3, MainScaled, "SV"},          {4, MainScaled, "PV1"},
    {5, AuxScaled, "PV2"},          {6, MainScaled, "SV1"},
    {7, MainScaled, "SV2"},         {8, Plain, "Alarm1Type"},
    {9, Plain, "Alarm2Type"},       {12, Hundredths, "ValveUpper"},
    {13, Hundredths, "ValveLower"}, {14, Tenths, "Target"},
};
inline constexpr Block kProcessValues{1, 16, kProcessValueRegisters};

// Input registers 33..40, into In3X33, made whole in place.
inline constexpr Register kActivePidRegisters[] = {
    {33, Plain, "Group"},   {34, MainScaled, "P1"}, {35, Plain, "I1"},  {36, Tenths, "D1"},
    {37, MainScaled, "P2"}, {38, Plain, "I2"},      {39, Tenths, "D2"},
};
inline constexpr Block kActivePid{33, 8, kActivePidRegisters};

// Input registers 4097..4112, into In3X4097, made whole in place.
inline constexpr Register kProgramStatusRegisters[] = {
    {4097, Plain, "RunState"},   {4098, MainScaled, "TargetPV"}, {4099, MainScaled, "TargetSV"},
    {4100, Plain, "Segment"},    {4101, Plain, "SegmentLeft"},   {4102, Plain, "ProgramLeft"},
    {4103, Plain, "CyclesDone"}, {4104, Plain, "Waiting"},       {4105, Plain, "SegmentCycles"},
};
inline constexpr Block kProgramStatus{4097, 16, kProgramStatusRegisters};

// Holding registers 1..8, into Hold4X and Hold4XVal; the main window
// writes them. SV1 and SV2 are checked in register units, OP as typed.
inline constexpr Register kOperatorRegisterList[] = {
    {2, TenthsDouble, "OP", Range{0, 100}},
    {3, MainScaledLeading, "SV1", Range{-10000, 30000, Of::RegisterUnits}},
    {4, MainScaledLeading, "SV2", Range{-10000, 30000, Of::RegisterUnits}},
    {5, Plain, "Unused5"},
    {6, Code, "SegmentJump"},
    {7, Code, "CurrentCurve"},
    {8, Code, "ProgramCommand"},
};
inline constexpr Block kOperatorRegisters{1, 8, kOperatorRegisterList};

// Holding registers 0x1101..0x1110: read by the poller into Hold4353Val,
// written by the PID-parameter page.
inline constexpr Register kPidParameterRegisters[] = {
    {0x1101, MainScaledLeading, "P1"},
    {0x1102, Truncated, "I1"},
    {0x1103, TenthsAsScaled, "D1"},
    {0x1104, MainScaledLeading, "Hysteresis1"},
    {0x1105, TenthsAsScaled, "Cycle1"},
    {0x1106, MainScaledLeading, "P2"},
    {0x1107, Truncated, "I2"},
    {0x1108, TenthsAsScaled, "D2"},
    {0x1109, MainScaledLeading, "Hysteresis2"},
    {0x110A, TenthsAsScaled, "Cycle2"},
    {0x110B, MainScaledLeading, "DeadBand"},
    {0x110C, Truncated, "DerivativeFilter"},
    {0x110D, Truncated, "DualPidMode"},
    {0x110E, Truncated, "DualPidSwitch"},
    {0x110F, TenthsAsScaled, "OvershootUp"},
    {0x1110, TenthsAsScaled, "OvershootDown"},
};
inline constexpr Block kPidParameters{0x1101, 16, kPidParameterRegisters};

// Holding registers 0x101..0x110 (the page reads 16, shows 8).
inline constexpr Register kAlarmRegisters[] = {
    {0x101, MainScaledLeading, "Alarm1Value"},
    {0x102, MainScaledLeading, "Alarm1Hysteresis"},
    {0x103, Truncated, "Alarm1Delay"},
    {0x104, MainScaledLeading, "Alarm2Value"},
    {0x105, MainScaledLeading, "Alarm2Hysteresis"},
    {0x106, Truncated, "Alarm2Delay"},
    {0x107, AuxScaled, "HeaterBreakValue"},
    {0x108, TenthsAsScaled, "HeaterBreakOutput"},
};
inline constexpr Block kAlarmSettings{0x101, 16, kAlarmRegisters};

// Holding registers 0x1401..0x1420: five groups of six fields (the read
// takes the two registers after them as well).
inline constexpr Register kPidGroupFields[] = {
    {0, Truncated, "P1"}, {1, Truncated, "I1"}, {2, TenthsAsScaled, "D1"},
    {3, Truncated, "P2"}, {4, Truncated, "I2"}, {5, TenthsAsScaled, "D2"},
};
inline constexpr GroupedBlock kPidGroups{0x1401, 5, 6, kPidGroupFields};
inline constexpr Block kPidGroupBlock{kPidGroups.first, 32, {}};

// Holding registers 0x1201..0x1260: the enable, then twenty groups of four
// fields (read as 64 registers and 32 more, the last 15 unused).
inline constexpr Register kLimitGroupEnable{0x1201, Code, "Enable"};
inline constexpr Register kLimitGroupFields[] = {
    {0, WholeMainScaled, "Temperature", Range{-10000, 30000}},
    {1, Plain, "Upper", Range{0, 100}},
    {2, Plain, "Lower", Range{0, 100}},
    {3, Plain, "PidGroup", Range{0, 5}},
};
inline constexpr GroupedBlock kLimitGroups{0x1202, 20, 4, kLimitGroupFields};
inline constexpr Block kLimitGroupFirstRead{kLimitGroupEnable.number, 64, {}};
inline constexpr Block kLimitGroupSecondRead{kLimitGroupEnable.number + 64, 32, {}};

// Holding registers 0x2001..0x2010: the twelve settings of the current
// curve (the read takes 16).
inline constexpr Register kCurveSettingRegisters[] = {
    {0x2001, Code, "WaitType"},   {0x2002, MainScaledLeading, "WaitDeviation"},
    {0x2003, Code, "TimeUnit"},   {0x2004, Plain, "Segments"},
    {0x2005, Plain, "Runs"},      {0x2006, Code, "PowerFailure"},
    {0x2007, Code, "StartValue"}, {0x2008, Code, "EndOutput"},
    {0x2009, Plain, "LoopCount"}, {0x200A, Plain, "LoopFirst"},
    {0x200B, Plain, "LoopLast"},  {0x200C, Code, "ThirdRow"},
};
inline constexpr Block kCurveSettings{0x2001, 16, kCurveSettingRegisters};

// Holding registers 0x2011..0x20D0: 24 segments of eight registers, six
// fields used; uploaded in three reads of 64.
inline constexpr Register kSegmentFields[] = {
    {0, WholeMainScaled, "Temperature", Range{-10000, 30000}},
    {1, Plain, "Time", Range{0, 999}},
    {2, Plain, "IO", Range{0, 1}},
    {3, Plain, "PidGroup", Range{0, 5}},
    {4, Plain, "LimitGroup", Range{0, 20}},
    {5, Plain, "NAlm", Range{0, 1}},
};
inline constexpr GroupedBlock kCurveSegments{0x2011, 24, 8, kSegmentFields};
inline constexpr int32_t kSegmentReadCount = 64;

// Holding registers 0x1001..0x1070: the configuration, read in four and
// written one register at a time. Register n is parameter n - kConfigBase:
// the index of its row's controls and of its value in the configuration
// window's buffer.
inline constexpr Register kConfigurationRegisters[] = {
    // The instrument's functions
    {0x1001, Code, "KeyLock"},
    {0x1002, Code, "PanelAutoManual"},
    {0x1003, Code, "PanelProgram"},
    {0x1004, Code, "PanelSv"},
    {0x1005, Code, "ProgramMode"},
    {0x1006, Code, "TempUnit"},
    {0x1007, Tenths, "InputFilter"},
    {0x1008, Code, "ControlMode"},
    {0x1009, Code, "PidAlgorithm"},
    {0x100A, MainScaledLeading, "SvHigh"},
    {0x100B, MainScaledLeading, "SvLow"},
    // The main input
    {0x100D, Code, "InputType1"},
    {0x100E, MainScaled, "DisplayHigh1"},
    {0x100F, MainScaled, "DisplayLow1"},
    {0x1010, Code, "DecimalPoint1"},
    {0x1011, Code, "InputFault1"},
    {0x1012, Tenths, "FaultOutput1"},
    {0x1013, MainScaled, "Offset1"},
    {0x1014, Code, "ColdJunction"},
    {0x1015, Code, "Multipoint"},
    // The auxiliary input
    {0x1017, Code, "AuxFunction"},
    {0x1018, Code, "InputType2"},
    {0x1019, AuxScaled, "DisplayHigh2"},
    {0x101A, AuxScaled, "DisplayLow2"},
    {0x101B, Code, "DecimalPoint2"},
    {0x101C, Code, "InputFault2"},
    {0x101D, Tenths, "FaultOutput2"},
    {0x101E, AuxScaled, "Offset2"},
    // The dual-sensor switch points and the digital inputs
    {0x1021, MainScaled, "SensorSwitchUpper"},
    {0x1022, MainScaled, "SensorSwitchLower"},
    {0x1025, Code, "DigitalInput1"},
    {0x1026, Code, "DigitalInput2"},
    {0x1027, Plain, "SoftStartTime"},
    // Control output 1, output 2 and the retransmission
    {0x1029, Code, "Output1Type"},
    {0x102A, Code, "Output1Direction"},
    {0x102B, Code, "Output1Signal"},
    {0x102C, Tenths, "Output1Upper"},
    {0x102D, Tenths, "Output1Lower"},
    {0x1031, Code, "Output2Type"},
    {0x1032, Code, "Output2Direction"},
    {0x1033, Code, "Output2Signal"},
    {0x1034, Tenths, "Output2Upper"},
    {0x1035, Tenths, "Output2Lower"},
    {0x1039, Code, "RetransmitSignal"},
    {0x103A, MainScaled, "RetransmitUpper"},
    {0x103B, MainScaled, "RetransmitLower"},
    {0x103C, Code, "RetransmitSource"},
    // The controller's serial interface
    {0x103D, Code, "BaudRate"},
    {0x103E, Code, "Parity"},
    {0x103F, Plain, "Address"},
    {0x1040, Plain, "ReplyDelay"},
    // Alarms and the set-point ramp
    {0x1041, Code, "Alarm1Type"},
    {0x1042, Code, "Alarm2Type"},
    {0x1043, Code, "PowerOnAlarm"},
    {0x1044, Code, "RelayMode"},
    {0x1045, MainScaled, "SvRampRate"},
    {0x1046, Plain, "SlaveSvRegister"},
    // The eight correction points, each an electrical value and its display value
    {0x1049, Electrical, "Point1Electrical"},
    {0x104A, MainScaled, "Point1Display"},
    {0x104B, Electrical, "Point2Electrical"},
    {0x104C, MainScaled, "Point2Display"},
    {0x104D, Electrical, "Point3Electrical"},
    {0x104E, MainScaled, "Point3Display"},
    {0x104F, Electrical, "Point4Electrical"},
    {0x1050, MainScaled, "Point4Display"},
    {0x1051, Electrical, "Point5Electrical"},
    {0x1052, MainScaled, "Point5Display"},
    {0x1053, Electrical, "Point6Electrical"},
    {0x1054, MainScaled, "Point6Display"},
    {0x1055, Electrical, "Point7Electrical"},
    {0x1056, MainScaled, "Point7Display"},
    {0x1057, Electrical, "Point8Electrical"},
    {0x1058, MainScaled, "Point8Display"},
    // Valve-position control
    {0x1059, TenthsDouble, "ValveTravelTime"},
    {0x105A, TenthsDouble, "ValveMinimumOn"},
    {0x105B, Code, "ValveOpenCircuit"},
    {0x105C, TenthsDouble, "ValveDeadBand"},
    // The Modbus TCP interface, one octet per register
    {0x105F, Code, "ModbusTcp"},
    {0x1060, Plain, "Ip1"},
    {0x1061, Plain, "Ip2"},
    {0x1062, Plain, "Ip3"},
    {0x1063, Plain, "Ip4"},
    {0x1064, Plain, "Subnet1"},
    {0x1065, Plain, "Subnet2"},
    {0x1066, Plain, "Subnet3"},
    {0x1067, Plain, "Subnet4"},
    {0x1068, Plain, "Gateway1"},
    {0x1069, Plain, "Gateway2"},
    {0x106A, Plain, "Gateway3"},
    {0x106B, Plain, "Gateway4"}};
inline constexpr Block kConfiguration{0x1001, 112, kConfigurationRegisters};
inline constexpr Block kConfigurationReads[] = {
    // The instrument's functions
    {0x1001, 32, {}},
    {0x1021, 32, {}},
    {0x1041, 32, {}},
    {0x1061, 16, {}}};
inline constexpr int32_t kConfigBase = kConfiguration.first - 1;
constexpr int configIndex(int32_t number)
{
    return number - kConfigBase;
}

// The scaling selectors: their values set how the scaled registers read,
// so a write to one of them has the scaling block read again.
inline constexpr const Register& kTempUnit = named(kConfiguration, "TempUnit");
inline constexpr const Register& kInputType1 = named(kConfiguration, "InputType1");
inline constexpr const Register& kDecimalPoint1 = named(kConfiguration, "DecimalPoint1");
inline constexpr const Register& kInputType2 = named(kConfiguration, "InputType2");
inline constexpr const Register& kDecimalPoint2 = named(kConfiguration, "DecimalPoint2");
inline constexpr const Register* kScalingSelectors[] = {&kTempUnit, &kInputType1, &kDecimalPoint1,
                                                        &kInputType2, &kDecimalPoint2};

// True when `reg` is one of the scaling selectors. Asked of the map's own
// registers, not of copies: the program status's input registers bear the
// same numbers as these holding registers.
constexpr bool selectsScaling(const Register& reg)
{
    for (const Register* selector : kScalingSelectors)
        if (selector == &reg) return true;
    return false;
}

// Holding registers 0x1006..0x1025 into CfgReg: 32 from the unit, the input
// types and decimal points at these elements.
inline constexpr Block kScalingBlock{kTempUnit.number, 32, {}};
inline constexpr int kTempUnitElement = kScalingBlock.element(kTempUnit.number);
inline constexpr int kInType1Element = kScalingBlock.element(kInputType1.number);
inline constexpr int kDot1Element = kScalingBlock.element(kDecimalPoint1.number);
inline constexpr int kInType2Element = kScalingBlock.element(kInputType2.number);
inline constexpr int kDot2Element = kScalingBlock.element(kDecimalPoint2.number);

static_assert(wellFormed(kConfiguration) && tiles(kConfiguration, kConfigurationReads));
static_assert(std::ranges::all_of(kScalingSelectors, [](const Register* s) {
    return kScalingBlock.contains(s->number);
}));

// Coils 1..16 and status inputs 1..16, each read as two bytes from 1; the
// poller keeps bits 1..8 of each as 0/1, in CoilSt and DinSt. A bit is a
// register of one of these blocks, Plain as it is shown.
inline constexpr int32_t kFirstBit = 1;

// The controller's modes; the main window toggles them.
inline constexpr Register kModeCoilList[] = {
    {1, Plain, "Manual"},  {2, Plain, "ProgramRun"}, {3, Plain, "Sv2Selected"},
    {4, Plain, "Standby"}, {7, Plain, "AutoTune"},
};
inline constexpr Block kModeCoils{kFirstBit, 16, kModeCoilList};

// The alarm outputs, the digital inputs and the sensor faults.
inline constexpr Register kStatusInputList[] = {
    {1, Plain, "Alarm1Output"}, {2, Plain, "Alarm2Output"}, {3, Plain, "DI1"},
    {4, Plain, "DI2"},          {5, Plain, "PV1Open"},      {6, Plain, "PV1Short"},
    {7, Plain, "PV2Open"},      {8, Plain, "PV2Short"},
};
inline constexpr Block kStatusInputs{kFirstBit, 16, kStatusInputList};

static_assert(wellFormed(kProcessValues) && wellFormed(kActivePid) && wellFormed(kProgramStatus));
static_assert(wellFormed(kOperatorRegisters) && wellFormed(kPidParameters));
static_assert(wellFormed(kAlarmSettings) && wellFormed(kCurveSettings));
static_assert(wellFormed(kModeCoils) && wellFormed(kStatusInputs));

// ---------------------------------------------------------------- use

// The register value that `entry` writes to `reg`: by its coding, and empty
// as registerValue is, or when the entry lies outside the register's range.
std::optional<int16_t> checkedValue(const Register& reg, QStringView entry,
                                    int32_t electricalScale = 0);

// Writes checkedValue through WriteHolding; false, with nothing sent, when
// it is empty.
bool write(const Register& reg, QStringView entry, int32_t electricalScale = 0);

// True when x lies in the range of `reg` (a register without one takes any).
bool inRange(const Register& reg, double x);

} // namespace regmap
