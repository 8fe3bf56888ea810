// The one routine that runs an operation's row.
#include "operation_row.h"

#include <type_traits>

#include "reply_decode.h"

namespace linkra {
namespace {

int32_t decodeInt(Decode decode, int32_t k)
{
    // Float is not handled here and falls to COMM_FAIL, because only decodeElement<float> decodes
    // a float; Minutes takes two words per element, 2k and 2k + 1.
    switch (decode) {
    case Decode::Signed:
        return signedWord(replyWord(k));
    case Decode::Unsigned:
        return replyWord(k);
    case Decode::DataByte:
        return dataByte(k);
    case Decode::Echo:
        return replyEcho();
    case Decode::ReplyByte4:
        return RxBuffer[4];
    case Decode::FunctionCode:
        return RxBuffer[1];
    case Decode::Minutes:
        return millisecondsToMinutes(replyWord(2 * k), replyWord(2 * k + 1));
    case Decode::Float:
        break;
    }
    return COMM_FAIL;
}

template <class T> T decodeElement(Decode decode, int32_t k)
{
    // For float, a non-Float decode is converted from its integer value; for int32_t, a Float row
    // yields COMM_FAIL.
    if constexpr (std::is_same_v<T, float>)
        return decode == Decode::Float ? wordsToFloat(replyWord(2 * k), replyWord(2 * k + 1))
                                       : static_cast<float>(decodeInt(decode, k));
    else
        return decodeInt(decode, k);
}

ModbusRequest buildRequest(const OperationRow& row, const OperationCall& call)
{
    if (row.function == 16)
        return ModbusRequest::writeMultiple(call.slave, call.address, call.values, row.field);
    // A row whose field is CallerCount or CallerValue sends the caller's field instead, so a
    // counted read of 10 sends quantity 10.
    int32_t field = row.field == CallerCount || row.field == CallerValue ? call.field : row.field;
    return ModbusRequest::make(call.slave, row.function, call.address, field);
}

} // namespace

template <class T> T runOperation(const OperationRow& row, const OperationCall& call, T* out)
{
    if (!out) return static_cast<T>(COMM_FAIL);
    TransactParams params = row.params;
    int32_t elements = row.elements;
    if (row.field == CallerCount) {
        if (call.field < 1 || call.field > MaxCount) return static_cast<T>(COMM_FAIL);
        elements = call.field;
        // Five bytes of slave, function, byte count and CRC, plus two per register: a count of 10
        // asks for 25 bytes.
        params.ReplyLength = 5 + 2 * call.field;
    }
    TransactOutcome outcome = ModbusTransact(call.port, buildRequest(row, call), params);
    // On failure every element gets the same failure code, so no slot keeps an older value.
    for (int32_t k = 0; k < elements; ++k)
        out[k] =
            outcome.accepted ? decodeElement<T>(row.decode, k) : static_cast<T>(outcome.failure);
    return out[0];
}

// These explicit instantiations are the only types the header's declaration links for.
template int32_t runOperation<int32_t>(const OperationRow&, const OperationCall&, int32_t*);
template float runOperation<float>(const OperationRow&, const OperationCall&, float*);

} // namespace linkra
