/*
 * Queues single writes on the link service's line. Each lambda captures the port and the slave
 * when the call is made, so changing the link settings later does not redirect a write that is
 * already queued.
 */
#include "core/write_holding.h"

#include "core/link_service.h"
#include "core/state.h"

void WriteHolding(int32_t number, int32_t value)
{
    linkService().ask([port = PortNo, slave = SlaveAddr, number, value](LinkService::Line& line) {
        if (line.link.Set_4X_D1(port, slave, number, value) == LINKRA_COMM_FAIL)
            line.link.Set_4X_D1(port, slave, number, value);
        return false;
    });
}

void WriteCoil(int32_t coil, bool on)
{
    linkService().ask([port = PortNo, slave = SlaveAddr, coil, on](LinkService::Line& line) {
        if (on)
            line.link.Set_0X_Bit1(port, slave, coil);
        else
            line.link.Rst_0X_Bit1(port, slave, coil);
        return false;
    });
}
