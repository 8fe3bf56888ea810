// The station on the simulator while every reply comes 200 ms late, later than
// the link's first time-out, for a minute: the real windows, poller and
// recorder on their own timers, through the real liblinkra.so. Every block the
// main window and the program page show, and every record written, holds the
// simulator's values or the failure values, never another block's.
#include "close_form.h"
#include "core/controller_link.h"
#include "core/met1.h"
#include "core/state.h"
#include "main_window/ssqx.h"
#include "pages/tech.h"
#include "record/mscom.h"
#include "sim_process.h"
#include "temp_db.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Values = std::vector<double>;

template <class T, size_t N> Values first(const std::array<T, N>& image, size_t count)
{
    return Values(image.begin(), image.begin() + count);
}

// What the windows show, block by block as the station reads it.
struct Block {
    const char* name;
    Values (*take)();
};

const Block kBlocks[] = {
    {"process values (PVarr)", [] { return first(PVarr, 16); }},
    {"PID in use (In3X33)", [] { return first(In3X33, 8); }},
    {"program status (In3X4097)", [] { return first(In3X4097, 16); }},
    {"operator registers (Hold4XVal)", [] { return first(Hold4XVal, 8); }},
    {"PID parameters (Hold4353Val)", [] { return first(Hold4353Val, 16); }},
    {"status inputs (DinSt)", [] { return first(DinSt, 8); }},
    {"mode coils (CoilSt)", [] { return first(CoilSt, 8); }},
    {"program settings (Tech)", [] { return first(loadedForm<Tech>()->SettingsBuf, 16); }},
};
constexpr size_t kBlockCount = std::size(kBlocks);
constexpr size_t kProcessValues = 0;
// The recorder's columns 3.. hold these first elements of the process values.
constexpr size_t kRecordedValues = 8;

using Image = std::array<Values, kBlockCount>;

Image takeImage()
{
    Image image;
    for (size_t b = 0; b < kBlockCount; ++b)
        image[b] = kBlocks[b].take();
    return image;
}

std::string text(const Values& values)
{
    std::ostringstream out;
    for (double v : values)
        out << ' ' << v;
    return out.str();
}

class SlowLine : public testing::Test {
protected:
    void SetUp() override
    {
        resetProcessState();
        setenv("LINKRA_COM1", sim.device().c_str(), 1);
        before_ = replaceControllerLink(&library);
        main_ = &loadForm<ssqx>();
    }

    void TearDown() override
    {
        closeForm<Tech>();
        closeForm<ssqx>();
        unloadForm<Met1>();
        unloadForm<mscom>();
        disposeUnloadedForms();
        library.ClosePort_Modbus(1);
        replaceControllerLink(before_);
        unsetenv("LINKRA_COM1");
    }

    // The faults the simulator takes at its next SIGHUP ("" for none).
    void setFaults(const std::string& options)
    {
        std::ofstream(faultFile) << options << '\n';
        sim.signal(SIGHUP);
    }

    // One poll and one settings read, driven here.
    Image tick()
    {
        loadedForm<Met1>()->Timer1.fire();
        loadedForm<Tech>()->Timer2.fire();
        return takeImage();
    }

    void setTimers(bool on)
    {
        loadedForm<Met1>()->Timer1.setEnabled(on);
        loadedForm<Tech>()->Timer1.setEnabled(on);
        loadedForm<Tech>()->Timer2.setEnabled(on);
    }

    TempDir faultDir;
    std::string faultFile = (faultDir / "faults").string();
    TempDb db;
    // The process stands still but for one step a minute after the start.
    SimProcess sim{{"--step", "60000", "--fault-file", faultFile}};
    LinkLibrary library{LINKRA_LIBRARY_PATH};
    ssqx* main_ = nullptr;

private:
    ControllerLink* before_ = nullptr;
};

TEST_F(SlowLine, EveryValueShownOrRecordedIsTheSimulatorsOrAFailure)
{
    main_->Command9->click(); // port 1, 19200, even, address 1
    showForm<Tech>();
    setTimers(false);

    tick();
    const Image clean = tick();
    // Factory values: SV1 100.0 and SV2 50.0, the PID band 30.0 with integral 240 s and
    // derivative 60.0 s in use, the program stopped with SV1 as its set value.
    EXPECT_EQ(Hold4X[2], 1000);
    EXPECT_EQ(Hold4XVal[2], 100.0f);
    EXPECT_EQ(Hold4XVal[3], 50.0f);
    EXPECT_EQ(loadedForm<Met1>()->PidRaw[0], 300);
    EXPECT_EQ(Hold4353Val[0], 30.0f);
    EXPECT_EQ(clean[1], (Values{0, 30, 240, 60, 30, 240, 60, 0}));
    EXPECT_EQ(In3X4097[0], 0);
    EXPECT_EQ(In3X4097[2], 100);
    EXPECT_EQ(PVarr[5], 100.0f);
    hideForm<mscom>(); // records from here on, all of them judged

    library.ClosePort_Modbus(1);
    const Image failure = tick();
    EXPECT_EQ(PVarr[1], -888.8f);
    EXPECT_EQ(Hold4XVal[2], -888.8f);
    EXPECT_EQ(Hold4353Val[1], -8888.0f);
    EXPECT_EQ(In3X33[1], -889);

    // Slow from the next SIGHUP on, a minute long; every block sampled every 10 ms, between
    // the reads of a tick too, each value kept once.
    main_->Command9->click();
    setTimers(true);
    setFaults("--slow 200");
    std::array<std::set<Values>, kBlockCount> seen;
    int samples = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        ++samples;
        for (size_t b = 0; b < kBlockCount; ++b)
            seen[b].insert(kBlocks[b].take());
    });
    sampler.start(10);
    QEventLoop slow;
    QTimer::singleShot(60000, &slow, &QEventLoop::quit);
    slow.exec();
    sampler.stop();
    setTimers(false);

    // The simulator's step a minute after its start moves the process values (and may move
    // the alarm outputs): the image after it counts as the simulator's too. It is taken once
    // the line is clean again: two ticks alike, no block failed.
    setFaults("");
    Image after = tick();
    for (int ticks = 0; ticks < 50; ++ticks) {
        const Image next = tick();
        bool failed = false;
        for (size_t b = 0; b < kBlockCount; ++b)
            failed |= next[b] == failure[b] && failure[b] != clean[b];
        if (!failed && next == after) break;
        after = next;
    }

    const Image* const accepted[] = {&clean, &after, &failure};
    for (size_t b = 0; b < kBlockCount; ++b) {
        int unknown = 0;
        std::string firstUnknown;
        for (const Values& v : seen[b])
            if (std::none_of(std::begin(accepted), std::end(accepted),
                             [&](const Image* image) { return (*image)[b] == v; }))
                if (!unknown++) firstUnknown = text(v);
        EXPECT_EQ(unknown, 0) << kBlocks[b].name << " showed " << unknown << " other values, first"
                              << firstUnknown << "\n  the simulator's" << text(clean[b])
                              << "\n  after its step" << text(after[b]) << "\n  failure"
                              << text(failure[b]);
    }
    EXPECT_GT(samples, 0);

    // A failed read may also be recorded as NULL.
    const auto rows = db.query("select * from pv_data order by w_id");
    ASSERT_FALSE(rows.empty());
    int unknown = 0;
    std::string firstUnknown;
    for (const std::vector<double>& row : rows) {
        const Values recorded(row.begin() + 3, row.begin() + 3 + kRecordedValues);
        const auto holds = [&](const Image* image) {
            for (size_t k = 0; k < kRecordedValues; ++k)
                if (!std::isnan(recorded[k]) &&
                    float(recorded[k]) != float((*image)[kProcessValues][k]))
                    return false;
            return true;
        };
        if (std::none_of(std::begin(accepted), std::end(accepted), holds))
            if (!unknown++) firstUnknown = std::to_string(int(row[0])) + ":" + text(recorded);
    }
    EXPECT_EQ(unknown, 0) << unknown << " of " << rows.size() << " records hold other values, "
                          << "first record " << firstUnknown;
}

} // namespace
