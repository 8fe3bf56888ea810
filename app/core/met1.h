// The hidden poller window: every 500 ms while the line is open it reads the
// controller's live blocks into the poll image (state.h), and on its first
// tick and every eleventh the scaling block with the scaling selectors.
#pragma once

#include "core/controller_link.h"
#include "platform/form.h"
#include "platform/timer.h"

#include <array>
#include <cstdint>

class Met1 : public Form {
public:
    Met1();

    // Switched on by the main window's Open and off by its Close. A tick
    // that yields cannot nest: the timer drops a tick that falls due meanwhile.
    Timer Timer1{this, 500, [this] { Timer1_Timer(); }};

    // One poll cycle: the scaling block (when CfgTick is 0), then the process
    // values, active PID values, program status, operator registers, PID
    // parameters, status inputs and mode coils, each decoded right after its
    // read and followed by a yield to pending events, but for the scaling
    // block and the coils. A failed read leaves COMM_FAIL in its block, which
    // is decoded like any value, but a failed scaling read leaves the
    // selectors as they were (ScalingReread); a bit byte outside 0..255 is
    // not taken. An element whose scaling has no result
    // keeps what it held (for the blocks decoded in place: the raw value).
    // After a failed read the scaling block is read again right after the
    // next read that gets a reply, before that block is decoded.
    void Timer1_Timer();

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
    // Whether a read of a block with scaled elements got a reply. A read
    // without one leaves the scaling in doubt: the controller that answers
    // next may be another one, or one configured anew meanwhile. So the next
    // read that gets a reply is followed by a scaling read, before its block
    // is decoded; once a tick, so that a controller that answers everything
    // but the scaling block does not slow every read down (its values stay
    // scaled by the selectors kept).
    bool answered(int32_t result);
    bool scalingInDoubt_ = false;
    bool rereadThisTick_ = false;

    void readScalingBlock();
    void readProcessValues();
    void readActivePid();
    void readProgramStatus();
    void readOperatorRegisters();
    void readPidParameters();
    using BitRead = int32_t (ControllerLink::*)(int32_t, int32_t, int32_t, int32_t*);
    // A 16-bit bit read from 1 whose first byte, when it lies in 0..255,
    // becomes elements 0..7 of `target`; `failed` tells whether it did not.
    void readBits(BitRead read, std::array<int32_t, 101>& target, bool& failed);
};
