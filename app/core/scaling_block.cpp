#include "core/scaling_block.h"

#include "core/controller_link.h"
#include "core/register_map.h"
#include "core/state.h"

bool ScalingReread()
{
    using namespace regmap;
    const int32_t result = controllerLink().Get_4X_DX(PortNo, SlaveAddr, kScalingBlock.first,
                                                      kScalingBlock.count, CfgReg.data());
    if (result == LINKRA_COMM_FAIL) return false;
    TempUnit = CfgReg[kTempUnitElement];
    InType1 = CfgReg[kInType1Element];
    Dot1 = CfgReg[kDot1Element];
    InType2 = CfgReg[kInType2Element];
    Dot2 = CfgReg[kDot2Element];
    return true;
}
