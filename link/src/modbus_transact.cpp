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
    // The trace, asked once a call: unset, it costs this one test. The line of the last read
    // waits until it is known whether more of its frame follows; a send that did not go out is
    // said once, at the end.
    bool traced = false;
    bool readPending = false;
    Read lastJudged = Read::Nothing;
    int64_t lastReadAtMs = 0;
    bool unsent = false;   // a send did not go out whole:
    int32_t sentBytes = 0; // what it sent (negative: an error,
    int unsentError = 0;   // with the system's reason)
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

// How many of the `n` bytes of a refused read are the request itself, sent back by an adapter
// that echoes what it sends: the whole request, or all that was asked when that is less. The
// answer to a single write is the request itself, so there an echo cannot be told.
int32_t echoLength(const Transaction& t, const uint8_t* bytes, int32_t n)
{
    if (t.request.function() == 5 || t.request.function() == 6) return 0;
    const int32_t m = std::min(n, t.request.length);
    const bool whole = m == t.request.length || n == t.params.ReplyLength;
    return m > 0 && whole && std::memcmp(bytes, t.request.bytes.data(), static_cast<size_t>(m)) == 0
               ? m
               : 0;
}

// What the trace says of a judged read: its verdict, an exception reply with its code named.
void describe(Read read, char* note, size_t size)
{
    if (read != Read::Exception) {
        std::snprintf(note, size, "%s", ReadNotes[static_cast<int>(read)]);
        return;
    }
    const int code = RxBuffer[2];
    const char* name = trace::exceptionName(code);
    std::snprintf(note, size, "exception %d%s%s", code, name ? ": " : "", name ? name : "");
}

// Writes the line of the last read, once it is known that no more of its frame follows: the
// bytes with the call's verdict, an echo of the request on a line of its own.
void tracePendingRead(Transaction& t)
{
    if (!t.readPending) return;
    t.readPending = false;
    char note[64];
    describe(t.lastJudged, note, sizeof note);
    const int32_t n = t.lastRead;
    const int32_t echo = t.lastJudged == Read::Taken ? 0 : echoLength(t, RxBuffer, n);
    if (echo > 0) trace::line(t.port, t.lastReadAtMs, '<', RxBuffer, echo, "echo of the request");
    if (echo == 0 || echo < n)
        trace::line(t.port, t.lastReadAtMs, '<', RxBuffer + echo, n - echo, note);
}

// A send that did not go out whole, for the call's last line.
void noteUnsent(Transaction& t, int32_t sent)
{
    t.unsent = true;
    t.sentBytes = sent;
    t.unsentError = t.serial.SerialError(t.port);
}

// One send and its read: stale input discarded, the request written, the optional pause, the
// reply read into RxBuffer and judged.
Read exchange(Transaction& t, int32_t waitMs, int32_t timeoutMs)
{
    const bool traced = t.traced;
    if (traced) tracePendingRead(t);
    t.serial.SerialFlush(t.port, DiscardReceived);
    t.lastSentAtMs = MonotonicMs();
    if (t.sends == 0) t.firstSentAtMs = t.lastSentAtMs;
    const char* sendNote = SendNotes[t.sends];
    ++t.sends;
    ++t.owed;
    const int32_t sent = t.serial.SerialWrite(t.port, t.request.bytes.data(), t.request.length);
    const bool whole = sent == t.request.length;
    if (traced && whole)
        trace::line(t.port, t.lastSentAtMs, '>', t.request.bytes.data(), t.request.length,
                    sendNote);
    if (traced && !whole) noteUnsent(t, sent);
    if (waitMs != 0) Sleep(waitMs);
    t.lastRead = receive(t, RxBuffer, t.params.ReplyLength, timeoutMs);
    const Read read = judge(t, t.lastRead);
    if (isAnswer(t, read)) --t.owed;
    if (traced) {
        t.readPending = whole;
        t.lastJudged = read;
        t.lastReadAtMs = MonotonicMs();
    }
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

// The trace of the bytes read away while answers are awaited: one line for each answer and one
// for what came after the last, whatever the pieces they came in. When the awaited bytes go on
// from the head of the last read, that read's line waits and takes them.
struct AwayTrace {
    Transaction& t;
    bool on;
    bool head;         // the front of the awaited bytes is the last read, whose line waits
    int32_t headBytes; // how many of them
    int32_t traced;    // bytes at the front already written

    // Writes bytes [traced, end) of `seen` as one line.
    void write(const uint8_t* seen, int32_t end)
    {
        if (!on || end <= traced) return;
        if (head && end <= headBytes) {
            tracePendingRead(t);
            traced = headBytes;
        } else if (head) {
            writeJoined(seen, end);
        } else {
            trace::line(t.port, MonotonicMs(), '<', seen + traced, end - traced, "read away");
        }
        head = false;
        traced = std::max(traced, end);
    }

    // The last read and the rest of its frame on one line, an echo of the request apart.
    void writeJoined(const uint8_t* seen, int32_t end)
    {
        t.readPending = false;
        const int64_t now = MonotonicMs();
        const int32_t echo = t.lastJudged == Read::Taken ? 0 : echoLength(t, seen, end);
        if (echo > 0) trace::line(t.port, now, '<', seen, echo, "echo of the request");
        char note[96] = "read away";
        if (echo < headBytes) {
            describe(t.lastJudged, note, sizeof note);
            std::strncat(note, ", the rest read away", sizeof note - std::strlen(note) - 1);
        }
        if (echo < end) trace::line(t.port, now, '<', seen + echo, end - echo, note);
    }

    // `k` bytes have left the front of the awaited bytes.
    void dropped(int32_t k)
    {
        traced = std::max(traced - k, 0);
        headBytes = std::max(headBytes - k, 0);
    }
};

// An operation whose sends are still owed answers must not let them become the next
// operation's reply: it reads away what arrives, starting from the `have` bytes of the last
// read that were no answer, until every owed answer has come, or the line fails, or no answer
// has come within the resend time-out since the last send or since the answer before. (A
// device that takes one request at a time starts on the next only once it has answered the
// one before, so each owed answer may come that long after the one before it.) Only whole
// answers with a sound CRC count here: one spoiled among noise cannot be told from the noise,
// so it is awaited to the end. `head`: the `have` bytes are those of the last read, whose trace
// line waits; otherwise they have been traced.
void awaitAnswers(Transaction& t, const uint8_t* last, int32_t have, bool head)
{
    constexpr int32_t Capacity = 2 * RxBufferSize;
    uint8_t seen[Capacity];
    std::memcpy(seen, last, static_cast<size_t>(have));
    AwayTrace away{t, t.traced, head, have, head ? 0 : have};
    int64_t deadlineMs = t.lastSentAtMs + ResendTimeoutMs;
    while (t.owed > 0) {
        if (const int32_t end = answerEnd(t.request, seen, have); end > 0) {
            away.write(seen, end);
            std::memmove(seen, seen + end, static_cast<size_t>(have - end));
            have -= end;
            away.dropped(end);
            --t.owed;
            deadlineMs = std::max(deadlineMs, MonotonicMs() + ResendTimeoutMs);
            continue;
        }
        const auto leftMs = static_cast<int32_t>(deadlineMs - MonotonicMs());
        if (leftMs <= 0) break;
        const int32_t want = bytesLacking(t.request, seen, have);
        if (have + want > Capacity) {
            const int32_t drop = have + want - Capacity;
            away.write(seen, drop);
            std::memmove(seen, seen + drop, static_cast<size_t>(have - drop));
            have -= drop;
            away.dropped(drop);
        }
        const int32_t n = receive(t, seen + have, want, leftMs);
        if (n > 0) have += n;
        if (n < want) break; // the time-out ran out, or the line failed
    }
    away.write(seen, have);
}

// The answers still owed once an operation has ended, read away. The bytes of a last read
// that was no answer may be the head of one, unless they carry the exception code.
void settle(Transaction& t, Read last)
{
    if (t.owed <= 0 || t.lastRead < 0) return;
    const bool head = !isAnswer(t, last) && !exceptionCoded(t) && t.lastRead > 0;
    if (!head) tracePendingRead(t);
    awaitAnswers(t, RxBuffer, head ? t.lastRead : 0, head);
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
    if (t.traced) tracePendingRead(t);
    const int32_t n = receive(t, second, t.params.ReplyLength, tookMs + t.params.ReadTimeoutMs);
    if (t.traced && n > 0) trace::line(t.port, MonotonicMs(), '<', second, n, "read away");
    if (t.owed > 1 && n >= 0) {
        const int32_t end = answerEnd(t.request, second, n);
        t.owed -= end > 0 ? 1 : 0;
        awaitAnswers(t, second + end, n - end, false);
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

// The call's last line when it failed: the result, and why when a send did not go out.
void traceFailure(const Transaction& t, int32_t result)
{
    char note[160];
    const int n = std::snprintf(note, sizeof note, "%d returned", result);
    const auto rest = sizeof note - static_cast<size_t>(n);
    if (t.unsent && t.sentBytes < 0)
        std::snprintf(note + n, rest, ", not sent: %s",
                      trace::reason(LINKRA_NOT_OPEN, t.unsentError));
    else if (t.unsent)
        std::snprintf(note + n, rest, ", not sent: only %d of %d bytes went out", t.sentBytes,
                      t.request.length);
    trace::line(t.port, MonotonicMs(), '=', nullptr, 0, note);
}

} // namespace

TransactOutcome ModbusTransact(int32_t port, const ModbusRequest& request,
                               const TransactParams& params)
{
    if (params.ReplyLength < 1 || params.ReplyLength > RxBufferSize || request.length == 0)
        return fail(COMM_FAIL);
    Transaction t{serialLayer(), port, request, params};
    t.traced = trace::on();
    const Read read = exchange(t, params.WaitMs, params.ReadTimeoutMs);
    if (params.FlushAfterRead) t.serial.SerialFlush(port, DiscardWithTail);
    const TransactOutcome outcome =
        params.Acceptance == AcceptRule::Exact ? exact(t, read) : minimum(t, read);
    if (t.traced) {
        tracePendingRead(t);
        if (!outcome.accepted) traceFailure(t, outcome.failure);
    }
    return outcome;
}

} // namespace linkra
