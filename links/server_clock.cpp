/*
 * Gives server timers one time source with two modes: the steady clock, or a frozen value in
 * `heldAt` while `held` is set. Timers ask the wait traits how long to sleep, and
 * ManualServerClock switches the mode and moves the value through the two shared atomics.
 */
#include "links/server_clock.h"

#include <algorithm>
#include <atomic>

namespace dd::links {
namespace {

std::atomic<bool> held{false};
std::atomic<ServerClock::rep> heldAt{0};

// While the clock is held, timers are looked at this often.
constexpr ServerClock::duration kHeldPoll = std::chrono::milliseconds(1);

}  // namespace

ServerClock::time_point ServerClock::now() noexcept {
    if (held.load(std::memory_order_acquire)) return time_point(duration(heldAt.load(std::memory_order_acquire)));
    return time_point(std::chrono::steady_clock::now().time_since_epoch());
}

ServerClock::duration ServerWaitTraits::to_wait_duration(const ServerClock::duration& d) {
    return held.load(std::memory_order_acquire) ? std::min(d, kHeldPoll) : d;
}

ServerClock::duration ServerWaitTraits::to_wait_duration(const ServerClock::time_point& t) {
    const auto now = ServerClock::now();
    if (now + ServerClock::duration::max() < t) return to_wait_duration(ServerClock::duration::max());
    if (now + ServerClock::duration::min() > t) return ServerClock::duration::min();
    return to_wait_duration(t - now);
}

ManualServerClock::ManualServerClock() {
    // The value is stored before the flag, so a thread that sees `held` set also sees a valid
    // `heldAt`.
    heldAt.store(ServerClock::now().time_since_epoch().count(), std::memory_order_release);
    held.store(true, std::memory_order_release);
}

ManualServerClock::~ManualServerClock() { held.store(false, std::memory_order_release); }

// Wakes nobody: waits begun under the hold notice within about a millisecond.
void ManualServerClock::Advance(ServerClock::duration by) { heldAt.fetch_add(by.count(), std::memory_order_acq_rel); }

}  // namespace dd::links
