/*
 * Builds the status panel's tables at compile time: code tables for the coded labels, two-state
 * looks for the lamps, images that pair each register-map block with the poller's buffer, and the
 * rows that tie label arrays to runs of registers. The consteval builders look registers up by
 * name and reject any run that is reversed, has a gap or ends beyond its image, so a bad row fails
 * the build. At run time rows() hands the table out in order. valueOf and known read a row's
 * current element and its read status, findCode looks up a code, and textsOf lists the texts a
 * label can take.
 */
#include "main_window/status_tables.h"

#include "core/register_map.h"
#include "core/state.h"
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

// Entry i of this table becomes entry i of both alarm columns, so the two columns keep the same
// codes, order and colours and differ only in text.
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

// Takes one text member of every alarm type through the member pointer; for example
// alarmColumn(&AlarmType::alarm2) gives entry 3 with code 3, the alarm2 text and ALARM_COLOR.
constexpr auto alarmColumn(const char* AlarmType::*text)
{
    // Value-initialised, so the constexpr loop assigns into elements that are already defined.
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
// Apart from 0 these codes are single bits, so a value such as 3 matches no entry and findCode
// leaves the label as it was.
constexpr Coded kProgramModeCodes[] = {{0, "停止", {}}, {1, "运行", {}}, {2, "暂停", {}},
                                       {4, "结束", {}}, {8, "复位", {}}, {16, "休眠", {}}};

using Rule = TwoState::Rule;

// The mode coils; the manual/automatic label keeps its colour.
constexpr TwoState kManual{Rule::NonZero, {"手动", {}, {}}, {"自动", {}, {}}};
// Both looks set a colour and leave visibility empty, so the lamp's visibility stays as designed.
constexpr TwoState kProgramRun{
    Rule::NonZero, {"程序运行", ALARM_COLOR, {}}, {"单点SV", NORMAL_COLOR, {}}};
constexpr TwoState kSv2{Rule::NonZero, {"SV2", ALARM_COLOR, {}}, {"SV1", NORMAL_COLOR, {}}};
constexpr TwoState kStandby{
    Rule::NonZero, {"STBY", ALARM_COLOR, {}}, {"Disable", NORMAL_COLOR, {}}};
constexpr TwoState kAutoTune{
    Rule::NonZero, {"主自整定开", ALARM_COLOR, {}}, {"主整定关", NORMAL_COLOR, {}}};

// The alarm outputs and digital inputs change text and colour.
constexpr TwoState kAlarm1Out{
    Rule::NonZero, {"报警一ON", ALARM_COLOR, {}}, {"报警一OFF", NORMAL_COLOR, {}}};
constexpr TwoState kAlarm2Out{
    Rule::NonZero, {"报警二ON", ALARM_COLOR, {}}, {"报警二OFF", NORMAL_COLOR, {}}};
constexpr TwoState kDi1{Rule::NonZero, {"DI1 ON", ALARM_COLOR, {}}, {"DI1 OFF", NORMAL_COLOR, {}}};
constexpr TwoState kDi2{Rule::NonZero, {"DI2 ON", ALARM_COLOR, {}}, {"DI2 OFF", NORMAL_COLOR, {}}};

// The sensor faults show only while their input is 1.
constexpr Look kHidden{nullptr, {}, false};
// Only the value 1 counts as on. The on look makes the label visible with its text, and kHidden
// hides it without text, so textsOf lists just the fault text.
constexpr TwoState kPv1Open{Rule::EqualsOne, {"PV1开路", ALARM_COLOR, true}, kHidden};
constexpr TwoState kPv1Short{Rule::EqualsOne, {"PV1短路", ALARM_COLOR, true}, kHidden};
constexpr TwoState kPv2Open{Rule::EqualsOne, {"PV2开路", ALARM_COLOR, true}, kHidden};
constexpr TwoState kPv2Short{Rule::EqualsOne, {"PV2短路", ALARM_COLOR, true}, kHidden};

// Where the poller keeps each block that the panel shows.
constexpr Image kProcessValueImage{&regmap::kProcessValues, PVarr, {}};
// Each image fills exactly one of decoded and whole; valueOf reads whole only when decoded is
// empty.
constexpr Image kActivePidImage{&regmap::kActivePid, {}, In3X33};
constexpr Image kProgramStatusImage{&regmap::kProgramStatus, {}, In3X4097};
constexpr Image kOperatorImage{&regmap::kOperatorRegisters, Hold4XVal, {}};
constexpr Image kPidParameterImage{&regmap::kPidParameters, Hold4353Val, {}};
// Only the bit images pass a failure flag; known() treats an image without one as always known.
constexpr Image kModeCoilImage{&regmap::kModeCoils, {}, CoilSt, &ModeCoilsFailed};
constexpr Image kStatusInputImage{&regmap::kStatusInputs, {}, DinSt, &StatusInputsFailed};

// True when the map names register `number` of `block`.
consteval bool mapNames(const regmap::Block& block, int32_t number)
{
    // Linear scan of the block's registers; it runs only during constant evaluation, so the cost
    // stays at build time.
    for (const regmap::Register& r : block.registers)
        if (r.number == number) return true;
    return false;
}

// The labels that show the registers `first` to `last` of the image's
// block: a run without a gap in the map, inside the image.
consteval Row run(Array array, const Image& image, std::string_view first, std::string_view last,
                  Form form)
{
    const regmap::Block& block = *image.block;
    const int32_t from = regmap::named(block, first).number;
    const int32_t to = regmap::named(block, last).number;
    // A throw inside a consteval function ends the constant evaluation, so each of these checks
    // stops the build instead of running.
    if (to < from) throw "a run ends before it begins";
    // Every number from first to last must be named; for example, a run from register 5 to 7 needs
    // 5, 6 and 7 in the map.
    for (int32_t n = from; n <= to; ++n)
        if (!mapNames(block, n)) throw "a run spans a register the map does not name";
    // Adding the two sizes measures the span actually used, because the other span is empty in
    // every image here.
    if (size_t(block.element(to)) >= image.decoded.size() + image.whole.size())
        throw "a run ends beyond its image";
    // count is to - from + 1; for example, registers 5 to 7 give three labels starting at the
    // element of register 5.
    return {array, &image, block.element(from), to - from + 1, form};
}

// A single-register run shown through a code table.
consteval Row coded(Array array, const Image& image, std::string_view name,
                    std::span<const Coded> codes)
{
    Row row = run(array, image, name, name, Form::Coded);
    row.codes = codes;
    return row;
}

// A single-register run shown as one of two looks.
consteval Row lamp(Array array, const Image& image, std::string_view name, const TwoState& looks)
{
    Row row = run(array, image, name, name, Form::TwoState);
    row.twoState = &looks;
    return row;
}

using F = Form;

// RefreshStatus applies these rows in this order. One array can take several rows, as D_3W takes
// four, with each label range placed by the map's register numbers.
constexpr Row kRows[] = {
    run(&ssqx::D_3W, kProcessValueImage, "PV", "SV2", F::Single),
    coded(&ssqx::D_3W, kProcessValueImage, "Alarm1Type", kAlarm1Codes),
    coded(&ssqx::D_3W, kProcessValueImage, "Alarm2Type", kAlarm2Codes),
    run(&ssqx::D_3W, kProcessValueImage, "ValveUpper", "Target", F::Single),
    run(&ssqx::D3WW, kActivePidImage, "Group", "D2", F::Integer),
    coded(&ssqx::D3XX, kProgramStatusImage, "RunState", kRunStateCodes),
    run(&ssqx::D3XX, kProgramStatusImage, "TargetPV", "CyclesDone", F::Integer),
    coded(&ssqx::D3XX, kProgramStatusImage, "Waiting", kWaitStateCodes),
    run(&ssqx::D3XX, kProgramStatusImage, "SegmentCycles", "SegmentCycles", F::Integer),
    run(&ssqx::D_4W, kOperatorImage, "OP", "SV2", F::Single),
    run(&ssqx::D_4W, kOperatorImage, "SegmentJump", "CurrentCurve", F::Single),
    coded(&ssqx::D_4W, kOperatorImage, "ProgramCommand", kProgramModeCodes),
    run(&ssqx::D3WWP, kPidParameterImage, "P1", "OvershootDown", F::Single),
    lamp(&ssqx::D_1RW, kModeCoilImage, "Manual", kManual),
    lamp(&ssqx::D_1RW, kModeCoilImage, "ProgramRun", kProgramRun),
    lamp(&ssqx::D_1RW, kModeCoilImage, "Sv2Selected", kSv2),
    lamp(&ssqx::D_1RW, kModeCoilImage, "Standby", kStandby),
    lamp(&ssqx::D_1RW, kModeCoilImage, "AutoTune", kAutoTune),
    lamp(&ssqx::D_2R, kStatusInputImage, "Alarm1Output", kAlarm1Out),
    lamp(&ssqx::D_2R, kStatusInputImage, "Alarm2Output", kAlarm2Out),
    lamp(&ssqx::D_2R, kStatusInputImage, "DI1", kDi1),
    lamp(&ssqx::D_2R, kStatusInputImage, "DI2", kDi2),
    lamp(&ssqx::D_2R, kStatusInputImage, "PV1Open", kPv1Open),
    lamp(&ssqx::D_2R, kStatusInputImage, "PV1Short", kPv1Short),
    lamp(&ssqx::D_2R, kStatusInputImage, "PV2Open", kPv2Open),
    lamp(&ssqx::D_2R, kStatusInputImage, "PV2Short", kPv2Short),
};

} // namespace

// Spans over the static tables, so they stay valid for the program's lifetime.
const std::span<const Coded> kAlarm1 = kAlarm1Codes;
const std::span<const Coded> kAlarm2 = kAlarm2Codes;
const std::span<const Coded> kRunState = kRunStateCodes;
const std::span<const Coded> kWaitState = kWaitStateCodes;
const std::span<const Coded> kProgramMode = kProgramModeCodes;

// The int code is compared exactly with the double, so a value such as 2.5 matches nothing and
// gives null.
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

double valueOf(const Row& row, int i)
{
    // i is meant to lie in 0..count-1, and run() proved at compile time that those elements lie
    // inside the image.
    const auto k = size_t(row.index + i);
    const Image& image = *row.image;
    if (image.decoded.empty()) return image.whole[k];
    return image.decoded[k];
}

bool known(const Row& row)
{
    // True when the image has no failure flag; otherwise true only while the flag is clear.
    return !row.image->failed || !*row.image->failed;
}

std::vector<std::string_view> textsOf(Array array, int index)
{
    // The digits of the station's fonts are all of one width.
    constexpr std::string_view kWidestSingle[] = {"-32768", "-3276.8", "-32.768"};
    constexpr std::string_view kWidestInteger[] = {"-32768"};
    for (const Row& row : kRows) {
        // A row covers index through index + count - 1; for example, index 4 with count 3 covers
        // 4, 5 and 6. The first row that matches decides the result.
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
            // A look without text, such as kHidden, adds nothing, so a fault lamp gives one text.
            for (const Look* look : {&row.twoState->on, &row.twoState->off})
                if (look->text) texts.push_back(look->text);
            break;
        }
        return texts;
    }
    // An index that no row covers gives an empty list.
    return {};
}

} // namespace status
