// The one request-reply transaction behind every register, coil and instrument operation.
#pragma once

#include <cstdint>

#include "linkra.h"
#include "modbus_frame.h"

namespace linkra {

constexpr int32_t COMM_FAIL = LINKRA_COMM_FAIL;

// How a reply is accepted. "Answers the request" means: the request's slave address, its
// function code, and for a read the byte count asked for, for a write the echoed address.
enum class AcceptRule : uint8_t {
    // Exactly ReplyLength bytes with a sound CRC that answer the request; otherwise the request
    // is sent again.
    Exact,
    // At least MinLength bytes that answer the request; no second attempt. Any other frame (an
    // exception reply among them) gives MismatchResult.
    Answer,
    // At least MinLength bytes carrying the request's function code; no second attempt. For
    // other makers' instruments, whose replies are not checked further.
    Minimum,
    // At least MinLength bytes, whatever the function code; no second attempt.
    MinimumAnyCode,
};

// What one operation hands to ModbusTransact besides port and request.
struct TransactParams {
    int32_t WaitMs;        // pause after sending, before the read is armed; 0: none
    int32_t ReadTimeoutMs; // time-out of the first read
    int32_t ReplyLength;   // byte count asked of SerialRead (1..RxBufferSize)
    bool FlushAfterRead;   // SerialFlush with DiscardWithTail right after the first read
    AcceptRule Acceptance;
    int32_t MinLength;                  // least byte count under Minimum and MinimumAnyCode
    bool CheckReplyCrc;                 // Exact: a resent reply with a wrong CRC earns a third send
    int32_t MismatchResult = COMM_FAIL; // Answer, Minimum: result for a reply to another request
    bool PartialRead = false; // ReplyLength is only the head of the reply: no CRC to check
};

constexpr int32_t ResendTimeoutMs = 400;
constexpr int32_t CrcRetryTimeoutMs = 100;

// The library's one receive buffer: every read of a reply lands here from its first byte.
constexpr int32_t RxBufferSize = 256;
extern uint8_t RxBuffer[RxBufferSize];

struct TransactOutcome {
    bool accepted;
    int32_t length;  // bytes of the accepted reply in RxBuffer
    int32_t failure; // when not accepted: COMM_FAIL or the MismatchResult
};

// Sends `request` on `port` and reads its reply into RxBuffer by the rules of `params`. Input
// left over from earlier is discarded before every send. A reply read in full whose CRC is
// wrong counts as a failed read. On acceptance, the bytes of RxBuffer from the reply's end up
// to ReplyLength are zero, so a short reply never decodes bytes of an earlier one.
//
// No answer to one call is left on its way to the next. Answers come in the order of the
// sends, so every frame read that is an answer (taken, an exception reply of exactly five bytes
// with a right CRC, or a reply spoiled on the line with its head right) answers the earliest
// send still owed one; a short read, another request's reply and a frame with the exception
// code of any other length answer none. A call whose sends are still owed answers returns only
// once they have come and been read away, or the line fails, or none came within
// ResendTimeoutMs of the last send or of the answer before; a call that took a reply on a later
// send first reads away the device's answer to that send. On a line that answers in time, and
// on one whose every reply is spoiled but none late, none of this waits.
TransactOutcome ModbusTransact(int32_t port, const ModbusRequest& request,
                               const TransactParams& params);

} // namespace linkra
