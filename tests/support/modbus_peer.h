#pragma once
#include "temp_dir.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

struct _modbus;
struct _modbus_mapping_t;

// A Modbus RTU server (libmodbus) on a fresh pseudo-terminal, served by a thread of the test
// process. Every table holds 65536 entries, all 0 at the start, addressed here by 1-based
// reference numbers. The device name stays the same across unplug() and replug(), as a USB
// adapter's does.
//
//     ModbusPeer peer;
//     peer.assignPort(3);            // LINKRA_COM3 names the peer
//     peer.setHolding(4097, 250);
//     OpenPort_Modbus(3, 2, 0);
//     Get_4X_D1(3, 1, 4097);         // 250
class ModbusPeer {
public:
    // What the peer does with the requests it takes, instead of answering them properly.
    enum class Misbehaviour {
        None,
        Silent,    // no reply at all
        Exception, // the exception reply "illegal data address" (5 bytes)
        Garbage,   // 1 to 40 random bytes (fixed seed)
        LateReply, // the proper reply, after lateDelay
        WrongCrc,  // the proper reply with its last CRC byte flipped
    };

    explicit ModbusPeer(int slave = 1);
    ~ModbusPeer();
    ModbusPeer(const ModbusPeer&) = delete;
    ModbusPeer& operator=(const ModbusPeer&) = delete;

    // The path a master opens (a symbolic link to the pseudo-terminal).
    const std::string& device() const { return device_; }
    // Points linkra's port `port` at this peer (sets LINKRA_COM<port>).
    void assignPort(int port) const;

    void setHolding(int number, int value);
    int holding(int number) const; // unsigned 0..65535
    void setInput(int number, int value);
    void setCoil(int number, bool on);
    bool coil(int number) const;
    void setDiscreteInput(int number, bool on);

    // Misbehaves on the next `times` requests (-1: until told otherwise), then answers again.
    void misbehave(Misbehaviour how, int times = -1);
    void setLateDelay(std::chrono::milliseconds delay);
    // Holds each reply for the time its bytes take on a line of this rate (0: no hold).
    void setLineRate(int bitsPerSecond, int bitsPerCharacter = 11);

    int requests() const; // requests taken for this slave, answered or not
    int replies() const;  // replies written, garbage included
    std::vector<uint8_t> lastRequest() const;
    // Waits until `count` replies have been written; false when `bound` passes first.
    bool waitForReplies(int count, std::chrono::milliseconds bound = std::chrono::seconds(5)) const;
    // How much later than planned (late delay and line hold) the peer wrote its replies to the
    // requests it took since `since`, at most: the first counted from `since`, so that the
    // time its request waited to be taken is in, each later one from when its request was
    // taken. Only replies written so far count. A busy machine, not the master, makes it long.
    std::chrono::microseconds lagSince(std::chrono::steady_clock::time_point since) const;

    // The device goes away: the pseudo-terminal is closed, reads and writes on it fail.
    void unplug();
    // A new pseudo-terminal under the same device name.
    void replug();

private:
    void start();
    void stop();
    void serve();
    void answer(const uint8_t* request, int length);
    void awaitDelivery() const;
    std::vector<uint8_t> render(const uint8_t* request, int length, Misbehaviour how);
    void noteReply(std::chrono::steady_clock::duration overrun);

    TempDir dir_;
    std::string device_;
    _modbus* ctx_ = nullptr;
    _modbus_mapping_t* map_ = nullptr;
    int master_ = -1;
    int hold_ = -1; // keeps the slave side open so the master never sees a hang-up
    int wake_[2] = {-1, -1};
    int render_[2] = {-1, -1};
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable replied_;
    Misbehaviour how_ = Misbehaviour::None;
    int times_ = 0;
    std::chrono::milliseconds lateDelay_{300};
    int lineRate_ = 0;
    int bitsPerChar_ = 11;
    int requests_ = 0;
    int replies_ = 0;
    std::vector<uint8_t> lastRequest_;
    struct Timing {
        std::chrono::steady_clock::time_point taken;
        std::chrono::steady_clock::duration overrun; // beyond the planned delay; 0: no reply
    };
    std::vector<Timing> timings_;
    std::mt19937 random_{7315};
};
