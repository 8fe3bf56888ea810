#include "core/met1.h"

#include "core/controller_link.h"
#include "core/numbers.h"
#include "core/register_map.h"
#include "core/scaling.h"
#include "core/scaling_block.h"
#include "core/state.h"
#include "platform/events.h"

#include <optional>
#include <span>

namespace {

// Register r of a block is element r - first of its read, and of the target
// at the same index; each is decoded by its coding's factor, in double.

// Decodes source elements into single-precision target elements.
void decodeInto(std::span<float> target, std::span<const int32_t> source,
                const regmap::Block& block)
{
    for (const regmap::Register& r : block.registers) {
        const int k = block.element(r.number);
        if (const std::optional<double> value = engineeringValue(r.coding, source[k]))
            target[k] = static_cast<float>(*value);
    }
}

// Decodes elements in place, rounded to whole numbers.
void decodeInPlace(std::span<int32_t> values, const regmap::Block& block)
{
    for (const regmap::Register& r : block.registers) {
        const int k = block.element(r.number);
        if (const std::optional<double> value = engineeringValue(r.coding, values[k]))
            if (const std::optional<int32_t> whole = roundHalfEven<int32_t>(*value))
                values[k] = *whole;
    }
}

// One counted read of `block` into `values`; the read's result.
int32_t readBlock(int32_t (ControllerLink::*read)(int32_t, int32_t, int32_t, int32_t, int32_t*),
                  const regmap::Block& block, int32_t* values)
{
    return (controllerLink().*read)(PortNo, SlaveAddr, block.first, block.count, values);
}

} // namespace

Met1::Met1() = default;

void Met1::Timer1_Timer()
{
    readScalingBlock();
    readProcessValues();
    yieldEvents();
    readActivePid();
    yieldEvents();
    readProgramStatus();
    yieldEvents();
    readOperatorRegisters();
    yieldEvents();
    readPidParameters();
    yieldEvents();
    readBits(&ControllerLink::Get_1X_B16, DinSt, StatusInputsFailed);
    yieldEvents();
    readBits(&ControllerLink::Get_0X_B16, CoilSt, ModeCoilsFailed);
}

void Met1::setPolling(bool on)
{
    Timer1.setEnabled(on);
    if (!on) ProcessValuesRead = false;
}

bool Met1::answered(int32_t result)
{
    if (result == LINKRA_COMM_FAIL) {
        scalingInDoubt_ = true;
        return false;
    }
    if (scalingInDoubt_ && !rereadThisTick_) {
        rereadThisTick_ = true;
        scalingInDoubt_ = !ScalingReread();
    }
    return true;
}

void Met1::readScalingBlock()
{
    rereadThisTick_ = false;
    if (CfgTick == 0) scalingInDoubt_ = !ScalingReread();
    if (++CfgTick > 10) CfgTick = 0;
}

void Met1::readProcessValues()
{
    ProcessValuesRead =
        answered(readBlock(&ControllerLink::Get_3X_DX, regmap::kProcessValues, In3X.data()));
    decodeInto(PVarr, In3X, regmap::kProcessValues);
}

void Met1::readActivePid()
{
    answered(readBlock(&ControllerLink::Get_3X_DX, regmap::kActivePid, In3X33.data()));
    decodeInPlace(In3X33, regmap::kActivePid);
}

void Met1::readProgramStatus()
{
    answered(readBlock(&ControllerLink::Get_3X_DX, regmap::kProgramStatus, In3X4097.data()));
    decodeInPlace(In3X4097, regmap::kProgramStatus);
}

void Met1::readOperatorRegisters()
{
    answered(readBlock(&ControllerLink::Get_4X_DX, regmap::kOperatorRegisters, Hold4X.data()));
    decodeInto(Hold4XVal, Hold4X, regmap::kOperatorRegisters);
}

void Met1::readPidParameters()
{
    answered(readBlock(&ControllerLink::Get_4X_DX, regmap::kPidParameters, PidRaw.data()));
    decodeInto(Hold4353Val, PidRaw, regmap::kPidParameters);
}

void Met1::readBits(BitRead read, std::array<int32_t, 101>& target, bool& failed)
{
    // Bits need no scaling; a failed read still puts the scaling in doubt.
    if ((controllerLink().*read)(PortNo, SlaveAddr, regmap::kFirstBit, BitBuf.data()) ==
        LINKRA_COMM_FAIL)
        scalingInDoubt_ = true;
    failed = BitBuf[0] < 0 || BitBuf[0] > 255;
    if (failed) return;
    D_Byte(static_cast<uint8_t>(BitBuf[0]));
    for (int k = 0; k < 8; ++k)
        target[k] = Bits[k];
}

void Met1::D_Byte(uint8_t b)
{
    int rest = b;
    for (int i = 7; i >= 0; --i) {
        const int weight = 1 << i;
        Bits[i] = rest / weight >= 1 ? 1 : 0;
        if (Bits[i]) rest -= weight;
    }
}
