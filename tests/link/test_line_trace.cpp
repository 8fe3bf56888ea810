// The line trace, line by line, on the scripted serial layer with its clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "fake_serial.h"
#include "line_trace.h"
#include "linkra.h"
#include "temp_dir.h"

namespace {

constexpr int32_t Port = 7;

class LineTrace : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("LINKRA_TRACE", file.c_str(), 1);
        linkra::trace::restart();
    }
    void TearDown() override
    {
        unsetenv("LINKRA_TRACE");
        linkra::trace::restart();
    }

    std::vector<std::string> lines() const
    {
        std::ifstream in(file);
        std::vector<std::string> all;
        for (std::string line; std::getline(in, line);)
            all.push_back(line);
        return all;
    }

    TempDir dir;
    std::string file = (dir / "line.trace").string();
    FakeSerial serial;
};

TEST_F(LineTrace, showsAResendAndTheSecondAnswerReadAway)
{
    serial.script({{}, {hexBytes("11 04 02 12 34 75 84"), 0, 30}});
    int32_t value[1];
    ASSERT_EQ(Get_3X_DX(Port, 0x11, 1, 1, value), 0x1234);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "       0 ms  port 7  >  11 04 00 00 00 01 33 5A  request",
                           "     100 ms  port 7  <  -  time-out",
                           "     100 ms  port 7  >  11 04 00 00 00 01 33 5A  resend",
                           "     130 ms  port 7  <  11 04 02 12 34 75 84  taken",
                           "     360 ms  port 7  <  -  read away",
                       }));
}

TEST_F(LineTrace, showsALateAnswerReadAwayAndTheFailureReturned)
{
    serial.script({{}, {hexBytes("11 06 00 02 12"), 0, 80}, {hexBytes("34 27 ED"), 0, 10}});
    ASSERT_EQ(Set_4X_D1(Port, 0x11, 3, 0x1234), LINKRA_COMM_FAIL);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "       0 ms  port 7  >  11 06 00 02 12 34 27 ED  request",
                           "     100 ms  port 7  <  -  time-out",
                           "     180 ms  port 7  <  11 06 00 02 12  read away",
                           "     190 ms  port 7  <  34 27 ED  read away",
                           "     190 ms  port 7  =  -8888 returned",
                       }));
}

TEST_F(LineTrace, namesAWrongReplyAndCountsFromTheOpen)
{
    serial.nowMs = 5000;
    OpenPort_Modbus(Port, 2, 2);
    serial.nowMs = 5250;
    serial.script({{hexBytes("11 03 02 12 34 74 F0"), 0, 20}});
    int32_t bytes[2];
    ASSERT_EQ(Get_0X_B16(Port, 0x11, 1, bytes), LINKRA_COMM_FAIL);
    const std::vector<std::string> got = lines();
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0], "     250 ms  port 7  >  11 01 00 00 00 10 3F 56  request");
    EXPECT_EQ(got[1], "     270 ms  port 7  <  11 03 02 12 34 74 F0  wrong reply");
    EXPECT_EQ(got.back(), "     650 ms  port 7  =  -8888 returned");
}

} // namespace
