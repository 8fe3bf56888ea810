// The one request-reply transaction.
#include "modbus_transact.h"

#include <cstring>

#include "link_sleep.h"
#include "serial_layer.h"

namespace linkra {

uint8_t RxBuffer[RxBufferSize];

namespace {

// One operation's sends and reads on one port.
struct Transaction {
    SerialLayer& serial;
    int32_t port;
    const ModbusRequest& request;
    const TransactParams& params;
    int64_t firstSentAtMs = -1;
    int64_t lastSentAtMs = 0;
    int32_t lastRead = 0; // the count of the last read, whose bytes RxBuffer holds
};

// An outcome, and whether the answer to the last send has been read (taken or refused).
struct Verdict {
    TransactOutcome outcome;
    bool answered;
};

// One send and its read: stale input discarded, the request written, the optional pause, the
// time-out armed, the reply read into RxBuffer. Returns the byte count, or -1 on an error.
int32_t exchange(Transaction& t, int32_t waitMs, int32_t timeoutMs)
{
    t.serial.SerialFlush(t.port, DiscardReceived);
    t.lastSentAtMs = MonotonicMs();
    if (t.firstSentAtMs < 0) t.firstSentAtMs = t.lastSentAtMs;
    t.serial.SerialWrite(t.port, t.request.bytes.data(), t.request.length);
    if (waitMs != 0) Sleep(waitMs);
    t.serial.SerialSetReadTimeout(t.port, timeoutMs, 0);
    const int32_t length = t.params.ReplyLength;
    const int32_t n = t.serial.SerialRead(t.port, RxBuffer, length);
    t.lastRead = n > length ? -1 : n;
    return t.lastRead;
}

// The CRC of a reply read in full checks out, or there is none to check (a partial read).
bool sound(const Transaction& t, int32_t n)
{
    return t.params.PartialRead || crcMatches(RxBuffer, n);
}

// ReplyLength bytes with a sound CRC that answer the request.
bool whole(const Transaction& t, int32_t n)
{
    return n == t.params.ReplyLength && sound(t, n) && answersRequest(t.request, RxBuffer, n);
}

Verdict accept(const Transaction& t, int32_t n)
{
    std::memset(RxBuffer + n, 0, static_cast<size_t>(t.params.ReplyLength - n));
    return {{true, n, COMM_FAIL}, true};
}

Verdict fail(int32_t result, bool answered)
{
    return {{false, 0, result}, answered};
}

// The last read was refused: was it the device's exception reply to the request?
Verdict failRead(const Transaction& t, int32_t n)
{
    return fail(COMM_FAIL, isExceptionAnswer(t.request, RxBuffer, n));
}

// A reply taken on a later send may be the late answer to the first one, and then the device
// answers the later send too. That second answer must not become the next request's reply: it
// is awaited as long again as the reply took after the first send, with the first time-out as
// the margin by which a device's answers vary, and read away.
Verdict acceptResent(Transaction& t, int32_t n)
{
    const auto tookMs = static_cast<int32_t>(MonotonicMs() - t.firstSentAtMs);
    t.serial.SerialSetReadTimeout(t.port, tookMs + t.params.ReadTimeoutMs, 0);
    uint8_t second[RxBufferSize];
    t.serial.SerialRead(t.port, second, t.params.ReplyLength);
    return accept(t, n);
}

// After a bad first read: a resend with the long time-out, and for the operations that check
// the reply's CRC a third send when the resent reply has the length but a wrong CRC.
Verdict exact(Transaction& t, int32_t n)
{
    const int32_t length = t.params.ReplyLength;
    if (whole(t, n)) return accept(t, n);
    n = exchange(t, 0, ResendTimeoutMs);
    if (whole(t, n)) return acceptResent(t, n);
    if (n != length || crcMatches(RxBuffer, n) || !t.params.CheckReplyCrc) return failRead(t, n);
    n = exchange(t, 0, CrcRetryTimeoutMs);
    return whole(t, n) ? acceptResent(t, n) : failRead(t, n);
}

Verdict minimum(const Transaction& t, int32_t n)
{
    const TransactParams& params = t.params;
    if (n < 0 || n < params.MinLength) return fail(COMM_FAIL, false);
    if (n == params.ReplyLength && !sound(t, n)) return fail(COMM_FAIL, false);
    const bool ownCode = RxBuffer[1] == t.request.function();
    switch (params.Acceptance) {
    case AcceptRule::Answer:
        if (!ownCode || !answersRequest(t.request, RxBuffer, n))
            return fail(params.MismatchResult, isExceptionAnswer(t.request, RxBuffer, n));
        break;
    case AcceptRule::Minimum:
        if (!ownCode) return fail(params.MismatchResult, true);
        break;
    default:
        break;
    }
    return accept(t, n);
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
    constexpr int32_t Capacity = 2 * RxBufferSize;
    if (t.lastRead < 0) return;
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
        t.serial.SerialSetReadTimeout(t.port, leftMs, 0);
        const int32_t n = t.serial.SerialRead(t.port, seen + have, want);
        if (n < want) return; // the time-out ran out, or the line failed
        have += n;
    }
}

} // namespace

TransactOutcome ModbusTransact(int32_t port, const ModbusRequest& request,
                               const TransactParams& params)
{
    if (params.ReplyLength < 1 || params.ReplyLength > RxBufferSize || request.length == 0)
        return fail(COMM_FAIL, true).outcome;
    Transaction t{serialLayer(), port, request, params};
    const int32_t n = exchange(t, params.WaitMs, params.ReadTimeoutMs);
    if (params.FlushAfterRead) t.serial.SerialFlush(port, DiscardWithTail);
    const Verdict verdict = params.Acceptance == AcceptRule::Exact ? exact(t, n) : minimum(t, n);
    if (!verdict.answered) awaitAnswer(t);
    return verdict.outcome;
}

} // namespace linkra
