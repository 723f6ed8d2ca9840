// Ctrl-C on a Windows console: the C runtime's SIGINT, whose handler the
// runtime resets to the default once it has run, so a second Ctrl-C ends the
// program as usual.

#include "tools/ddhost/interrupt_guard.h"

#include <csignal>

namespace dd::ddhost {
namespace {

static_assert(std::atomic<bool>::is_always_lock_free, "the interrupt flag is set from a signal handler");
std::atomic<bool> gInterrupted{false};
using Handler = void (*)(int);
Handler gPrevious = SIG_DFL;

extern "C" void OnInterrupt(int) { gInterrupted.store(true); }

}  // namespace

InterruptGuard::InterruptGuard() {
    gInterrupted.store(false);
    gPrevious = std::signal(SIGINT, OnInterrupt);
    if (gPrevious == SIG_ERR) gPrevious = SIG_DFL;
}

InterruptGuard::~InterruptGuard() {
    if (!done_) std::signal(SIGINT, gPrevious);
}

const std::atomic<bool>* InterruptGuard::stopFlag() const { return &gInterrupted; }

void InterruptGuard::WorkDone() {
    std::signal(SIGINT, SIG_IGN);
    done_ = true;
}

}  // namespace dd::ddhost
