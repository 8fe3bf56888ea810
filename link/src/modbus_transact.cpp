// The one request-reply transaction.
#include "modbus_transact.h"

#include <cstring>

#include "link_sleep.h"
#include "serial_layer.h"

namespace linkra {

uint8_t RxBuffer[RxBufferSize];

namespace {

// One send and its read: stale input discarded, the request written, the optional pause, the
// time-out armed, the reply read into RxBuffer. Returns the byte count, or -1 on an error.
int32_t exchange(SerialLayer& serial, int32_t port, const ModbusRequest& request, int32_t waitMs,
                 int32_t timeoutMs, int32_t length, int64_t* sentAtMs = nullptr)
{
    serial.SerialFlush(port, DiscardReceived);
    if (sentAtMs) *sentAtMs = MonotonicMs();
    serial.SerialWrite(port, request.bytes.data(), request.length);
    if (waitMs != 0) Sleep(waitMs);
    serial.SerialSetReadTimeout(port, timeoutMs, 0);
    int32_t n = serial.SerialRead(port, RxBuffer, length);
    return n > length ? -1 : n;
}

// A read of ReplyLength bytes whose CRC checks out (or cannot be checked: a partial read).
bool whole(int32_t n, const TransactParams& params)
{
    return n == params.ReplyLength && (params.PartialRead || crcMatches(RxBuffer, n));
}

TransactOutcome accept(int32_t n, const TransactParams& params)
{
    std::memset(RxBuffer + n, 0, static_cast<size_t>(params.ReplyLength - n));
    return {true, n, COMM_FAIL};
}

TransactOutcome fail(int32_t result)
{
    return {false, 0, result};
}

// A reply taken on a later send may be the late answer to the first one, and then the device
// answers the later send too. That second answer must not become the next request's reply: it
// is awaited as long again as the reply took after the first send, with the first time-out as
// the margin by which a device's answers vary, and read away.
TransactOutcome acceptResent(SerialLayer& serial, int32_t port, const TransactParams& params,
                             int32_t n, int64_t firstSentAtMs)
{
    const auto tookMs = static_cast<int32_t>(MonotonicMs() - firstSentAtMs);
    serial.SerialSetReadTimeout(port, tookMs + params.ReadTimeoutMs, 0);
    uint8_t second[RxBufferSize];
    serial.SerialRead(port, second, params.ReplyLength);
    return accept(n, params);
}

// After a bad first read: a resend with the long time-out, and for the operations that check
// the reply's CRC a third send when the resent reply is whole but corrupt.
TransactOutcome exact(SerialLayer& serial, int32_t port, const ModbusRequest& request,
                      const TransactParams& params, int32_t n, int64_t firstSentAtMs)
{
    if (whole(n, params)) return accept(n, params);
    n = exchange(serial, port, request, 0, ResendTimeoutMs, params.ReplyLength);
    if (n != params.ReplyLength) return fail(COMM_FAIL);
    if (whole(n, params)) return acceptResent(serial, port, params, n, firstSentAtMs);
    if (!params.CheckReplyCrc) return fail(COMM_FAIL);
    n = exchange(serial, port, request, 0, CrcRetryTimeoutMs, params.ReplyLength);
    return whole(n, params) ? acceptResent(serial, port, params, n, firstSentAtMs)
                            : fail(COMM_FAIL);
}

TransactOutcome minimum(const ModbusRequest& request, const TransactParams& params, int32_t n)
{
    if (n < 0 || n < params.MinLength) return fail(COMM_FAIL);
    if (n == params.ReplyLength && !whole(n, params)) return fail(COMM_FAIL);
    if (params.Acceptance == AcceptRule::Minimum && RxBuffer[1] != request.function())
        return fail(params.MismatchResult);
    return accept(n, params);
}

} // namespace

TransactOutcome ModbusTransact(int32_t port, const ModbusRequest& request,
                               const TransactParams& params)
{
    if (params.ReplyLength < 1 || params.ReplyLength > RxBufferSize || request.length == 0)
        return fail(COMM_FAIL);
    SerialLayer& serial = serialLayer();
    int64_t sentAtMs = 0;
    int32_t n = exchange(serial, port, request, params.WaitMs, params.ReadTimeoutMs,
                         params.ReplyLength, &sentAtMs);
    if (params.FlushAfterRead) serial.SerialFlush(port, DiscardWithTail);
    if (params.Acceptance == AcceptRule::Exact)
        return exact(serial, port, request, params, n, sentAtMs);
    return minimum(request, params, n);
}

} // namespace linkra
