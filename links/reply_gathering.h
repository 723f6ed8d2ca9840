#pragma once

// How long a reactor's loop lets replies gather before it looks at the
// wire again. Woken for every reply, a loop driving a thousand devices goes
// to sleep and is woken some thousand times a second, each time a switch of
// the processor and a wait in the kernel for a reply or two. Where replies
// take long to come (a third of a second over a HART loop at 1200 bit/s),
// the loop, after a turn that did work, sleeps a hundredth of their usual
// round trip, then takes every reply that came meanwhile in one turn: a
// transaction takes at most about 1 % longer. Replies that come within a
// few milliseconds (a fast HART-IP device) are never kept waiting. The
// round trips are the links' own, from a request's sending to its reply:
// time a request waits for its turn on a session or a loop does not count.

#include <algorithm>
#include <chrono>

namespace dd::links {

class ReplyGathering {
public:
    using Duration = std::chrono::steady_clock::duration;
    // The longest the loop gathers, and the least worth a sleep.
    static constexpr Duration kMost = std::chrono::milliseconds(5);
    static constexpr Duration kLeast = std::chrono::microseconds(250);

    // A reply came this long after its request went out. One counts for no
    // more than a round trip the most gathered is a hundredth of.
    void Replied(Duration roundTrip) { usual_ += (std::min(roundTrip, kMost * 100) - usual_) / kWeight; }

    // How long to let replies gather after a turn that did work; zero:
    // look at the wire at once.
    Duration Gather() const {
        const Duration share = usual_ / 100;
        return share < kLeast ? Duration::zero() : std::min(share, kMost);
    }

private:
    // The usual round trip: a mean over about the last kWeight replies.
    static constexpr int kWeight = 16;
    Duration usual_ = Duration::zero();
};

}  // namespace dd::links
