// The transaction's acceptance, resend and flush rules, against the scripted serial layer.
#include <gtest/gtest.h>

#include "fake_serial.h"
#include "modbus_transact.h"

using linkra::AcceptRule;
using linkra::COMM_FAIL;
using linkra::ModbusRequest;
using linkra::ModbusTransact;
using linkra::RxBuffer;
using linkra::TransactParams;

namespace {

// The port given to each transaction in this file; the table test checks that the fake serial
// layer saw this port and no other.
constexpr int32_t Port = 7;
// The failure that the Minimum parameters ask for when a reply is long enough but is not the echo.
// The cases expect it only there, and COMM_FAIL for short, silent or spoiled replies.
constexpr int32_t Mismatch = -2;

// The fields go by position: a pause (0 here, 150 for the coil write); 100, the time-out the cases
// expect on the first send; the reply length, 7 for Good; a flush flag; the acceptance rule; a
// minimum byte count; and a CRC flag. The two exact sets differ only in that last flag. With it
// set, the cases allow a third send after two wrong CRCs. Without it, the resend is the last send.
const TransactParams ExactNoCrc{0, 100, 7, false, AcceptRule::Exact, 0, false};
const TransactParams ExactCrc{0, 100, 7, false, AcceptRule::Exact, 0, true};
// An 8-byte reply of which 5 bytes suffice when they carry the request's function code. The eighth
// field is the failure reported for a reply that arrives but does not match.
const TransactParams Minimum{0, 100, 8, false, AcceptRule::Minimum, 5, false, Mismatch};
// Like Minimum, but with MinimumAnyCode and no failure of its own. A whole reply with another
// function code is accepted, while a wrong CRC or four bytes still fail.
const TransactParams AnyCode{0, 100, 8, false, AcceptRule::MinimumAnyCode, 5, false};
// A coil write: a pause, 6 of the 8 echo bytes, a flush.
const TransactParams CoilWrite{150, 100, 6, true, AcceptRule::Minimum, 5, false, COMM_FAIL, true};
// A 7-byte read with the flush flag set; its one case shows the flush following an empty read.
const TransactParams FlushedRead{0, 100, 7, true, AcceptRule::Minimum, 5, false};
// The generic single write: its reply must answer it.
const TransactParams Answering{0, 100, 8, false, AcceptRule::Answer, 5, false};

// Slave 0x11, function 4, byte count 2, two data bytes and a CRC: 7 bytes, the reply length of
// both exact sets.
const Bytes Good = withCrc(hexBytes("11 04 02 12 34"));
// The low bit of the second data byte is flipped. The frame is still 7 bytes, so only the CRC can
// tell it from Good.
const Bytes Corrupt = [] {
    Bytes b = Good;
    b[4] ^= 0x01;
    return b;
}();
// Six of Good's seven bytes, a reply cut short.
const Bytes Short = Bytes(Good.begin(), Good.end() - 1);
// The 8-byte echo of the Write request below, the reply length of Minimum, AnyCode and Answering.
const Bytes Echo = withCrc(hexBytes("11 06 00 02 12 34"));
// The top bit of the last CRC byte is flipped: a whole echo whose CRC fails.
const Bytes CorruptEcho = [] {
    Bytes b = Echo;
    b[7] ^= 0x80;
    return b;
}();
// The echo's shape and a sound CRC, but function 3 instead of 6.
const Bytes OtherCode = withCrc(hexBytes("11 03 00 02 12 34"));
// Function 6 with its high bit set, as in a Modbus exception reply, then one byte and the CRC: 5
// bytes, exactly the minimum of the write sets.
const Bytes Exception = withCrc(hexBytes("11 86 02"));
// The echo of register 3 where the write names register 2.
const Bytes OtherAddress = withCrc(hexBytes("11 06 00 03 12 34"));
// The echo from slave 0x12 where the write addresses 0x11.
const Bytes OtherSlave = withCrc(hexBytes("12 06 00 02 12 34"));
// The echo split into 5 and 3 bytes, for scripts where an answer arrives in two reads.
const Bytes EchoHead = Bytes(Echo.begin(), Echo.begin() + 5);
const Bytes EchoTail = Bytes(Echo.begin() + 5, Echo.end());
// Replies of a read's length that answer another request.
const Bytes OtherFunction = withCrc(hexBytes("11 03 02 12 34"));
// A byte count of 4 in a frame that carries only two data bytes.
const Bytes OtherCount = withCrc(hexBytes("11 04 04 12 34"));
// A read reply of the right length from slave 0x12.
const Bytes OtherSlaveRead = withCrc(hexBytes("12 04 02 12 34"));

// One scripted transaction, its outcome and the serial calls it must make.
struct Case {
    const char* what;
    const char* request; // body, CRC added
    TransactParams params;
    // Each entry answers one read of the fake serial layer, in order. It holds the bytes, then a
    // count (-1 reports a line error), then the milliseconds into the read at which the bytes
    // arrive.
    std::vector<ScriptedRead> reads;
    bool accepted;
    // Compared only when accepted is false; accepted cases leave it at 0.
    int32_t failure;               // when not accepted
    // For example, 100 on the first send, 400 on the resend and 100 again on a third send.
    std::vector<int32_t> timeouts; // one per send, in order
    // Accepted on a later send: how long the read for the second answer waits (the time the
    // reply took after the first send, and the first time-out again).
    int32_t secondAnswerMs = -1;
    // Not accepted, and the answer to the last send not read: the reads that await it until
    // 400 ms after that send, as "timeout <ms left>", "read <bytes it lacks>".
    std::vector<std::string> readAway = {};
};

// Reads one input register from address 0 on slave 0x11; Good answers it.
const char* Read = "11 04 00 00 00 01";
// Writes 0x1234 to holding register 2 on slave 0x11; Echo answers it.
const char* Write = "11 06 00 02 12 34";

// Timing in the late-reply case: the first read waits out 100 ms, and the reply arrives 30 ms into
// the resend's read. It therefore came 130 ms after the first send, and the second answer is
// awaited for 130 + 100 = 230 ms. In the late-answer case of the answer rule, the first read
// spends 100 of the 400 ms, which leaves "timeout 300". The head arrives 80 ms into that read,
// which leaves "timeout 220" for the 3 bytes still lacking.
const Case Cases[] = {
    {"exact: a whole reply at once", Read, ExactNoCrc, {{Good}}, true, 0, {100}},
    {"exact: short, then whole", Read, ExactNoCrc, {{Short}, {Good}}, true, 0, {100, 400}, 200},
    {"exact: nothing, then a late reply on the resend",
     Read,
     ExactNoCrc,
     {{}, {Good, 0, 30}},
     true,
     0,
     {100, 400},
     230},
    {"exact: short twice, no third send",
     Read,
     ExactNoCrc,
     {{Short}, {Short}},
     false,
     COMM_FAIL,
     {100, 400}},
    {"exact: silent", Read, ExactNoCrc, {}, false, COMM_FAIL, {100, 400}},
    {"exact: an error count counts as short",
     Read,
     ExactNoCrc,
     {{{}, -1}, {Good}},
     true,
     0,
     {100, 400},
     200},
    {"exact: a wrong CRC counts as short",
     Read,
     ExactNoCrc,
     {{Corrupt}, {Good}},
     true,
     0,
     {100, 400},
     100},
    {"exact without CRC check: a resent wrong CRC fails",
     Read,
     ExactNoCrc,
     {{Corrupt}, {Corrupt}, {Good}},
     false,
     COMM_FAIL,
     {100, 400}},
    {"exact with CRC check: a whole reply at once", Read, ExactCrc, {{Good}}, true, 0, {100}},
    {"exact with CRC check: wrong CRC twice, then whole",
     Read,
     ExactCrc,
     {{Corrupt}, {Corrupt}, {Good}},
     true,
     0,
     {100, 400, 100},
     100},
    {"exact with CRC check: short, wrong CRC, whole",
     Read,
     ExactCrc,
     {{Short}, {Corrupt}, {Good}},
     true,
     0,
     {100, 400, 100},
     200},
    {"exact with CRC check: a third wrong CRC fails",
     Read,
     ExactCrc,
     {{Corrupt}, {Corrupt}, {Corrupt}},
     false,
     COMM_FAIL,
     {100, 400, 100}},
    {"exact with CRC check: a short third reply fails",
     Read,
     ExactCrc,
     {{Corrupt}, {Corrupt}, {Short}},
     false,
     COMM_FAIL,
     {100, 400, 100},
     -1,
     {"timeout 300", "read 1"}},
    {"exact with CRC check: a short resend fails at once",
     Read,
     ExactCrc,
     {{Corrupt}, {Short}, {Good}},
     false,
     COMM_FAIL,
     {100, 400}},
    {"minimum: the whole echo", Write, Minimum, {{Echo}}, true, 0, {100}},
    {"minimum: five bytes with the code are enough",
     Write,
     Minimum,
     {{Bytes(Echo.begin(), Echo.begin() + 5)}},
     true,
     0,
     {100}},
    {"minimum: a 5-byte exception is a mismatch",
     Write,
     Minimum,
     {{Exception}},
     false,
     Mismatch,
     {100}},
    {"minimum: a whole echo with another code is a mismatch",
     Write,
     Minimum,
     {{OtherCode}},
     false,
     Mismatch,
     {100}},
    {"minimum: four bytes fail",
     Write,
     Minimum,
     {{Bytes(Echo.begin(), Echo.begin() + 4)}},
     false,
     COMM_FAIL,
     {100},
     -1,
     {"timeout 300", "read 4"}},
    {"minimum: a whole echo with a wrong CRC fails, no mismatch",
     Write,
     Minimum,
     {{CorruptEcho}},
     false,
     COMM_FAIL,
     {100}},
    {"minimum: an error count fails", Write, Minimum, {{{}, -1}}, false, COMM_FAIL, {100}},
    {"any code: another code is accepted", Write, AnyCode, {{OtherCode}}, true, 0, {100}},
    {"any code: a wrong CRC fails", Write, AnyCode, {{CorruptEcho}}, false, COMM_FAIL, {100}},
    {"any code: four bytes fail",
     Write,
     AnyCode,
     {{Bytes(Echo.begin(), Echo.begin() + 4)}},
     false,
     COMM_FAIL,
     {100},
     -1,
     {"timeout 300", "read 4"}},
    {"coil write: 6 of 8 echo bytes, no CRC to check",
     "11 05 00 00 FF 00",
     CoilWrite,
     {{hexBytes("11 05 00 00 FF 00 00 00")}},
     true,
     0,
     {100}},
    {"exact: a reply of the length to another function is sent for again",
     Read,
     ExactNoCrc,
     {{OtherFunction}, {Good}},
     true,
     0,
     {100, 400},
     100},
    {"exact: a reply of the length with another byte count is sent for again",
     Read,
     ExactNoCrc,
     {{OtherCount}, {Good}},
     true,
     0,
     {100, 400},
     100},
    {"exact: a reply of another slave is sent for again",
     Read,
     ExactCrc,
     {{OtherSlaveRead}, {Good}},
     true,
     0,
     {100, 400},
     100},
    {"exact: another request's reply on the resend fails and awaits the answer",
     Read,
     ExactNoCrc,
     {{}, {OtherFunction, 0, 50}},
     false,
     COMM_FAIL,
     {100, 400},
     -1,
     {"timeout 350", "read 5"}},
    {"answer: the whole echo", Write, Answering, {{Echo}}, true, 0, {100}},
    {"answer: five bytes of the echo are enough", Write, Answering, {{EchoHead}}, true, 0, {100}},
    {"answer: an exception reply is the answer: refused, nothing awaited",
     Write,
     Answering,
     {{Exception}},
     false,
     COMM_FAIL,
     {100}},
    {"answer: the echo of another address is refused, then the answer read away",
     Write,
     Answering,
     {{OtherAddress}, {EchoHead}, {EchoTail}},
     false,
     COMM_FAIL,
     {100},
     -1,
     {"timeout 400", "read 5", "timeout 400", "read 3"}},
    {"answer: the echo of another slave is refused",
     Write,
     Answering,
     {{OtherSlave}},
     false,
     COMM_FAIL,
     {100},
     -1,
     {"timeout 400", "read 5"}},
    {"answer: a late answer is awaited until it has come",
     Write,
     Answering,
     {{}, {EchoHead, 0, 80}, {EchoTail, 0, 10}},
     false,
     COMM_FAIL,
     {100},
     -1,
     {"timeout 300", "read 5", "timeout 220", "read 3"}},
    {"answer: noise before the late answer is read away with it",
     Write,
     Answering,
     {{}, {hexBytes("FF 11 FF 00 FF"), 0, 50}, {EchoHead}, {EchoTail}},
     false,
     COMM_FAIL,
     {100},
     -1,
     {"timeout 300", "read 5", "timeout 250", "read 5", "timeout 250", "read 3"}},
    {"answer: a silent device is awaited 400 ms from the send",
     Write,
     Answering,
     {},
     false,
     COMM_FAIL,
     {100},
     -1,
     {"timeout 300", "read 5"}},
    {"answer: a failed line is not awaited", Write, Answering, {{{}, -1}}, false, COMM_FAIL, {100}},
    {"flushed read: the flush follows also an empty read",
     "11 01 00 00 00 10",
     FlushedRead,
     {},
     false,
     COMM_FAIL,
     {100},
     -1,
     {"timeout 300", "read 5"}},
};

// For each case: a fresh fake serial layer with the case's script, the request framed with its
// CRC, and one transaction. The test then checks the outcome and the exact sequence of serial
// calls.
TEST(ModbusTransact, followsTheAcceptanceAndResendRules)
{
    for (const Case& c : Cases) {
        FakeSerial serial;
        serial.script(c.reads);
        // The 6-byte bodies become 8-byte frames once the CRC is added, and request.length counts
        // those framed bytes.
        Bytes frame = withCrc(hexBytes(c.request));
        ModbusRequest request;
        std::copy(frame.begin(), frame.end(), request.bytes.begin());
        request.length = static_cast<int32_t>(frame.size());

        linkra::TransactOutcome outcome = ModbusTransact(Port, request, c.params);

        EXPECT_EQ(outcome.accepted, c.accepted) << c.what;
        // The failure is compared only for refused cases, since an accepted outcome's failure is
        // not meaningful to the table.
        if (!c.accepted) {
            EXPECT_EQ(outcome.failure, c.failure) << c.what;
        }
        // The expected log of the sends and their reads, built from the case's time-outs and
        // parameters. The read-away calls that wait out the last send's answer are appended after
        // it.
        std::vector<std::string> calls =
            transactionCalls(c.request, c.params.WaitMs, c.timeouts, c.params.ReplyLength,
                             c.params.FlushAfterRead, c.secondAnswerMs);
        calls.insert(calls.end(), c.readAway.begin(), c.readAway.end());
        EXPECT_EQ(serial.calls, calls) << c.what;
        EXPECT_EQ(serial.ports, std::set<int32_t>{Port}) << c.what;
    }
}

// The first reply fills the buffer with 7 bytes, so a later 5-byte reply would show stale bytes if
// any survived.
TEST(ModbusTransact, anAcceptedReplyTakesTheLastReadAndNoStaleBytes)
{
    FakeSerial serial;
    serial.reply(withCrc(hexBytes("11 04 02 AB CD")));
    ModbusRequest read = ModbusRequest::make(0x11, 4, 0, 1);
    ASSERT_TRUE(ModbusTransact(Port, read, ExactNoCrc).accepted);
    // Index 3 is the first data byte, after slave, function and byte count.
    EXPECT_EQ(RxBuffer[3], 0xAB);

    // Five bytes of an echo: the sixth byte must not be left from the read above.
    serial.reply(hexBytes("11 06 00 02 77"));
    ModbusRequest write = ModbusRequest::make(0x11, 6, 2, 0x7788);
    // Under Minimum, 5 bytes with the right function code are enough, so a reply shorter than the
    // 8 expected is accepted.
    linkra::TransactOutcome outcome = ModbusTransact(Port, write, Minimum);
    ASSERT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.length, 5);
    // The first reply left CRC bytes at positions 5 and 6. The zeros there show that nothing of it
    // survives past the 5 bytes taken.
    EXPECT_EQ(hexText(RxBuffer, 8), "11 06 00 02 77 00 00 00");
}

// A device that answers later than the first time-out answers the resend as well; that second
// answer, a whole frame with a sound CRC, must not pass for the next request's reply.
TEST(ModbusTransact, theSecondAnswerToAResentRequestIsNotTheNextReply)
{
    // The first send gets nothing, and the resend's read gets `first` 60 ms in. The device's
    // answer to the resend waits as the next read, and `next` comes after it.
    FakeSerial serial;
    const Bytes first = withCrc(hexBytes("11 04 02 AB CD"));
    const Bytes next = withCrc(hexBytes("11 04 02 01 02"));
    serial.script({{}, {first, 0, 60}, {first}, {next}});
    ModbusRequest read = ModbusRequest::make(0x11, 4, 0, 1);
    ASSERT_TRUE(ModbusTransact(Port, read, ExactNoCrc).accepted);
    EXPECT_EQ(hexText(RxBuffer, 7), hexText(first));

    ModbusRequest other = ModbusRequest::make(0x11, 4, 5, 1);
    // A request for register 5 whose reply has the same length. Taking the waiting copy of `first`
    // here would pass old data off as this request's reply.
    ASSERT_TRUE(ModbusTransact(Port, other, ExactNoCrc).accepted);
    EXPECT_EQ(hexText(RxBuffer, 7), hexText(next));
}

// A frame refused by a call (spoiled, an exception of the wrong length, another slave's) is
// followed by the late answer to the call's last send; that answer is read away, and the next
// call of the same length gets its own.
struct RefusedThenLate {
    const char* what;
    TransactParams params;
    const char* first;  // request body, CRC added
    const char* second; // the next call's, of the same reply length
    // Both calls' reads in one script: the refused frame, the late answer in pieces, then the
    // second call's reply.
    std::vector<ScriptedRead> reads;
    // What RxBuffer must start with after the second call.
    Bytes secondAnswer;
};

// Good split into 5 and 2 bytes, the late answer arriving in two reads.
const Bytes GoodHead = Bytes(Good.begin(), Good.begin() + 5);
const Bytes GoodTail = Bytes(Good.begin() + 5, Good.end());
// Replies to the second requests, carrying data 0x5678 where the first calls' replies carry
// 0x1234.
const Bytes SecondRead = withCrc(hexBytes("11 04 02 56 78"));
const Bytes SecondEcho = withCrc(hexBytes("11 06 00 02 56 78"));
// One byte short of the 5-byte exception; the one below is one byte past it.
const Bytes ShortException = Bytes(Exception.begin(), Exception.end() - 1);
const Bytes LongException = [] {
    Bytes b = Exception;
    b.push_back(0x00);
    return b;
}();

// clang-format off
const RefusedThenLate RefusedCases[] = {
    {"a spoiled late answer to the first send, on the resend",
     ExactNoCrc, Read, "11 04 00 05 00 01", {{}, {Corrupt, 0, 50}, {GoodHead}, {GoodTail}, {SecondRead}}, SecondRead},
    {"an exception of four bytes", Answering, Write, "11 06 00 02 56 78", {{ShortException}, {EchoHead}, {EchoTail}, {SecondEcho}}, SecondEcho},
    {"an exception of six bytes",  Answering, Write, "11 06 00 02 56 78", {{LongException}, {EchoHead}, {EchoTail}, {SecondEcho}}, SecondEcho},
    {"the echo of another slave",  Answering, Write, "11 06 00 02 56 78", {{OtherSlave}, {EchoHead}, {EchoTail}, {SecondEcho}}, SecondEcho},
};
// clang-format on

ModbusRequest requestOf(const char* body)
{
    // The same framing as in the table test: the body plus its CRC, copied to the front of
    // request.bytes.
    const Bytes frame = withCrc(hexBytes(body));
    ModbusRequest request;
    std::copy(frame.begin(), frame.end(), request.bytes.begin());
    request.length = static_cast<int32_t>(frame.size());
    return request;
}

TEST(ModbusTransact, aRefusedFrameLeavesNoLateAnswerToTheNextCall)
{
    for (const RefusedThenLate& c : RefusedCases) {
        FakeSerial serial;
        serial.script(c.reads);
        // The first call must be refused. The second shares the script, so it sees whatever reads
        // the first call left unread.
        EXPECT_FALSE(ModbusTransact(Port, requestOf(c.first), c.params).accepted) << c.what;

        const linkra::TransactOutcome next = ModbusTransact(Port, requestOf(c.second), c.params);
        EXPECT_TRUE(next.accepted) << c.what;
        // Only the first secondAnswer.size() bytes are compared: 7 for a read, 8 for an echo.
        EXPECT_EQ(hexText(RxBuffer, c.secondAnswer.size()), hexText(c.secondAnswer)) << c.what;
    }
}

TEST(ModbusTransact, refusesReplyLengthsBeyondTheBufferWithoutSending)
{
    FakeSerial serial;
    ModbusRequest read = ModbusRequest::make(1, 3, 0, 1);
    // Zero, a negative length and one past RxBufferSize are each refused.
    for (int32_t length : {0, -5, linkra::RxBufferSize + 1}) {
        TransactParams params = ExactNoCrc;
        params.ReplyLength = length;
        EXPECT_FALSE(ModbusTransact(Port, read, params).accepted) << length;
    }
    // No send or read reached the fake serial layer for any of the three lengths.
    EXPECT_TRUE(serial.calls.empty());
}

} // namespace
