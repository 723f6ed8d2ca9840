#pragma once

// Ctrl-C as a request to stop long work (a transfer, a watch) at its next
// step: while an InterruptGuard lives, the first Ctrl-C sets its stop flag
// and a second one ends the program as usual.

#include <atomic>

namespace dd::ddhost {

class InterruptGuard {
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    // Set by the first Ctrl-C.
    const std::atomic<bool>* stopFlag() const;

    // The work is done: a Ctrl-C from now until the program has ended (its
    // teardown included) changes nothing and must not turn a finished,
    // reported transfer into one killed by a signal.
    void WorkDone();

private:
    bool done_ = false;
};

}  // namespace dd::ddhost
