#include "main_window/status_tables.h"

#include "main_window/ssqx.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace status {
namespace {

// Alarm types as the alarm-type configuration registers code them; both
// alarm labels share the colours and differ in their texts.
struct AlarmType {
    int code;
    const char* alarm1;
    const char* alarm2;
    Rgb color;
};

constexpr AlarmType kAlarmTypes[] = {
    {0, "1无报警", "2无报警", NORMAL_COLOR},
    {1, "上限报警1", "上限报警2", ALARM_COLOR},
    {2, "下限报警1", "下限报警2", ALARM_COLOR},
    {3, "上偏差报警1", "上偏差报警2", ALARM_COLOR},
    {4, "下偏差报警1", "下偏差报警2", ALARM_COLOR},
    {5, "偏差带报警1", "偏差带报警2", ALARM_COLOR},
    {6, "断线报警1", "断线报警2", ALARM_COLOR},
    {7, "传感器故障", "传感器故障", ALARM_COLOR},
    {8, "程序段指示", "程序段指示", ALARM_COLOR},
    {9, "PV1-PV2", "PV1-PV2", ALARM_COLOR},
    {10, "PV2-PV1", "PV2-PV1", ALARM_COLOR},
    {11, "ABS(PV1-PV2)", "ABS(PV1-PV2)", ALARM_COLOR},
};

constexpr auto alarmColumn(const char* AlarmType::*text)
{
    std::array<Coded, std::size(kAlarmTypes)> column{};
    for (std::size_t i = 0; i < column.size(); ++i)
        column[i] = {kAlarmTypes[i].code, kAlarmTypes[i].*text, kAlarmTypes[i].color};
    return column;
}

constexpr auto kAlarm1Codes = alarmColumn(&AlarmType::alarm1);
constexpr auto kAlarm2Codes = alarmColumn(&AlarmType::alarm2);

// Program texts keep their labels' design colour.
constexpr Coded kRunStateCodes[] = {
    {0, "停止", {}}, {1, "运行", {}}, {2, "暂停", {}}, {4, "结束", {}}};
constexpr Coded kWaitStateCodes[] = {{0, "无等待", {}}, {1, "偏差等待", {}}};
constexpr Coded kProgramModeCodes[] = {{0, "停止", {}}, {1, "运行", {}}, {2, "暂停", {}},
                                       {4, "结束", {}}, {8, "复位", {}}, {16, "休眠", {}}};

using Rule = TwoState::Rule;

// Mode coils 1, 2, 3, 4 and 7; the manual/automatic label keeps its colour.
constexpr TwoState kManual{Rule::NonZero, {"手动", {}, {}}, {"自动", {}, {}}};
constexpr TwoState kProgramRun{
    Rule::NonZero, {"程序运行", ALARM_COLOR, {}}, {"单点SV", NORMAL_COLOR, {}}};
constexpr TwoState kSv2{Rule::NonZero, {"SV2", ALARM_COLOR, {}}, {"SV1", NORMAL_COLOR, {}}};
constexpr TwoState kStandby{
    Rule::NonZero, {"STBY", ALARM_COLOR, {}}, {"Disable", NORMAL_COLOR, {}}};
constexpr TwoState kAutoTune{
    Rule::NonZero, {"主自整定开", ALARM_COLOR, {}}, {"主整定关", NORMAL_COLOR, {}}};

// Status inputs 1 to 4 change text and colour.
constexpr TwoState kAlarm1Out{
    Rule::NonZero, {"报警一ON", ALARM_COLOR, {}}, {"报警一OFF", NORMAL_COLOR, {}}};
constexpr TwoState kAlarm2Out{
    Rule::NonZero, {"报警二ON", ALARM_COLOR, {}}, {"报警二OFF", NORMAL_COLOR, {}}};
constexpr TwoState kDi1{Rule::NonZero, {"DI1 ON", ALARM_COLOR, {}}, {"DI1 OFF", NORMAL_COLOR, {}}};
constexpr TwoState kDi2{Rule::NonZero, {"DI2 ON", ALARM_COLOR, {}}, {"DI2 OFF", NORMAL_COLOR, {}}};

// Status inputs 5 to 8 (sensor faults) show only while their input is 1.
constexpr Look kHidden{nullptr, {}, false};
constexpr TwoState kPv1Open{Rule::EqualsOne, {"PV1开路", ALARM_COLOR, true}, kHidden};
constexpr TwoState kPv1Short{Rule::EqualsOne, {"PV1短路", ALARM_COLOR, true}, kHidden};
constexpr TwoState kPv2Open{Rule::EqualsOne, {"PV2开路", ALARM_COLOR, true}, kHidden};
constexpr TwoState kPv2Short{Rule::EqualsOne, {"PV2短路", ALARM_COLOR, true}, kHidden};

using S = Source;
using F = Form;

const Row kRows[] = {
    {&ssqx::D_3W, 0, 7, S::PVarr, 0, F::Single},
    {&ssqx::D_3W, 7, 1, S::PVarr, 7, F::Coded, kAlarm1Codes},
    {&ssqx::D_3W, 8, 1, S::PVarr, 8, F::Coded, kAlarm2Codes},
    {&ssqx::D_3W, 11, 3, S::PVarr, 11, F::Single},
    {&ssqx::D3WW, 0, 7, S::In3X33, 0, F::Integer},
    {&ssqx::D3XX, 0, 1, S::In3X4097, 0, F::Coded, kRunStateCodes},
    {&ssqx::D3XX, 1, 6, S::In3X4097, 1, F::Integer},
    {&ssqx::D3XX, 7, 1, S::In3X4097, 7, F::Coded, kWaitStateCodes},
    {&ssqx::D3XX, 8, 1, S::In3X4097, 8, F::Integer},
    {&ssqx::D_4W, 1, 3, S::Hold4XVal, 1, F::Single},
    {&ssqx::D_4W, 5, 2, S::Hold4XVal, 5, F::Single},
    {&ssqx::D_4W, 7, 1, S::Hold4XVal, 7, F::Coded, kProgramModeCodes},
    {&ssqx::D3WWP, 0, 16, S::Hold4353Val, 0, F::Single},
    {&ssqx::D_1RW, 0, 1, S::CoilSt, 0, F::TwoState, {}, &kManual},
    {&ssqx::D_1RW, 1, 1, S::CoilSt, 1, F::TwoState, {}, &kProgramRun},
    {&ssqx::D_1RW, 2, 1, S::CoilSt, 2, F::TwoState, {}, &kSv2},
    {&ssqx::D_1RW, 3, 1, S::CoilSt, 3, F::TwoState, {}, &kStandby},
    {&ssqx::D_1RW, 6, 1, S::CoilSt, 6, F::TwoState, {}, &kAutoTune},
    {&ssqx::D_2R, 0, 1, S::DinSt, 0, F::TwoState, {}, &kAlarm1Out},
    {&ssqx::D_2R, 1, 1, S::DinSt, 1, F::TwoState, {}, &kAlarm2Out},
    {&ssqx::D_2R, 2, 1, S::DinSt, 2, F::TwoState, {}, &kDi1},
    {&ssqx::D_2R, 3, 1, S::DinSt, 3, F::TwoState, {}, &kDi2},
    {&ssqx::D_2R, 4, 1, S::DinSt, 4, F::TwoState, {}, &kPv1Open},
    {&ssqx::D_2R, 5, 1, S::DinSt, 5, F::TwoState, {}, &kPv1Short},
    {&ssqx::D_2R, 6, 1, S::DinSt, 6, F::TwoState, {}, &kPv2Open},
    {&ssqx::D_2R, 7, 1, S::DinSt, 7, F::TwoState, {}, &kPv2Short},
};

} // namespace

const std::span<const Coded> kAlarm1 = kAlarm1Codes;
const std::span<const Coded> kAlarm2 = kAlarm2Codes;
const std::span<const Coded> kRunState = kRunStateCodes;
const std::span<const Coded> kWaitState = kWaitStateCodes;
const std::span<const Coded> kProgramMode = kProgramModeCodes;

const Coded* findCode(std::span<const Coded> codes, double value)
{
    auto it = std::find_if(codes.begin(), codes.end(),
                           [value](const Coded& c) { return c.code == value; });
    return it == codes.end() ? nullptr : &*it;
}

std::span<const Row> rows()
{
    return kRows;
}

std::vector<std::string_view> textsOf(Array array, int index)
{
    // The digits of the station's fonts are all of one width.
    constexpr std::string_view kWidestSingle[] = {"-32768", "-3276.8", "-32.768"};
    constexpr std::string_view kWidestInteger[] = {"-32768"};
    for (const Row& row : kRows) {
        if (row.array != array || index < row.index || index >= row.index + row.count) continue;
        std::vector<std::string_view> texts;
        switch (row.form) {
        case Form::Single:
            texts.assign(std::begin(kWidestSingle), std::end(kWidestSingle));
            break;
        case Form::Integer:
            texts.assign(std::begin(kWidestInteger), std::end(kWidestInteger));
            break;
        case Form::Coded:
            for (const Coded& c : row.codes)
                texts.push_back(c.text);
            break;
        case Form::TwoState:
            for (const Look* look : {&row.twoState->on, &row.twoState->off})
                if (look->text) texts.push_back(look->text);
            break;
        }
        return texts;
    }
    return {};
}

} // namespace status
