#include "core/met1.h"

#include "core/controller_link.h"
#include "core/numbers.h"
#include "core/scaling.h"
#include "core/scaling_block.h"
#include "core/state.h"
#include "platform/events.h"

#include <optional>
#include <span>

namespace {

enum class Decode { Main, Auxiliary, Tenths, Hundredths, Raw };

// Where a block's element k goes (the same index in the target) and how it
// is decoded.
struct Decoding {
    int element;
    Decode how;
};

constexpr Decoding processValues[] = {
    {0, Decode::Main},        {1, Decode::Tenths},      {2, Decode::Main},
    {3, Decode::Main},        {4, Decode::Auxiliary},   {5, Decode::Main},
    {6, Decode::Main},        {7, Decode::Raw},         {8, Decode::Raw},
    {11, Decode::Hundredths}, {12, Decode::Hundredths}, {13, Decode::Tenths},
};

// Decoded in place and rounded; the other elements stay raw.
constexpr Decoding activePid[] = {
    {1, Decode::Main}, {3, Decode::Tenths}, {4, Decode::Main}, {6, Decode::Tenths}};
constexpr Decoding programStatus[] = {{1, Decode::Main}, {2, Decode::Main}};

constexpr Decoding operatorRegisters[] = {
    {1, Decode::Tenths}, {2, Decode::Main}, {3, Decode::Main}, {4, Decode::Raw},
    {5, Decode::Raw},    {6, Decode::Raw},  {7, Decode::Raw},
};

constexpr Decoding pidParameters[] = {
    {0, Decode::Main},   {1, Decode::Raw},    {2, Decode::Tenths},  {3, Decode::Main},
    {4, Decode::Tenths}, {5, Decode::Main},   {6, Decode::Raw},     {7, Decode::Tenths},
    {8, Decode::Main},   {9, Decode::Tenths}, {10, Decode::Main},   {11, Decode::Raw},
    {12, Decode::Raw},   {13, Decode::Raw},   {14, Decode::Tenths}, {15, Decode::Tenths},
};

// The engineering value of a raw register; empty when its scaling has none.
// Divisions are done in double precision.
std::optional<double> decode(Decode how, int32_t raw)
{
    switch (how) {
    case Decode::Main:
        return ToEng1(raw);
    case Decode::Auxiliary:
        return ToEng2(raw);
    case Decode::Tenths:
        return raw / 10.0;
    case Decode::Hundredths:
        return raw / 100.0;
    case Decode::Raw:
        break;
    }
    return raw;
}

// Decodes source elements into single-precision target elements.
void decodeInto(std::span<float> target, std::span<const int32_t> source,
                std::span<const Decoding> table)
{
    for (const Decoding& d : table)
        if (const std::optional<double> value = decode(d.how, source[d.element]))
            target[d.element] = static_cast<float>(*value);
}

// Decodes elements in place, rounded to whole numbers.
void decodeInPlace(std::span<int32_t> block, std::span<const Decoding> table)
{
    for (const Decoding& d : table)
        if (const std::optional<double> value = decode(d.how, block[d.element]))
            if (const std::optional<int32_t> whole = roundHalfEven<int32_t>(*value))
                block[d.element] = *whole;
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
    readBits(&ControllerLink::Get_1X_B16, DinSt);
    yieldEvents();
    readBits(&ControllerLink::Get_0X_B16, CoilSt);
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
    ProcessValuesRead = answered(controllerLink().Get_3X_DX(PortNo, SlaveAddr, 1, 16, In3X.data()));
    decodeInto(PVarr, In3X, processValues);
}

void Met1::readActivePid()
{
    answered(controllerLink().Get_3X_DX(PortNo, SlaveAddr, 33, 8, In3X33.data()));
    decodeInPlace(In3X33, activePid);
}

void Met1::readProgramStatus()
{
    answered(controllerLink().Get_3X_DX(PortNo, SlaveAddr, 4097, 16, In3X4097.data()));
    decodeInPlace(In3X4097, programStatus);
}

void Met1::readOperatorRegisters()
{
    answered(controllerLink().Get_4X_DX(PortNo, SlaveAddr, 1, 8, Hold4X.data()));
    decodeInto(Hold4XVal, Hold4X, operatorRegisters);
}

void Met1::readPidParameters()
{
    answered(controllerLink().Get_4X_DX(PortNo, SlaveAddr, 4353, 16, PidRaw.data()));
    decodeInto(Hold4353Val, PidRaw, pidParameters);
}

void Met1::readBits(BitRead read, std::array<int32_t, 101>& target)
{
    // Bits need no scaling; a failed read still puts the scaling in doubt.
    if ((controllerLink().*read)(PortNo, SlaveAddr, 1, BitBuf.data()) == LINKRA_COMM_FAIL)
        scalingInDoubt_ = true;
    if (BitBuf[0] < 0 || BitBuf[0] > 255) return;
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
