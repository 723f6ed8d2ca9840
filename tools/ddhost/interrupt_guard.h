#pragma once

// Ctrl-C as a request to stop long work at its next step: while an
// InterruptGuard lives, SIGINT sets gInterrupted instead of ending the
// program; a second Ctrl-C ends it as usual.

#include <atomic>
#include <csignal>

namespace dd::ddhost {

static_assert(std::atomic<bool>::is_always_lock_free, "the interrupt flag is set from a signal handler");
inline std::atomic<bool> gInterrupted{false};

extern "C" inline void OnInterrupt(int) { gInterrupted.store(true); }

// Ctrl-C sets the stop flag of the transfer while this lives; a second
// Ctrl-C ends the program as usual.
class InterruptGuard {
public:
    InterruptGuard() {
        gInterrupted.store(false);
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(SIGINT, &action, &previous_);
    }
    ~InterruptGuard() {
        if (!done_) sigaction(SIGINT, &previous_, nullptr);
    }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    // The work is done: a Ctrl-C from now until the program has ended (its
    // teardown included) changes nothing and must not turn a finished,
    // reported transfer into one killed by a signal.
    void WorkDone() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, nullptr);
        done_ = true;
    }

private:
    struct sigaction previous_ {};
    bool done_ = false;
};

}  // namespace dd::ddhost
