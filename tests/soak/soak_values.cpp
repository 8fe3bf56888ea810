#include "soak_values.h"

#include "core/met1.h"
#include "core/state.h"
#include "platform/form.h"

#include <cmath>
#include <cstdint>
#include <sstream>

namespace {

constexpr int32_t kCommFail = -8888;

template <class T, size_t N>
std::vector<double> elements(const std::array<T, N>& a, size_t from, size_t to)
{
    return std::vector<double>(a.begin() + from, a.begin() + to);
}

bool pidParametersFailed()
{
    const Met1* poller = loadedForm<Met1>();
    return !poller || poller->PidRaw[0] == kCommFail;
}

// One block of the poll image: whether its last read failed, and the values
// that are the same in every right reply of it during the run.
struct Check {
    const char* block;
    bool (*failed)();
    std::vector<double> (*signature)();
};

// The process values: the alarm types, the output limits and PV against its
// repetition as the fourth value (the PID or the program status block have
// no such pair). The operator registers: holding registers 1 and 5, which no
// command writes (the PID in use, the other block of eight, has a PID band
// as its fifth). The program status: registers 0x100A.. beyond what the
// controller publishes there.
const Check kChecks[] = {
    {"process values", [] { return In3X[0] == kCommFail; },
     [] {
         return std::vector<double>{PVarr[7], PVarr[8], PVarr[11], PVarr[12],
                                    double(PVarr[0]) - double(PVarr[3])};
     }},
    {"PID in use", [] { return In3X33[0] == kCommFail; }, [] { return elements(In3X33, 0, 8); }},
    {"program status", [] { return In3X4097[0] == kCommFail; },
     [] { return elements(In3X4097, 9, 16); }},
    {"operator registers", [] { return Hold4X[0] == kCommFail; },
     [] {
         return std::vector<double>{double(Hold4X[0]), Hold4XVal[4]};
     }},
    {"PID parameters", pidParametersFailed, [] { return elements(Hold4353Val, 0, 16); }},
    {"scaling block", [] { return CfgReg[0] == kCommFail; },
     [] { return elements(CfgReg, 0, 32); }},
    // A failed scaling read keeps them.
    {"scaling selectors", [] { return false; },
     [] {
         return std::vector<double>{double(TempUnit), double(InType1), double(Dot1),
                                    double(InType2), double(Dot2)};
     }},
};
constexpr size_t kProcessValues = 0;

std::string text(const std::vector<double>& values)
{
    std::ostringstream out;
    for (size_t k = 0; k < values.size(); ++k)
        out << (k ? " " : "") << values[k];
    return out.str();
}

} // namespace

bool BlockJudge::takeClean()
{
    if (hasClean()) return true;
    for (const Check& c : kChecks)
        if (c.failed()) return false;
    for (const Check& c : kChecks)
        clean_.push_back(c.signature());
    return true;
}

void BlockJudge::judgeShown(const std::string& at)
{
    if (!hasClean()) return;
    ++shownJudged_;
    for (size_t c = 0; c < std::size(kChecks); ++c) {
        if (kChecks[c].failed()) continue;
        const std::vector<double> values = kChecks[c].signature();
        if (values != clean_[c]) wrongValue(kChecks[c].block, values, c, at);
    }
}

// Columns w_pv, w_op, w_sv, w_pv1, w_pv2, w_sv1, w_sv2, w_alm1: PV repeated
// as w_pv1, the alarm 1 type as w_alm1, kept raw (the failure value when the
// read failed).
void BlockJudge::judgeRecord(const std::vector<double>& values, const std::string& at)
{
    if (!hasClean() || values.size() != 8) return;
    ++recordsJudged_;
    for (double v : values)
        if (std::isnan(v)) return;
    if (values[7] == kCommFail) return;
    const double alarmType = clean_[kProcessValues][0];
    if (float(values[7]) != float(alarmType) || float(values[0]) != float(values[3]))
        wrongValue("recorded process values", values, kProcessValues, at);
}

void BlockJudge::wrongValue(const char* block, const std::vector<double>& values, size_t check,
                            const std::string& at)
{
    if (!wrong_++)
        firstWrong_ = std::string(block) + " " + text(values) + " at " + at +
                      " (their own block: " + text(clean_[check]) + ")";
}
