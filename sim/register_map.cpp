#include "register_map.h"

#include <algorithm>
#include <array>

namespace sim {

const std::vector<Block> kBlocks = {
    {"ModeCoils", Table::Coils, 1, 16},
    {"StatusInputs", Table::DiscreteInputs, 1, 16},
    {"ProcessValues", Table::InputRegisters, 1, 16},
    {"ActivePid", Table::InputRegisters, 33, 40},
    {"ProgramStatus", Table::InputRegisters, 0x1001, 0x1010},
    {"OperatorRegisters", Table::HoldingRegisters, 1, 8},
    {"AlarmSettings", Table::HoldingRegisters, 0x101, 0x110},
    {"ConfigRegisterMap", Table::HoldingRegisters, 0x1001, 0x1070},
    {"PidParameters", Table::HoldingRegisters, 0x1101, 0x1110},
    {"OutputLimitGroups", Table::HoldingRegisters, 0x1201, 0x1260},
    {"PidGroupTable", Table::HoldingRegisters, 0x1401, 0x1420},
    {"CurveSettings", Table::HoldingRegisters, 0x2001, 0x2010},
    {"CurveSegments", Table::HoldingRegisters, 0x2011, 0x20D0},
};

namespace {

struct Default {
    int ref;
    int value;
};

// Factory settings of the holding registers that are not 0: a K thermocouple
// in degrees Celsius with one decimal, so 1000 means 100.0.
// clang-format off
constexpr Default kDefaults[] = {
    // operator registers: SV1 100.0, SV2 50.0
    {3, 1000},
    {4, 500},
    // alarm 1 upper limit 140.0, alarm 2 lower deviation 10.0, hysteresis 1.0 each
    {0x101, 1400},
    {0x102, 10},
    {0x104, 100},
    {0x105, 10},
    // instrument: panel keys offer everything, program mode, filter 1.0 s
    {0x1002, 2},
    {0x1003, 2},
    {0x1004, 2},
    {0x1005, 1},
    {0x1007, 10},
    // set-point and display limits -200.0 .. 1300.0 (the K range), one decimal
    {0x100A, 13000},
    {0x100B, -2000},
    {0x100E, 13000},
    {0x100F, -2000},
    {0x1010, 1},
    {0x1019, 13000},
    {0x101A, -2000},
    {0x101B, 1},
    // outputs 1 and 2: relay, 0.0 .. 100.0 %
    {0x1029, 1},
    {0x102C, 1000},
    {0x1031, 1},
    {0x1034, 1000},
    // retransmission of PV over -200.0 .. 1300.0
    {0x103A, 13000},
    {0x103B, -2000},
    // the controller's own line: 19200 bit/s, even parity, address 1
    {0x103D, 2},
    {0x103E, 2},
    {0x103F, 1},
    // alarm types: 1 upper limit, 4 lower deviation; slave SV register 3
    {0x1041, 1},
    {0x1042, 4},
    {0x1046, 3},
    // main input correction points (the correction itself is off): a straight
    // line from 2.500 to 20.000 electrical onto 125.0 to 1000.0
    {0x1049, 2500}, {0x104A, 1250},
    {0x104B, 5000}, {0x104C, 2500},
    {0x104D, 7500}, {0x104E, 3750},
    {0x104F, 10000}, {0x1050, 5000},
    {0x1051, 12500}, {0x1052, 6250},
    {0x1053, 15000}, {0x1054, 7500},
    {0x1055, 17500}, {0x1056, 8750},
    {0x1057, 20000}, {0x1058, 10000},
    // valve: full travel 30.0 s, dead band 2.0 %
    {0x1059, 300},
    {0x105C, 20},
    // network: 192.168.1.200, mask 255.255.255.0, gateway 192.168.1.1
    {0x1060, 192},
    {0x1061, 168},
    {0x1062, 1},
    {0x1063, 200},
    {0x1064, 255},
    {0x1065, 255},
    {0x1066, 255},
    {0x1067, 0},
    {0x1068, 192},
    {0x1069, 168},
    {0x106A, 1},
    {0x106B, 1},
    // PID parameters: band 30.0, integral 240 s, derivative 60.0 s, hysteresis
    // 0.5, cycle 20.0 s for both outputs; filter 5, overshoot suppression 1.0
    {0x1101, 300},
    {0x1102, 240},
    {0x1103, 600},
    {0x1104, 5},
    {0x1105, 200},
    {0x1106, 300},
    {0x1107, 240},
    {0x1108, 600},
    {0x1109, 5},
    {0x110A, 200},
    {0x110C, 5},
    {0x110F, 10},
    {0x1110, 10},
    // curve 0: wait deviation 5.0, time unit seconds, 3 segments, run once,
    // start from PV, keep controlling at the last SV at the end
    {0x2002, 50},
    {0x2003, 2},
    {0x2004, 3},
    {0x2005, 1},
    {0x2008, 1},
    // heat to 150.0 in 30 s, hold 30 s, cool to 50.0 in 30 s
    {0x2011, 1500},
    {0x2012, 30},
    {0x2019, 1500},
    {0x201A, 30},
    {0x2021, 500},
    {0x2022, 30},
};
// clang-format on

// Blocks of equal groups: `count` groups of `values.size()` registers from `first`.
struct GroupDefault {
    int first;
    int count;
    std::array<int, 6> values;
    int size;
};

constexpr GroupDefault kGroupDefaults[] = {
    // five PID groups: P1 30, I1 240, D1 60.0, P2 30, I2 240, D2 60.0
    {0x1401, 5, {30, 240, 600, 30, 240, 600}, 6},
    // twenty output-limit groups: temperature 0, upper 100 %, lower 0 %, PID group 0
    {0x1202, 20, {0, 100, 0, 0}, 4},
};

int highestRef(Table table)
{
    int last = 0;
    for (const Block& b : kBlocks)
        if (b.table == table) last = std::max(last, b.last);
    return last;
}

} // namespace

RegisterMap::RegisterMap()
    : coils_(highestRef(Table::Coils)), inputs_(highestRef(Table::DiscreteInputs)),
      inputRegisters_(highestRef(Table::InputRegisters)),
      holdingRegisters_(highestRef(Table::HoldingRegisters))
{
    mapping_.nb_bits = static_cast<int>(coils_.size());
    mapping_.nb_input_bits = static_cast<int>(inputs_.size());
    mapping_.nb_input_registers = static_cast<int>(inputRegisters_.size());
    mapping_.nb_registers = static_cast<int>(holdingRegisters_.size());
    mapping_.tab_bits = coils_.data();
    mapping_.tab_input_bits = inputs_.data();
    mapping_.tab_input_registers = inputRegisters_.data();
    mapping_.tab_registers = holdingRegisters_.data();

    for (const Default& d : kDefaults)
        setValue(Table::HoldingRegisters, d.ref, d.value);
    for (const GroupDefault& g : kGroupDefaults)
        for (int i = 0; i < g.count * g.size; ++i)
            setValue(Table::HoldingRegisters, g.first + i, g.values[i % g.size]);
}

bool RegisterMap::contains(Table table, int first, int count)
{
    auto inBlock = [table](int ref) {
        return std::any_of(kBlocks.begin(), kBlocks.end(), [&](const Block& b) {
            return b.table == table && ref >= b.first && ref <= b.last;
        });
    };
    if (count < 1) return false;
    for (int ref = first; ref < first + count; ++ref)
        if (!inBlock(ref)) return false;
    return true;
}

bool RegisterMap::bit(Table table, int ref) const
{
    const auto& bits = table == Table::Coils ? coils_ : inputs_;
    return bits.at(ref - 1) != 0;
}

void RegisterMap::setBit(Table table, int ref, bool on)
{
    auto& bits = table == Table::Coils ? coils_ : inputs_;
    bits.at(ref - 1) = on ? 1 : 0;
}

int16_t RegisterMap::value(Table table, int ref) const
{
    const auto& regs = table == Table::InputRegisters ? inputRegisters_ : holdingRegisters_;
    return static_cast<int16_t>(regs.at(ref - 1));
}

void RegisterMap::setValue(Table table, int ref, int value)
{
    auto& regs = table == Table::InputRegisters ? inputRegisters_ : holdingRegisters_;
    regs.at(ref - 1) = static_cast<uint16_t>(value);
}

} // namespace sim
