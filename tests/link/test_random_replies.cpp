// Many thousands of random, truncated, corrupt and proper replies to every operation: no
// crash, no write beyond the caller's array, and every result either COMM_FAIL or the value
// decoded from a reply that the rules accept.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>

#include "fake_serial.h"
#include "linkra.h"
#include "outputs.h"

namespace {

// Every call below uses this port and slave; proper builds replies and answers checks them against
// Slave at byte 0.
constexpr int32_t Port = 5;
constexpr int32_t Slave = 9;

// Selects how decoded reads each value out of a reply and which range inRange allows for it.
enum class Kind { Signed, Unsigned, Byte, Float, Echo, Byte4, Code };

// One row per exported operation: the function code its reply must carry, how long that reply is
// and which acceptance rule it follows.
struct RandomOp {
    const char* name;
    uint8_t function;
    // For example, one register read is 7 bytes: slave, function, byte count, two data bytes and
    // two CRC bytes.
    int32_t length; // ReplyLength; counted reads: from the count
    // An exact reply must have exactly length bytes, a sound CRC and a matching head; otherwise
    // acceptable uses the looser rule.
    bool exact;
    // next scripts length + 2 bytes for such an op, so bytes remain unread; acceptable then never
    // asks for a CRC.
    bool partial; // reads only the head of its reply
    Kind kind;
    int32_t elements; // counted reads: the count
    std::function<Outputs(int32_t count)> call;
    // A counted op draws its count each round, and its reply length is then 5 + 2 * count.
    bool counted = false;
};

// clang-format off
const std::vector<RandomOp> Ops = {
    {"Get_4X_D1",   3, 7,  true,  false, Kind::Signed,   1,  [](int32_t) { return one(Get_4X_D1(Port, Slave, 1)); }},
    {"Get_4X_UnD1", 3, 7,  true,  false, Kind::Unsigned, 1,  [](int32_t) { return one(Get_4X_UnD1(Port, Slave, 1)); }},
    {"Get_3X_D1",   4, 7,  true,  false, Kind::Signed,   1,  [](int32_t) { return one(Get_3X_D1(Port, Slave, 1)); }},
    {"Get_3X_UnD1", 4, 7,  true,  false, Kind::Unsigned, 1,  [](int32_t) { return one(Get_3X_UnD1(Port, Slave, 1)); }},
    {"Get_4X_D8",   3, 21, true,  false, Kind::Signed,   8,  [](int32_t) { return ints(8, [](int32_t* a) { return Get_4X_D8(Port, Slave, 1, a); }); }},
    {"Get_4X_UnD8", 3, 21, true,  false, Kind::Unsigned, 8,  [](int32_t) { return ints(8, [](int32_t* a) { return Get_4X_UnD8(Port, Slave, 1, a); }); }},
    {"Get_3X_D8",   4, 21, true,  false, Kind::Signed,   8,  [](int32_t) { return ints(8, [](int32_t* a) { return Get_3X_D8(Port, Slave, 1, a); }); }},
    {"Get_3X_UnD8", 4, 21, true,  false, Kind::Unsigned, 8,  [](int32_t) { return ints(8, [](int32_t* a) { return Get_3X_UnD8(Port, Slave, 1, a); }); }},
    {"Get_4X_D16",  3, 37, true,  false, Kind::Signed,   16, [](int32_t) { return ints(16, [](int32_t* a) { return Get_4X_D16(Port, Slave, 1, a); }); }},
    {"Get_4X_DX",   3, 0,  true,  false, Kind::Signed,   0,  [](int32_t n) { return ints(size_t(std::clamp(n, 1, 70)), [=](int32_t* a) { return Get_4X_DX(Port, Slave, 1, n, a); }); }, true},
    {"Get_3X_DX",   4, 0,  true,  false, Kind::Signed,   0,  [](int32_t n) { return ints(size_t(std::clamp(n, 1, 70)), [=](int32_t* a) { return Get_3X_DX(Port, Slave, 1, n, a); }); }, true},
    {"Get_4X_DR1",  3, 9,  true,  false, Kind::Float,    1,  [](int32_t) { return one(Get_4X_DR1(Port, Slave, 1)); }},
    {"Get_3X_DR1",  4, 9,  true,  false, Kind::Float,    1,  [](int32_t) { return one(Get_3X_DR1(Port, Slave, 1)); }},
    {"Get_3X_DR8",  4, 37, true,  false, Kind::Float,    8,  [](int32_t) { return floats(8, [](float* a) { return Get_3X_DR8(Port, Slave, 1, a); }); }},
    {"Set_4X_D1",   6, 8,  false, false, Kind::Echo,     1,  [](int32_t) { return one(Set_4X_D1(Port, Slave, 1, 5)); }},
    {"Set_4X_D16",  16, 8, false, false, Kind::Code,     1,  [](int32_t) { return one(Set_4X_D16(Port, Slave, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16)); }},
    {"Get_0X_B16",  1, 7,  false, false, Kind::Byte,     2,  [](int32_t) { return ints(2, [](int32_t* a) { return Get_0X_B16(Port, Slave, 1, a); }); }},
    {"Get_1X_B16",  2, 7,  false, false, Kind::Byte,     2,  [](int32_t) { return ints(2, [](int32_t* a) { return Get_1X_B16(Port, Slave, 1, a); }); }},
    {"Get_0X_Bit1", 1, 6,  false, false, Kind::Byte,     1,  [](int32_t) { return one(Get_0X_Bit1(Port, Slave, 1)); }},
    {"Get_1X_Bit1", 2, 6,  false, false, Kind::Byte,     1,  [](int32_t) { return one(Get_1X_Bit1(Port, Slave, 1)); }},
    {"Set_0X_Bit1", 5, 6,  false, true,  Kind::Byte4,    1,  [](int32_t) { return one(Set_0X_Bit1(Port, Slave, 1)); }},
    {"Rst_0X_Bit1", 5, 6,  false, true,  Kind::Byte4,    1,  [](int32_t) { return one(Rst_0X_Bit1(Port, Slave, 1)); }},
};
// clang-format on

class Replies {
public:
    // A fixed seed makes every run draw the same replies, so a failing round can be repeated.
    explicit Replies(uint32_t seed) : random_(seed) {}

    // Returns a value in [0, n); n must be positive.
    int pick(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }

    // A proper reply of `frameLength` bytes for `function` (register reads carry their byte
    // count), random data, a sound CRC.
    Bytes proper(uint8_t function, int32_t frameLength)
    {
        // For function 3 and frameLength 7: {9, 3}, then three random bytes, then byte 2 set to 2,
        // and two CRC bytes give 7 in all.
        Bytes body = {Slave, function};
        while (static_cast<int32_t>(body.size()) < frameLength - 2)
            body.push_back(static_cast<uint8_t>(random_()));
        if (function <= 4)
            body[2] = static_cast<uint8_t>(frameLength - 5);
        else
            body[2] = body[3] = 0; // the writes echo address 0
        return withCrc(body);
    }

    // Cases 0 to 5 give silence, a failed read, a corrupted byte, a truncated frame, an exception
    // reply and random junk; the remaining 2 of 8 give the proper frame.
    ScriptedRead next(uint8_t function, int32_t length, bool partial)
    {
        Bytes frame = proper(function, partial ? length + 2 : length);
        switch (pick(8)) {
        case 0:
            return {};
        case 1:
            return {{}, -1};
        case 2:
            // XOR with 1..255 always changes the chosen byte.
            frame[static_cast<size_t>(pick(static_cast<int>(frame.size())))] ^=
                static_cast<uint8_t>(1 + pick(255));
            return {frame};
        case 3:
            // Keeps 0 to length - 1 bytes, so the frame is always shorter than the op's reply.
            frame.resize(static_cast<size_t>(pick(length)));
            return {frame};
        case 4:
            // An exception reply: the function with its high bit set, code 2, and a sound CRC.
            return {withCrc({Slave, static_cast<uint8_t>(function | 0x80), 2})};
        case 5: {
            // Between 0 and length + 5 random bytes, so the junk may be longer than a proper
            // reply.
            Bytes junk(static_cast<size_t>(pick(length + 6)));
            for (uint8_t& b : junk)
                b = static_cast<uint8_t>(random_());
            return {junk};
        }
        default:
            return {frame};
        }
    }

private:
    std::mt19937 random_;
};

bool inRange(Kind kind, double v)
{
    switch (kind) {
    case Kind::Signed:
        return v >= -32768 && v <= 32767;
    case Kind::Unsigned:
    case Kind::Echo:
        return v >= 0 && v <= 65535;
    case Kind::Byte:
    case Kind::Byte4:
        return v >= 0 && v <= 255;
    case Kind::Code:
        // A multiple-register write reports the function code 16 itself.
        return v == 16;
    case Kind::Float:
        // Any float, NaN included, is allowed.
        return true;
    }
    return false;
}

// Element k decoded from the accepted reply (bytes past its end read as 0).
double decoded(Kind kind, const Bytes& reply, int32_t k)
{
    auto at = [&](size_t i) { return i < reply.size() ? reply[i] : 0; };
    // Words are big-endian at bytes 3 + 2w and 4 + 2w; for example 0xFF, 0xFF gives 65535, which
    // Signed turns into -1.
    auto word = [&](int32_t w) { return at(size_t(3 + 2 * w)) * 256 + at(size_t(4 + 2 * w)); };
    switch (kind) {
    case Kind::Signed:
        return word(k) >= 32768 ? word(k) - 65536 : word(k);
    case Kind::Unsigned:
        return word(k);
    case Kind::Byte:
        return at(size_t(3 + k));
    case Kind::Echo:
        // A register write echoes the written value in bytes 4 and 5.
        return at(4) * 256 + at(5);
    case Kind::Byte4:
        // A coil write is judged by byte 4 of its echo alone.
        return at(4);
    case Kind::Code:
        return at(1);
    case Kind::Float:
        // The low word comes first: the words 0x0000 and 0x3F80 make 0x3F800000, which is 1.0.
        return std::bit_cast<float>(uint32_t(word(2 * k + 1)) << 16 | uint32_t(word(2 * k)));
    }
    return 0;
}

// Whether the head of `reply` (at least 4 bytes) answers the request of `op`: its slave and
// function, the byte count of a read, the address (0) of a write.
bool answers(const RandomOp& op, int32_t length, const Bytes& reply)
{
    // Needs at least 4 bytes; acceptable ensures this through n == length or n >= 5.
    bool head = reply[0] == Slave && reply[1] == op.function;
    return head && (op.function <= 4 ? reply[2] == length - 5 : reply[2] == 0 && reply[3] == 0);
}

// Whether the rules may accept `reply` as the last read of `op`.
bool acceptable(const RandomOp& op, int32_t length, const Bytes& reply)
{
    int32_t n = static_cast<int32_t>(reply.size());
    // Sound means the CRC over all but the last two bytes matches those two bytes.
    bool sound = op.partial || (n >= 3 && withCrc(Bytes(reply.begin(), reply.end() - 2)) == reply);
    if (op.exact) return n == length && sound && answers(op, length, reply);
    // A non-exact op takes a short reply of 5 or more bytes with the right head and no CRC check;
    // a full-length reply must also have a sound CRC.
    return n >= 5 && answers(op, length, reply) && (n < length || sound);
}

TEST(RandomReplies, giveDecodedValuesOfAcceptableRepliesOrCommFail)
{
    Replies replies(20240615);
    int accepted = 0;
    for (int round = 0; round < 30000; ++round) {
        const RandomOp& op = Ops[static_cast<size_t>(replies.pick(static_cast<int>(Ops.size())))];
        // Counts run from -2 to 65, so some fall outside 1..64 and must be refused.
        int32_t count = op.counted ? replies.pick(68) - 2 : op.elements;
        int32_t length = op.counted ? 5 + 2 * count : op.length;
        FakeSerial serial;
        std::vector<ScriptedRead> script;
        // Three reads give one reply for each send: the first and up to two resends.
        if (!op.counted || (count >= 1 && count <= 64))
            for (int r = 0; r < 3; ++r)
                script.push_back(replies.next(op.function, length, op.partial));
        serial.script(script);

        Outputs got = op.call(count);
        ASSERT_TRUE(got.canaryKept) << op.name << " round " << round;
        // An out-of-range count fails before any I/O and leaves the caller's array at Canary.
        if (op.counted && (count < 1 || count > 64)) {
            ASSERT_EQ(got.result, LINKRA_COMM_FAIL) << op.name;
            ASSERT_TRUE(serial.calls.empty()) << op.name;
            ASSERT_EQ(got.elements, std::vector<double>(got.elements.size(), Canary));
            continue;
        }
        // One scripted reply per send; a reply taken on a resend is followed by a read that
        // awaits the device's second answer, which takes no part in the result.
        size_t sends = static_cast<size_t>(
            std::count_if(serial.calls.begin(), serial.calls.end(),
                          [](const std::string& c) { return c.rfind("write", 0) == 0; }));
        ASSERT_TRUE(sends >= 1 && sends <= 3) << op.name;
        // The reply to the last send decides the result; a failed read counts as no bytes.
        Bytes last = script[sends - 1].error ? Bytes{} : script[sends - 1].bytes;
        // The op reads at most length bytes, so the extra two bytes scripted for a partial op are
        // dropped here.
        if (last.size() > static_cast<size_t>(length)) last.resize(static_cast<size_t>(length));
        bool failed = got.result == LINKRA_COMM_FAIL &&
                      std::all_of(got.elements.begin(), got.elements.end(),
                                  [](double e) { return e == LINKRA_COMM_FAIL; });
        bool lastAcceptable = script[sends - 1].error == 0 && acceptable(op, length, last);
        // A failure passes only when the last reply is unacceptable; an acceptable reply must
        // yield its decoded values.
        if (failed && !lastAcceptable) continue;
        ASSERT_TRUE(lastAcceptable) << op.name << " round " << round << ": " << hexText(last);
        std::vector<double> expected;
        int32_t elements = op.counted ? count : op.elements;
        for (int32_t k = 0; k < elements; ++k)
            expected.push_back(decoded(op.kind, last, k));
        std::vector<double> values =
            got.elements.empty() ? std::vector<double>{got.result} : got.elements;
        ASSERT_EQ(values.size(), expected.size()) << op.name;
        for (size_t k = 0; k < values.size(); ++k) {
            ASSERT_TRUE(inRange(op.kind, values[k])) << op.name;
            // NaN never equals itself, so a NaN is checked with isnan instead.
            if (op.kind == Kind::Float && std::isnan(expected[k]))
                ASSERT_TRUE(std::isnan(values[k])) << op.name;
            else
                ASSERT_EQ(values[k], expected[k])
                    << op.name << " round " << round << " element " << k;
        }
        ++accepted;
    }
    // With 2 of 8 replies proper, far more than 3000 rounds should reach the value check.
    EXPECT_GT(accepted, 3000); // the proper replies do get through
}

} // namespace
