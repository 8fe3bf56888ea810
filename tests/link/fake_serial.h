// A scripted serial layer: records every call as a line of text and hands out scripted reads.
#pragma once

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "link_sleep.h"
#include "serial_layer.h"

using Bytes = std::vector<uint8_t>;

// "11 03 00 7C" -> bytes.
Bytes hexBytes(const std::string& hex);
// bytes -> "11 03 00 7C".
std::string hexText(const uint8_t* bytes, size_t length);
inline std::string hexText(const Bytes& bytes)
{
    return hexText(bytes.data(), bytes.size());
}
// `body` with its CRC appended (computed independently of the library).
Bytes withCrc(Bytes body);

// The calls of a transaction that sends `requestBody` (CRC added) once per time-out: stale
// input discarded before each send, the pause and the flush only around the first read; with
// `secondAnswerMs` of 0 or more, then the read that awaits the device's second answer.
std::vector<std::string> transactionCalls(const std::string& requestBody, int32_t waitMs,
                                          const std::vector<int32_t>& timeouts, int32_t length,
                                          bool flush, int32_t secondAnswerMs = -1);

// What one SerialRead delivers: the bytes (cut to the count asked), or an error count.
struct ScriptedRead {
    Bytes bytes;
    int32_t error = 0;   // non-zero: returned instead of a count, nothing placed
    int32_t afterMs = 0; // when all asked bytes came, so long after the read began
};

// Installs itself as the library's serial layer, sleep and clocks for its lifetime; the clock
// moves on by each pause, by the time-out of each read that gets fewer bytes than it asks,
// and by a full read's afterMs. Calls are logged without the port ("write 11 03 ...",
// "timeout 100", "read 7", "flush 2", "sleep 150", "open", "line 0x0D 0x1B", "close",
// "status"); the ports passed are collected apart.
class FakeSerial final : public linkra::SerialLayer {
public:
    FakeSerial();
    ~FakeSerial() override;

    // Reads are served in order; once the script is used up every read gets nothing.
    void script(std::vector<ScriptedRead> reads);
    void reply(const Bytes& bytes) { reads_.push_back({bytes}); }

    std::vector<std::string> calls;
    std::set<int32_t> ports;
    std::vector<Bytes> written;
    int32_t result = 0;      // what open, set line, close, status, timeout and flush return
    int32_t writeResult = 0; // what write returns when not 0 (else the length it was given)
    int64_t nowMs = 0;       // the library's clock
    int64_t wallStartS = 0;  // the wall clock, in seconds since the epoch, when nowMs was 0
    std::string device = "/dev/ttyFAKE"; // what SerialDevice says
    int error = 0;                       // what SerialError says (an errno value)

    int32_t SerialOpen(int32_t port) override;
    int32_t SerialSetLine(int32_t port, int32_t rateCode, int32_t format) override;
    int32_t SerialClose(int32_t port) override;
    int32_t SerialStatus(int32_t port) override;
    int32_t SerialWrite(int32_t port, const uint8_t* bytes, int32_t length) override;
    int32_t SerialSetReadTimeout(int32_t port, int32_t totalMs, int32_t intervalMs) override;
    int32_t SerialRead(int32_t port, uint8_t* buffer, int32_t count) override;
    int32_t SerialFlush(int32_t port, int32_t mode) override;
    std::string SerialDevice(int32_t) override { return device; }
    int SerialError(int32_t) override { return error; }

private:
    int32_t log(int32_t port, std::string line);
    std::deque<ScriptedRead> reads_;
    int32_t timeoutMs_ = 0;
};
