// Every instrument operation against the scripted serial layer: the request on the wire (sent
// once), its decoding, and its failure and mismatch results.
#include <gtest/gtest.h>

#include <climits>

#include "fake_serial.h"
#include "linkra.h"

namespace {

// Every operation must use only this port; expectRun checks the set of ports FakeSerial saw.
constexpr int32_t Port = 5;
constexpr int32_t Slave = 0x11;
// LINKRA_COMM_FAIL, which a failed exchange returns and which the array read writes into its
// elements.
constexpr int32_t Fail = LINKRA_COMM_FAIL;
// Filler put in every array slot before a call; a slot still holding it was not written.
constexpr int32_t Canary = 0x5A5A5A5A;

// One row per operation. call wraps the operation as a function of the caller's array, which only
// the array read uses.
struct InstrumentCase {
    const char* name;
    int32_t (*call)(int32_t* values); // values: the caller's array of 8, one canary past it
    std::string request;              // without CRC
    // The failure test cuts the whole sealed reply to minLength - 1 bytes and expects Fail. For a
    // single-register read (7 bytes sealed, minLength 5) that keeps 4 bytes.
    int32_t minLength;                // the shortest reply taken
    std::string reply;                // without CRC
    int32_t result;
    int32_t mismatch; // the result for a whole reply with another function code
};

// One row per operation, slave 0x11 throughout. Single registers read FF 9C (65436 unsigned,
// -100 signed); writes send -10000 (D8 F0) and are echoed; the times read 600000 ms.
// clang-format off
const InstrumentCase Cases[] = {
    {"Get_3500SegSP",    [](int32_t*) { return Get_3500SegSP(Port, Slave); },
     "11 04 61 CD 00 01", 5, "11 04 02 FF 9C", 65436, Fail},
    {"Get_818PV",        [](int32_t*) { return Get_818PV(Port, Slave); },
     "11 04 00 00 00 01", 5, "11 04 02 FF 9C", 65436, Fail},
    {"Get_818SV",        [](int32_t*) { return Get_818SV(Port, Slave); },
     "11 04 00 01 00 01", 5, "11 04 02 FF 9C", 65436, Fail},
    {"Set_818SV",        [](int32_t*) { return Set_818SV(Port, Slave, -10000); },
     "11 06 00 04 D8 F0", 5, "11 06 00 04 D8 F0", 6, Fail},
    {"Get_JT_BitPV",     [](int32_t*) { return Get_JT_BitPV(Port, Slave); },
     "11 01 00 00 00 08", 6, "11 01 01 A5", 165, Fail},
    {"Get_JT_PV",        [](int32_t*) { return Get_JT_PV(Port, Slave); },
     "11 03 01 64 00 02", 9, "11 03 04 80 01 12 34", 32769, Fail},
    {"Get_Computer_S",   [](int32_t*) { return Get_Computer_S(Port, Slave); },
     "11 03 00 00 00 01", 5, "11 03 02 FF 9C", -100, Fail},
    {"Get_Slope_ADJ",    [](int32_t*) { return Get_Slope_ADJ(Port, Slave); },
     "11 03 00 01 00 01", 5, "11 03 02 FF 9C", -100, Fail},
    {"Get_Slow_Time",    [](int32_t*) { return Get_Slow_Time(Port, Slave); },
     "11 03 00 02 00 01", 5, "11 03 02 FF 9C", -100, Fail},
    {"Get_Slow_CTime",   [](int32_t*) { return Get_Slow_CTime(Port, Slave); },
     "11 03 00 03 00 01", 5, "11 03 02 FF 9C", -100, Fail},
    {"Get_Over_A",       [](int32_t*) { return Get_Over_A(Port, Slave); },
     "11 03 00 04 00 01", 5, "11 03 02 FF 9C", -100, Fail},
    {"Get_Limit_A",      [](int32_t*) { return Get_Limit_A(Port, Slave); },
     "11 03 00 05 00 01", 5, "11 03 02 FF 9C", -100, Fail},
    {"Get_Over_V",       [](int32_t*) { return Get_Over_V(Port, Slave); },
     "11 03 00 06 00 01", 5, "11 03 02 FF 9C", -100, Fail},
    {"Get_Limit_V",      [](int32_t*) { return Get_Limit_V(Port, Slave); },
     "11 03 00 07 00 01", 5, "11 03 02 FF 9C", -100, Fail},
    {"Get_Input_S",      [](int32_t*) { return Get_Input_S(Port, Slave); },
     "11 04 00 00 00 01", 5, "11 04 02 FF 9C", -100, Fail},
    {"Get_Load_V",       [](int32_t*) { return Get_Load_V(Port, Slave); },
     "11 04 00 01 00 01", 5, "11 04 02 FF 9C", -100, Fail},
    {"Get_Load_A",       [](int32_t*) { return Get_Load_A(Port, Slave); },
     "11 04 00 02 00 01", 5, "11 04 02 FF 9C", -100, Fail},
    {"Get_Load_B",       [](int32_t*) { return Get_Load_B(Port, Slave); },
     "11 04 00 03 00 01", 5, "11 04 02 FF 9C", -100, Fail},
    {"Get_Load_C",       [](int32_t*) { return Get_Load_C(Port, Slave); },
     "11 04 00 04 00 01", 5, "11 04 02 FF 9C", -100, Fail},
    {"Set_Computer_S",   [](int32_t*) { return Set_Computer_S(Port, Slave, -10000); },
     "11 06 00 00 D8 F0", 5, "11 06 00 00 D8 F0", 55536, Fail},
    {"Set_Slow_Time",    [](int32_t*) { return Set_Slow_Time(Port, Slave, -10000); },
     "11 06 00 02 D8 F0", 5, "11 06 00 02 D8 F0", 55536, Fail},
    {"Set_Slow_CTime",   [](int32_t*) { return Set_Slow_CTime(Port, Slave, -10000); },
     "11 06 00 03 D8 F0", 5, "11 06 00 03 D8 F0", 55536, Fail},
    {"Set_Over_A",       [](int32_t*) { return Set_Over_A(Port, Slave, -10000); },
     "11 06 00 04 D8 F0", 5, "11 06 00 04 D8 F0", 55536, Fail},
    {"Set_Limit_A",      [](int32_t*) { return Set_Limit_A(Port, Slave, -10000); },
     "11 06 00 05 D8 F0", 5, "11 06 00 05 D8 F0", 55536, Fail},
    {"Set_Over_V",       [](int32_t*) { return Set_Over_V(Port, Slave, -10000); },
     "11 06 00 06 D8 F0", 5, "11 06 00 06 D8 F0", 55536, Fail},
    {"Set_Limit_V",      [](int32_t*) { return Set_Limit_V(Port, Slave, -10000); },
     "11 06 00 07 D8 F0", 5, "11 06 00 07 D8 F0", 55536, Fail},
    {"Get_WestPV",       [](int32_t*) { return Get_WestPV(Port, Slave); },
     "11 04 00 01 00 01", 5, "11 04 02 FF 9C", -100, Fail},
    {"Get_WestSV",       [](int32_t*) { return Get_WestSV(Port, Slave); },
     "11 04 00 02 00 01", 5, "11 04 02 FF 9C", -100, Fail},
    {"Set_WestSV",       [](int32_t*) { return Set_WestSV(Port, Slave, -10000); },
     "11 06 00 02 D8 F0", 5, "11 06 00 02 D8 F0", 55536, Fail},
    {"Get_2604PV",       [](int32_t*) { return Get_2604PV(Port, Slave, 2); },
     "11 04 04 01 00 01", 5, "11 04 02 FF 9C", 65436, Fail},
    {"Get_2604SV",       [](int32_t*) { return Get_2604SV(Port, Slave, 2); },
     "11 04 04 02 00 01", 5, "11 04 02 FF 9C", 65436, Fail},
    {"Set_2604SV",       [](int32_t*) { return Set_2604SV(Port, Slave, 2, -10000); },
     "11 06 04 02 D8 F0", 5, "11 06 04 02 D8 F0", 55536, Fail},
    {"Get_2604OP",       [](int32_t*) { return Get_2604OP(Port, Slave, 2); },
     "11 04 04 03 00 01", 5, "11 04 02 FF 9C", 65436, Fail},
    {"Get_2604AM",       [](int32_t*) { return Get_2604AM(Port, Slave, 2); },
     "11 04 05 11 00 01", 5, "11 04 02 FF 9C", 65436, Fail},
    {"Set_2604AM",       [](int32_t*) { return Set_2604AM(Port, Slave, 2, -10000); },
     "11 06 05 11 D8 F0", 5, "11 06 05 11 D8 F0", 55536, Fail},
    {"Get_2604PRun",     [](int32_t*) { return Get_2604PRun(Port, Slave); },
     "11 04 16 D4 00 01", 5, "11 04 02 FF 9C", 65436, Fail},
    {"Set_2604PRun",     [](int32_t*) { return Set_2604PRun(Port, Slave, -10000); },
     "11 06 16 D4 D8 F0", 5, "11 06 16 D4 D8 F0", 55536, Fail},
    {"Set_2604P1",       [](int32_t*) { return Set_2604P1(Port, Slave, -10000); },
     "11 06 16 BC D8 F0", 5, "11 06 16 BC D8 F0", 55536, Fail},
    {"Get_2604SegNo",    [](int32_t*) { return Get_2604SegNo(Port, Slave); },
     "11 04 16 BE 00 01", 5, "11 04 02 FF 9C", 65436, Fail},
    {"Get_2604LP1SV",    [](int32_t*) { return Get_2604LP1SV(Port, Slave, 3); },
     "11 04 30 5D 00 01", 5, "11 04 02 FF 9C", 65436, Fail},
    {"Get_2604LP2SV",    [](int32_t*) { return Get_2604LP2SV(Port, Slave, 3); },
     "11 04 30 64 00 01", 5, "11 04 02 FF 9C", 65436, Fail},
    {"Set_2604LP1SV",    [](int32_t*) { return Set_2604LP1SV(Port, Slave, 3, -10000); },
     "11 06 30 5D D8 F0", 5, "11 06 30 5D D8 F0", 55536, -2},
    {"Set_2604LP2SV",    [](int32_t*) { return Set_2604LP2SV(Port, Slave, 3, -10000); },
     "11 06 30 64 D8 F0", 5, "11 06 30 64 D8 F0", 55536, -2},
    {"Get_2604PRTime",   [](int32_t*) { return Get_2604PRTime(Port, Slave, 3); },
     "11 04 E0 B6 00 02", 7, "11 04 04 00 09 27 C0", 10, Fail},
    {"Set_2604PRTime",   [](int32_t*) { return Set_2604PRTime(Port, Slave, 3, 10); },
     "11 10 E0 B6 00 02 04 00 09 27 C0", 5, "11 10 E0 B6 00 02", 2, -2},
    {"Get_2604ProgRT",   [](int32_t*) { return Get_2604ProgRT(Port, Slave); },
     "11 04 AD 6E 00 02", 7, "11 04 04 00 09 27 C0", 10, Fail},
    {"Get_2604SegLTime", [](int32_t*) { return Get_2604SegLTime(Port, Slave); },
     "11 04 AD 6A 00 02", 7, "11 04 04 00 09 27 C0", 10, Fail},
    {"Get_2604ProgLRT",  [](int32_t*) { return Get_2604ProgLRT(Port, Slave); },
     "11 04 AD 86 00 02", 7, "11 04 04 00 09 27 C0", 10, Fail},
    {"Get_JETTER_8DD",   [](int32_t* v) { return Get_JETTER_8DD(Port, Slave, v); },
     "11 03 00 00 00 08", 19, "11 03 10 80 01 90 02 A0 03 B0 04 C0 05 D0 06 E0 07 F0 08", 32769, 32769},
    {"Get_JETTER_DD",    [](int32_t*) { return Get_JETTER_DD(Port, Slave, 12345); },
     "11 03 00 00 00 08", 19, "11 03 10 80 01 90 02 A0 03 B0 04 C0 05 D0 06 E0 07 F0 08", 61448, 61448},
    {"Get_FUJIPXR_PV",   [](int32_t*) { return Get_FUJIPXR_PV(Port, Slave); },
     "11 04 03 E8 00 01", 5, "11 04 02 FF 9C", 65436, -22},
    {"Get_FUJIPXR_SV",   [](int32_t*) { return Get_FUJIPXR_SV(Port, Slave); },
     "11 04 03 E9 00 01", 5, "11 04 02 FF 9C", 65436, Fail},
    {"Set_FUJIPXR_SV",   [](int32_t*) { return Set_FUJIPXR_SV(Port, Slave, -10000); },
     "11 06 03 EA D8 F0", 5, "11 06 03 EA D8 F0", 55536, Fail},
    {"Get_Jinnou_PV",    [](int32_t*) { return Get_Jinnou_PV(Port, Slave); },
     "11 03 00 00 00 01", 5, "11 03 02 FF 9C", 65436, -22},
    {"Get_Jinnou_SV",    [](int32_t*) { return Get_Jinnou_SV(Port, Slave); },
     "11 03 00 0C 00 01", 5, "11 03 02 FF 9C", 65436, Fail},
    {"Set_Jinnou_SV",    [](int32_t*) { return Set_Jinnou_SV(Port, Slave, -10000); },
     "11 06 00 0C D8 F0", 5, "11 06 00 0C D8 F0", 55536, Fail},
    {"Get_Shinko_SV",    [](int32_t*) { return Get_Shinko_SV(Port, Slave); },
     "11 03 00 01 00 01", 5, "11 03 02 FF 9C", -100, Fail},
    {"Get_Shinko_Run",   [](int32_t*) { return Get_Shinko_Run(Port, Slave); },
     "11 03 00 38 00 01", 5, "11 03 02 FF 9C", 65436, Fail},
    {"Get_Shinko_PV",    [](int32_t*) { return Get_Shinko_PV(Port, Slave); },
     "11 03 00 80 00 01", 5, "11 03 02 FF 9C", -100, Fail},
    {"Get_Shinko_MV",    [](int32_t*) { return Get_Shinko_MV(Port, Slave); },
     "11 03 00 81 00 01", 5, "11 03 02 FF 9C", 65436, Fail},
    {"Set_Shinko_SV",    [](int32_t*) { return Set_Shinko_SV(Port, Slave, -10000); },
     "11 06 00 01 D8 F0", 5, "11 06 00 01 D8 F0", 55536, Fail},
    {"Set_Shinko_Run",   [](int32_t*) { return Set_Shinko_Run(Port, Slave, -10000); },
     "11 06 00 38 D8 F0", 5, "11 06 00 38 D8 F0", 55536, Fail},
    {"Set_Shinko_MV",    [](int32_t*) { return Set_Shinko_MV(Port, Slave, -10000); },
     "11 06 00 39 D8 F0", 5, "11 06 00 39 D8 F0", 55536, Fail},
    {"Get_EuPV",         [](int32_t*) { return Get_EuPV(Port, Slave); },
     "11 04 00 01 00 01", 5, "11 04 02 FF 9C", 65436, Fail},
    {"Get_EuSV",         [](int32_t*) { return Get_EuSV(Port, Slave); },
     "11 04 00 02 00 01", 5, "11 04 02 FF 9C", 65436, Fail},
    {"Set_EuSV",         [](int32_t*) { return Set_EuSV(Port, Slave, -10000); },
     "11 06 00 02 D8 F0", 5, "11 06 00 02 D8 F0", 55536, Fail},
};
// clang-format on

bool fillsArray(const InstrumentCase& c)
{
    // Only Get_JETTER_8DD writes into the caller's array.
    return std::string(c.name) == "Get_JETTER_8DD";
}

struct Run {
    int32_t result;
    std::vector<int32_t> array; // the 8 elements and the canary
};

Run run(const InstrumentCase& c)
{
    // Slots 0 to 7 are the array the operation may fill, and slot 8 is the canary just past its
    // end.
    std::vector<int32_t> array(9, Canary);
    int32_t result = c.call(array.data());
    return {result, array};
}

// What the caller's array must hold after a call that returned `result`: untouched for all but
// the array read, which covers exactly its 8 elements.
std::vector<int32_t> expectedArray(const InstrumentCase& c, int32_t result, bool accepted)
{
    // For an accepted array read, element k is 0x8001 + k * 0x1001, matching the words 80 01, 90
    // 02, ..., F0 08 of the scripted reply (k = 7 gives 0xF008). A rejected read writes its result
    // into all 8 elements. Slot 8 keeps the canary either way.
    std::vector<int32_t> array(9, Canary);
    if (!fillsArray(c)) return array;
    for (int k = 0; k < 8; ++k)
        array[k] = accepted ? 0x8001 + k * 0x1001 : result;
    return array;
}

// One send of the operation's request, with its CRC. What its pause and time-out achieve is
// seen on the pseudo-terminal (test_instrument_pty).
std::vector<Bytes> oneSend(const InstrumentCase& c)
{
    return {withCrc(hexBytes(c.request))};
}

// Four checks per run: the result, the array, exactly one frame written (so no failure may cause a
// second send), and no port but Port touched.
void expectRun(const InstrumentCase& c, const FakeSerial& serial, const Run& got, int32_t result,
               bool accepted, const char* when)
{
    EXPECT_EQ(got.result, result) << c.name << " " << when;
    EXPECT_EQ(got.array, expectedArray(c, result, accepted)) << c.name << " " << when;
    EXPECT_EQ(serial.written, oneSend(c)) << c.name << " " << when;
    EXPECT_EQ(serial.ports, std::set<int32_t>{Port}) << c.name << " " << when;
}

Bytes wholeReply(const InstrumentCase& c)
{
    return withCrc(hexBytes(c.reply));
}

// A fresh FakeSerial per row, so each row's calls and writes start empty and its scripted reply is
// the only read served.
TEST(InstrumentOperations, sendTheirRequestAndDecodeTheirReply)
{
    for (const InstrumentCase& c : Cases) {
        FakeSerial serial;
        serial.reply(wholeReply(c));
        expectRun(c, serial, run(c), c.result, true, "accepted");
    }
}

// A cut of 0 scripts nothing, so the read waits out its time-out and gets nothing. The other cut
// leaves the reply one byte short of the shortest taken. Both must give Fail, with the array (if
// any) filled with Fail, after a single send.
TEST(InstrumentOperations, failWithoutASecondSendWhenTheReplyIsShortOrMissing)
{
    for (const InstrumentCase& c : Cases) {
        Bytes whole = wholeReply(c);
        for (size_t cut : {size_t(0), size_t(c.minLength - 1)}) {
            FakeSerial serial;
            if (cut) serial.reply(Bytes(whole.begin(), whole.begin() + cut));
            expectRun(c, serial, run(c), Fail, false, cut ? "short" : "silent");
        }
    }
}

// A reply read in full whose CRC is wrong is a failed read, never a mismatch or a value.
TEST(InstrumentOperations, failOnAWholeReplyWithAWrongCrc)
{
    for (const InstrumentCase& c : Cases) {
        for (bool otherCode : {false, true}) {
            Bytes bad = wholeReply(c);
            // With otherCode the function code also gets its 0x80 bit, as in the mismatch test.
            // The CRC stays broken by the flipped last byte, so Fail must win over the mismatch
            // result.
            bad[1] ^= otherCode ? 0x80 : 0x00;
            bad.back() ^= 0x01;
            FakeSerial serial;
            serial.reply(bad);
            expectRun(c, serial, run(c), Fail, false,
                      otherCode ? "other code, wrong CRC" : "wrong CRC");
        }
    }
}

TEST(InstrumentOperations, giveTheirMismatchResultForAnotherFunctionCode)
{
    for (const InstrumentCase& c : Cases) {
        Bytes body = hexBytes(c.reply);
        // Setting the top bit of the function code and then resealing gives a reply with a valid
        // CRC that answers with another code. The array is expected filled only where mismatch
        // equals result, which holds for the JETTER rows alone.
        body[1] |= 0x80;
        FakeSerial serial;
        serial.reply(withCrc(body));
        // The JETTER reads take any function code.
        expectRun(c, serial, run(c), c.mismatch, c.mismatch == c.result, "other function code");
    }
}

// The request's wire address, bytes 2 and 3.
int32_t sentAddress(const FakeSerial& serial)
{
    // Read high byte first. at() throws when nothing was written, so a call that sent no frame
    // fails the test instead of reading past the vector.
    const Bytes& frame = serial.written.at(0);
    return frame[2] * 256 + frame[3];
}

// loop1 and loop2 are the wire addresses sent for loop 1 and loop 2.
struct LoopCase {
    const char* name;
    int32_t (*call)(int32_t loop);
    int32_t loop1, loop2;
};

// Each loop-2 address is the loop-1 address plus 1024: Get_2604PV sends 1 for loop 1 and 1025 (04
// 01) for loop 2.
const LoopCase Loops[] = {
    {"Get_2604PV", [](int32_t loop) { return Get_2604PV(Port, Slave, loop); }, 1, 1025},
    {"Get_2604SV", [](int32_t loop) { return Get_2604SV(Port, Slave, loop); }, 2, 1026},
    {"Set_2604SV", [](int32_t loop) { return Set_2604SV(Port, Slave, loop, 7); }, 2, 1026},
    {"Get_2604OP", [](int32_t loop) { return Get_2604OP(Port, Slave, loop); }, 3, 1027},
    {"Get_2604AM", [](int32_t loop) { return Get_2604AM(Port, Slave, loop); }, 273, 1297},
    {"Set_2604AM", [](int32_t loop) { return Set_2604AM(Port, Slave, loop, 7); }, 273, 1297},
};

// With no reply scripted, every call fails. Loops 1 and 2 still send their frame, while any other
// loop must fail before any serial call, so the log stays empty.
TEST(LoopOperations, addressLoopOneAndTwoAndSendNothingForAnyOtherLoop)
{
    for (const LoopCase& c : Loops) {
        for (int32_t loop : {1, 2}) {
            FakeSerial serial;
            EXPECT_EQ(c.call(loop), Fail) << c.name;
            EXPECT_EQ(sentAddress(serial), loop == 1 ? c.loop1 : c.loop2) << c.name;
        }
        for (int32_t loop : {0, 3, -1, 257, INT_MIN}) {
            FakeSerial serial;
            EXPECT_EQ(c.call(loop), Fail) << c.name << " loop " << loop;
            EXPECT_TRUE(serial.calls.empty()) << c.name << " loop " << loop;
        }
    }
}

struct SegmentCase {
    int32_t (*call)(int32_t segment);
    int32_t segment;
    int32_t address;
};

// The formula's low 16 bits, for any segment, negative and huge ones too.
const SegmentCase Segments[] = {
    {[](int32_t s) { return Set_2604LP1SV(Port, Slave, s, 1); }, 3, 12381},
    {[](int32_t s) { return Get_2604LP1SV(Port, Slave, s); }, 0, 12285},
    {[](int32_t s) { return Get_2604LP2SV(Port, Slave, s); }, 1, 12324},
    {[](int32_t s) { return Set_2604LP2SV(Port, Slave, s, 1); }, -1, 12260},
    {[](int32_t s) { return Get_2604LP1SV(Port, Slave, s); }, 2048, 12285},
    {[](int32_t s) { return Get_2604PRTime(Port, Slave, s); }, 1, 57398},
    {[](int32_t s) { return Get_2604PRTime(Port, Slave, s); }, 200, 4598},
    {[](int32_t s) { return Set_2604PRTime(Port, Slave, s, 1); }, 3, 57526},
    {[](int32_t s) { return Set_2604PRTime(Port, Slave, s, 1); }, INT_MAX, 57270},
    {[](int32_t s) { return Get_2604LP2SV(Port, Slave, s); }, INT_MIN, 12292},
};

// The rows fit a step of 32 per segment from 12285 (LP1SV) and from 12292 (LP2SV), and a step of
// 64 from 57334 (PRTime). Segment 2048 adds 65536 and wraps back to 12285, and INT_MAX gives 57334
// - 64 = 57270 in 16 bits.
TEST(SegmentOperations, sendTheLow16BitsOfTheirFormula)
{
    for (const SegmentCase& c : Segments) {
        FakeSerial serial;
        // No reply is scripted, and only the address of the single frame is checked, not the
        // result.
        c.call(c.segment);
        EXPECT_EQ(sentAddress(serial), c.address) << "segment " << c.segment;
    }
}

// The 13-byte write of a time, then the read of what it wrote: the same whole minutes.
TEST(Set2604PRTime, writesMillisecondsHighHalfFirstAndReadsBackTheSameMinutes)
{
    // Milliseconds are minutes * 60000, sent as 32 bits high byte first: 10 minutes is 600000, or
    // 00 09 27 C0. 35791 and -35791 are the ends of the range, since 35791 * 60000 = 2147460000
    // stays below 2^31.
    for (int32_t minutes : {10, 0, 1, -1, -10, 1439, 35791, -35791}) {
        FakeSerial serial;
        // The echo of the multiple write, for which the operation must return 2.
        serial.reply(withCrc(hexBytes("11 10 E0 B6 00 02")));
        EXPECT_EQ(Set_2604PRTime(Port, Slave, 3, minutes), 2) << minutes;
        const Bytes& frame = serial.written.at(0);
        ASSERT_EQ(frame.size(), 13u);
        EXPECT_EQ(hexText(frame.data(), 7), "11 10 E0 B6 00 02 04");
        uint32_t ms = uint32_t(frame[7]) << 24 | frame[8] << 16 | frame[9] << 8 | frame[10];
        EXPECT_EQ(static_cast<int32_t>(ms), minutes * 60000) << minutes;

        // The read reply carries the very 4 bytes just written, scripted on the same FakeSerial
        // after the echo was used up, so the round trip must give back the same minutes.
        Bytes reply = {0x11, 0x04, 0x04};
        reply.insert(reply.end(), frame.begin() + 7, frame.begin() + 11);
        serial.reply(withCrc(reply));
        EXPECT_EQ(Get_2604PRTime(Port, Slave, 3), minutes);
    }
}

// Times whose milliseconds do not fit 32 bits would read back as another time.
TEST(Set2604PRTime, sendsNothingForMinutesBeyondThe32BitMillisecondRange)
{
    // 35792 * 60000 = 2147520000 exceeds 2^31 - 1, so these calls are refused before any serial
    // call: the log stays empty, without even a flush.
    FakeSerial serial;
    for (int32_t minutes : {35792, -35792, INT_MAX, INT_MIN})
        EXPECT_EQ(Set_2604PRTime(Port, Slave, 3, minutes), Fail) << minutes;
    EXPECT_TRUE(serial.calls.empty());
}

// When sealed is false the bytes are fed as they stand, so a row can model a reply cut short or
// one whose last two bytes are taken as data.
struct ReplyCase {
    const char* what;
    int32_t (*call)();
    std::string reply;
    bool sealed; // the CRC appended
    int32_t result;
};

// Times divide milliseconds by 60000 toward zero: EA 60 (60000) gives 1, EA 5F (59999) gives 0, FF
// FF 15 A0 (-60000) gives -1, FF FF 15 A1 (-59999) gives 0, and 7F FF FF FF gives 35791. Write
// exceptions give -2 for the segment and time writes but Fail for Set_2604SV. A read answered with
// the other read code gives -22 for the PV reads and Fail for the SV reads.
const ReplyCase Replies[] = {
    {"ProgRT one minute", [] { return Get_2604ProgRT(Port, Slave); }, "11 04 04 00 00 EA 60", true,
     1},
    {"ProgRT just under a minute", [] { return Get_2604ProgRT(Port, Slave); },
     "11 04 04 00 00 EA 5F", true, 0},
    {"SegLTime minus one minute", [] { return Get_2604SegLTime(Port, Slave); },
     "11 04 04 FF FF 15 A0", true, -1},
    {"ProgLRT just over minus a minute", [] { return Get_2604ProgLRT(Port, Slave); },
     "11 04 04 FF FF 15 A1", true, 0},
    {"PRTime largest count", [] { return Get_2604PRTime(Port, Slave, 0); }, "11 04 04 7F FF FF FF",
     true, 35791},
    {"PRTime smallest count", [] { return Get_2604PRTime(Port, Slave, 0); }, "11 04 04 80 00 00 00",
     true, -35791},
    {"PRTime of 7 bytes", [] { return Get_2604PRTime(Port, Slave, 0); }, "11 04 04 00 09 27 C0",
     false, 10},
    {"PRTime of 6 bytes", [] { return Get_2604PRTime(Port, Slave, 0); }, "11 04 04 00 09 27", false,
     Fail},
    {"LP1SV exception", [] { return Set_2604LP1SV(Port, Slave, 3, 1); }, "11 86 02", true, -2},
    {"LP1SV of 4 bytes", [] { return Set_2604LP1SV(Port, Slave, 3, 1); }, "11 86 02 C3", false,
     Fail},
    {"LP2SV exception", [] { return Set_2604LP2SV(Port, Slave, 3, 1); }, "11 86 02", true, -2},
    {"PRTime write exception", [] { return Set_2604PRTime(Port, Slave, 3, 1); }, "11 90 02", true,
     -2},
    {"SV write exception", [] { return Set_2604SV(Port, Slave, 1, 1); }, "11 86 02", true, Fail},
    {"FUJIPXR PV answered by function 3", [] { return Get_FUJIPXR_PV(Port, Slave); },
     "11 03 02 01 2C", true, -22},
    {"FUJIPXR SV answered by function 3", [] { return Get_FUJIPXR_SV(Port, Slave); },
     "11 03 02 01 2C", true, Fail},
    {"Jinnou PV answered by function 4", [] { return Get_Jinnou_PV(Port, Slave); },
     "11 04 02 01 2C", true, -22},
    {"Jinnou SV answered by function 4", [] { return Get_Jinnou_SV(Port, Slave); },
     "11 04 02 01 2C", true, Fail},
    {"JT PV one byte short", [] { return Get_JT_PV(Port, Slave); }, "11 03 04 80 01 12 34 A1",
     false, Fail},
    {"JT bits one byte short", [] { return Get_JT_BitPV(Port, Slave); }, "11 01 01 A5 00", false,
     Fail},
    {"818 SV echoed", [] { return Set_818SV(Port, Slave, 300); }, "11 06 00 04 01 2C", true, 6},
    {"write echo of 5 bytes", [] { return Set_WestSV(Port, Slave, -10000); }, "11 06 00 02 D8",
     false, 0xD800},
    {"JETTER DD of 19 bytes, any code", [] { return Get_JETTER_DD(Port, Slave, 0); },
     "11 83 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 12 34", false, 0x1234},
    {"JETTER DD of 18 bytes", [] { return Get_JETTER_DD(Port, Slave, 0); },
     "11 03 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 12", false, Fail},
};

// Whatever its outcome, each row must send exactly one frame.
TEST(InstrumentReplies, decodeOrRejectByTheirOwnRules)
{
    for (const ReplyCase& c : Replies) {
        FakeSerial serial;
        serial.reply(c.sealed ? withCrc(hexBytes(c.reply)) : hexBytes(c.reply));
        EXPECT_EQ(c.call(), c.result) << c.what;
        EXPECT_EQ(serial.written.size(), 1u) << c.what;
    }
}

// Neither reply is sealed. The 19 bytes are taken whatever the function code (83 here), with the
// last two, FF FF, read as the eighth word 65535, and the call returns 1. The 18 bytes fail and
// write Fail into all eight elements, leaving the canary. One FakeSerial serves all three calls in
// order.
TEST(GetJETTER8DD, fillsItsEightElementsFromA19ByteReplyOrFailsThemAll)
{
    FakeSerial serial;
    std::vector<int32_t> v(9, Canary);
    serial.reply(hexBytes("11 83 10 00 01 00 02 00 03 00 04 00 05 00 06 00 07 FF FF"));
    EXPECT_EQ(Get_JETTER_8DD(Port, Slave, v.data()), 1);
    EXPECT_EQ(v, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 65535, Canary}));

    serial.reply(hexBytes("11 03 10 00 01 00 02 00 03 00 04 00 05 00 06 00 07 FF"));
    EXPECT_EQ(Get_JETTER_8DD(Port, Slave, v.data()), Fail);
    EXPECT_EQ(v, (std::vector<int32_t>{Fail, Fail, Fail, Fail, Fail, Fail, Fail, Fail, Canary}));

    // A null array must fail with no further frame sent, checked against the count taken before
    // the call.
    size_t sends = serial.written.size();
    EXPECT_EQ(Get_JETTER_8DD(Port, Slave, nullptr), Fail);
    EXPECT_EQ(serial.written.size(), sends);
}

TEST(InstrumentOperations, sendTheLow8BitsOfTheSlaveAndTheLow16BitsOfTheValue)
{
    FakeSerial serial;
    // Slave 257 goes out as 01, and 70000 (0x11170) goes out as 11 70.
    Set_EuSV(Port, 257, 70000);
    EXPECT_EQ(serial.written.at(0), withCrc(hexBytes("01 06 00 02 11 70")));
}

TEST(GetJETTERDD, ignoresItsThirdArgument)
{
    FakeSerial serial;
    // Four calls with different third arguments must write four identical frames. No reply is
    // scripted, so the results are not checked.
    for (int32_t ignored : {0, -1, 12345, INT_MIN})
        Get_JETTER_DD(Port, Slave, ignored);
    ASSERT_EQ(serial.written.size(), 4u);
    for (const Bytes& frame : serial.written)
        EXPECT_EQ(frame, withCrc(hexBytes("11 03 00 00 00 08")));
}

} // namespace
