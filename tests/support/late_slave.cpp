/*
 * Plays a Modbus RTU slave on a pseudo-terminal from one thread. serve() polls the master side and
 * a wake pipe and cuts the incoming bytes into 8-byte frames. take() then schedules a sealed reply
 * in due_ at the time that the delay and order give. writeDue() writes each reply whose time has
 * come and records how late it went out. The counters requests_ and worstLag_ are shared with the
 * test's thread under mutex_; the other members are touched only by the serving thread once the
 * constructor has started it.
 */
#include "late_slave.h"

#include "raw_pty.h"

#include <cstdlib>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// Every request answer() serves has this layout: address, function, two start bytes, two quantity
// or value bytes, two CRC bytes.
constexpr size_t RequestLength = 8; // the reads and single writes the slave serves

// The Modbus RTU CRC, starting from all ones and shifting right.
uint16_t crc16(const uint8_t* bytes, size_t length)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : (crc >> 1);
    }
    return crc;
}

// Appends the CRC low byte first, which is the order serve() checks in frame[6] and frame[7].
void seal(std::vector<uint8_t>& frame)
{
    uint16_t crc = crc16(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
}

// Loops because a write on a pseudo-terminal may take only part of the bytes; on an error or a
// zero-byte write it gives up and the rest is not sent.
void writeAll(int fd, const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

} // namespace

LateSlave::LateSlave(Ms delay, Order order, Quirk quirk)
    : device_((dir_ / "ttyLATE").string()), delay_(delay), order_(order), quirk_(quirk)
{
    RawPty pty = openRawPty(device_);
    master_ = pty.master;
    hold_ = pty.hold;
    if (pipe2(wake_, 0) != 0) throw std::runtime_error("cannot make a pipe");
    thread_ = std::thread([this] { serve(); });
}

LateSlave::~LateSlave()
{
    uint8_t bye = 0;
    // Any event on the wake pipe ends serve(), so one byte is enough; the join comes before the
    // closes so that the thread never polls a closed descriptor.
    if (::write(wake_[1], &bye, 1) != 1) std::abort();
    thread_.join();
    for (int fd : {master_, hold_, wake_[0], wake_[1]})
        ::close(fd);
}

void LateSlave::assignPort(int port) const
{
    setenv(("LINKRA_COM" + std::to_string(port)).c_str(), device_.c_str(), 1);
}

int LateSlave::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

LateSlave::Ms LateSlave::worstLag() const
{
    std::lock_guard lock(mutex_);
    return worstLag_;
}

void LateSlave::serve()
{
    for (;;) {
        int timeoutMs = -1;
        if (!due_.empty()) {
            // The wait ends at the earliest due reply. Rounding up keeps poll from waking just
            // before that time and looping; an overdue reply gives 0, and with nothing due -1
            // waits only for bytes or the wake pipe.
            auto left = std::chrono::ceil<Ms>(due_.begin()->first - Clock::now()).count();
            timeoutMs = static_cast<int>(std::max<long long>(left, 0));
        }
        pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // A failed poll, for example one interrupted by a signal, is simply retried.
        if (poll(fds, 2, timeoutMs) < 0) continue;
        if (fds[1].revents) return;
        if (fds[0].revents & POLLIN) {
            uint8_t bytes[256];
            ssize_t n = ::read(master_, bytes, sizeof bytes);
            // Taken once per read, so every frame cut from one read shares the same arrival time.
            const Clock::time_point came = Clock::now();
            if (n > 0) pending_.insert(pending_.end(), bytes, bytes + n);
            // An 8-byte window is taken only when its last two bytes match the CRC of the first
            // six; otherwise one byte is dropped and the window slides. A stray byte ahead of a
            // request fails the first window, and the next one lines up on the request. Fewer than
            // 8 bytes wait in pending_ for the next read.
            while (pending_.size() >= RequestLength) {
                std::vector<uint8_t> frame(pending_.begin(), pending_.begin() + RequestLength);
                uint16_t crc = crc16(frame.data(), RequestLength - 2);
                bool sound = frame[6] == static_cast<uint8_t>(crc) && frame[7] == crc >> 8;
                pending_.erase(pending_.begin(), pending_.begin() + (sound ? RequestLength : 1));
                if (sound) take(frame, came);
            }
        }
        writeDue();
    }
}

void LateSlave::take(const std::vector<uint8_t>& request, Clock::time_point came)
{
    // Frames for another address are dropped without being counted and without touching previous_.
    if (request[0] != Slave) return;
    const Clock::time_point due =
        (order_ == Order::OneAtATime ? std::max(came, lastDue_) : came) + delay_;
    lastDue_ = due;
    int count;
    {
        std::lock_guard lock(mutex_);
        count = ++requests_;
    }
    std::vector<uint8_t> reply;
    // Under AnswersTheOneBefore the first request gets no reply while previous_ is still empty;
    // each later one gets the answer computed for the request before it.
    if (quirk_ != Quirk::AnswersTheOneBefore)
        reply = answer(request);
    else if (!previous_.empty())
        reply = answer(previous_);
    previous_ = request;
    if (reply.empty()) return;
    if (quirk_ == Quirk::NoiseBetweenFrames && count % 2 == 0) {
        std::vector<uint8_t> noise(6);
        for (uint8_t& b : noise)
            b = static_cast<uint8_t>(random_());
        // The noise is keyed 20 ms ahead of the reply, so writeDue() always sends it first, at
        // once if that time has already passed.
        due_.emplace(due - Ms(20), noise);
    }
    // Flipping every bit of the last byte spoils the CRC's high byte.
    if (quirk_ == Quirk::SpoilsEveryThird && count % 3 == 0) reply.back() ^= 0xFF;
    due_.emplace(due, reply);
    if (quirk_ == Quirk::AnswersTwice && count % 3 == 0) due_.emplace(due + Ms(5), reply);
}

void LateSlave::writeDue()
{
    const Clock::time_point now = Clock::now();
    // The multimap yields entries in time order, so the noise and a duplicate copy come out around
    // their reply as planned.
    while (!due_.empty() && due_.begin()->first <= now) {
        auto lag = std::chrono::duration_cast<Ms>(now - due_.begin()->first);
        writeAll(master_, due_.begin()->second);
        due_.erase(due_.begin());
        // The lock covers only worstLag_, not the write, so a test reading it never waits for
        // bytes to go out.
        std::lock_guard lock(mutex_);
        worstLag_ = std::max(worstLag_, lag);
    }
}

std::vector<uint8_t> LateSlave::answer(const std::vector<uint8_t>& request) const
{
    const uint8_t function = request[1];
    // Reference numbers are 1-based: start address 4096 gives first 4097, so the values match
    // holding() and input() for those numbers.
    const int first = request[2] * 256 + request[3] + 1;
    const int quantity = request[4] * 256 + request[5];
    std::vector<uint8_t> reply(request.begin(), request.begin() + 2);
    switch (function) {
    case 1:
    case 2: {
        const int32_t* bytes = function == 1 ? Coils : Inputs;
        // Bits are packed 8 per byte, rounded up: 16 coils give 2 bytes and 17 give 3. Only a read
        // starting at reference 1 gets the two pattern bytes; any further bytes, or any other
        // start, read 0.
        const int n = (quantity + 7) / 8;
        reply.push_back(static_cast<uint8_t>(n));
        for (int k = 0; k < n; ++k)
            reply.push_back(first == 1 && k < 2 ? static_cast<uint8_t>(bytes[k]) : 0);
        break;
    }
    case 3:
    case 4:
        reply.push_back(static_cast<uint8_t>(2 * quantity));
        for (int k = 0; k < quantity; ++k) {
            // Each register goes out high byte first: holding 4097 (0x1001) is sent as 0x10 0x01.
            const int32_t value = function == 3 ? holding(first + k) : input(first + k);
            reply.push_back(static_cast<uint8_t>(value >> 8));
            reply.push_back(static_cast<uint8_t>(value));
        }
        break;
    case 5:
    case 6:
        // A single write is echoed in its first six bytes, and seal() then appends the same CRC
        // that the request carried.
        reply.assign(request.begin(), request.begin() + 6);
        break;
    default: // illegal function
        // An exception reply sets the top bit of the function code and carries exception code 1.
        reply = {request[0], static_cast<uint8_t>(0x80 | function), 1};
        break;
    }
    seal(reply);
    return reply;
}
