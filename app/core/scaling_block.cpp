/*
 * Reads the scaling block from the controller and copies its five selectors into the shared state.
 * ScalingReread runs readScalingBlock on the link service's line and passes its buffer and result
 * to takeScalingBlock through one shared reply.
 */
#include "core/scaling_block.h"

#include "core/link_service.h"
#include "core/register_map.h"
#include "core/state.h"

#include <algorithm>
#include <memory>

using namespace regmap;

int32_t readScalingBlock(ControllerLink& link, int32_t port, int32_t slave, int32_t* values)
{
    return link.Get_4X_DX(port, slave, kScalingBlock.first, kScalingBlock.count, values);
}

bool takeScalingBlock(const int32_t* values, int32_t result)
{
    std::copy_n(values, kScalingBlock.count, CfgReg.begin());
    if (result == LINKRA_COMM_FAIL) return false;
    // Each selector comes from its fixed element of the block; the conversions in scaling read
    // them at their next call.
    TempUnit = CfgReg[kTempUnitElement];
    InType1 = CfgReg[kInType1Element];
    Dot1 = CfgReg[kDot1Element];
    InType2 = CfgReg[kInType2Element];
    Dot2 = CfgReg[kDot2Element];
    return true;
}

void ScalingReread()
{
    struct Reply {
        ScalingBuffer values;
        int32_t result = 0;
    };
    // Both lambdas hold the same reply, so the buffer outlives this call until the second lambda
    // has taken it.
    auto reply = std::make_shared<Reply>();
    // Seeded from CfgReg, so elements that the read does not write keep their last values when
    // CfgReg takes the buffer.
    reply->values = CfgReg;
    linkService().ask(
        [reply, port = PortNo, slave = SlaveAddr](LinkService::Line& line) {
            reply->result = readScalingBlock(line.link, port, slave, reply->values.data());
            return false;
        },
        [reply] { takeScalingBlock(reply->values.data(), reply->result); });
}
