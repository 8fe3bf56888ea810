// The hidden poller window: every 500 ms while the line is open it reads the
// controller's live blocks into the poll image (state.h), and on its first
// tick and every eleventh the scaling block with the scaling selectors.
#pragma once

#include "core/controller_link.h"
#include "core/link_service.h"
#include "platform/form.h"
#include "platform/timer.h"

#include <array>
#include <cstdint>
#include <vector>

// The reads of a poll cycle.
enum class PollRead : uint8_t {
    Scaling,
    ProcessValues,
    ActivePid,
    ProgramStatus,
    OperatorRegisters,
    PidParameters,
    StatusInputs,
    ModeCoils,
};

// One poll cycle on the line, run by the link service one read at a time:
// the scaling block (when due), then the process values, active PID values,
// program status, operator registers, PID parameters, status inputs and mode
// coils, each read a step of its own, so that what was asked meanwhile goes
// out between two of them. After a failed read the scaling block is read
// again right after the next read that gets a reply, before that block is
// decoded; once a tick, so that a controller that answers everything but the
// scaling block does not slow every read down (its values stay scaled by the
// selectors kept). A cycle none of whose reads got a reply finds the line
// dead; on a dead line a cycle sends its process-value read alone, and goes
// on as a whole one when that read gets a reply.
struct PollCycle {
    // What one read brought, in the order to be taken: the order sent, but
    // for a scaling read after a failed read, which comes before the block
    // read it follows.
    struct Reading {
        PollRead what;
        int32_t result = 0;
        std::array<int32_t, 64> values{};
        bool answered() const { return result != LINKRA_COMM_FAIL; }
    };

    int32_t port = 0, slave = 0;
    bool scalingDue = false;     // CfgTick was 0
    bool scalingInDoubt = false; // carried from cycle to cycle
    int closesBefore = 0;        // Met1's count of Closes when it was asked
    std::vector<Reading> readings;

    // The next step on the line; true while reads remain.
    bool step(LinkService::Line& line);

private:
    Reading& read(LinkService::Line& line, PollRead what);
    size_t next_ = 0;
    bool begun_ = false;
    bool probing_ = false;
    bool rereadThisCycle_ = false;
    bool anyAnswered_ = false;
};

class Met1 : public Form {
public:
    Met1();

    // Switched on by the main window's Open and off by its Close.
    Timer Timer1{this, 500, [this] { Timer1_Timer(); }};

    // Asks the link service for one poll cycle (PollCycle) unless the one
    // before is still on the line. Its readings become the poll image when
    // it has ended, all at once and in the order read: a failed read leaves
    // COMM_FAIL in its block, which is decoded like any value, but a failed
    // scaling read leaves the selectors as they were; a bit byte outside
    // 0..255 is not taken; an element whose scaling has no result keeps what
    // it held (for the blocks decoded in place: the raw value).
    void Timer1_Timer();
    bool cycleOnLine() const { return onLine_; }

    // Splits a byte into Bits: element i = bit i.
    void D_Byte(uint8_t b);

    // The main window's Open (on) and Close (off): switches Timer1; once it
    // is off the process values count as not read.
    void setPolling(bool on);

    int16_t CfgTick = 0;              // ticks since the last scaling read, 0..10
    std::array<int32_t, 8> BitBuf{};  // the two bytes of a 16-bit bit read
    std::array<uint8_t, 8> Bits{};    // the bits of the last byte split
    std::array<int32_t, 51> PidRaw{}; // raw PID parameters of the current tick

private:
    void take(const PollCycle& cycle);
    void take(const PollCycle::Reading& reading);
    // A bit read whose first byte, when it lies in 0..255, becomes elements
    // 0..7 of `target`; `failed` tells whether it did not.
    void takeBits(const PollCycle::Reading& reading, std::array<int32_t, 101>& target,
                  bool& failed);

    bool scalingInDoubt_ = false;
    bool onLine_ = false;
    int closes_ = 0;
};
