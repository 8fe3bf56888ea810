/*
 * linkra: Modbus RTU master for one serial line.
 *
 * Every operation takes the port number first and, apart from the three line
 * operations, the slave address second (only its low 8 bits are sent).
 * Arguments are 32-bit; register and coil numbers are 1-based reference
 * numbers (the address on the wire is the number minus 1); values to write are
 * sent as their low 16 bits. Arrays belong to the caller and are never kept.
 *
 * A call that gets no valid reply returns LINKRA_COMM_FAIL (-8888, or -8888.0
 * for float results) and writes it into every array element it covers; so does
 * a call passed a null array, which sends nothing. No decoded value ever comes
 * from a reply whose CRC is wrong (the coil writes read only 6 of the 8 bytes
 * of their echo, so they never see its CRC). The register and coil operations
 * take a reply only when it answers their request: its slave address, its
 * function code, and for a read the byte count asked for, for a write the
 * echoed address; any other frame counts as no valid reply (a read resends
 * on it, as on a short reply). Input left from an earlier call is discarded
 * before each request, and no answer is left on its way to the next call:
 * answers come in the order of the requests, so a frame refused as spoiled
 * (right head, wrong CRC) stands for the answer to the earliest request still
 * owed one, and an exception reply is exactly five bytes with a right CRC. A
 * call whose requests are still owed answers returns once they have come and
 * been read away, or when none came within 0.4 s of its last send or of the
 * answer before (a device that answers one request at a time answers each
 * that long after the one before); a reply taken only on a resend may be the
 * late answer to the first send, and the call then also waits for the answer
 * to the resend and drops it.
 * Each call blocks until its transaction is over: at most its pause, its read
 * time-outs and the time on the line, and on a line that never falls silent up
 * to 0.1 s more per send; a call that ends without its answer lasts at least
 * 0.4 s from its last send unless the device is gone or answered it, and up
 * to 0.4 s more for each further answer it still owes; a reply taken on a
 * resend adds the time it took after the first send and the first read
 * time-out once more. On a line that answers in time nothing waits longer.
 *
 * Calls must not overlap, not even on different ports: they share one receive
 * buffer and take no lock.
 *
 * LINKRA_TRACE=FILE (or "-" for standard error) writes, for commissioning a
 * line, a line for each open and close of a port (with the system's reason
 * when an open failed) and one per frame sent and received, with what the
 * call made of it; a file is kept to LINKRA_TRACE_MAX bytes (default 10 MB),
 * the older part in FILE.1. A trace that cannot be written is said once on
 * standard error and left out.
 *
 * Port n is the device named by the environment variable LINKRA_COM<n> when
 * set (for example LINKRA_COM1=/dev/ttyUSB0), else /dev/ttyS<n-1>; n is 1..255.
 * A name longer than the system allows a path is refused (LINKRA_NOT_OPEN).
 * A port is opened for this process alone, in raw mode without flow control.
 */
#ifndef LINKRA_H
#define LINKRA_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LINKRA_COMM_FAIL (-8888)

/* Results of the line operations. */
#define LINKRA_OK 0
#define LINKRA_NOT_OPEN (-1)      /* the port is not open, or its device could not be opened */
#define LINKRA_BAD_PARAMETER (-2) /* a rate or format outside the lists below */
#define LINKRA_LINE_REFUSED (-3)  /* the device did not take the rate or the parity */

/* Bits of the status word of GetPort_Status. */
#define LINKRA_STATUS_CTS 0x01 /* modem inputs: always 0 on a device without them, */
#define LINKRA_STATUS_DSR 0x02 /* such as a pseudo-terminal */
#define LINKRA_STATUS_RI 0x04
#define LINKRA_STATUS_DCD 0x08
#define LINKRA_STATUS_LOST 0x10 /* the device has gone away (an unplugged USB adapter) */
/* Bits 8..15: the rate code in force; bits 16..23: the format byte in force. */

#if defined(LINKRA_BUILD)
#define LINKRA_API __attribute__((visibility("default")))
#else
#define LINKRA_API
#endif

/*
 * Line operations; none of them sends anything on the line.
 *
 * OpenPort_Modbus opens the port (reopening it when it is open already) and
 * sets up the line. baudIndex 0..8 = 4800, 9600, 19200, 38400, 57600, 115200,
 * 230400, 460800, 921600 bit/s (rate codes 0x0A, 0x0C, 0x0D, 0x0E, 0x0F to
 * 0x13); parityIndex 0 none, 1 odd, 2 even (format bytes 0x03, 0x0B, 0x1B);
 * always 8 data bits and 1 stop bit. Returns the line set-up's result:
 *   LINKRA_OK             the line is set up;
 *   LINKRA_NOT_OPEN       the device could not be opened (missing, in use,
 *                         not a terminal);
 *   LINKRA_BAD_PARAMETER  an index outside the lists: nothing is opened or
 *                         changed;
 *   LINKRA_LINE_REFUSED   the device refused the rate, or the parity; in the
 *                         latter case the port still works without parity.
 * A pseudo-terminal carries no parity bit and drops or refuses parity: there
 * odd and even parity give LINKRA_OK and the port works without parity.
 *
 * ClosePort_Modbus returns LINKRA_OK, or LINKRA_NOT_OPEN when the port was not
 * open.
 *
 * GetPort_Status returns LINKRA_NOT_OPEN when the port is not open, else the
 * status word (LINKRA_STATUS_* bits, rate code, format byte).
 *
 * A device that goes away while open (a USB adapter pulled out) makes every
 * call fail at once with LINKRA_COMM_FAIL and sets LINKRA_STATUS_LOST. When it
 * comes back under the same name, the next transaction opens it again with the
 * same line settings; OpenPort_Modbus does too.
 */
LINKRA_API int32_t OpenPort_Modbus(int32_t port, int32_t baudIndex, int32_t parityIndex);
LINKRA_API int32_t ClosePort_Modbus(int32_t port);
LINKRA_API int32_t GetPort_Status(int32_t port);

/*
 * Register and coil operations. D: signed 16-bit values; UnD: unsigned; DR: a
 * float from a register pair (the first register is the low half); B: bits
 * packed in bytes, the lowest-numbered bit in the least significant bit.
 * Array reads fill one element per register (or byte) and return element 0.
 */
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
LINKRA_API int32_t Get_4X_DX(int32_t port, int32_t slave, int32_t number, int32_t count,
                             int32_t* values);
LINKRA_API int32_t Get_3X_DX(int32_t port, int32_t slave, int32_t number, int32_t count,
                             int32_t* values);
LINKRA_API float Get_4X_DR1(int32_t port, int32_t slave, int32_t number);
LINKRA_API float Get_3X_DR1(int32_t port, int32_t slave, int32_t number);
LINKRA_API float Get_3X_DR8(int32_t port, int32_t slave, int32_t number, float* values);
/* Returns the echoed value, unsigned 0..65535 (writing -10000 returns 55536);
 * when only 5 bytes of the echo came, its low byte reads as 0. */
LINKRA_API int32_t Set_4X_D1(int32_t port, int32_t slave, int32_t number, int32_t value);
/* Writes 16 registers from `number` on; returns 16. */
LINKRA_API int32_t Set_4X_D16(int32_t port, int32_t slave, int32_t number, int32_t v0, int32_t v1,
                              int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6,
                              int32_t v7, int32_t v8, int32_t v9, int32_t v10, int32_t v11,
                              int32_t v12, int32_t v13, int32_t v14, int32_t v15);
/* 16 bits from `number` on: element 0 = bits number..number+7, element 1 the
 * next eight. */
LINKRA_API int32_t Get_0X_B16(int32_t port, int32_t slave, int32_t number, int32_t* bytes);
LINKRA_API int32_t Get_1X_B16(int32_t port, int32_t slave, int32_t number, int32_t* bytes);
/* One bit: the reply's data byte, the bit in its least significant bit. */
LINKRA_API int32_t Get_0X_Bit1(int32_t port, int32_t slave, int32_t number);
LINKRA_API int32_t Get_1X_Bit1(int32_t port, int32_t slave, int32_t number);
/* Force one coil on (returns 255) or off (returns 0). */
LINKRA_API int32_t Set_0X_Bit1(int32_t port, int32_t slave, int32_t number);
LINKRA_API int32_t Rst_0X_Bit1(int32_t port, int32_t slave, int32_t number);
/* Sends nothing: fills `values` with eight fixed numbers, returns element 0. */
LINKRA_API float Get_FuD(int32_t port, int32_t slave, float* values);

/*
 * Instrument operations: each reads or writes one fixed quantity of another
 * maker's instrument at its own wire address, so no register number is passed.
 * None of them sends a second time. A reply too short, or read in full with a
 * wrong CRC, gives LINKRA_COMM_FAIL; a long-enough reply with another function
 * code gives LINKRA_COMM_FAIL too, except where said. Reads return the first
 * register (unsigned unless said), writes the echoed value (reply bytes 4 and
 * 5, unsigned; when only 5 bytes came, the low byte reads as 0).
 */

/* 3500 */
LINKRA_API int32_t Get_3500SegSP(int32_t port, int32_t slave);

/* 818. Set_818SV returns 6 (the reply's function code), not the echo. */
LINKRA_API int32_t Get_818PV(int32_t port, int32_t slave);
LINKRA_API int32_t Get_818SV(int32_t port, int32_t slave);
LINKRA_API int32_t Set_818SV(int32_t port, int32_t slave, int32_t value);

/* JT. Get_JT_BitPV: coils 0..7 in one byte, coil 0 in the least significant
 * bit. Get_JT_PV: the first of the two registers it reads. */
LINKRA_API int32_t Get_JT_BitPV(int32_t port, int32_t slave);
LINKRA_API int32_t Get_JT_PV(int32_t port, int32_t slave);

/* Power units (holding registers 0..7, input registers 0..4); reads signed. */
LINKRA_API int32_t Get_Computer_S(int32_t port, int32_t slave);
LINKRA_API int32_t Get_Slope_ADJ(int32_t port, int32_t slave);
LINKRA_API int32_t Get_Slow_Time(int32_t port, int32_t slave);
LINKRA_API int32_t Get_Slow_CTime(int32_t port, int32_t slave);
LINKRA_API int32_t Get_Over_A(int32_t port, int32_t slave);
LINKRA_API int32_t Get_Limit_A(int32_t port, int32_t slave);
LINKRA_API int32_t Get_Over_V(int32_t port, int32_t slave);
LINKRA_API int32_t Get_Limit_V(int32_t port, int32_t slave);
LINKRA_API int32_t Get_Input_S(int32_t port, int32_t slave);
LINKRA_API int32_t Get_Load_V(int32_t port, int32_t slave);
LINKRA_API int32_t Get_Load_A(int32_t port, int32_t slave);
LINKRA_API int32_t Get_Load_B(int32_t port, int32_t slave);
LINKRA_API int32_t Get_Load_C(int32_t port, int32_t slave);
LINKRA_API int32_t Set_Computer_S(int32_t port, int32_t slave, int32_t value);
LINKRA_API int32_t Set_Slow_Time(int32_t port, int32_t slave, int32_t value);
LINKRA_API int32_t Set_Slow_CTime(int32_t port, int32_t slave, int32_t value);
LINKRA_API int32_t Set_Over_A(int32_t port, int32_t slave, int32_t value);
LINKRA_API int32_t Set_Limit_A(int32_t port, int32_t slave, int32_t value);
LINKRA_API int32_t Set_Over_V(int32_t port, int32_t slave, int32_t value);
LINKRA_API int32_t Set_Limit_V(int32_t port, int32_t slave, int32_t value);

/* West; reads signed. */
LINKRA_API int32_t Get_WestPV(int32_t port, int32_t slave);
LINKRA_API int32_t Get_WestSV(int32_t port, int32_t slave);
LINKRA_API int32_t Set_WestSV(int32_t port, int32_t slave, int32_t value);

/* 2604. `loop` is 1 or 2; any other loop sends nothing and returns
 * LINKRA_COMM_FAIL. `segment` enters the address by a formula. Times are whole
 * minutes, held by the instrument in milliseconds (truncated toward zero when
 * read). Set_2604PRTime returns 2 (the register count of the reply); minutes
 * outside -35791..35791 do not fit the instrument's time and are not sent
 * (LINKRA_COMM_FAIL). Set_2604LP1SV, Set_2604LP2SV and Set_2604PRTime return -2
 * for a reply with another function code. */
LINKRA_API int32_t Get_2604PV(int32_t port, int32_t slave, int32_t loop);
LINKRA_API int32_t Get_2604SV(int32_t port, int32_t slave, int32_t loop);
LINKRA_API int32_t Set_2604SV(int32_t port, int32_t slave, int32_t loop, int32_t value);
LINKRA_API int32_t Get_2604OP(int32_t port, int32_t slave, int32_t loop);
LINKRA_API int32_t Get_2604AM(int32_t port, int32_t slave, int32_t loop);
LINKRA_API int32_t Set_2604AM(int32_t port, int32_t slave, int32_t loop, int32_t value);
LINKRA_API int32_t Get_2604PRun(int32_t port, int32_t slave);
LINKRA_API int32_t Set_2604PRun(int32_t port, int32_t slave, int32_t value);
LINKRA_API int32_t Set_2604P1(int32_t port, int32_t slave, int32_t value);
LINKRA_API int32_t Get_2604SegNo(int32_t port, int32_t slave);
LINKRA_API int32_t Get_2604LP1SV(int32_t port, int32_t slave, int32_t segment);
LINKRA_API int32_t Get_2604LP2SV(int32_t port, int32_t slave, int32_t segment);
LINKRA_API int32_t Set_2604LP1SV(int32_t port, int32_t slave, int32_t segment, int32_t value);
LINKRA_API int32_t Set_2604LP2SV(int32_t port, int32_t slave, int32_t segment, int32_t value);
LINKRA_API int32_t Get_2604PRTime(int32_t port, int32_t slave, int32_t segment);
LINKRA_API int32_t Set_2604PRTime(int32_t port, int32_t slave, int32_t segment, int32_t minutes);
LINKRA_API int32_t Get_2604ProgRT(int32_t port, int32_t slave);
LINKRA_API int32_t Get_2604SegLTime(int32_t port, int32_t slave);
LINKRA_API int32_t Get_2604ProgLRT(int32_t port, int32_t slave);

/* JETTER: registers 0..7, taken from any reply of at least 19 bytes whatever
 * its function code. Get_JETTER_8DD fills all 8 elements (LINKRA_COMM_FAIL on
 * failure) and returns element 0; a null array sends nothing. Get_JETTER_DD
 * returns register 7 and does not use its third argument. */
LINKRA_API int32_t Get_JETTER_8DD(int32_t port, int32_t slave, int32_t* values);
LINKRA_API int32_t Get_JETTER_DD(int32_t port, int32_t slave, int32_t ignored);

/* FUJIPXR. Get_FUJIPXR_PV returns -22 for a reply with another function code. */
LINKRA_API int32_t Get_FUJIPXR_PV(int32_t port, int32_t slave);
LINKRA_API int32_t Get_FUJIPXR_SV(int32_t port, int32_t slave);
LINKRA_API int32_t Set_FUJIPXR_SV(int32_t port, int32_t slave, int32_t value);

/* Jinnou. Get_Jinnou_PV returns -22 for a reply with another function code. */
LINKRA_API int32_t Get_Jinnou_PV(int32_t port, int32_t slave);
LINKRA_API int32_t Get_Jinnou_SV(int32_t port, int32_t slave);
LINKRA_API int32_t Set_Jinnou_SV(int32_t port, int32_t slave, int32_t value);

/* Shinko. Get_Shinko_SV and Get_Shinko_PV are signed. */
LINKRA_API int32_t Get_Shinko_SV(int32_t port, int32_t slave);
LINKRA_API int32_t Get_Shinko_Run(int32_t port, int32_t slave);
LINKRA_API int32_t Get_Shinko_PV(int32_t port, int32_t slave);
LINKRA_API int32_t Get_Shinko_MV(int32_t port, int32_t slave);
LINKRA_API int32_t Set_Shinko_SV(int32_t port, int32_t slave, int32_t value);
LINKRA_API int32_t Set_Shinko_Run(int32_t port, int32_t slave, int32_t value);
LINKRA_API int32_t Set_Shinko_MV(int32_t port, int32_t slave, int32_t value);

/* Eu */
LINKRA_API int32_t Get_EuPV(int32_t port, int32_t slave);
LINKRA_API int32_t Get_EuSV(int32_t port, int32_t slave);
LINKRA_API int32_t Set_EuSV(int32_t port, int32_t slave, int32_t value);

#ifdef __cplusplus
}
#endif

#endif
