// The poller and the recorder against tz7315-sim through the real
// liblinkra.so, when the controller that comes back from a line fault scales
// its values otherwise than the one before: the first values shown and
// recorded after it follow the new scaling, not the old one.
#include "core/controller_link.h"
#include "core/met1.h"
#include "core/write_holding.h"
#include "recorder_fixture.h"
#include "sim_process.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

class ScalingAfterAFault : public RecorderTest {
protected:
    void SetUp() override
    {
        RecorderTest::SetUp();
        plugIn(std::make_unique<SimProcess>(std::vector<std::string>{"--step", "60000"}));
        setenv("LINKRA_COM1", port.c_str(), 1);
        before = replaceControllerLink(&library);
        PortNo = 1;
        SlaveAddr = 1;
        ASSERT_EQ(library.OpenPort_Modbus(1, 2, 2), 0);
        load();
        rec->Timer1.setEnabled(false);
    }
    void TearDown() override
    {
        library.ClosePort_Modbus(1);
        replaceControllerLink(before);
        unloadForm<Met1>();
        disposeUnloadedForms();
        RecorderTest::TearDown();
    }

    // The controller on the port's device name, as an adapter put back.
    void plugIn(std::unique_ptr<SimProcess> next)
    {
        sim = std::move(next);
        const std::filesystem::path made = dir / "port.new";
        std::filesystem::create_symlink(sim->device(), made);
        std::filesystem::rename(made, port);
    }
    // A poll, then a record second.
    void second()
    {
        poller.Timer1.fire();
        Clock::advance(1000);
        rec->Timer1.fire();
    }

    TempDir dir;
    std::filesystem::path port = dir / "port";
    std::unique_ptr<SimProcess> sim;
    LinkLibrary library{LINKRA_LIBRARY_PATH};
    ControllerLink* before = nullptr;
    Met1& poller = hideForm<Met1>();
};

} // namespace

TEST_F(ScalingAfterAFault, TheFirstValuesAfterTheLineIsBackFollowTheNewControllersScaling)
{
    // 4-20 mA with two decimals: the SV1 register 1000 is 10.00.
    WriteHolding(0x100D, 17);
    WriteHolding(0x1010, 2);
    second();
    ASSERT_EQ(InType1, 17);
    ASSERT_EQ(Dot1, 2);
    ASSERT_EQ(Hold4XVal[2], 10.0f);
    ASSERT_NEAR(PVarr[0], 25, 0.5); // the process at its ambient 25.0

    // The line goes; the controller that comes back has its factory
    // settings, one decimal: the same register 1000 is SV1 100.0.
    sim.reset();
    second();
    ASSERT_FALSE(ProcessValuesRead);
    const int recordedBefore = int(rows("pv_data").size());
    plugIn(std::make_unique<SimProcess>(std::vector<std::string>{"--step", "60000"}));
    ASSERT_NE(poller.CfgTick, 0) << "no scaling read due by the schedule";
    for (int s = 0; s < 5 && !ProcessValuesRead; ++s)
        second();
    ASSERT_TRUE(ProcessValuesRead);
    EXPECT_EQ(Dot1, 1);
    EXPECT_EQ(Hold4XVal[2], 100.0f) << "not 10.0";
    EXPECT_EQ(PVarr[5], 100.0f);
    EXPECT_NEAR(PVarr[0], 25, 0.5) << "not 2.5";

    const Rows after = rows("pv_data");
    ASSERT_GT(int(after.size()), recordedBefore);
    for (size_t i = size_t(recordedBefore); i < after.size(); ++i) {
        if (std::isnan(after[i][3])) continue; // not read yet
        EXPECT_NEAR(after[i][3], 25, 0.5) << "row " << i;
        EXPECT_EQ(after[i][8], 100.0) << "row " << i;
    }
    EXPECT_FALSE(std::isnan(after.back()[3]));
}
