// The one request-reply transaction.
#include "modbus_transact.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "line_trace.h"
#include "link_sleep.h"
#include "serial_layer.h"

namespace linkra {

uint8_t RxBuffer[RxBufferSize];

namespace {

constexpr int32_t ExceptionLength = 5;

// What a read brought, judged by the operation's acceptance rule.
enum class Read : uint8_t { Taken, Nothing, Short, BadCrc, Exception, WrongReply, LineFailed };

constexpr const char* ReadNotes[] = {"taken",     "time-out",    "short",      "bad CRC",
                                     "exception", "wrong reply", "line failed"};
constexpr const char* SendNotes[] = {"request", "resend", "third send"};

// One operation's sends and reads on one port.
struct Transaction {
    SerialLayer& serial;
    int32_t port;
    const ModbusRequest& request;
    const TransactParams& params;
    int32_t sends = 0;
    // Sends whose answer has not come yet. Answers come in the order of the sends, so a frame
    // that is an answer (taken or refused) answers the earliest send still owed one.
    int32_t owed = 0;
    int64_t firstSentAtMs = 0;
    int64_t lastSentAtMs = 0;
    int32_t lastRead = 0; // the count of the last read, whose bytes RxBuffer holds
};

// The CRC of a reply read in full checks out, or there is none to check (a partial read).
bool sound(const Transaction& t, int32_t n)
{
    return t.params.PartialRead || crcMatches(RxBuffer, n);
}

// Whether the last read carries the request's function code + 0x80: an exception reply when
// it is exactly five bytes with a right CRC, otherwise no answer and no head of one.
bool exceptionCoded(const Transaction& t)
{
    return t.lastRead >= 2 && RxBuffer[1] == (t.request.function() | 0x80);
}

Read judge(const Transaction& t, int32_t n)
{
    const TransactParams& params = t.params;
    if (n < 0) return Read::LineFailed;
    if (n == 0) return Read::Nothing;
    const bool exception = n == ExceptionLength && isExceptionAnswer(t.request, RxBuffer, n);
    const bool answerRule =
        params.Acceptance == AcceptRule::Exact || params.Acceptance == AcceptRule::Answer;
    if (answerRule && exceptionCoded(t) && !exception) return Read::WrongReply;
    if (n < (params.Acceptance == AcceptRule::Exact ? params.ReplyLength : params.MinLength))
        return exception ? Read::Exception : Read::Short;
    if (n == params.ReplyLength && !sound(t, n)) return Read::BadCrc;
    if (params.Acceptance == AcceptRule::MinimumAnyCode) return Read::Taken;
    if (answerRule && !answersRequest(t.request, RxBuffer, n)) return Read::WrongReply;
    if (RxBuffer[1] == t.request.function()) return Read::Taken;
    return exception ? Read::Exception : Read::WrongReply;
}

// Reads up to `count` bytes into `buffer` within `timeoutMs`; the count, or -1 on an error.
int32_t receive(Transaction& t, uint8_t* buffer, int32_t count, int32_t timeoutMs)
{
    t.serial.SerialSetReadTimeout(t.port, timeoutMs, 0);
    const int32_t n = t.serial.SerialRead(t.port, buffer, count);
    return n > count ? -1 : n;
}

// Whether a judged read was the device's answer to a send, taken or refused: a reply taken, an
// exception reply, the reply itself spoiled on the line (its head right, its CRC wrong), or
// under Minimum a reply that another maker's device gives with another code. A short read, a
// frame of another request and a frame spoiled in its head are not.
bool isAnswer(const Transaction& t, Read read)
{
    switch (read) {
    case Read::Taken:
    case Read::Exception:
        return true;
    case Read::BadCrc:
        return RxBuffer[1] == t.request.function() &&
               answersRequest(t.request, RxBuffer, t.lastRead);
    case Read::WrongReply:
        return t.params.Acceptance == AcceptRule::Minimum;
    default:
        return false;
    }
}

// One send and its read: stale input discarded, the request written, the optional pause, the
// reply read into RxBuffer and judged.
Read exchange(Transaction& t, int32_t waitMs, int32_t timeoutMs)
{
    t.serial.SerialFlush(t.port, DiscardReceived);
    t.lastSentAtMs = MonotonicMs();
    if (t.sends == 0) t.firstSentAtMs = t.lastSentAtMs;
    if (trace::on())
        trace::line(t.port, '>', t.request.bytes.data(), t.request.length, SendNotes[t.sends]);
    ++t.sends;
    ++t.owed;
    t.serial.SerialWrite(t.port, t.request.bytes.data(), t.request.length);
    if (waitMs != 0) Sleep(waitMs);
    t.lastRead = receive(t, RxBuffer, t.params.ReplyLength, timeoutMs);
    const Read read = judge(t, t.lastRead);
    if (isAnswer(t, read)) --t.owed;
    if (trace::on())
        trace::line(t.port, '<', RxBuffer, t.lastRead, ReadNotes[static_cast<int>(read)]);
    return read;
}

TransactOutcome accept(const Transaction& t)
{
    const int32_t n = t.lastRead;
    std::memset(RxBuffer + n, 0, static_cast<size_t>(t.params.ReplyLength - n));
    return {true, n, COMM_FAIL};
}

TransactOutcome fail(int32_t result)
{
    return {false, 0, result};
}

// The end of the first whole answer to `request` in the `have` bytes of `seen` (an exception
// reply, or a reply of its length with a sound CRC), or 0 when there is none yet.
int32_t answerEnd(const ModbusRequest& request, const uint8_t* seen, int32_t have)
{
    const int32_t length = answerLength(request);
    for (int32_t i = 0; i < have; ++i) {
        if (have - i >= ExceptionLength && isExceptionAnswer(request, seen + i, ExceptionLength))
            return i + ExceptionLength;
        if (have - i >= length && answersRequest(request, seen + i, length) &&
            crcMatches(seen + i, length))
            return i + length;
    }
    return 0;
}

// Where in the `have` bytes of `seen` an answer to `request` may begin and is not complete
// yet, and the bytes it lacks; with none, a new frame's least length.
int32_t bytesLacking(const ModbusRequest& request, const uint8_t* seen, int32_t have)
{
    for (int32_t i = 0; i < have; ++i) {
        const int32_t got = have - i;
        if (!answersRequest(request, seen + i, got)) continue;
        const bool exception = got < 2 || seen[i + 1] != request.function();
        const int32_t frame = exception ? ExceptionLength : answerLength(request);
        if (got < frame) return frame - got;
    }
    return ExceptionLength;
}

// An operation whose sends are still owed answers must not let them become the next
// operation's reply: it reads away what arrives, starting from the `have` bytes of the last
// read that were no answer, until every owed answer has come, or the line fails, or no answer
// has come within the resend time-out since the last send or since the answer before. (A
// device that takes one request at a time starts on the next only once it has answered the
// one before, so each owed answer may come that long after the one before it.) Only whole
// answers with a sound CRC count here: one spoiled among noise cannot be told from the noise,
// so it is awaited to the end.
void awaitAnswers(Transaction& t, const uint8_t* last, int32_t have)
{
    constexpr int32_t Capacity = 2 * RxBufferSize;
    uint8_t seen[Capacity];
    std::memcpy(seen, last, static_cast<size_t>(have));
    int64_t deadlineMs = t.lastSentAtMs + ResendTimeoutMs;
    while (t.owed > 0) {
        if (const int32_t end = answerEnd(t.request, seen, have); end > 0) {
            std::memmove(seen, seen + end, static_cast<size_t>(have - end));
            have -= end;
            --t.owed;
            deadlineMs = std::max(deadlineMs, MonotonicMs() + ResendTimeoutMs);
            continue;
        }
        const auto leftMs = static_cast<int32_t>(deadlineMs - MonotonicMs());
        if (leftMs <= 0) return;
        const int32_t want = bytesLacking(t.request, seen, have);
        if (have + want > Capacity) {
            const int32_t drop = have + want - Capacity;
            std::memmove(seen, seen + drop, static_cast<size_t>(have - drop));
            have -= drop;
        }
        const int32_t n = receive(t, seen + have, want, leftMs);
        if (trace::on() && n > 0) trace::line(t.port, '<', seen + have, n, "read away");
        if (n < want) return; // the time-out ran out, or the line failed
        have += n;
    }
}

// The answers still owed once an operation has ended, read away. The bytes of a last read
// that was no answer may be the head of one, unless they carry the exception code.
void settle(Transaction& t, Read last)
{
    if (t.owed <= 0 || t.lastRead < 0) return;
    const bool head = !isAnswer(t, last) && !exceptionCoded(t);
    awaitAnswers(t, RxBuffer, head ? t.lastRead : 0);
}

// A reply taken on a later send may be the late answer to the first one, and then the device
// answers the later send too. That second answer must not become the next request's reply: it
// is awaited as long again as the reply took after the first send, with the first time-out as
// the margin by which a device's answers vary, and read away. Any answer owed beyond it is
// awaited as after a failed call.
TransactOutcome acceptResent(Transaction& t)
{
    const auto tookMs = static_cast<int32_t>(MonotonicMs() - t.firstSentAtMs);
    uint8_t second[RxBufferSize];
    const int32_t n = receive(t, second, t.params.ReplyLength, tookMs + t.params.ReadTimeoutMs);
    if (trace::on()) trace::line(t.port, '<', second, n, "read away");
    if (t.owed > 1 && n >= 0) {
        const int32_t end = answerEnd(t.request, second, n);
        t.owed -= end > 0 ? 1 : 0;
        awaitAnswers(t, second + end, n - end);
    }
    return accept(t);
}

// After a bad first read: a resend with the long time-out, and for the operations that check
// the reply's CRC a third send when the resent reply has the length but a wrong CRC.
TransactOutcome exact(Transaction& t, Read read)
{
    if (read == Read::Taken) return accept(t);
    read = exchange(t, 0, ResendTimeoutMs);
    if (read == Read::Taken) return acceptResent(t);
    if (read == Read::BadCrc && t.params.CheckReplyCrc) read = exchange(t, 0, CrcRetryTimeoutMs);
    if (read == Read::Taken) return acceptResent(t);
    settle(t, read);
    return fail(COMM_FAIL);
}

TransactOutcome minimum(Transaction& t, Read read)
{
    if (read == Read::Taken) return accept(t);
    settle(t, read);
    const bool mismatch = read == Read::Exception || read == Read::WrongReply;
    return fail(mismatch ? t.params.MismatchResult : COMM_FAIL);
}

void traceFailure(const Transaction& t, int32_t result)
{
    char note[32];
    std::snprintf(note, sizeof note, "%d returned", result);
    trace::line(t.port, '=', nullptr, 0, note);
}

} // namespace

TransactOutcome ModbusTransact(int32_t port, const ModbusRequest& request,
                               const TransactParams& params)
{
    if (params.ReplyLength < 1 || params.ReplyLength > RxBufferSize || request.length == 0)
        return fail(COMM_FAIL);
    Transaction t{serialLayer(), port, request, params};
    const Read read = exchange(t, params.WaitMs, params.ReadTimeoutMs);
    if (params.FlushAfterRead) t.serial.SerialFlush(port, DiscardWithTail);
    const TransactOutcome outcome =
        params.Acceptance == AcceptRule::Exact ? exact(t, read) : minimum(t, read);
    if (trace::on() && !outcome.accepted) traceFailure(t, outcome.failure);
    return outcome;
}

} // namespace linkra
