#pragma once
// Two independent masters of the simulator behind one face, so that each
// behaviour is checked once for both: Debian's mbpoll and our linkra.
#include "linkra.h"
#include "mbpoll.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class Master {
public:
    // table: '0' coils, '1' status inputs, '3' input and '4' holding registers
    virtual ~Master() = default;
    // `count` values from reference `first`, signed; empty when the read failed.
    virtual std::vector<int> read(char table, int first, int count) = 0;
    // A holding register, or a coil (value 0 or 1); true when the echo came.
    virtual bool write(char table, int ref, int value) = 0;

    // Reads one value until `done` holds for it, at most a generous while;
    // returns the last value read.
    int readUntil(char table, int ref, const std::function<bool(int)>& done)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int value = -99999;
        do {
            std::vector<int> v = read(table, ref, 1);
            if (!v.empty() && done(value = v[0])) return value;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (std::chrono::steady_clock::now() < deadline);
        return value;
    }
};

class MbpollMaster : public Master {
public:
    explicit MbpollMaster(std::string device) : device_(std::move(device)) {}

    std::vector<int> read(char table, int first, int count) override
    {
        MbpollResult r =
            mbpoll(device_, std::string("-t ") + table + " -r " + std::to_string(first) + " -c " +
                                std::to_string(count));
        std::vector<int> values;
        for (int ref = first; ref < first + count && r.values.count(ref); ++ref)
            values.push_back(r.values[ref]);
        if (r.status != 0 || values.size() != static_cast<size_t>(count)) values.clear();
        return values;
    }
    bool write(char table, int ref, int value) override
    {
        return mbpoll(device_, std::string("-t ") + table + " -r " + std::to_string(ref),
                      std::to_string(value))
                   .status == 0;
    }

private:
    std::string device_;
};

// linkra on port 1, which LINKRA_COM1 points at the simulator; 19200 bit/s,
// parity none. Counted reads take at most 64 registers, bit reads 16 bits.
class LinkraMaster : public Master {
public:
    static constexpr int kPort = 1, kSlave = 1, kBaud19200 = 2, kParityNone = 0;

    explicit LinkraMaster(const std::string& device)
    {
        setenv("LINKRA_COM1", device.c_str(), 1);
        open_ = OpenPort_Modbus(kPort, kBaud19200, kParityNone) == 0;
    }
    ~LinkraMaster() override { ClosePort_Modbus(kPort); }
    bool isOpen() const { return open_; }

    std::vector<int> read(char table, int first, int count) override
    {
        std::vector<int> values;
        for (int at = first; at < first + count;) {
            int n = std::min(first + count - at, table == '0' || table == '1' ? 16 : 64);
            if (!readChunk(table, at, n, values)) return {};
            at += n;
        }
        return values;
    }
    bool write(char table, int ref, int value) override
    {
        if (table == '0')
            return (value ? Set_0X_Bit1(kPort, kSlave, ref) : Rst_0X_Bit1(kPort, kSlave, ref)) ==
                   (value ? 255 : 0);
        return Set_4X_D1(kPort, kSlave, ref, value) == (value & 0xFFFF);
    }

private:
    bool readChunk(char table, int first, int count, std::vector<int>& values)
    {
        int32_t buf[64];
        if (table == '0' || table == '1') return readBits(table, first, count, values);
        int32_t r = table == '3' ? Get_3X_DX(kPort, kSlave, first, count, buf)
                                 : Get_4X_DX(kPort, kSlave, first, count, buf);
        if (r == LINKRA_COMM_FAIL && buf[0] == LINKRA_COMM_FAIL) return false;
        values.insert(values.end(), buf, buf + count);
        return true;
    }

    // Sixteen bits at once, else one by one (a 16-bit read from another
    // start would run past the block).
    bool readBits(char table, int first, int count, std::vector<int>& values)
    {
        if (count == 16) {
            int32_t bytes[2];
            int32_t r = table == '0' ? Get_0X_B16(kPort, kSlave, first, bytes)
                                     : Get_1X_B16(kPort, kSlave, first, bytes);
            if (r == LINKRA_COMM_FAIL) return false;
            for (int i = 0; i < count; ++i)
                values.push_back(bytes[i / 8] >> (i % 8) & 1);
            return true;
        }
        for (int ref = first; ref < first + count; ++ref) {
            int32_t r =
                table == '0' ? Get_0X_Bit1(kPort, kSlave, ref) : Get_1X_Bit1(kPort, kSlave, ref);
            if (r == LINKRA_COMM_FAIL) return false;
            values.push_back(r & 1);
        }
        return true;
    }

    bool open_ = false;
};
