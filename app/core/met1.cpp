#include "core/met1.h"

#include "core/numbers.h"
#include "core/register_map.h"
#include "core/scaling.h"
#include "core/scaling_block.h"
#include "core/state.h"

#include <algorithm>
#include <memory>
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

// How each read of a cycle goes on the line: a counted read of its block,
// or a 16-bit bit read from its block's first bit.
struct PollReadRow {
    PollRead what;
    int32_t (ControllerLink::*counted)(int32_t, int32_t, int32_t, int32_t, int32_t*);
    int32_t (ControllerLink::*bits)(int32_t, int32_t, int32_t, int32_t*);
    const regmap::Block& block;
};
using CL = ControllerLink;
constexpr PollReadRow kPollReads[] = {
    {PollRead::Scaling, &CL::Get_4X_DX, nullptr, regmap::kScalingBlock},
    {PollRead::ProcessValues, &CL::Get_3X_DX, nullptr, regmap::kProcessValues},
    {PollRead::ActivePid, &CL::Get_3X_DX, nullptr, regmap::kActivePid},
    {PollRead::ProgramStatus, &CL::Get_3X_DX, nullptr, regmap::kProgramStatus},
    {PollRead::OperatorRegisters, &CL::Get_4X_DX, nullptr, regmap::kOperatorRegisters},
    {PollRead::PidParameters, &CL::Get_4X_DX, nullptr, regmap::kPidParameters},
    {PollRead::StatusInputs, nullptr, &CL::Get_1X_B16, regmap::kStatusInputs},
    {PollRead::ModeCoils, nullptr, &CL::Get_0X_B16, regmap::kModeCoils},
};
// The reads of every cycle, after the scheduled scaling read.
constexpr std::span<const PollReadRow> kCycleReads{kPollReads + 1, std::size(kPollReads) - 1};

const PollReadRow& rowOf(PollRead what)
{
    return kPollReads[static_cast<size_t>(what)];
}

} // namespace

PollCycle::Reading& PollCycle::read(LinkService::Line& line, PollRead what)
{
    const PollReadRow& row = rowOf(what);
    Reading& r = readings.emplace_back(Reading{what});
    r.result = row.counted ? (line.link.*row.counted)(port, slave, row.block.first, row.block.count,
                                                      r.values.data())
                           : (line.link.*row.bits)(port, slave, row.block.first, r.values.data());
    anyAnswered_ = anyAnswered_ || r.answered();
    return r;
}

bool PollCycle::step(LinkService::Line& line)
{
    if (!begun_) {
        begun_ = true;
        probing_ = line.dead;
        if (scalingDue && !probing_) scalingInDoubt = !read(line, PollRead::Scaling).answered();
    }
    // Bits need no scaling; a failed bit read still puts the scaling in doubt.
    if (!read(line, kCycleReads[next_++].what).answered()) {
        scalingInDoubt = true;
    } else if (scalingInDoubt && !rereadThisCycle_) {
        rereadThisCycle_ = true;
        scalingInDoubt = !read(line, PollRead::Scaling).answered();
        // Taken before the block read before it, which it scales.
        std::iter_swap(readings.end() - 2, readings.end() - 1);
    }
    if (probing_) {
        if (!anyAnswered_) return false;
        probing_ = false;
        line.dead = false;
    }
    if (next_ < kCycleReads.size()) return true;
    if (!anyAnswered_) line.dead = true;
    return false;
}

Met1::Met1() = default;

void Met1::Timer1_Timer()
{
    if (onLine_) return;
    onLine_ = true;
    auto cycle = std::make_shared<PollCycle>();
    cycle->closesBefore = closes_;
    cycle->port = PortNo;
    cycle->slave = SlaveAddr;
    cycle->scalingDue = CfgTick == 0;
    cycle->scalingInDoubt = scalingInDoubt_;
    if (++CfgTick > 10) CfgTick = 0;
    linkService().ask(
        *this, [cycle](LinkService::Line& line) { return cycle->step(line); },
        [this, cycle] { take(*cycle); });
}

void Met1::setPolling(bool on)
{
    Timer1.setEnabled(on);
    if (on) return;
    ProcessValuesRead = false;
    ++closes_;
}

// The whole cycle at once, between two events of the window's thread.
void Met1::take(const PollCycle& cycle)
{
    onLine_ = false;
    scalingInDoubt_ = cycle.scalingInDoubt;
    for (const PollCycle::Reading& reading : cycle.readings)
        take(reading);
    // A Close while the cycle was on the line: its process values are not read.
    if (cycle.closesBefore != closes_) ProcessValuesRead = false;
}

void Met1::take(const PollCycle::Reading& r)
{
    const auto into = [&r](auto& raw, const regmap::Block& block) {
        std::copy_n(r.values.begin(), block.count, raw.begin());
    };
    using namespace regmap;
    switch (r.what) {
    case PollRead::Scaling:
        takeScalingBlock(r.values.data(), r.result);
        break;
    case PollRead::ProcessValues:
        into(In3X, kProcessValues);
        ProcessValuesRead = r.answered();
        decodeInto(PVarr, In3X, kProcessValues);
        break;
    case PollRead::ActivePid:
        into(In3X33, kActivePid);
        decodeInPlace(In3X33, kActivePid);
        break;
    case PollRead::ProgramStatus:
        into(In3X4097, kProgramStatus);
        decodeInPlace(In3X4097, kProgramStatus);
        break;
    case PollRead::OperatorRegisters:
        into(Hold4X, kOperatorRegisters);
        decodeInto(Hold4XVal, Hold4X, kOperatorRegisters);
        break;
    case PollRead::PidParameters:
        into(PidRaw, kPidParameters);
        decodeInto(Hold4353Val, PidRaw, kPidParameters);
        break;
    case PollRead::StatusInputs:
        takeBits(r, DinSt, StatusInputsFailed);
        break;
    case PollRead::ModeCoils:
        takeBits(r, CoilSt, ModeCoilsFailed);
        break;
    }
}

void Met1::takeBits(const PollCycle::Reading& r, std::array<int32_t, 101>& target, bool& failed)
{
    std::copy_n(r.values.begin(), 2, BitBuf.begin());
    failed = BitBuf[0] < 0 || BitBuf[0] > 255;
    if (failed) return;
    D_Byte(static_cast<uint8_t>(BitBuf[0]));
    std::copy(Bits.begin(), Bits.end(), target.begin());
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
