// The process-wide state: plain variables that every window reads and only
// the main window's Open, the poller and the configuration window write. All
// of them exist from process start to end, start at 0 and are never freed,
// reset or resized by the program. Array sizes are the declared bounds + 1.
// A read buffer holds its block from element 0: element k of In3X is input
// register k + 1, element k of In3X33 register 33 + k (regmap's
// Block::element tells which).
#pragma once

#include <array>
#include <cstdint>

// Link settings, written by the main window's Open.
extern int32_t PortNo;
extern int32_t BaudIndex;
extern int32_t ParityIndex;
extern int32_t SlaveAddr;
extern int32_t OpenResult;

// Poll image, written by the poller.
extern std::array<int32_t, 501> In3X;     // input registers 1.., raw
extern std::array<float, 301> PVarr;      // decoded process values
extern std::array<int32_t, 101> In3X33;   // input registers 33.., decoded in place
extern std::array<int32_t, 21> In3X4097;  // input registers 4097.., decoded in place
extern std::array<int32_t, 501> Hold4X;   // holding registers 1.., raw
extern std::array<float, 301> Hold4XVal;  // decoded operator registers
extern std::array<float, 51> Hold4353Val; // decoded PID parameters
extern std::array<int32_t, 101> DinSt;    // status inputs 1.. as 0/1
extern std::array<int32_t, 101> CoilSt;   // mode coils 1.. as 0/1
// Whether In3X and PVarr hold what the controller answered to the last read
// of the process values: false before the first poll, after a read without
// a valid reply (the block then holds COMM_FAIL) and while the line is
// closed, so that no failure value is recorded or drawn as a reading.
extern bool ProcessValuesRead;
// Whether the last read of the status inputs or of the mode coils gave no
// byte: DinSt and CoilSt then keep the bits of the read before, which the
// panel shows as unknown until a read is answered again.
extern bool StatusInputsFailed;
extern bool ModeCoilsFailed;

// Scaling block (holding registers 0x1006..0x1025) and the selectors copied
// from it by the poller and the configuration window.
extern std::array<int32_t, 33> CfgReg;
extern int32_t TempUnit; // 0 degC, 1 degF, 2 K
extern int32_t InType1;
extern int32_t Dot1;
extern int32_t InType2;
extern int32_t Dot2;

// Trend Y range shared by both trend windows.
extern int16_t YSpan;
extern int16_t YMin;
extern int16_t YMax;

// Recorder-to-trend handshake and the times of the last records (day number
// and fraction of a day, as the records store them).
extern bool TrendOpen;
extern bool NewRecFast;
extern bool NewRecSlow;
extern double LastTimeFast;
extern double LastDateFast;
extern double LastTimeSlow;
extern double LastDateSlow;

// Puts every variable above back to 0. The program never calls it; tests do,
// so that each starts from the state of a fresh process.
void resetProcessState();
