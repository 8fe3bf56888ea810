// Framing and CRC: byte vectors in, byte vectors out.
#include <gtest/gtest.h>

#include "fake_serial.h"
#include "modbus_frame.h"

using linkra::ModbusCrc16;
using linkra::ModbusRequest;

namespace {

// A frame and its expected CRC, both as spaced hex text for hexBytes.
struct CrcCase {
    const char* frame;
    const char* crc; // low byte first, as on the wire
};

// Published examples of Modbus RTU frames and the CRC-16/MODBUS check value.
const CrcCase CrcCases[] = {
    {"11 03 00 7C 00 02", "07 43"}, {"01 03 00 00 00 01", "84 0A"},
    {"01 04 00 00 00 01", "31 CA"}, {"01 05 00 00 FF 00", "8C 3A"},
    {"01 06 00 01 00 03", "98 0B"}, {"31 32 33 34 35 36 37 38 39", "37 4B"}, // "123456789"
};

// The library's ModbusCrc16 and the test's own withCrc are both checked against the same table, so
// neither can pass by agreeing with a fault in the other.
TEST(ModbusCrc16, matchesPublishedVectors)
{
    for (const CrcCase& c : CrcCases) {
        Bytes frame = hexBytes(c.frame);
        uint16_t crc = ModbusCrc16(frame.data(), frame.size());
        // The CRC is split low byte first, so a CRC of 0x4307 reads "07 43" as in the table.
        uint8_t wire[2] = {static_cast<uint8_t>(crc), static_cast<uint8_t>(crc >> 8)};
        EXPECT_EQ(hexText(wire, 2), c.crc) << c.frame;
        Bytes sealed = withCrc(frame);
        EXPECT_EQ(hexText(sealed.data() + frame.size(), 2), c.crc) << "reference: " << c.frame;
    }
}

// Frames of 1 to 256 bytes, each ending in the next byte value (00, then 00 01, up to 00 .. FF).
// Every one sealed by withCrc must pass crcMatches.
TEST(ModbusCrc16, agreesWithTheBitwiseDefinitionOnEveryByteValue)
{
    Bytes frame;
    for (int value = 0; value < 256; ++value) {
        frame.push_back(static_cast<uint8_t>(value));
        Bytes sealed = withCrc(frame);
        EXPECT_TRUE(linkra::crcMatches(sealed.data(), static_cast<int32_t>(sealed.size())));
    }
}

TEST(CrcMatches, rejectsAnyFlippedBitAndTooShortFrames)
{
    // Five body bytes and two CRC bytes give 56 single-bit variants. Each must be rejected,
    // including those with a flipped bit in the CRC itself.
    Bytes frame = withCrc(hexBytes("11 03 02 12 34"));
    for (size_t i = 0; i < frame.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            Bytes bad = frame;
            bad[i] ^= static_cast<uint8_t>(1 << bit);
            EXPECT_FALSE(linkra::crcMatches(bad.data(), static_cast<int32_t>(bad.size())));
        }
    }
    Bytes two = {0xFF, 0xFF}; // the CRC of nothing is 0xFFFF, but two bytes are no frame
    EXPECT_FALSE(linkra::crcMatches(two.data(), 2));
}

// field is the register count for reads and the value for single writes, and it fills the last two
// body bytes.
struct RequestCase {
    const char* what;
    int32_t slave, function, address, field;
    const char* body; // without CRC
};

// Inputs out of range keep only their low bits. 70000 is 0x11170, so 11 70 goes out; -10000 is D8
// F0 in 16 bits; address -1 becomes FF FF.
const RequestCase RequestCases[] = {
    {"read", 17, 3, 0x006B, 3, "11 03 00 6B 00 03"},
    {"slave 257 sends slave byte 1", 257, 3, 0, 1, "01 03 00 00 00 01"},
    {"value 70000 sends its low 16 bits", 1, 6, 2, 70000, "01 06 00 02 11 70"},
    {"negative value", 1, 6, 2, -10000, "01 06 00 02 D8 F0"},
    {"address from number 0 wraps to 0xFFFF", 1, 4, -1, 8, "01 04 FF FF 00 08"},
    {"coil on", 1, 5, 0x1000, 0xFF00, "01 05 10 00 FF 00"},
};

// Compared as hex text so that a failure prints both frames readably, CRC included.
TEST(ModbusRequest, buildsTheEightByteFrame)
{
    for (const RequestCase& c : RequestCases) {
        ModbusRequest r = ModbusRequest::make(c.slave, c.function, c.address, c.field);
        EXPECT_EQ(hexText(r.bytes.data(), static_cast<size_t>(r.length)),
                  hexText(withCrc(hexBytes(c.body))))
            << c.what;
        EXPECT_EQ(r.function(), c.function) << c.what;
    }
}

// values holds 70000, -1, -2, ..., -15. Two registers give slave 02 (the low byte of 258),
// function 10, address 20 10, count 00 02, byte count 04, then 11 70 and FF FF. Sixteen registers
// give 7 head bytes, 32 data bytes and 2 CRC bytes, 41 in all, with value 15 at 7 + 15 * 2 = 37.
TEST(ModbusRequest, buildsMultipleWritesOfOneToSixteenRegisters)
{
    int32_t values[16];
    for (int k = 0; k < 16; ++k)
        values[k] = k == 0 ? 70000 : -k;
    ModbusRequest two = ModbusRequest::writeMultiple(258, 0x2010, values, 2);
    EXPECT_EQ(hexText(two.bytes.data(), static_cast<size_t>(two.length)),
              hexText(withCrc(hexBytes("02 10 20 10 00 02 04 11 70 FF FF"))));
    ModbusRequest sixteen = ModbusRequest::writeMultiple(1, 0, values, 16);
    EXPECT_EQ(sixteen.length, 41);
    EXPECT_EQ(sixteen.bytes[6], 32);
    EXPECT_EQ(hexText(sixteen.bytes.data() + 37, 2), "FF F1"); // -15
    EXPECT_TRUE(linkra::crcMatches(sixteen.bytes.data(), sixteen.length));
    // Counts outside 1 to 16 build an empty request of length 0.
    for (int32_t count : {0, -1, 17})
        EXPECT_EQ(ModbusRequest::writeMultiple(1, 0, values, count).length, 0) << count;
}

// answers tells whether answersRequest takes the head as a possible reply. A head cut short is
// judged only on the bytes it has, and for reads the byte count must fit the request: 16 registers
// need 0x20, 16 coils need 2, and 1 coil needs 1.
struct AnswerCase {
    const char* what;
    const char* request; // body, without CRC
    const char* reply;   // the head of a reply, as far as it came
    bool answers;
};

// clang-format off
const AnswerCase AnswerCases[] = {
    {"a read of 16 registers: 32 data bytes",     "01 03 00 00 00 10", "01 03 20",       true},
    {"a read of 16 registers: 16 data bytes",     "01 03 00 00 00 10", "01 03 10",       false},
    {"a read of input registers: holding reply",  "01 04 00 00 00 10", "01 03 20",       false},
    {"another slave",                             "01 03 00 00 00 10", "02 03 20",       false},
    {"an exception reply",                        "01 04 10 00 00 10", "01 84 02",       true},
    {"the slave byte alone",                      "01 03 00 00 00 10", "01",             true},
    {"nothing yet",                               "01 03 00 00 00 10", "",               true},
    {"sixteen coils: 2 data bytes",               "01 01 00 00 00 10", "01 01 02",       true},
    {"sixteen inputs: coils reply",               "01 02 00 00 00 10", "01 01 02",       false},
    {"one coil: 1 data byte",                     "01 01 00 00 00 01", "01 01 01",       true},
    {"a single write: its address echoed",        "01 06 00 02 03 E8", "01 06 00 02 03", true},
    {"a single write: another address",           "01 06 00 02 03 E8", "01 06 00 03 03", false},
    {"a single write: another high address byte", "01 06 00 02 03 E8", "01 06 01",       false},
    {"a multiple write: its address",             "01 10 20 10 00 02", "01 10 20 10",    true},
    {"a multiple write: another address",         "01 10 20 10 00 02", "01 10 20 11",    false},
};
// clang-format on

TEST(AnswersRequest, takesTheRepliesThatNameTheRequestAsFarAsTheyCame)
{
    for (const AnswerCase& c : AnswerCases) {
        // The request is rebuilt from its body, with address and field read high byte first, so 03
        // E8 becomes 1000.
        Bytes body = hexBytes(c.request);
        ModbusRequest r =
            ModbusRequest::make(body[0], body[1], body[2] * 256 + body[3], body[4] * 256 + body[5]);
        Bytes reply = hexBytes(c.reply);
        EXPECT_EQ(linkra::answersRequest(r, reply.data(), static_cast<int32_t>(reply.size())),
                  c.answers)
            << c.what;
    }
}

// Each expected length is head plus data plus CRC: 64 registers give 3 + 128 + 2 = 133, 16 coils
// give 3 + 2 + 2 = 7, and one input gives 3 + 1 + 2 = 6. Writes are echoed in 8 bytes, and
// function 7 gives 0.
TEST(AnswerLength, isTheWholeReplyOfEachRequest)
{
    const std::pair<ModbusRequest, int32_t> cases[] = {
        {ModbusRequest::make(1, 3, 0x2010, 64), 133}, {ModbusRequest::make(1, 4, 0, 16), 37},
        {ModbusRequest::make(1, 1, 0, 16), 7},        {ModbusRequest::make(1, 2, 0, 1), 6},
        {ModbusRequest::make(1, 6, 2, 1000), 8},      {ModbusRequest::make(1, 5, 0, 0xFF00), 8},
        {ModbusRequest::make(1, 7, 0, 0), 0},
    };
    for (const auto& [request, length] : cases)
        EXPECT_EQ(linkra::answerLength(request), length) << int(request.function());
    int32_t values[2] = {1, 2};
    EXPECT_EQ(linkra::answerLength(ModbusRequest::writeMultiple(1, 0, values, 2)), 8);
}

} // namespace
