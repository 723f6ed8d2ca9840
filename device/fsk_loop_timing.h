#pragma once

// How long exchanges take on real 1200 bit/s FSK loops, for simulated
// devices that answer at that pace: every byte of request and reply,
// preambles included, is 11 bits (start, eight data, parity, stop); a
// device that answers begins its reply after a turnaround of 2 character
// times (the hold time); one that stays silent costs the master the slave
// time-out, 28 character times, after its request. A loop carries one
// exchange at a time: one that comes while the loop is busy waits its turn.

#include <map>

#include "device/loop_exchange.h"

namespace dd::device {

inline constexpr double kFskCharacterSeconds = 11.0 / 1200.0;
inline constexpr int kTurnaroundCharacters = 2;
inline constexpr int kSlaveTimeoutCharacters = 28;

// The time one exchange holds its loop, in seconds.
double FskExchangeSeconds(const LoopExchange& exchange);

class FskLoops {
public:
    // How long after `now` (seconds on any steady clock) the reply of the
    // exchange is due: whatever its loop still carries, then its own time.
    double ReplyDelay(const LoopExchange& exchange, double now);

private:
    std::map<int, double> busyUntil_;
};

}  // namespace dd::device
