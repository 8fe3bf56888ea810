// A controller link for tests: records every call with its arguments and
// answers from register maps the test fills, or fails as linkra does
// without a reply. Header only, for the test folders that link vextral_app.
// It implements every operation the program calls.
//
// The link service calls it on its own thread. A look at the calls from the
// test's thread first waits until the service has done what was asked
// (settleLine), so that a test clicks and then checks the calls as if the
// click had sent them itself. The maps, `failing` and `setResults` are set
// by the test while the service is idle; onCall runs on the service thread.
#pragma once

#include "core/controller_link.h"
#include "core/link_service.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Waits, on the test's (the windows') thread, until the link service has
// done every job asked and the windows have taken the results. Elsewhere it
// does nothing.
inline void settleLine()
{
    static const std::thread::id windows = std::this_thread::get_id();
    if (std::this_thread::get_id() == windows) linkService().drain();
}

// Calls recorded on the service thread and looked at, settled, from the test.
template <class Call> class CallLog {
public:
    using value_type = Call;
    using const_iterator = typename std::vector<Call>::const_iterator;
    using iterator = const_iterator;

    const std::vector<Call>& get() const
    {
        settleLine();
        return calls_;
    }
    operator const std::vector<Call>&() const { return get(); }
    const_iterator begin() const { return get().begin(); }
    const_iterator end() const { return get().end(); }
    size_t size() const { return get().size(); }
    bool empty() const { return get().empty(); }
    const Call& front() const { return get().front(); }
    const Call& back() const { return get().back(); }
    const Call& operator[](size_t i) const { return get()[i]; }
    void clear()
    {
        settleLine();
        const std::lock_guard lock(mutex_);
        calls_.clear();
    }
    void push_back(const Call& call)
    {
        const std::lock_guard lock(mutex_);
        calls_.push_back(call);
    }
    // The calls so far, without waiting: for a test that holds the line.
    std::vector<Call> snapshot() const
    {
        const std::lock_guard lock(mutex_);
        return calls_;
    }
    friend bool operator==(const CallLog& log, const std::vector<Call>& calls)
    {
        return log.get() == calls;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
};

class FakeLink : public ControllerLink {
public:
    struct Call {
        std::string op;
        int32_t port = 0;
        int32_t slave = 0;
        int32_t number = 0; // first register, coil or input; baud index for Open
        int32_t arg = 0;    // count of a counted read, written value, parity for Open
        bool operator==(const Call&) const = default;
    };

    // Puts itself in place of the library for its lifetime; the line is
    // settled first both times, so that no job of a test meets another link.
    FakeLink() : before_((settleLine(), replaceControllerLink(this))) {}
    ~FakeLink() override
    {
        settleLine();
        replaceControllerLink(before_ == this ? nullptr : before_);
    }
    FakeLink(const FakeLink&) = delete;
    FakeLink& operator=(const FakeLink&) = delete;

    CallLog<Call> calls;
    std::map<int32_t, int32_t> holding;      // holding register number -> value (absent: 0)
    std::map<int32_t, int32_t> input;        // input register number -> value (absent: 0)
    int32_t coilBytes[2] = {0, 0};           // bytes that Get_0X_B16 answers
    int32_t inputBytes[2] = {0, 0};          // bytes that Get_1X_B16 answers
    std::set<std::string> failing;           // operations that get no reply
    std::deque<int32_t> setResults;          // results of the next Set_4X_D1 calls
    std::function<void(const Call&)> onCall; // runs inside each call, after it is recorded

    // While held, each call, once recorded, waits on the service thread
    // until the test lets it go: the line of a controller that has not
    // answered yet.
    void hold()
    {
        const std::lock_guard lock(holdMutex_);
        holding_ = true;
    }
    // Waits until `n` calls in all have been held; the calls so far.
    std::vector<Call> waitHeld(int n = 1)
    {
        std::unique_lock lock(holdMutex_);
        held_.wait(lock, [&] { return heldCount_ >= n; });
        return calls.snapshot();
    }
    // Lets the held call go; the next one is held too while `holdNext`.
    void letGo(bool holdNext = false)
    {
        {
            const std::lock_guard lock(holdMutex_);
            ++letGo_;
            holding_ = holdNext;
        }
        held_.notify_all();
    }

    // (register, value) of every Set_4X_D1 call so far, in order.
    std::vector<std::pair<int32_t, int32_t>> holdingWrites() const
    {
        std::vector<std::pair<int32_t, int32_t>> writes;
        for (const Call& c : calls)
            if (c.op == "Set_4X_D1") writes.emplace_back(c.number, c.arg);
        return writes;
    }

    std::vector<std::string> ops() const
    {
        std::vector<std::string> names;
        for (const Call& c : calls)
            names.push_back(c.op);
        return names;
    }

    int32_t OpenPort_Modbus(int32_t port, int32_t baudIndex, int32_t parityIndex) override
    {
        return record({"OpenPort_Modbus", port, 0, baudIndex, parityIndex}) ? LINKRA_COMM_FAIL : 0;
    }
    int32_t ClosePort_Modbus(int32_t port) override
    {
        return record({"ClosePort_Modbus", port}) ? LINKRA_COMM_FAIL : 0;
    }
    int32_t Get_4X_DX(int32_t port, int32_t slave, int32_t number, int32_t count,
                      int32_t* values) override
    {
        return countedRead({"Get_4X_DX", port, slave, number, count}, holding, values);
    }
    int32_t Get_3X_DX(int32_t port, int32_t slave, int32_t number, int32_t count,
                      int32_t* values) override
    {
        return countedRead({"Get_3X_DX", port, slave, number, count}, input, values);
    }
    int32_t Get_0X_B16(int32_t port, int32_t slave, int32_t number, int32_t* bytes) override
    {
        return bitRead({"Get_0X_B16", port, slave, number}, coilBytes, bytes);
    }
    int32_t Get_1X_B16(int32_t port, int32_t slave, int32_t number, int32_t* bytes) override
    {
        return bitRead({"Get_1X_B16", port, slave, number}, inputBytes, bytes);
    }
    int32_t Set_4X_D1(int32_t port, int32_t slave, int32_t number, int32_t value) override
    {
        const bool fail = record({"Set_4X_D1", port, slave, number, value});
        int32_t result = fail ? LINKRA_COMM_FAIL : (value & 0xFFFF);
        if (!setResults.empty()) {
            result = setResults.front();
            setResults.pop_front();
        }
        if (result != LINKRA_COMM_FAIL) holding[number] = value;
        return result;
    }
    int32_t Set_0X_Bit1(int32_t port, int32_t slave, int32_t number) override
    {
        return record({"Set_0X_Bit1", port, slave, number}) ? LINKRA_COMM_FAIL : 255;
    }
    int32_t Rst_0X_Bit1(int32_t port, int32_t slave, int32_t number) override
    {
        return record({"Rst_0X_Bit1", port, slave, number}) ? LINKRA_COMM_FAIL : 0;
    }

private:
    // Records the call and runs onCall; true when the operation is to fail.
    bool record(const Call& call)
    {
        calls.push_back(call);
        waitWhileHeld();
        if (onCall) onCall(call);
        return failing.count(call.op) != 0;
    }

    void waitWhileHeld()
    {
        std::unique_lock lock(holdMutex_);
        if (!holding_) return;
        const int mine = heldCount_++;
        held_.notify_all();
        held_.wait(lock, [&] { return letGo_ > mine; });
    }

    int32_t countedRead(const Call& call, const std::map<int32_t, int32_t>& table, int32_t* values)
    {
        if (record(call))
            return noCountedReply(call.port, call.slave, call.number, call.arg, values);
        if (call.arg < 1 || call.arg > 64) return LINKRA_COMM_FAIL;
        for (int32_t k = 0; k < call.arg; ++k) {
            auto it = table.find(call.number + k);
            values[k] = it == table.end() ? 0 : it->second;
        }
        return values[0];
    }

    int32_t bitRead(const Call& call, const int32_t (&answer)[2], int32_t* bytes)
    {
        if (record(call)) return noBitReply(call.port, call.slave, call.number, bytes);
        bytes[0] = answer[0];
        bytes[1] = answer[1];
        return bytes[0];
    }

    ControllerLink* before_;
    std::mutex holdMutex_;
    std::condition_variable held_;
    bool holding_ = false;
    int heldCount_ = 0;
    int letGo_ = 0;
};
