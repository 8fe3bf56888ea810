// The scripted serial layer of the unit tests.
#include "fake_serial.h"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace {
// The live FakeSerial. The hooks below are plain functions, so they reach its log and clock only
// through this pointer, which the constructor sets and the destructor clears.
FakeSerial* current = nullptr;

// A pause costs no real time. It is logged as "sleep N" and moves the fake clock on by N ms at
// once. With no live FakeSerial it does nothing.
void fakeSleep(int32_t ms)
{
    if (!current) return;
    current->calls.push_back("sleep " + std::to_string(ms));
    current->nowMs += ms;
}

int64_t fakeClock()
{
    return current ? current->nowMs : 0;
}

// Adds whole seconds, truncated: wallStartS 100 and nowMs 2999 give 102.
int64_t fakeWallClock()
{
    return current ? current->wallStartS + current->nowMs / 1000 : 0;
}

std::string hex2(int32_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value));
    return text;
}
} // namespace

// Each token is read as hex and kept as its low 8 bits. Reading stops at the first token that is
// not hex, and an empty string gives no bytes.
Bytes hexBytes(const std::string& hex)
{
    Bytes bytes;
    std::istringstream in(hex);
    unsigned value = 0;
    while (in >> std::hex >> value)
        bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

// part holds a space, two digits and the terminator. Only the first byte goes without a leading
// space, so {0x11, 0x03} gives "11 03" and length 0 gives an empty string.
std::string hexText(const uint8_t* bytes, size_t length)
{
    std::string text;
    char part[4];
    for (size_t i = 0; i < length; ++i) {
        std::snprintf(part, sizeof part, i ? " %02X" : "%02X", bytes[i]);
        text += part;
    }
    return text;
}

// Start value 0xFFFF, reflected polynomial 0xA001, low byte appended first: "11 03 00 7C 00 02"
// gains "07 43". body is taken by value, so the caller's vector keeps its length.
Bytes withCrc(Bytes body)
{
    uint16_t crc = 0xFFFF;
    for (uint8_t byte : body) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : (crc >> 1);
    }
    body.push_back(static_cast<uint8_t>(crc));
    body.push_back(static_cast<uint8_t>(crc >> 8));
    return body;
}

// Attempt i logs "flush 0", the write, "timeout T_i" and "read length". Only attempt 0 adds "sleep
// waitMs" (when non-zero) after the write and "flush 2" after the read. With timeouts {100, 200},
// waitMs 150 and flush set, the calls are: flush 0, write, sleep 150, timeout 100, read, flush 2,
// flush 0, write, timeout 200, read. The timeout lines carry no interval, so they match only calls
// whose intervalMs was 0.
std::vector<std::string> transactionCalls(const std::string& requestBody, int32_t waitMs,
                                          const std::vector<int32_t>& timeouts, int32_t length,
                                          bool flush, int32_t secondAnswerMs)
{
    std::string write = "write " + hexText(withCrc(hexBytes(requestBody)));
    std::vector<std::string> calls;
    for (size_t i = 0; i < timeouts.size(); ++i) {
        calls.insert(calls.end(), {"flush 0", write});
        if (i == 0 && waitMs) calls.push_back("sleep " + std::to_string(waitMs));
        calls.push_back("timeout " + std::to_string(timeouts[i]));
        calls.push_back("read " + std::to_string(length));
        if (i == 0 && flush) calls.push_back("flush 2");
    }
    if (secondAnswerMs >= 0) {
        calls.push_back("timeout " + std::to_string(secondAnswerMs));
        calls.push_back("read " + std::to_string(length));
    }
    return calls;
}

// From here on the library's serial calls, pauses and clock reads all land in this object.
FakeSerial::FakeSerial()
{
    current = this;
    linkra::setSerialLayer(this);
    linkra::setSleepHook(fakeSleep);
    linkra::setClockHook(fakeClock);
    linkra::setWallClockHook(fakeWallClock);
}

FakeSerial::~FakeSerial()
{
    linkra::setSerialLayer(nullptr);
    linkra::setSleepHook(nullptr);
    linkra::setClockHook(nullptr);
    linkra::setWallClockHook(nullptr);
    current = nullptr;
}

// Replaces any reads still pending, whereas reply appends one.
void FakeSerial::script(std::vector<ScriptedRead> reads)
{
    reads_.assign(reads.begin(), reads.end());
}

// Every logged call except write and read returns the shared result, so setting that one field
// makes them all fail alike.
int32_t FakeSerial::log(int32_t port, std::string line)
{
    ports.insert(port);
    calls.push_back(std::move(line));
    return result;
}

int32_t FakeSerial::SerialOpen(int32_t port)
{
    return log(port, "open");
}

int32_t FakeSerial::SerialSetLine(int32_t port, int32_t rateCode, int32_t format)
{
    return log(port, "line " + hex2(rateCode) + " " + hex2(format));
}

int32_t FakeSerial::SerialClose(int32_t port)
{
    return log(port, "close");
}

int32_t FakeSerial::SerialStatus(int32_t port)
{
    return log(port, "status");
}

int32_t FakeSerial::SerialWrite(int32_t port, const uint8_t* bytes, int32_t length)
{
    // The frame is kept whole in written, beside the text log, so tests can compare exact bytes. A
    // non-zero writeResult replaces the count returned.
    written.emplace_back(bytes, bytes + length);
    log(port, "write " + hexText(bytes, static_cast<size_t>(length)));
    return writeResult ? writeResult : length;
}

// The interval appears only when non-zero: (100, 0) logs "timeout 100" and (100, 5) logs "timeout
// 100 5".
int32_t FakeSerial::SerialSetReadTimeout(int32_t port, int32_t totalMs, int32_t intervalMs)
{
    timeoutMs_ = totalMs;
    return log(port, "timeout " + std::to_string(totalMs) +
                         (intervalMs ? " " + std::to_string(intervalMs) : ""));
}

int32_t FakeSerial::SerialRead(int32_t port, uint8_t* buffer, int32_t count)
{
    log(port, "read " + std::to_string(count));
    if (reads_.empty()) {
        nowMs += timeoutMs_;
        return 0;
    }
    ScriptedRead next = reads_.front();
    reads_.pop_front();
    // A read that gets fewer bytes than it asks for waits out its time-out.
    const bool full = !next.error && next.bytes.size() >= static_cast<size_t>(count);
    nowMs += full ? next.afterMs : timeoutMs_;
    if (next.error) return next.error;
    // Bytes past count are dropped with this read, not kept for the next. For a read of 7, 9
    // scripted bytes return 7 and add afterMs, while 5 bytes return 5 and add the time-out.
    size_t n = std::min(next.bytes.size(), static_cast<size_t>(count));
    if (n > 0) std::memcpy(buffer, next.bytes.data(), n);
    return static_cast<int32_t>(n);
}

int32_t FakeSerial::SerialFlush(int32_t port, int32_t mode)
{
    return log(port, "flush " + std::to_string(mode));
}
