// Every register and coil operation against the scripted serial layer: the request on the
// wire, the sends its acceptance rule makes, its decoding and its failure results.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "fake_serial.h"
#include "linkra.h"
#include "outputs.h"

namespace {

constexpr int32_t Port = 7;
constexpr int32_t Slave = 0x11;
struct OpCase {
    const char* name;
    std::function<Outputs()> call;
    std::string request;          // without CRC
    bool exact, crc;              // the Exact acceptance rule; the reply's CRC checked
    std::string reply;            // without CRC; the fake hands out as many bytes as are asked
    std::vector<double> expected; // result, then the elements
};

std::string words(int n, int first, int step)
{
    std::string text;
    char part[8];
    for (int k = 0; k < n; ++k) {
        unsigned w = static_cast<unsigned>(first + k * step) & 0xFFFF;
        std::snprintf(part, sizeof part, " %02X %02X", w >> 8, w & 0xFF);
        text += part;
    }
    return text;
}

// Eight words from 0x7FFE upward cross the 16-bit sign boundary between the second and third
// words, so the signed and unsigned decodings of the same reply differ.
const std::string Eight = words(8, 0x7FFE, 1); // 7FFE 7FFF 8000 ... 8005
// The words run 0xFFF8 to 0x0007, wrapping through zero at the ninth word, so the signed reading
// gives eight negative values followed by 0 to 7.
const std::string Sixteen = words(16, 0xFFF8, 1);
// The words start at 0x7FEC with a step of 7: 0x7FEC, 0x7FF3, 0x7FFA, 0x8001, so the fourth word
// is the first to cross into the negative signed range.
const std::string SixtyFour = words(64, 0x8000 - 20, 7);
const std::string Floats8 =
    " 00 00 3F 80  00 00 C0 00  00 00 00 00  00 00 42 C8"
    " 00 00 BF 00  00 00 7F 80  C0 00 3F C0  00 00 80 00"; // 1, -2, 0, 100, -0.5, inf, 1.5 + ...
// Nine values for eight floats: the first 1 is the operation's returned result and the next eight
// are the array elements, following the OpCase expected layout.
const std::vector<double> Floats8Values = {1, 1, -2, 0, 100, -0.5, INFINITY, 1.505859375, -0.0};

// One row per operation, as its transaction must look; slave 0x11 throughout.
std::vector<OpCase> cases()
{
    // The lambdas in the rows capture these locals by value.
    const int32_t p = Port, s = Slave;
    // Turns a call that fills an int32_t array into the no-argument form OpCase needs, passing it
    // through ints with 8 elements; later rows spell this out with their own counts.
    auto i8 = [](auto f) { return [f] { return ints(8, f); }; };
    // clang-format off
    return {
//   name           call                                                     request              exact  crc    reply                       result, elements
    {"Get_4X_D1",   [=] { return one(Get_4X_D1(p, s, 4097)); },             "11 03 10 00 00 01", true,  false, "11 03 02 FF FF",           {-1}},
    {"Get_4X_UnD1", [=] { return one(Get_4X_UnD1(p, s, 1)); },              "11 03 00 00 00 01", true,  false, "11 03 02 FF FF",           {65535}},
    {"Get_3X_D1",   [=] { return one(Get_3X_D1(p, s, 2)); },                "11 04 00 01 00 01", true,  true,  "11 04 02 80 00",           {-32768}},
    {"Get_3X_UnD1", [=] { return one(Get_3X_UnD1(p, s, 2)); },              "11 04 00 01 00 01", true,  false, "11 04 02 80 00",           {32768}},
    {"Get_4X_D8",   i8([=](int32_t* a) { return Get_4X_D8(p, s, 0x101, a); }),   "11 03 01 00 00 08", true, false, "11 03 10" + Eight, wordValues(8, 0x7FFE, 1, true)},
    {"Get_4X_UnD8", i8([=](int32_t* a) { return Get_4X_UnD8(p, s, 0x101, a); }), "11 03 01 00 00 08", true, false, "11 03 10" + Eight, wordValues(8, 0x7FFE, 1, false)},
    {"Get_3X_D8",   i8([=](int32_t* a) { return Get_3X_D8(p, s, 33, a); }),      "11 04 00 20 00 08", true, true,  "11 04 10" + Eight, wordValues(8, 0x7FFE, 1, true)},
    {"Get_3X_UnD8", i8([=](int32_t* a) { return Get_3X_UnD8(p, s, 33, a); }),    "11 04 00 20 00 08", true, false, "11 04 10" + Eight, wordValues(8, 0x7FFE, 1, false)},
    {"Get_4X_D16",  [=] { return ints(16, [=](int32_t* a) { return Get_4X_D16(p, s, 0x1001, a); }); },  "11 03 10 00 00 10", true, false, "11 03 20" + Sixteen,   wordValues(16, 0xFFF8, 1, true)},
    {"Get_4X_DX",   [=] { return ints(64, [=](int32_t* a) { return Get_4X_DX(p, s, 8209, 64, a); }); }, "11 03 20 10 00 40", true, false, "11 03 80" + SixtyFour, wordValues(64, 0x8000 - 20, 7, true)},
    {"Get_3X_DX",   [=] { return ints(16, [=](int32_t* a) { return Get_3X_DX(p, s, 1, 16, a); }); },    "11 04 00 00 00 10", true, true,  "11 04 20" + Sixteen,   wordValues(16, 0xFFF8, 1, true)},
    {"Get_4X_DR1",  [=] { return one(Get_4X_DR1(p, s, 0x20)); },            "11 03 00 1F 00 02", true,  false, "11 03 04 00 00 3F 80",     {1.0}},
    {"Get_3X_DR1",  [=] { return one(Get_3X_DR1(p, s, 0x20)); },            "11 04 00 1F 00 02", true,  false, "11 04 04 00 00 C0 00",     {-2.0}},
    {"Get_3X_DR8",  [=] { return floats(8, [=](float* a) { return Get_3X_DR8(p, s, 1, a); }); },        "11 04 00 00 00 10", true, false, "11 04 20" + Floats8,   Floats8Values},
    {"Set_4X_D1",   [=] { return one(Set_4X_D1(p, s, 3, -10000)); },        "11 06 00 02 D8 F0", false, false, "11 06 00 02 D8 F0",        {55536}},
    {"Set_4X_D16",  [=] { return one(Set_4X_D16(p, s, 0x2011, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, -1, 70000)); },
                    "11 10 20 10 00 10 20" + words(14, 0, 1) + " FF FF 11 70",           false, false, "11 10 20 10 00 10",        {16}},
    {"Get_0X_B16",  [=] { return ints(2, [=](int32_t* a) { return Get_0X_B16(p, s, 1, a); }); },        "11 01 00 00 00 10", false, false, "11 01 02 05 00",  {5, 5, 0}},
    {"Get_1X_B16",  [=] { return ints(2, [=](int32_t* a) { return Get_1X_B16(p, s, 9, a); }); },        "11 02 00 08 00 10", false, false, "11 02 02 80 01",  {128, 128, 1}},
    {"Get_0X_Bit1", [=] { return one(Get_0X_Bit1(p, s, 3)); },              "11 01 00 02 00 01", false, false, "11 01 01 01",              {1}},
    {"Get_1X_Bit1", [=] { return one(Get_1X_Bit1(p, s, 3)); },              "11 02 00 02 00 01", false, false, "11 02 01 00",              {0}},
    {"Set_0X_Bit1", [=] { return one(Set_0X_Bit1(p, s, 5)); },              "11 05 00 04 FF 00", false, false, "11 05 00 04 FF 00",        {255}},
    {"Rst_0X_Bit1", [=] { return one(Rst_0X_Bit1(p, s, 5)); },              "11 05 00 04 00 00", false, false, "11 05 00 04 00 00",        {0}},
    };
    // clang-format on
}

// The requests the operation sent: `sends` times its own, with its CRC. What its pause,
// time-out, reply length and flush achieve is seen on the pseudo-terminal (test_pty_link).
std::vector<Bytes> requestsSent(const OpCase& c, int sends)
{
    // Each send is the same request with its CRC appended, so a resend is byte-for-byte identical
    // to the first send.
    return std::vector<Bytes>(static_cast<size_t>(sends), withCrc(hexBytes(c.request)));
}

// The coil writes read 6 of their 8 echo bytes, so they never see its CRC.
bool readsItsWholeReply(const OpCase& c)
{
    // The check is by name, so renaming either coil-write row would silently move it into the
    // whole-reply group.
    return std::string(c.name) != "Set_0X_Bit1" && std::string(c.name) != "Rst_0X_Bit1";
}

// Beyond comparing the flattened result and elements, it also requires canaryKept; the when text
// labels which scenario failed.
void expectOutputs(const OpCase& c, const Outputs& got, const std::vector<double>& expected,
                   const char* when)
{
    EXPECT_EQ(flatten(got), expected) << c.name << " " << when;
    EXPECT_TRUE(got.canaryKept) << c.name << " " << when;
}

// Every slot, the result included, expects LINKRA_COMM_FAIL; for example, Get_0X_B16 expects three
// values, so it gets three failures.
std::vector<double> failed(const OpCase& c)
{
    return std::vector<double>(c.expected.size(), LINKRA_COMM_FAIL);
}

TEST(Operations, sendTheirRequestAndDecodeTheirReply)
{
    for (const OpCase& c : cases()) {
        FakeSerial serial;
        // The reply is scripted before the call, so the fake can hand it out when the operation
        // reads.
        serial.reply(withCrc(hexBytes(c.reply)));
        expectOutputs(c, c.call(), c.expected, "accepted");
        EXPECT_EQ(serial.written, requestsSent(c, 1)) << c.name;
        // The set holds only Port, so no row may touch any other port.
        EXPECT_EQ(serial.ports, std::set<int32_t>{Port}) << c.name;
    }
}

TEST(Operations, fillEveryCoveredElementWithTheFailureWhenSilent)
{
    for (const OpCase& c : cases()) {
        FakeSerial serial;
        // No reply is scripted, so each operation sees silence and must fail every covered slot.
        expectOutputs(c, c.call(), failed(c), "silent");
        // Exact-rule rows send once more after the silent first attempt; minimum-rule rows give up
        // after a single send.
        EXPECT_EQ(serial.written, requestsSent(c, c.exact ? 2 : 1)) << c.name;
    }
}

// A whole reply with a wrong CRC never yields a value: exact reads resend (once more when
// they check the CRC), the others fail at once. The coil writes read too little to check.
TEST(Operations, neverDecodeAWholeReplyWithAWrongCrc)
{
    for (const OpCase& c : cases()) {
        Bytes bad = withCrc(hexBytes(c.reply));
        // Flipping the low bit of the last byte corrupts only the CRC; the frame's content stays
        // valid.
        bad.back() ^= 0x01;
        FakeSerial serial;
        // Four bad replies cover the most sends any row can make, which is three.
        serial.script({{bad}, {bad}, {bad}, {bad}});
        if (!readsItsWholeReply(c)) {
            // The coil writes stop reading before the corrupted byte, so they still decode their
            // echo and return the normal expected value.
            expectOutputs(c, c.call(), c.expected, "CRC not read");
            EXPECT_EQ(serial.written, requestsSent(c, 1)) << c.name;
            continue;
        }
        expectOutputs(c, c.call(), failed(c), "wrong CRC");
        // For example, Get_3X_D1 (exact, checks the CRC) makes 3 sends, Get_4X_D1 (exact, no CRC
        // check) makes 2, and Get_0X_Bit1 makes 1.
        int sends = !c.exact ? 1 : c.crc ? 3 : 2;
        EXPECT_EQ(serial.written, requestsSent(c, sends)) << c.name;
    }
}

TEST(Operations, takeAFunctionCodeMismatchOnlyUnderTheMinimumRule)
{
    for (const OpCase& c : cases()) {
        // Only minimum-rule rows run here; exact rows are skipped.
        if (c.exact) continue;
        Bytes reply = withCrc(hexBytes(c.reply));
        // Setting the top bit turns, for example, function code 06 into 86.
        reply[1] ^= 0x80;
        // The old two CRC bytes are dropped and a new CRC is computed, so the reply is well formed
        // and only its function code is wrong.
        reply = withCrc(Bytes(reply.begin(), reply.end() - 2));
        FakeSerial serial;
        serial.reply(reply);
        expectOutputs(c, c.call(), failed(c), "other function code");
        // A single send shows that the mismatch fails at once, without a resend.
        EXPECT_EQ(serial.written, requestsSent(c, 1)) << c.name;
    }
}

TEST(CountedReads, sendNothingAndTouchNothingForCountsOutsideOneToSixtyFour)
{
    FakeSerial serial;
    // The counts test both edges of the accepted 1 to 64 range, plus a far-out value.
    for (int32_t count : {0, -1, 65, 1000}) {
        // The array is longer than the largest count tried, so any write inside its first 70 slots
        // would show up as a changed canary.
        std::vector<int32_t> a(70, Canary);
        EXPECT_EQ(Get_4X_DX(Port, Slave, 1, count, a.data()), LINKRA_COMM_FAIL) << count;
        EXPECT_EQ(Get_3X_DX(Port, Slave, 1, count, a.data()), LINKRA_COMM_FAIL) << count;
        EXPECT_EQ(a, std::vector<int32_t>(70, Canary)) << count;
    }
    // No serial calls at all means the count check happens before the port is touched.
    EXPECT_TRUE(serial.calls.empty());
}

TEST(CountedReads, coverExactlyTheirCount)
{
    FakeSerial serial;
    std::vector<int32_t> a(3, Canary);
    // With no reply and a count of 1, only a[0] gets the failure value; a[1] and a[2] keep their
    // canaries.
    EXPECT_EQ(Get_3X_DX(Port, Slave, 1, 1, a.data()), LINKRA_COMM_FAIL);
    EXPECT_EQ(a, (std::vector<int32_t>{LINKRA_COMM_FAIL, Canary, Canary}));
    // The data word 0xFF9C read as a signed 16-bit value is -100.
    serial.reply(withCrc(hexBytes("11 03 02 FF 9C")));
    EXPECT_EQ(Get_4X_DX(Port, Slave, 1, 1, a.data()), -100);
    EXPECT_EQ(a, (std::vector<int32_t>{-100, Canary, Canary}));
    // The reply length is 3 header bytes, plus 2 data bytes, plus 2 CRC bytes, giving 7 bytes read
    // for a count of 1.
    EXPECT_EQ(serial.calls.back(), "read 7");
}

TEST(Operations, passedANullArraySendNothing)
{
    FakeSerial serial;
    EXPECT_EQ(Get_4X_D8(Port, Slave, 1, nullptr), LINKRA_COMM_FAIL);
    EXPECT_EQ(Get_4X_DX(Port, Slave, 1, 8, nullptr), LINKRA_COMM_FAIL);
    EXPECT_EQ(Get_0X_B16(Port, Slave, 1, nullptr), LINKRA_COMM_FAIL);
    // The float-returning operations report failure as LINKRA_COMM_FAIL converted to float.
    EXPECT_EQ(Get_3X_DR8(Port, Slave, 1, nullptr), float(LINKRA_COMM_FAIL));
    EXPECT_EQ(Get_FuD(Port, Slave, nullptr), float(LINKRA_COMM_FAIL));
    // Each null array is rejected before any serial call is made.
    EXPECT_TRUE(serial.calls.empty());
}

TEST(GetFuD, fillsItsEightNumbersWithoutTouchingTheLine)
{
    FakeSerial serial;
    float v[9];
    // v[8] sits one past the eight filled slots and must keep 42.
    v[8] = 42.0f;
    EXPECT_EQ(Get_FuD(Port, Slave, v), 1.11223f);
    const float expected[8] = {1.11223f, 2.223f, 3.334f, 4.445f, 5.678f, 6.123f, 7.815f, 9.616355f};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(v[k], expected[k]) << k;
    EXPECT_EQ(v[8], 42.0f);
    // The values come with no serial call, so they do not depend on any line or reply.
    EXPECT_TRUE(serial.calls.empty());
}

TEST(OpenPortModbus, mapsBaudAndParityIndexesToRateCodesAndFormatBytes)
{
    // Baud index k maps to rates[k], and parity index k maps to formats[k].
    const char* rates[] = {"0x0A", "0x0C", "0x0D", "0x0E", "0x0F", "0x10", "0x11", "0x12", "0x13"};
    const char* formats[] = {"0x03", "0x0B", "0x1B"};
    for (int32_t baud = 0; baud < 9; ++baud) {
        for (int32_t parity = 0; parity < 3; ++parity) {
            FakeSerial serial;
            serial.result = -3 - baud; // what the line set-up answers is what Open returns
            EXPECT_EQ(OpenPort_Modbus(Port, baud, parity), -3 - baud);
            // Each open makes exactly two calls: open, then the line set-up with the mapped rate
            // code and format byte.
            EXPECT_EQ(serial.calls,
                      (std::vector<std::string>{"open", std::string("line ") + rates[baud] + " " +
                                                            formats[parity]}));
        }
    }
}

TEST(OpenPortModbus, opensNothingForIndexesOutsideTheLists)
{
    FakeSerial serial;
    // The pairs cover each index just below and just above its range, plus both indexes out of
    // range together.
    const int32_t bad[][2] = {{-1, 0}, {9, 0}, {0, -1}, {0, 3}, {100, 100}};
    for (const auto& args : bad)
        EXPECT_EQ(OpenPort_Modbus(Port, args[0], args[1]), LINKRA_BAD_PARAMETER);
    // Bad indexes are rejected before open, so nothing is called at all.
    EXPECT_TRUE(serial.calls.empty());
}

TEST(LineOperations, closeAndStatusForwardTheLayersResult)
{
    FakeSerial serial;
    // An arbitrary status word must come back unchanged.
    serial.result = 0x0D1B17;
    EXPECT_EQ(GetPort_Status(Port), 0x0D1B17);
    serial.result = LINKRA_NOT_OPEN;
    EXPECT_EQ(ClosePort_Modbus(Port), LINKRA_NOT_OPEN);
    // Each call makes exactly one layer call, in the order made.
    EXPECT_EQ(serial.calls, (std::vector<std::string>{"status", "close"}));
    EXPECT_EQ(serial.ports, std::set<int32_t>{Port});
}

} // namespace
