// The one request-reply transaction.
#include "modbus_transact.h"

#include <cstdio>
#include <cstring>

#include "line_trace.h"
#include "link_sleep.h"
#include "serial_layer.h"

namespace linkra {

uint8_t RxBuffer[RxBufferSize];

namespace {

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
    int64_t firstSentAtMs = 0;
    int64_t lastSentAtMs = 0;
    int32_t lastRead = 0; // the count of the last read, whose bytes RxBuffer holds
};

// An outcome, and whether the answer to the last send has been read (taken or refused).
struct Verdict {
    TransactOutcome outcome;
    bool answered;
};

// The CRC of a reply read in full checks out, or there is none to check (a partial read).
bool sound(const Transaction& t, int32_t n)
{
    return t.params.PartialRead || crcMatches(RxBuffer, n);
}

Read judge(const Transaction& t, int32_t n)
{
    const TransactParams& params = t.params;
    const bool exception = isExceptionAnswer(t.request, RxBuffer, n);
    if (n < 0) return Read::LineFailed;
    if (n == 0) return Read::Nothing;
    if (n < (params.Acceptance == AcceptRule::Exact ? params.ReplyLength : params.MinLength))
        return exception ? Read::Exception : Read::Short;
    if (n == params.ReplyLength && !sound(t, n)) return Read::BadCrc;
    const bool ownCode = RxBuffer[1] == t.request.function();
    switch (params.Acceptance) {
    case AcceptRule::Exact:
    case AcceptRule::Answer:
        if (!answersRequest(t.request, RxBuffer, n)) return Read::WrongReply;
        break;
    case AcceptRule::Minimum:
        break;
    case AcceptRule::MinimumAnyCode:
        return Read::Taken;
    }
    if (ownCode) return Read::Taken;
    return exception ? Read::Exception : Read::WrongReply;
}

// Reads up to `count` bytes into `buffer` within `timeoutMs`; the count, or -1 on an error.
int32_t receive(Transaction& t, uint8_t* buffer, int32_t count, int32_t timeoutMs)
{
    t.serial.SerialSetReadTimeout(t.port, timeoutMs, 0);
    const int32_t n = t.serial.SerialRead(t.port, buffer, count);
    return n > count ? -1 : n;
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
    t.serial.SerialWrite(t.port, t.request.bytes.data(), t.request.length);
    if (waitMs != 0) Sleep(waitMs);
    t.lastRead = receive(t, RxBuffer, t.params.ReplyLength, timeoutMs);
    const Read read = judge(t, t.lastRead);
    if (trace::on())
        trace::line(t.port, '<', RxBuffer, t.lastRead, ReadNotes[static_cast<int>(read)]);
    return read;
}

Verdict accept(const Transaction& t)
{
    const int32_t n = t.lastRead;
    std::memset(RxBuffer + n, 0, static_cast<size_t>(t.params.ReplyLength - n));
    return {{true, n, COMM_FAIL}, true};
}

Verdict fail(int32_t result, bool answered)
{
    return {{false, 0, result}, answered};
}

// A refused read that still was the device's answer, so that no other is on its way: an
// exception reply, or the reply itself spoiled on the line (its length, its head, a wrong CRC).
bool answerRefused(const Transaction& t, Read read)
{
    return read == Read::Exception ||
           (read == Read::BadCrc && answersRequest(t.request, RxBuffer, t.lastRead));
}

// A reply taken on a later send may be the late answer to the first one, and then the device
// answers the later send too. That second answer must not become the next request's reply: it
// is awaited as long again as the reply took after the first send, with the first time-out as
// the margin by which a device's answers vary, and read away.
Verdict acceptResent(Transaction& t)
{
    const auto tookMs = static_cast<int32_t>(MonotonicMs() - t.firstSentAtMs);
    uint8_t second[RxBufferSize];
    const int32_t n = receive(t, second, t.params.ReplyLength, tookMs + t.params.ReadTimeoutMs);
    if (trace::on()) trace::line(t.port, '<', second, n, "read away");
    return accept(t);
}

// After a bad first read: a resend with the long time-out, and for the operations that check
// the reply's CRC a third send when the resent reply has the length but a wrong CRC.
Verdict exact(Transaction& t, Read read)
{
    if (read == Read::Taken) return accept(t);
    read = exchange(t, 0, ResendTimeoutMs);
    if (read == Read::Taken) return acceptResent(t);
    if (read == Read::BadCrc && t.params.CheckReplyCrc) read = exchange(t, 0, CrcRetryTimeoutMs);
    if (read == Read::Taken) return acceptResent(t);
    return fail(COMM_FAIL, answerRefused(t, read));
}

Verdict minimum(const Transaction& t, Read read)
{
    switch (read) {
    case Read::Taken:
        return accept(t);
    case Read::Exception:
        return fail(t.params.MismatchResult, true);
    case Read::WrongReply: // another maker's device may answer with another code
        return fail(t.params.MismatchResult, t.params.Acceptance == AcceptRule::Minimum);
    default:
        return fail(COMM_FAIL, answerRefused(t, read));
    }
}

// Where in the `have` bytes of `seen` an answer to `request` may begin and is not complete
// yet, and the bytes it lacks; with none, a new frame's least length.
int32_t bytesLacking(const ModbusRequest& request, const uint8_t* seen, int32_t have)
{
    constexpr int32_t ExceptionLength = 5;
    for (int32_t i = 0; i < have; ++i) {
        const int32_t got = have - i;
        if (!answersRequest(request, seen + i, got)) continue;
        const bool exception = got < 2 || seen[i + 1] != request.function();
        const int32_t frame = exception ? ExceptionLength : answerLength(request);
        if (got < frame) return frame - got;
    }
    return ExceptionLength;
}

// Whether `seen` holds a whole answer to `request` (an exception reply included).
bool holdsAnswer(const ModbusRequest& request, const uint8_t* seen, int32_t have)
{
    const int32_t length = answerLength(request);
    for (int32_t i = 0; i < have; ++i) {
        if (isExceptionAnswer(request, seen + i, have - i)) return true;
        if (have - i >= length && answersRequest(request, seen + i, length) &&
            crcMatches(seen + i, length))
            return true;
    }
    return false;
}

// An operation that did not read the answer to its last send must not let that answer become
// the next operation's reply: it reads away what arrives until the answer has come, or until
// the resend time-out since that send has passed, or the line fails.
void awaitAnswer(Transaction& t)
{
    if (t.lastRead < 0) return;
    constexpr int32_t Capacity = 2 * RxBufferSize;
    uint8_t seen[Capacity];
    int32_t have = t.lastRead;
    std::memcpy(seen, RxBuffer, static_cast<size_t>(have));
    const int64_t deadlineMs = t.lastSentAtMs + ResendTimeoutMs;
    while (!holdsAnswer(t.request, seen, have)) {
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
        return fail(COMM_FAIL, true).outcome;
    Transaction t{serialLayer(), port, request, params};
    const Read read = exchange(t, params.WaitMs, params.ReadTimeoutMs);
    if (params.FlushAfterRead) t.serial.SerialFlush(port, DiscardWithTail);
    const Verdict verdict =
        params.Acceptance == AcceptRule::Exact ? exact(t, read) : minimum(t, read);
    if (!verdict.answered) awaitAnswer(t);
    if (trace::on() && !verdict.outcome.accepted) traceFailure(t, verdict.outcome.failure);
    return verdict.outcome;
}

} // namespace linkra
