/*
 * Runs a libmodbus RTU server on a pseudo-terminal from one thread and lets a test bend its
 * replies. serve() waits on the master side and a wake pipe, takes each request with
 * modbus_receive and hands it to answer(). answer() either replies straight through libmodbus, or
 * renders the reply into a pipe, alters it, holds it and writes it. Settings, tables, counters and
 * timings are shared with the test under mutex_, and replied_ is signalled after each reply is
 * written. stop() and start() tear down and rebuild the pseudo-terminal, wake pipe and thread,
 * which is all that unplug() and replug() do.
 */
#include "modbus_peer.h"

#include "raw_pty.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <modbus/modbus.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// One entry for each 16-bit address, in each of the four tables.
constexpr int TableSize = 0x10000;

// Loops over partial writes; it gives up on an error or a zero-byte write.
void writeAll(int fd, const uint8_t* bytes, size_t length)
{
    while (length > 0) {
        ssize_t n = ::write(fd, bytes, length);
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<size_t>(n);
    }
}

// Index of a 1-based reference number in a table.
int slot(int number)
{
    // Reference 1 maps to index 0 and 65536 to 65535; the mask wraps anything outside that range,
    // so 0 lands on 65535.
    return (number - 1) & 0xFFFF;
}

} // namespace

ModbusPeer::ModbusPeer(int slave) : device_((dir_ / "ttyPEER").string())
{
    map_ = modbus_mapping_new(TableSize, TableSize, TableSize, TableSize);
    // The context is used only to frame and reply. Its descriptor is set to master_ in start(),
    // and only for a moment to the render pipe in render().
    ctx_ = modbus_new_rtu("/dev/null", 9600, 'N', 8, 1); // never connected: fds set below
    // render_ is non-blocking, so the read in render() returns what libmodbus wrote and never
    // waits for more.
    if (!map_ || !ctx_ || pipe2(render_, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot set up the Modbus peer");
    modbus_set_slave(ctx_, slave);
    start();
}

ModbusPeer::~ModbusPeer()
{
    stop();
    for (int fd : render_)
        ::close(fd);
    modbus_free(ctx_);
    modbus_mapping_free(map_);
}

void ModbusPeer::assignPort(int port) const
{
    setenv(("LINKRA_COM" + std::to_string(port)).c_str(), device_.c_str(), 1);
}

void ModbusPeer::start()
{
    RawPty pty = openRawPty(device_);
    master_ = pty.master;
    hold_ = pty.hold;
    if (pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    modbus_set_socket(ctx_, master_);
    thread_ = std::thread([this] { serve(); });
}

void ModbusPeer::stop()
{
    // A second stop(), as in replug() after unplug(), returns here; the descriptors were already
    // closed and set to -1.
    if (!thread_.joinable()) return;
    uint8_t bye = 0;
    // One byte wakes serve()'s poll, which returns on any event of the wake pipe.
    writeAll(wake_[1], &bye, 1);
    thread_.join();
    for (int* fd : {&master_, &hold_, &wake_[0], &wake_[1]}) {
        ::close(*fd);
        *fd = -1;
    }
}

void ModbusPeer::unplug()
{
    stop();
}

void ModbusPeer::replug()
{
    stop();
    // start() relinks the same device path to a fresh pseudo-terminal, so a master that reopens by
    // name finds the new one.
    start();
}

void ModbusPeer::serve()
{
    uint8_t request[MODBUS_RTU_MAX_ADU_LENGTH];
    for (;;) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        int length = modbus_receive(ctx_, request);
        if (length > 0) answer(request, length);
    }
}

void ModbusPeer::answer(const uint8_t* request, int length)
{
    using std::chrono::steady_clock;
    const steady_clock::time_point taken = steady_clock::now();
    Misbehaviour how;
    std::chrono::milliseconds late;
    int rate, bits;
    {
        std::lock_guard lock(mutex_);
        ++requests_;
        // Every request gets a timing. Its overrun stays zero until noteReply() fills it in, and
        // it stays zero for a silent request.
        timings_.push_back({taken, {}});
        lastRequest_.assign(request, request + length);
        // misbehave(Silent, 2) makes the next two requests silent and answers the third. A times_
        // of -1 is never 0 and never decremented, so how_ applies until it is changed.
        how = times_ == 0 ? Misbehaviour::None : how_;
        if (times_ > 0) --times_;
        late = lateDelay_;
        rate = lineRate_;
        bits = bitsPerChar_;
        // A silent request still counts in requests_ but never in replies_.
        if (how == Misbehaviour::Silent) return;
        // The plain reply goes straight to master_ under the lock, so no table change lands in the
        // middle of it; the overrun is just the time spent replying.
        if (how == Misbehaviour::None && rate == 0) {
            modbus_reply(ctx_, request, length, map_);
            noteReply(steady_clock::now() - taken);
            return;
        }
    }
    // From here the lock is dropped, so a test can read counters and change tables while a reply
    // is held.
    std::vector<uint8_t> reply = render(request, length, how);
    const std::chrono::microseconds hold(
        rate > 0 ? static_cast<int64_t>(reply.size()) * bits * 1000000 / rate : 0);
    const std::chrono::microseconds planned =
        hold + (how == Misbehaviour::LateReply ? late : std::chrono::milliseconds(0));
    std::this_thread::sleep_for(planned);
    writeAll(master_, reply.data(), reply.size());
    const steady_clock::time_point sent = steady_clock::now();
    // The reply is counted only once the bytes are readable, so a test woken by waitForReplies()
    // finds them there.
    awaitDelivery();
    std::lock_guard lock(mutex_);
    // timings_.back() is this request's entry, since only this thread appends to timings_.
    noteReply(sent - taken - planned);
}

// With mutex_ held: the reply to the newest request has gone out, `overrun` later than planned.
void ModbusPeer::noteReply(std::chrono::steady_clock::duration overrun)
{
    timings_.back().overrun = overrun;
    ++replies_;
    replied_.notify_all();
}

// A pseudo-terminal hands written bytes to the other side a moment later. A late reply counts
// as written once the master can see it, so a test that waits for it finds it there; bounded,
// since the master may also have read it already.
void ModbusPeer::awaitDelivery() const
{
    // Up to 50 checks, 1 ms apart; any byte waiting on the device side, or a failed ioctl, ends
    // the wait early.
    for (int tries = 0; tries < 50; ++tries) {
        int pending = 0;
        if (ioctl(hold_, FIONREAD, &pending) != 0 || pending > 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The bytes of the reply, made by libmodbus into a pipe so that they can be altered.
std::vector<uint8_t> ModbusPeer::render(const uint8_t* request, int length, Misbehaviour how)
{
    std::lock_guard lock(mutex_);
    if (how == Misbehaviour::Garbage) {
        // 1 to 40 bytes from the fixed-seed generator, so a run repeats the same sequence of junk.
        std::vector<uint8_t> junk(1 + random_() % 40);
        for (uint8_t& byte : junk)
            byte = static_cast<uint8_t>(random_());
        return junk;
    }
    // The lock held here keeps the test thread off map_ while the context is pointed at the pipe,
    // replies, and is pointed back.
    modbus_set_socket(ctx_, render_[1]);
    if (how == Misbehaviour::Exception)
        modbus_reply_exception(ctx_, request, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS);
    else
        modbus_reply(ctx_, request, length, map_);
    modbus_set_socket(ctx_, master_);
    std::vector<uint8_t> reply(MODBUS_RTU_MAX_ADU_LENGTH);
    ssize_t n = ::read(render_[0], reply.data(), reply.size());
    // A failed read gives an empty reply, which writes nothing but is still counted as a reply.
    reply.resize(n > 0 ? static_cast<size_t>(n) : 0);
    // The lowest bit of the last byte, the CRC's high byte, is flipped.
    if (how == Misbehaviour::WrongCrc && !reply.empty()) reply.back() ^= 0x01;
    return reply;
}

void ModbusPeer::setHolding(int number, int value)
{
    std::lock_guard lock(mutex_);
    // The value is cut to 16 bits: -1 is stored as 65535 and 70000 as 4464.
    map_->tab_registers[slot(number)] = static_cast<uint16_t>(value);
}

int ModbusPeer::holding(int number) const
{
    std::lock_guard lock(mutex_);
    return map_->tab_registers[slot(number)];
}

void ModbusPeer::setInput(int number, int value)
{
    std::lock_guard lock(mutex_);
    map_->tab_input_registers[slot(number)] = static_cast<uint16_t>(value);
}

void ModbusPeer::setCoil(int number, bool on)
{
    std::lock_guard lock(mutex_);
    map_->tab_bits[slot(number)] = on ? 1 : 0;
}

bool ModbusPeer::coil(int number) const
{
    std::lock_guard lock(mutex_);
    return map_->tab_bits[slot(number)] != 0;
}

void ModbusPeer::setDiscreteInput(int number, bool on)
{
    std::lock_guard lock(mutex_);
    map_->tab_input_bits[slot(number)] = on ? 1 : 0;
}

void ModbusPeer::misbehave(Misbehaviour how, int times)
{
    std::lock_guard lock(mutex_);
    how_ = how;
    // Choosing None clears the count, so the next request is answered properly whatever `times`
    // was.
    times_ = how == Misbehaviour::None ? 0 : times;
}

void ModbusPeer::setLateDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(mutex_);
    lateDelay_ = delay;
}

void ModbusPeer::setLineRate(int bitsPerSecond, int bitsPerCharacter)
{
    std::lock_guard lock(mutex_);
    lineRate_ = bitsPerSecond;
    bitsPerChar_ = bitsPerCharacter;
}

int ModbusPeer::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

int ModbusPeer::replies() const
{
    std::lock_guard lock(mutex_);
    return replies_;
}

std::vector<uint8_t> ModbusPeer::lastRequest() const
{
    std::lock_guard lock(mutex_);
    return lastRequest_;
}

bool ModbusPeer::waitForReplies(int count, std::chrono::milliseconds bound) const
{
    std::unique_lock lock(mutex_);
    // The predicate is checked again after every wakeup and once before waiting, so enough replies
    // already written return true at once.
    return replied_.wait_for(lock, bound, [&] { return replies_ >= count; });
}

std::chrono::microseconds ModbusPeer::lagSince(std::chrono::steady_clock::time_point since) const
{
    std::lock_guard lock(mutex_);
    std::chrono::steady_clock::duration lag{};
    bool first = true;
    for (const Timing& t : timings_) {
        if (t.taken < since) continue;
        // If the first request is taken 30 ms after `since` with an overrun of 2 ms, it counts 32
        // ms. A later request with an overrun of 5 ms counts 5 ms, so the result is 32 ms.
        // Requests taken before `since` are skipped.
        lag = std::max(lag, first ? t.taken - since + t.overrun : t.overrun);
        first = false;
    }
    return std::chrono::duration_cast<std::chrono::microseconds>(lag);
}
