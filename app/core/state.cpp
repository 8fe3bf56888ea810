/*
 * Defines the variables that state.h declares, each zero at static initialization, and
 * resetProcessState, which sets every one of them back to 0.
 */
#include "core/state.h"

int32_t PortNo = 0;
int32_t BaudIndex = 0;
int32_t ParityIndex = 0;
int32_t SlaveAddr = 0;
int32_t OpenResult = 0;

std::array<int32_t, 501> In3X{};
std::array<float, 301> PVarr{};
std::array<int32_t, 101> In3X33{};
std::array<int32_t, 21> In3X4097{};
std::array<int32_t, 501> Hold4X{};
std::array<float, 301> Hold4XVal{};
std::array<float, 51> Hold4353Val{};
std::array<int32_t, 101> DinSt{};
std::array<int32_t, 101> CoilSt{};
bool ProcessValuesRead = false;
bool StatusInputsFailed = false;
bool ModeCoilsFailed = false;

std::array<int32_t, 33> CfgReg{};
int32_t TempUnit = 0;
int32_t InType1 = 0;
int32_t Dot1 = 0;
int32_t InType2 = 0;
int32_t Dot2 = 0;

int16_t YSpan = 0;
int16_t YMin = 0;
int16_t YMax = 0;

bool TrendOpen = false;
bool NewRecFast = false;
bool NewRecSlow = false;
double LastTimeFast = 0;
double LastDateFast = 0;
double LastTimeSlow = 0;
double LastDateSlow = 0;

void resetProcessState()
{
    PortNo = BaudIndex = ParityIndex = SlaveAddr = OpenResult = 0;
    // Assigning {} value-initializes a whole array, so every element becomes 0 or 0.0f whatever
    // its size.
    In3X = {};
    PVarr = {};
    In3X33 = {};
    In3X4097 = {};
    Hold4X = {};
    Hold4XVal = {};
    Hold4353Val = {};
    DinSt = {};
    CoilSt = {};
    ProcessValuesRead = false;
    StatusInputsFailed = ModeCoilsFailed = false;
    CfgReg = {};
    // Chained assignments run right to left, leaving every name in the chain at 0.
    TempUnit = InType1 = Dot1 = InType2 = Dot2 = 0;
    YSpan = YMin = YMax = 0;
    TrendOpen = NewRecFast = NewRecSlow = false;
    LastTimeFast = LastDateFast = LastTimeSlow = LastDateSlow = 0;
}
