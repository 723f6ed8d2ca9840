#pragma once

// How long a reactor's loop lets replies gather before it looks at the
// wire again. Woken for every reply, a loop driving a thousand devices goes
// to sleep and is woken some thousand times a second, each time a switch of
// the processor and a wait in the kernel for a reply or two. When the
// fibers wait long for what they wait for (a reply over a HART loop takes a
// third of a second at 1200 bit/s), the loop, after a turn that did work,
// sleeps a hundredth of their usual wait, then takes every reply that came
// meanwhile in one turn: a transaction takes at most about 1 % longer.
// Fibers that wait a few milliseconds (a fast HART-IP device) are never kept
// waiting.

#include <algorithm>
#include <chrono>

namespace dd::links {

class ReplyGathering {
public:
    using Duration = std::chrono::steady_clock::duration;
    // The longest the loop gathers, and the least worth a sleep.
    static constexpr Duration kMost = std::chrono::milliseconds(5);
    static constexpr Duration kLeast = std::chrono::microseconds(250);

    // A suspended fiber goes on after waiting this long. A wait counts for
    // no more than one the most gathered is a hundredth of: a fiber that
    // waited minutes for its turn on a loop must not keep the next ones
    // waiting.
    void Waited(Duration waited) { usual_ += (std::min(waited, kMost * 100) - usual_) / kWeight; }

    // How long to let replies gather after a turn that did work; zero:
    // look at the wire at once.
    Duration Gather() const {
        const Duration share = usual_ / 100;
        return share < kLeast ? Duration::zero() : std::min(share, kMost);
    }

private:
    // The usual wait: a mean over about the last kWeight waits.
    static constexpr int kWeight = 16;
    Duration usual_ = Duration::zero();
};

}  // namespace dd::links
