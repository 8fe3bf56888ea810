#pragma once
#include <cstdint>
#include <modbus/modbus.h>
#include <vector>

namespace sim {

// The four Modbus tables. Reference numbers are 1-based (the wire address
// is the number minus one), as the station passes them.
enum class Table { Coils, DiscreteInputs, InputRegisters, HoldingRegisters };

// One block of the controller's register map.
struct Block {
    const char* name;
    Table table;
    int first; // reference numbers, inclusive
    int last;
};

// Every block the station reads or writes; anything else is an illegal address.
extern const std::vector<Block> kBlocks;

// Reference numbers of the registers the process works with.
namespace reg {
// holding registers
constexpr int ManualOutput = 2; // output in manual, 0.1 %
constexpr int Sv1 = 3;
constexpr int Sv2 = 4;
constexpr int SegmentJump = 6;
constexpr int CurrentCurve = 7;
constexpr int ProgramCommand = 8;
constexpr int Alarm1Value = 0x101; // then hysteresis, delay; alarm 2 three further on
constexpr int TempUnit = 0x1006;
constexpr int InType1 = 0x100D;
constexpr int Dot1 = 0x1010;
constexpr int PvOffset1 = 0x1013;
constexpr int InType2 = 0x1018;
constexpr int Dot2 = 0x101B;
constexpr int PvOffset2 = 0x101E;
constexpr int OutputUpper = 0x102C; // 0.1 %
constexpr int OutputLower = 0x102D;
constexpr int Alarm1Type = 0x1041;
constexpr int Alarm2Type = 0x1042;
constexpr int PidParameters = 0x1101;
constexpr int PidGroups = 0x1401;
constexpr int CurveSettings = 0x2001;
constexpr int CurveSegments = 0x2011;
constexpr int CurveEnd = 0x20D0;
// input registers
constexpr int Pv = 1;
constexpr int ActivePid = 33;
constexpr int ProgramStatus = 0x1001;
// coils
constexpr int Manual = 1;
constexpr int ProgramRun = 2;
constexpr int Sv2Selected = 3;
constexpr int Standby = 4;
} // namespace reg

// The controller's four tables, sized to the highest block, with the
// factory defaults. The storage is laid out the way libmodbus's server
// expects, so mapping() hands it to modbus_reply without copying.
class RegisterMap {
public:
    RegisterMap();

    // True when every one of `count` items from reference `first` lies in a block.
    static bool contains(Table table, int first, int count);

    bool bit(Table table, int ref) const;
    void setBit(Table table, int ref, bool on);
    int16_t value(Table table, int ref) const;
    void setValue(Table table, int ref, int value); // stores the low 16 bits

    // Holding and input register shorthands.
    int16_t holding(int ref) const { return value(Table::HoldingRegisters, ref); }
    void setInput(int ref, int v) { setValue(Table::InputRegisters, ref, v); }
    bool coil(int ref) const { return bit(Table::Coils, ref); }

    modbus_mapping_t* mapping() { return &mapping_; }

private:
    std::vector<uint8_t> coils_, inputs_;
    std::vector<uint16_t> inputRegisters_, holdingRegisters_;
    modbus_mapping_t mapping_{};
};

} // namespace sim
