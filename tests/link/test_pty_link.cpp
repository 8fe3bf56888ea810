// linkra end to end: the exported operations over a real pseudo-terminal against a libmodbus
// RTU server.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>

#include "linkra.h"
#include "modbus_peer.h"
#include "outputs.h"
#include "pty_link.h"

namespace {

using Misbehaviour = ModbusPeer::Misbehaviour;
constexpr int32_t Slave = 1;
constexpr double Fail = LINKRA_COMM_FAIL;

struct EndToEnd {
    const char* name;
    std::function<void(ModbusPeer&)> prepare;
    std::function<Outputs(int32_t port)> call;
    std::vector<double> expected;                   // result, then elements
    std::function<bool(const ModbusPeer&)> written; // what a write left at the peer
};

void fillHolding(ModbusPeer& peer, int number, int n, int first, int step)
{
    for (int k = 0; k < n; ++k)
        peer.setHolding(number + k, first + k * step);
}

void fillInput(ModbusPeer& peer, int number, int n, int first, int step)
{
    for (int k = 0; k < n; ++k)
        peer.setInput(number + k, first + k * step);
}

auto none = [](ModbusPeer&) {};

// clang-format off
const EndToEnd EndToEndCases[] = {
    {"Get_4X_D1",   [](ModbusPeer& p) { p.setHolding(4097, 0xFFFF); }, [](int32_t port) { return one(Get_4X_D1(port, Slave, 4097)); },   {-1}, {}},
    {"Get_4X_UnD1", [](ModbusPeer& p) { p.setHolding(4097, 0xFFFF); }, [](int32_t port) { return one(Get_4X_UnD1(port, Slave, 4097)); }, {65535}, {}},
    {"Get_3X_D1",   [](ModbusPeer& p) { p.setInput(2, 0x8000); },      [](int32_t port) { return one(Get_3X_D1(port, Slave, 2)); },      {-32768}, {}},
    {"Get_3X_UnD1", [](ModbusPeer& p) { p.setInput(2, 0x8000); },      [](int32_t port) { return one(Get_3X_UnD1(port, Slave, 2)); },    {32768}, {}},
    {"Get_4X_D8",   [](ModbusPeer& p) { fillHolding(p, 0x101, 8, -3000, 1000); }, [](int32_t port) { return ints(8, [=](int32_t* a) { return Get_4X_D8(port, Slave, 0x101, a); }); },   wordValues(8, -3000, 1000, true), {}},
    {"Get_4X_UnD8", [](ModbusPeer& p) { fillHolding(p, 0x101, 8, -3000, 1000); }, [](int32_t port) { return ints(8, [=](int32_t* a) { return Get_4X_UnD8(port, Slave, 0x101, a); }); }, wordValues(8, -3000, 1000, false), {}},
    {"Get_3X_D8",   [](ModbusPeer& p) { fillInput(p, 33, 8, -4, 1); },   [](int32_t port) { return ints(8, [=](int32_t* a) { return Get_3X_D8(port, Slave, 33, a); }); },   wordValues(8, -4, 1, true), {}},
    {"Get_3X_UnD8", [](ModbusPeer& p) { fillInput(p, 33, 8, -4, 1); },   [](int32_t port) { return ints(8, [=](int32_t* a) { return Get_3X_UnD8(port, Slave, 33, a); }); }, wordValues(8, -4, 1, false), {}},
    {"Get_4X_D16",  [](ModbusPeer& p) { fillHolding(p, 0x1001, 16, 32760, 1); }, [](int32_t port) { return ints(16, [=](int32_t* a) { return Get_4X_D16(port, Slave, 0x1001, a); }); }, wordValues(16, 32760, 1, true), {}},
    {"Get_4X_DX",   [](ModbusPeer& p) { fillHolding(p, 0x2011, 64, -100, 37); }, [](int32_t port) { return ints(64, [=](int32_t* a) { return Get_4X_DX(port, Slave, 0x2011, 64, a); }); }, wordValues(64, -100, 37, true), {}},
    {"Get_3X_DX",   [](ModbusPeer& p) { fillInput(p, 4097, 16, 65530, 1); },   [](int32_t port) { return ints(16, [=](int32_t* a) { return Get_3X_DX(port, Slave, 4097, 16, a); }); }, wordValues(16, 65530, 1, true), {}},
    {"Get_4X_DR1",  [](ModbusPeer& p) { p.setHolding(0x20, 0); p.setHolding(0x21, 0x3F80); }, [](int32_t port) { return one(Get_4X_DR1(port, Slave, 0x20)); }, {1.0}, {}},
    {"Get_3X_DR1",  [](ModbusPeer& p) { p.setInput(0x20, 0); p.setInput(0x21, 0xC000); },     [](int32_t port) { return one(Get_3X_DR1(port, Slave, 0x20)); }, {-2.0}, {}},
    {"Get_3X_DR8",  [](ModbusPeer& p) { for (int k = 0; k < 8; ++k) { p.setInput(1 + 2 * k, 0); p.setInput(2 + 2 * k, 0x3F80 + 0x80 * k); } },
                    [](int32_t port) { return floats(8, [=](float* a) { return Get_3X_DR8(port, Slave, 1, a); }); }, {1, 1, 2, 4, 8, 16, 32, 64, 128}, {}},
    {"Set_4X_D1",   none, [](int32_t port) { return one(Set_4X_D1(port, Slave, 3, -10000)); }, {55536},
                    [](const ModbusPeer& p) { return p.holding(3) == 0xD8F0; }},
    {"Set_4X_D16",  none, [](int32_t port) { return one(Set_4X_D16(port, Slave, 0x2011, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -1, 70000)); }, {16},
                    [](const ModbusPeer& p) { return p.holding(0x2011) == 1 && p.holding(0x201E) == 14 && p.holding(0x201F) == 0xFFFF && p.holding(0x2020) == 0x1170; }},
    {"Get_0X_B16",  [](ModbusPeer& p) { p.setCoil(1, true); p.setCoil(3, true); }, [](int32_t port) { return ints(2, [=](int32_t* a) { return Get_0X_B16(port, Slave, 1, a); }); }, {5, 5, 0}, {}},
    {"Get_1X_B16",  [](ModbusPeer& p) { for (int n : {8, 9, 16}) p.setDiscreteInput(n, true); }, [](int32_t port) { return ints(2, [=](int32_t* a) { return Get_1X_B16(port, Slave, 1, a); }); }, {128, 128, 129}, {}},
    {"Get_0X_Bit1", [](ModbusPeer& p) { p.setCoil(3, true); }, [](int32_t port) { return one(Get_0X_Bit1(port, Slave, 3)); }, {1}, {}},
    {"Get_1X_Bit1", [](ModbusPeer& p) { p.setDiscreteInput(3, true); }, [](int32_t port) { return one(Get_1X_Bit1(port, Slave, 2)); }, {0}, {}},
    {"Set_0X_Bit1", none, [](int32_t port) { return one(Set_0X_Bit1(port, Slave, 5)); }, {255},
                    [](const ModbusPeer& p) { return p.coil(5); }},
    {"Rst_0X_Bit1", [](ModbusPeer& p) { p.setCoil(5, true); }, [](int32_t port) { return one(Rst_0X_Bit1(port, Slave, 5)); }, {0},
                    [](const ModbusPeer& p) { return !p.coil(5); }},
};
// clang-format on

TEST_F(PtyLink, everyOperationReadsAndWritesThePeerWithOneRequest)
{
    for (const EndToEnd& c : EndToEndCases) {
        c.prepare(peer);
        int before = peer.requests();
        Outputs got = c.call(Port);
        EXPECT_EQ(flatten(got), c.expected) << c.name;
        EXPECT_TRUE(got.canaryKept) << c.name;
        EXPECT_EQ(peer.requests(), before + 1) << c.name;
        if (c.written) {
            EXPECT_TRUE(c.written(peer)) << c.name;
        }
    }
}

struct Fault {
    const char* name;
    Misbehaviour how;
    int times; // -1: every request
    std::function<Outputs(int32_t port)> call;
    std::vector<double> expected;
    int requests;   // sends the operation made, as the peer saw them
    int lateMs = 0; // how late a late reply comes, after the peer took the request
};

auto readOne = [](int32_t port) { return one(Get_4X_D1(port, Slave, 1)); };
auto readInputs = [](int32_t port) {
    return ints(8, [=](int32_t* a) { return Get_3X_D8(port, Slave, 1, a); });
};
auto writeOne = [](int32_t port) { return one(Set_4X_D1(port, Slave, 1, 7)); };
auto readCoils = [](int32_t port) {
    return ints(2, [=](int32_t* a) { return Get_0X_B16(port, Slave, 1, a); });
};
auto forceCoil = [](int32_t port) { return one(Set_0X_Bit1(port, Slave, 1)); };
auto readCoil = [](int32_t port) { return one(Get_0X_Bit1(port, Slave, 1)); };
// Twins that differ in their read time-out alone: 150 ms and 100 ms.
auto readEightSigned = [](int32_t port) {
    return ints(8, [=](int32_t* a) { return Get_4X_D8(port, Slave, 1, a); });
};
auto readEightUnsigned = [](int32_t port) {
    return ints(8, [=](int32_t* a) { return Get_4X_UnD8(port, Slave, 1, a); });
};
const std::vector<double> Eight42 = {42, 42, 0, 0, 0, 0, 0, 0, 0};
const std::vector<double> Fail8(9, Fail);
const std::vector<double> Fail2(3, Fail);

// clang-format off
const Fault Faults[] = {
    {"silent: an exact read resends once",              Misbehaviour::Silent,    -1, readOne,    {Fail},  2},
    {"silent: a CRC-checked read resends once",         Misbehaviour::Silent,    -1, readInputs, Fail8,   2},
    {"silent: a write does not resend",                 Misbehaviour::Silent,    -1, writeOne,   {Fail},  1},
    {"silent: a coil read does not resend",             Misbehaviour::Silent,    -1, readCoils,  Fail2,   1},
    {"silent once: the resend is answered",             Misbehaviour::Silent,     1, readOne,    {42},    2},
    {"exception: an exact read resends once",           Misbehaviour::Exception, -1, readOne,    {Fail},  2},
    {"exception: a write fails at once",                Misbehaviour::Exception, -1, writeOne,   {Fail},  1},
    {"exception: a coil read fails at once",            Misbehaviour::Exception, -1, readCoils,  Fail2,   1},
    {"wrong CRC: an exact read resends once",           Misbehaviour::WrongCrc,  -1, readOne,    {Fail},  2},
    {"wrong CRC once: the resend is taken",             Misbehaviour::WrongCrc,   1, readOne,    {42},    2},
    {"wrong CRC: a CRC-checked read sends three times", Misbehaviour::WrongCrc,  -1, readInputs, Fail8,   3},
    {"wrong CRC twice: the third reply is taken",       Misbehaviour::WrongCrc,   2, readInputs, {-1, -1, 0, 1, 2, 3, 4, 5, 6}, 3},
    {"wrong CRC: a write fails at once",                Misbehaviour::WrongCrc,  -1, writeOne,   {Fail},  1},
    {"wrong CRC: a coil read fails at once",            Misbehaviour::WrongCrc,  -1, readCoils,  Fail2,   1},
    {"wrong CRC: a coil write reads too little to see it", Misbehaviour::WrongCrc, -1, forceCoil, {255},  1},
    {"garbage: an exact read fails after one resend",   Misbehaviour::Garbage,   -1, readOne,    {Fail},  2},
    {"garbage: a write fails",                          Misbehaviour::Garbage,   -1, writeOne,   {Fail},  1},
    // A late reply is taken only by a read still waiting for it; one that comes after the
    // call is over is discarded before the next request, never taken for its reply (a resend
    // is answered late too, so that its reply has come once the peer counts it). Each delay
    // lies between the two waits it tells apart (time-out, pause and the reply's own time on
    // the line), 20 ms or more from either; the peer's sleep can only make a reply later, so
    // the 150/100 ms pair's delay leans towards the shorter wait. A run whose replies went out
    // more than Slack (those 20 ms) later than planned runs again: it may have missed the window.
    {"late 135 ms: a 150 ms read takes it at once",     Misbehaviour::LateReply,  1, readEightSigned,   Eight42, 1, 135},
    {"late 135 ms: a 100 ms read takes it on its resend", Misbehaviour::LateReply, 2, readEightUnsigned, Eight42, 2, 135},
    {"late 180 ms: a coil write pauses and takes it",   Misbehaviour::LateReply,  1, forceCoil,  {255},   1, 180},
    {"late 180 ms: a coil read without pause fails",    Misbehaviour::LateReply,  1, readCoil,   {Fail},  1, 180},
    {"late 300 ms: both sends, the first reply taken",  Misbehaviour::LateReply,  2, readOne,    {42},    2, 300},
    {"late 300 ms: a write echo comes too late",        Misbehaviour::LateReply,  1, writeOne,   {Fail},  1, 300},
};
// clang-format on

// A failed row names itself, not its bytes.
void PrintTo(const Fault& f, std::ostream* os)
{
    *os << f.name;
}

class PtyFault : public PtyLink, public ::testing::WithParamInterface<Fault> {};

TEST_P(PtyFault, failsAsTheRulesSayAndLeavesNothingBehind)
{
    const Fault& f = GetParam();
    peer.setHolding(1, 42);
    for (int k = 0; k < 8; ++k)
        peer.setInput(1 + k, k - 1);
    peer.setLateDelay(std::chrono::milliseconds(f.lateMs));
    struct Run {
        Outputs got;
        bool repliesCame = true, noFurtherReply = true;
        int requests = 0;
    };
    checkOnTime(
        [&]() -> std::optional<Run> {
            const int before = peer.requests();
            peer.misbehave(f.how, f.times);
            const auto called = std::chrono::steady_clock::now();
            Run run{f.call(Port)};
            if (f.how == Misbehaviour::LateReply) {
                // Every reply on the way has come (and waits unread) before the next request,
                // and a send the peer has not yet taken would have its reply by a while later.
                run.repliesCame = peer.waitForReplies(before + f.requests);
                run.noFurtherReply = !peer.waitForReplies(
                    before + f.requests + 1, std::chrono::milliseconds(f.lateMs + 200));
            }
            run.requests = peer.requests() - before;
            if (f.how == Misbehaviour::LateReply && !onTime(called)) return std::nullopt;
            return run;
        },
        [&](const Run& run) {
            EXPECT_EQ(flatten(run.got), f.expected);
            EXPECT_TRUE(run.got.canaryKept);
            EXPECT_TRUE(run.repliesCame);
            EXPECT_TRUE(run.noFurtherReply);
            EXPECT_EQ(run.requests, f.requests);
        });
    expectCleanRead();
}

std::string faultName(const ::testing::TestParamInfo<Fault>& info)
{
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Peer, PtyFault, ::testing::ValuesIn(Faults), faultName);

// A device 300 ms late answers the first send and then the resend, each in turn; the second
// answer, a sound frame of the same length, would come while the next call waits for its own.
TEST_F(PtyLink, theSecondAnswerToALateReadIsNotTakenByTheNextCall)
{
    peer.setHolding(1, 42);
    peer.setHolding(2, 77);
    peer.setLateDelay(std::chrono::milliseconds(300));
    struct Run {
        int32_t first, second;
        int requests;
    };
    checkOnTime(
        [&]() -> std::optional<Run> {
            const int before = peer.requests();
            const int replied = peer.replies();
            peer.misbehave(Misbehaviour::LateReply, 2);
            const auto called = std::chrono::steady_clock::now();
            const int32_t first = Get_4X_D1(Port, Slave, 1);
            const Run run{first, Get_4X_D1(Port, Slave, 2), peer.requests() - before};
            peer.waitForReplies(replied + 3); // the time of each counts
            if (!onTime(called)) return std::nullopt;
            return run;
        },
        [](const Run& run) {
            EXPECT_EQ(run.first, 42);
            EXPECT_EQ(run.second, 77);
            EXPECT_EQ(run.requests, 3);
        });
}

TEST_F(PtyLink, theUnreadTailOfACoilWriteEchoDoesNotReachTheNextReply)
{
    EXPECT_EQ(Set_0X_Bit1(Port, Slave, 2), 255);
    EXPECT_EQ(Rst_0X_Bit1(Port, Slave, 2), 0);
    EXPECT_FALSE(peer.coil(2));
    expectCleanRead();
}

TEST_F(PtyLink, aLongCountedReadAt4800BitPerSecondGetsTimeForTheWholeReply)
{
    peer.setLineRate(4800); // 133 bytes take 305 ms, more than the 150 ms time-out
    fillHolding(peer, 1, 64, 0, 3);
    struct Run {
        int32_t opened, result, last;
        bool resent;
        int requests;
    };
    checkOnTime(
        [&]() -> std::optional<Run> {
            const int32_t opened = OpenPort_Modbus(Port, 0, 2);
            const int before = peer.requests();
            const int replied = peer.replies();
            std::vector<int32_t> values(64);
            const auto called = std::chrono::steady_clock::now();
            const int32_t result = Get_4X_DX(Port, Slave, 1, 64, values.data());
            // A resend would be answered too, 305 ms after the first reply.
            const bool resent = peer.waitForReplies(replied + 2, std::chrono::seconds(1));
            const Run run{opened, result, values[63], resent, peer.requests() - before};
            if (!onTime(called)) return std::nullopt;
            return run;
        },
        [](const Run& run) {
            EXPECT_EQ(run.opened, LINKRA_OK);
            EXPECT_EQ(run.result, 0);
            EXPECT_EQ(run.last, 189);
            EXPECT_FALSE(run.resent);
            EXPECT_EQ(run.requests, 1); // taken at the first request
        });
}

TEST_F(PtyLink, anUnpluggedAdapterFailsEveryCallAndWorksAgainWhenPluggedBack)
{
    peer.setHolding(5, 55);
    ASSERT_EQ(Get_4X_D1(Port, Slave, 5), 55);
    peer.unplug();
    EXPECT_EQ(Get_4X_D1(Port, Slave, 5), LINKRA_COMM_FAIL);
    EXPECT_EQ(Set_4X_D1(Port, Slave, 5, 1), LINKRA_COMM_FAIL);
    std::vector<int32_t> bytes(2);
    EXPECT_EQ(Get_0X_B16(Port, Slave, 1, bytes.data()), LINKRA_COMM_FAIL);
    int32_t status = GetPort_Status(Port);
    EXPECT_NE(status & LINKRA_STATUS_LOST, 0);
    EXPECT_EQ(status >> 8, 0x0D | (0x1B << 8));

    peer.replug();
    EXPECT_EQ(Get_4X_D1(Port, Slave, 5), 55); // no Close and Open needed
    EXPECT_EQ(GetPort_Status(Port) & LINKRA_STATUS_LOST, 0);
    peer.unplug();
    peer.replug();
    EXPECT_EQ(OpenPort_Modbus(Port, 2, 2), LINKRA_OK); // Open recovers too
    EXPECT_EQ(Get_4X_D1(Port, Slave, 5), 55);
}

// The status word sees the adapter gone at once, before any read has run into it.
TEST_F(PtyLink, theStatusWordSeesAnUnpluggedAdapterWithoutAReadFirst)
{
    EXPECT_EQ(GetPort_Status(Port) & LINKRA_STATUS_LOST, 0);
    peer.unplug();
    EXPECT_NE(GetPort_Status(Port) & LINKRA_STATUS_LOST, 0);
    peer.replug();
    EXPECT_EQ(Get_4X_D1(Port, Slave, 5), 0);
    EXPECT_EQ(GetPort_Status(Port) & LINKRA_STATUS_LOST, 0);
}

// The device is taken for this process alone while open, and given back on close: the
// exclusive flag, which outlives the descriptor on a terminal that stays (the peer holds it
// open), is cleared, so another process may open the device.
TEST_F(PtyLink, closeGivesTheDeviceBackToOtherProcesses)
{
    auto openedByAnotherProcess = [&] {
        const pid_t child = fork();
        if (child == 0) {
            int fd = ::open(peer.device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            _exit(fd >= 0 ? 0 : 1);
        }
        int status = -1;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    auto exclusive = [&] {
        int fd = ::open(peer.device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) return -1;
        int flag = -1;
        ioctl(fd, TIOCGEXCL, &flag);
        ::close(fd);
        return flag;
    };
    if (geteuid() != 0) {
        // Only a privileged process may open a terminal held exclusively.
        EXPECT_FALSE(openedByAnotherProcess());
    }
    ASSERT_EQ(ClosePort_Modbus(Port), LINKRA_OK);
    EXPECT_EQ(exclusive(), 0);
    EXPECT_TRUE(openedByAnotherProcess());
}

TEST_F(PtyLink, aClosedPortSendsNothingAndFails)
{
    EXPECT_EQ(ClosePort_Modbus(Port), LINKRA_OK);
    EXPECT_EQ(ClosePort_Modbus(Port), LINKRA_NOT_OPEN);
    EXPECT_EQ(GetPort_Status(Port), LINKRA_NOT_OPEN);
    std::vector<int32_t> values(8, 0);
    EXPECT_EQ(Get_4X_D8(Port, Slave, 1, values.data()), LINKRA_COMM_FAIL);
    EXPECT_EQ(values, std::vector<int32_t>(8, LINKRA_COMM_FAIL));
    EXPECT_EQ(Set_4X_D1(Port, Slave, 1, 1), LINKRA_COMM_FAIL);
    EXPECT_EQ(peer.requests(), 0);
    EXPECT_EQ(OpenPort_Modbus(Port, 2, 2), LINKRA_OK);
    expectCleanRead();
}

TEST(PtyLinkOpen, reportsADeviceThatCannotBeOpened)
{
    setenv("LINKRA_COM4", "/nonexistent/ttyUSB9", 1);
    EXPECT_EQ(OpenPort_Modbus(4, 2, 2), LINKRA_NOT_OPEN);
    EXPECT_EQ(Get_4X_D1(4, Slave, 1), LINKRA_COMM_FAIL);
    EXPECT_EQ(OpenPort_Modbus(4, 9, 2), LINKRA_BAD_PARAMETER);
}

} // namespace
