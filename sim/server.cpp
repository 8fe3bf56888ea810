#include "server.h"

#include "controller.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <modbus/modbus-rtu.h>
#include <modbus/modbus.h>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <string>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;
using Frame = std::vector<uint8_t>;

// After a hang-up (no one has the pseudo-terminal open) the line is looked
// at again this much later, so the loop does not spin on it.
constexpr auto kHangUpRetry = std::chrono::milliseconds(20);

struct Function {
    int code;
    Table table;
    bool write;
    int maxCount;
};

constexpr Function kFunctions[] = {
    {1, Table::Coils, false, MODBUS_MAX_READ_BITS},
    {2, Table::DiscreteInputs, false, MODBUS_MAX_READ_BITS},
    {3, Table::HoldingRegisters, false, MODBUS_MAX_READ_REGISTERS},
    {4, Table::InputRegisters, false, MODBUS_MAX_READ_REGISTERS},
    {5, Table::Coils, true, 1},
    {6, Table::HoldingRegisters, true, 1},
    {15, Table::Coils, true, MODBUS_MAX_WRITE_BITS},
    {16, Table::HoldingRegisters, true, MODBUS_MAX_WRITE_REGISTERS},
};

int word(const uint8_t* p)
{
    return p[0] << 8 | p[1];
}

// A request as the register map sees it (RTU: the slave address comes first).
struct Request {
    const Function* function = nullptr;
    int first = 0; // reference number
    int count = 0;

    explicit Request(const uint8_t* req)
    {
        for (const Function& f : kFunctions)
            if (f.code == req[1]) function = &f;
        if (!function) return;
        first = word(req + 2) + 1;
        count = function->maxCount == 1 ? 1 : word(req + 4);
    }
};

// The exception the controller answers `req` with, or 0 to let libmodbus
// answer it (which also refuses quantities out of range).
int exceptionFor(const uint8_t* req, const Controller& controller)
{
    Request r(req);
    if (!r.function) return MODBUS_EXCEPTION_ILLEGAL_FUNCTION;
    if (r.count < 1 || r.count > r.function->maxCount) return 0;
    if (!RegisterMap::contains(r.function->table, r.first, r.count))
        return MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS;
    if (r.function->write && r.function->table == Table::HoldingRegisters) {
        for (int i = 0; i < r.count; ++i) {
            int value = static_cast<int16_t>(r.count == 1 && req[1] == 6 ? word(req + 4)
                                                                         : word(req + 7 + 2 * i));
            if (controller.refuses(r.first + i, value)) return MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE;
        }
    }
    return 0;
}

// Writes the whole frame, waiting a little when the line is full; a reply
// that cannot go out is lost, as on a real line.
void writeAll(int fd, const Frame& frame)
{
    size_t done = 0;
    while (done < frame.size()) {
        ssize_t n = ::write(fd, frame.data() + done, frame.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            if (poll(&p, 1, 100) <= 0) return;
        } else if (!(n < 0 && errno == EINTR)) {
            return;
        }
    }
}

class Server {
public:
    Server(const Options& options, Controller& controller)
        : options_(options), controller_(controller), faults_(options.faults)
    {
    }
    ~Server();

    bool open();
    void run();

private:
    bool openPty();
    bool openDevice();
    bool makeLink();
    void serveRequest();
    Frame reply(const uint8_t* req, int length);
    void applied(const uint8_t* req);
    void queue(Frame frame);
    void drain();
    bool takeSignal();

    const Options& options_;
    Controller& controller_;
    Faults faults_; // those in force: the options' until the fault file replaces them
    modbus_t* ctx_ = nullptr;
    int line_ = -1;
    int pipe_[2] = {-1, -1}; // libmodbus writes each reply here first
    int signals_ = -1;
    std::string ptyPath_;
    bool linked_ = false;
    struct Pending {
        Frame frame;
        Clock::time_point due;
    };
    std::optional<Pending> pending_;
    long replies_ = 0;
};

Server::~Server()
{
    if (linked_) {
        char target[PATH_MAX] = {};
        ssize_t n = readlink(options_.link.c_str(), target, sizeof target - 1);
        if (n > 0 && ptyPath_ == std::string(target, static_cast<size_t>(n)))
            unlink(options_.link.c_str());
    }
    if (ctx_) modbus_free(ctx_); // the RTU context does not close a socket it was given
    for (int fd : {line_, pipe_[0], pipe_[1], signals_})
        if (fd >= 0) close(fd);
}

bool Server::open()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    if (!options_.faultFile.empty()) sigaddset(&set, SIGHUP);
    signals_ = signalfd(-1, &set, SFD_CLOEXEC);
    if (signals_ < 0 || pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("tz7315-sim: set-up");
        return false;
    }
    if (!(options_.device.empty() ? openPty() : openDevice())) return false;
    modbus_set_slave(ctx_, options_.slave);
    modbus_set_byte_timeout(ctx_, 0, 100000);
    fcntl(line_, F_SETFL, fcntl(line_, F_GETFL) | O_NONBLOCK);
    return true;
}

// A new pseudo-terminal in raw mode; its slave side is closed again, so
// the master sees a hang-up until a station opens it.
bool Server::openPty()
{
    termios raw{};
    cfmakeraw(&raw);
    int slave = -1;
    char path[PATH_MAX] = {};
    if (openpty(&line_, &slave, nullptr, &raw, nullptr) != 0 ||
        ptsname_r(line_, path, sizeof path) != 0) {
        std::perror("tz7315-sim: cannot create a pseudo-terminal");
        return false;
    }
    close(slave);
    fcntl(line_, F_SETFD, FD_CLOEXEC);
    ptyPath_ = path;
    ctx_ = modbus_new_rtu(path, options_.baud, options_.parity, 8, 1);
    if (!ctx_ || modbus_set_socket(ctx_, line_) != 0) {
        std::fprintf(stderr, "tz7315-sim: %s\n", modbus_strerror(errno));
        return false;
    }
    std::printf("%s\n", path);
    std::fflush(stdout);
    return options_.link.empty() || makeLink();
}

bool Server::openDevice()
{
    ctx_ = modbus_new_rtu(options_.device.c_str(), options_.baud, options_.parity, 8, 1);
    if (!ctx_ || modbus_connect(ctx_) != 0) {
        std::fprintf(stderr, "tz7315-sim: cannot open %s: %s\n", options_.device.c_str(),
                     modbus_strerror(errno));
        return false;
    }
    line_ = modbus_get_socket(ctx_);
    return true;
}

// The link replaces an older symbolic link of that name, never another file.
bool Server::makeLink()
{
    struct stat st {};
    const char* link = options_.link.c_str();
    if (lstat(link, &st) == 0 && S_ISLNK(st.st_mode)) unlink(link);
    if (symlink(ptyPath_.c_str(), link) != 0) {
        std::fprintf(stderr, "tz7315-sim: cannot make the link %s: %s\n", link,
                     std::strerror(errno));
        return false;
    }
    linked_ = true;
    return true;
}

void Server::run()
{
    const auto step = std::chrono::milliseconds(options_.stepMs);
    auto nextStep = Clock::now() + step;
    Clock::time_point hungUpUntil{}; // the line is left alone until then
    for (;;) {
        auto now = Clock::now();
        if (pending_ && now >= pending_->due) {
            writeAll(line_, pending_->frame);
            pending_.reset();
        }
        if (now >= nextStep) {
            controller_.step();
            nextStep = now + step;
        }
        bool hungUp = now < hungUpUntil;
        auto wake = nextStep;
        if (pending_) wake = std::min(wake, pending_->due);
        if (hungUp) wake = std::min(wake, hungUpUntil);
        auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake - now).count();

        bool listen = !pending_ && !hungUp;
        pollfd fds[] = {{signals_, POLLIN, 0}, {listen ? line_ : -1, POLLIN, 0}};
        if (poll(fds, 2, static_cast<int>(std::max<long long>(0, wait))) < 0) {
            if (errno == EINTR) continue;
            std::perror("tz7315-sim: poll");
            return;
        }
        if (fds[0].revents && !takeSignal()) return;
        if (fds[1].revents & (POLLHUP | POLLERR))
            hungUpUntil = Clock::now() + kHangUpRetry;
        else if (fds[1].revents & POLLIN)
            serveRequest();
    }
}

void Server::serveRequest()
{
    uint8_t req[MODBUS_RTU_MAX_ADU_LENGTH];
    int length = modbus_receive(ctx_, req);
    if (length < 0) { // a damaged or partial frame: start afresh
        drain();
        return;
    }
    // 0: a request for another slave. Broadcasts are not served.
    if (length == 0 || req[0] == MODBUS_BROADCAST_ADDRESS || faults_.silent) return;
    Frame frame = reply(req, length);
    if (frame.size() > 1 && frame[1] == req[1] && Request(req).function->write) applied(req);
    if (!frame.empty()) queue(std::move(frame));
}

// The reply to `req` as libmodbus builds it (writes are stored in the map
// on the way), caught in the pipe so that the faults can act on it.
Frame Server::reply(const uint8_t* req, int length)
{
    int exception = faults_.exceptionCode ? faults_.exceptionCode : exceptionFor(req, controller_);
    modbus_set_socket(ctx_, pipe_[1]);
    if (exception)
        modbus_reply_exception(ctx_, req, static_cast<unsigned>(exception));
    else
        modbus_reply(ctx_, req, length, controller_.registers().mapping());
    modbus_set_socket(ctx_, line_);
    Frame frame(MODBUS_RTU_MAX_ADU_LENGTH);
    ssize_t n = read(pipe_[0], frame.data(), frame.size());
    frame.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return frame;
}

// A write has been stored: one line per item on standard output, then the
// controller reacts to it.
void Server::applied(const uint8_t* req)
{
    Request r(req);
    const RegisterMap& map = controller_.registers();
    for (int ref = r.first; ref < r.first + r.count; ++ref) {
        if (r.function->table == Table::Coils)
            std::printf("write coil %d %d\n", ref, map.bit(Table::Coils, ref) ? 1 : 0);
        else
            std::printf("write holding %d %d\n", ref, map.holding(ref));
    }
    std::fflush(stdout);
    controller_.written(r.function->table, r.first, r.count);
}

// Sends the reply now or holds it back for the slow reply and the line time.
void Server::queue(Frame frame)
{
    ++replies_;
    if (faults_.badCrcEvery && replies_ % faults_.badCrcEvery == 0) frame.back() ^= 0xFF;
    double ms = faults_.slowMs;
    if (options_.lineDelay) {
        int bitsPerByte = options_.parity == 'N' ? 10 : 11; // start, 8 data, parity, stop
        ms += 1000.0 * static_cast<double>(frame.size()) * bitsPerByte / options_.baud;
    }
    if (ms <= 0) {
        writeAll(line_, frame);
        return;
    }
    auto hold =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
    pending_ = Pending{std::move(frame), Clock::now() + hold};
}

// A SIGHUP takes the faults of the fault file (a file that cannot be taken
// leaves them as they are); false for the signals that end the simulator.
bool Server::takeSignal()
{
    signalfd_siginfo info{};
    if (read(signals_, &info, sizeof info) != sizeof info) return true;
    if (info.ssi_signo != SIGHUP) return false;
    if (auto faults = readFaults(options_.faultFile)) faults_ = *faults;
    return true;
}

void Server::drain()
{
    uint8_t buf[256];
    while (read(line_, buf, sizeof buf) > 0) {
    }
}

} // namespace

int serve(const Options& options, Controller& controller)
{
    Server server(options, controller);
    if (!server.open()) return 1;
    server.run();
    return 0;
}

} // namespace sim
