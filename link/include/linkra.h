/*
 * linkra: Modbus RTU master for one serial line.
 *
 * Every operation takes the port number first and, apart from the three line
 * operations, the slave address second. Arguments are 32-bit; arrays belong
 * to the caller and are never kept. A call that gets no valid reply returns
 * LINKRA_COMM_FAIL (-8888, or -8888.0 for float results) and writes it into
 * every array element it covers. Calls must not overlap: they share one
 * receive buffer and take no lock.
 *
 * Port n is the device named by the environment variable LINKRA_COM<n> when
 * set, else /dev/ttyS<n-1>.
 */
#ifndef LINKRA_H
#define LINKRA_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LINKRA_COMM_FAIL (-8888)

#if defined(LINKRA_BUILD)
#define LINKRA_API __attribute__((visibility("default")))
#else
#define LINKRA_API
#endif

/* Line operations. baudIndex 0..8 = 4800, 9600, 19200, 38400, 57600, 115200,
 * 230400, 460800, 921600 bit/s; parityIndex 0 none, 1 odd, 2 even; always
 * 8 data bits and 1 stop bit. OpenPort_Modbus returns the line set-up's
 * result: 0 on success, a negative value on failure. ClosePort_Modbus returns
 * 0 on success, a negative value when the port was not open. */
LINKRA_API int32_t OpenPort_Modbus(int32_t port, int32_t baudIndex, int32_t parityIndex);
LINKRA_API int32_t ClosePort_Modbus(int32_t port);
/* Status word of the port; see the serial layer's documentation below the
 * operations. A negative value means the port is not open or has failed. */
LINKRA_API int32_t GetPort_Status(int32_t port);

/* Register and coil operations; `number` is the 1-based reference number. */
LINKRA_API int32_t Get_4X_D1(int32_t port, int32_t slave, int32_t number);
LINKRA_API int32_t Get_4X_UnD1(int32_t port, int32_t slave, int32_t number);
LINKRA_API int32_t Get_3X_D1(int32_t port, int32_t slave, int32_t number);
LINKRA_API int32_t Get_3X_UnD1(int32_t port, int32_t slave, int32_t number);
LINKRA_API int32_t Get_4X_D8(int32_t port, int32_t slave, int32_t number, int32_t* values);
LINKRA_API int32_t Get_4X_UnD8(int32_t port, int32_t slave, int32_t number, int32_t* values);
LINKRA_API int32_t Get_3X_D8(int32_t port, int32_t slave, int32_t number, int32_t* values);
LINKRA_API int32_t Get_3X_UnD8(int32_t port, int32_t slave, int32_t number, int32_t* values);
LINKRA_API int32_t Get_4X_D16(int32_t port, int32_t slave, int32_t number, int32_t* values);
/* Counted reads: count 1..64; any other count sends nothing, leaves `values`
 * untouched and returns LINKRA_COMM_FAIL. */
LINKRA_API int32_t Get_4X_DX(int32_t port, int32_t slave, int32_t number, int32_t count, int32_t* values);
LINKRA_API int32_t Get_3X_DX(int32_t port, int32_t slave, int32_t number, int32_t count, int32_t* values);
LINKRA_API float Get_4X_DR1(int32_t port, int32_t slave, int32_t number);
LINKRA_API float Get_3X_DR1(int32_t port, int32_t slave, int32_t number);
LINKRA_API float Get_3X_DR8(int32_t port, int32_t slave, int32_t number, float* values);
LINKRA_API int32_t Set_4X_D1(int32_t port, int32_t slave, int32_t number, int32_t value);
LINKRA_API int32_t Set_4X_D16(int32_t port, int32_t slave, int32_t number, int32_t v0, int32_t v1,
                              int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6,
                              int32_t v7, int32_t v8, int32_t v9, int32_t v10, int32_t v11,
                              int32_t v12, int32_t v13, int32_t v14, int32_t v15);
LINKRA_API int32_t Get_0X_B16(int32_t port, int32_t slave, int32_t number, int32_t* bytes);
LINKRA_API int32_t Get_1X_B16(int32_t port, int32_t slave, int32_t number, int32_t* bytes);
LINKRA_API int32_t Get_0X_Bit1(int32_t port, int32_t slave, int32_t number);
LINKRA_API int32_t Get_1X_Bit1(int32_t port, int32_t slave, int32_t number);
LINKRA_API int32_t Set_0X_Bit1(int32_t port, int32_t slave, int32_t number);
LINKRA_API int32_t Rst_0X_Bit1(int32_t port, int32_t slave, int32_t number);
/* Sends nothing: fills `values` with eight fixed numbers, returns element 0. */
LINKRA_API float Get_FuD(int32_t port, int32_t slave, float* values);

#ifdef __cplusplus
}
#endif

#endif
