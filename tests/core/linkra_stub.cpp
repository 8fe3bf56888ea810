// A stand-in liblinkra.so for the binding's tests: a few operations with
// known answers, and Rst_0X_Bit1 missing on purpose. The library's own
// header declares them, so that they cannot differ from its operations.
#include "../../link/include/linkra.h"

#include <cstdint>

extern "C" {

__attribute__((visibility("default"))) int32_t stubCalls = 0;

__attribute__((visibility("default"))) int32_t
Get_4X_DX(int32_t port, int32_t slave, int32_t number, int32_t count, int32_t* values)
{
    ++stubCalls;
    for (int32_t k = 0; k < count; ++k)
        values[k] = port * 10000 + slave * 1000 + number + k;
    return values[0];
}

__attribute__((visibility("default"))) int32_t Set_4X_D1(int32_t, int32_t, int32_t, int32_t value)
{
    ++stubCalls;
    return value & 0xFFFF;
}

__attribute__((visibility("default"))) int32_t OpenPort_Modbus(int32_t, int32_t, int32_t)
{
    ++stubCalls;
    return 0;
}
}
