#include "core/scaling_block.h"

#include "core/controller_link.h"
#include "core/state.h"

bool ScalingReread()
{
    const int32_t result = controllerLink().Get_4X_DX(PortNo, SlaveAddr, 0x1006, 32, CfgReg.data());
    if (result == LINKRA_COMM_FAIL) return false;
    TempUnit = CfgReg[0];
    InType1 = CfgReg[7];
    Dot1 = CfgReg[10];
    InType2 = CfgReg[18];
    Dot2 = CfgReg[21];
    return true;
}
