// A Modbus RTU slave of the tests' own, on a fresh pseudo-terminal, that answers late and, if
// told, misbehaves as a slow or confused device on a shared line does.
#pragma once
#include "temp_dir.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

// Its registers tell which block they came from: holding register n holds n, input register n
// holds 20000 + n % 10000; coils 1..16 read as the bytes 0xA5 0x5A, inputs 1..16 as 0x3C
// 0xC3 (any other first bit reads 0 0). A single write is echoed and changes nothing.
//
//     LateSlave slave(std::chrono::milliseconds(200), LateSlave::Order::OnItsOwn);
//     slave.assignPort(4);
//     OpenPort_Modbus(4, 2, 0);
class LateSlave {
public:
    using Ms = std::chrono::milliseconds;
    static constexpr int Slave = 1;

    enum class Order {
        OnItsOwn,   // each request answered `delay` after it came, whatever else is pending
        OneAtATime, // requests taken in order, each answered `delay` after it was taken
    };
    enum class Quirk {
        None,
        // Every third request is answered a second time, 5 ms after the first, so that the
        // copy meets the next request, which differs in function or size in the poll order.
        AnswersTwice,
        AnswersTheOneBefore, // each request gets the answer to the request before it
        NoiseBetweenFrames,  // 6 random bytes 20 ms before every second answer
        SpoilsEveryThird,    // every third answer with a wrong CRC, as a noisy line makes it
    };

    LateSlave(Ms delay, Order order, Quirk quirk = Quirk::None);
    ~LateSlave();
    LateSlave(const LateSlave&) = delete;
    LateSlave& operator=(const LateSlave&) = delete;

    // Points linkra's port `port` at this slave (sets LINKRA_COM<port>).
    void assignPort(int port) const;
    int requests() const;
    // How much later than planned the slave wrote any of its answers, at most: a busy machine,
    // not the master, makes this long.
    Ms worstLag() const;

    // The expected values of the blocks, as the master decodes them.
    static int32_t holding(int number) { return number; }
    static int32_t input(int number) { return 20000 + number % 10000; }
    static constexpr int32_t Coils[2] = {0xA5, 0x5A};
    static constexpr int32_t Inputs[2] = {0x3C, 0xC3};

private:
    using Clock = std::chrono::steady_clock;
    void serve();
    void take(const std::vector<uint8_t>& request, Clock::time_point came);
    void writeDue();
    std::vector<uint8_t> answer(const std::vector<uint8_t>& request) const;

    TempDir dir_;
    std::string device_;
    int master_ = -1;
    int hold_ = -1;
    int wake_[2] = {-1, -1};
    Ms delay_;
    Order order_;
    Quirk quirk_;
    std::vector<uint8_t> pending_;  // request bytes not yet framed
    std::vector<uint8_t> previous_; // the last request taken
    std::multimap<Clock::time_point, std::vector<uint8_t>> due_;
    Clock::time_point lastDue_{};
    int requests_ = 0;
    Ms worstLag_{0};
    std::mt19937 random_{7315};
    mutable std::mutex mutex_;
    std::thread thread_;
};
