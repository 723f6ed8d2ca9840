#pragma once

// The clock of a server's time limits: session inactivity, the time a
// connection has to open a session, the time a reply may take to leave.
// It is the steady clock, unless a test holds it with a ManualServerClock
// and moves it on by hand; then no time limit falls due until the test
// says so, however slowly the machine runs.

#include <asio/basic_waitable_timer.hpp>
#include <chrono>

namespace dd::links {

struct ServerClock {
    using duration = std::chrono::steady_clock::duration;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ServerClock>;
    static constexpr bool is_steady = true;
    static time_point now() noexcept;
};

// How long an event loop sleeps before it looks at its timers again: as
// long as the next one needs on the steady clock, briefly while a test
// holds the clock (the test may move it on at any moment).
struct ServerWaitTraits {
    static ServerClock::duration to_wait_duration(const ServerClock::duration& d);
    static ServerClock::duration to_wait_duration(const ServerClock::time_point& t);
};

using ServerTimer = asio::basic_waitable_timer<ServerClock, ServerWaitTraits>;

// Holds ServerClock still from its making to its end; one at a time.
class ManualServerClock {
public:
    ManualServerClock();
    ~ManualServerClock();
    ManualServerClock(const ManualServerClock&) = delete;
    ManualServerClock& operator=(const ManualServerClock&) = delete;

    void Advance(ServerClock::duration by);
};

}  // namespace dd::links
