#include "core/write_holding.h"

#include "core/controller_link.h"
#include "core/state.h"

void WriteHolding(int32_t number, int32_t value)
{
    ControllerLink& link = controllerLink();
    if (link.Set_4X_D1(PortNo, SlaveAddr, number, value) == LINKRA_COMM_FAIL)
        link.Set_4X_D1(PortNo, SlaveAddr, number, value);
}
