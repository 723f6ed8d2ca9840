#include "tools/ddhost/interrupt_guard.h"

#include <csignal>

namespace dd::ddhost {
namespace {

static_assert(std::atomic<bool>::is_always_lock_free, "the interrupt flag is set from a signal handler");
std::atomic<bool> gInterrupted{false};
struct sigaction gPrevious {};

extern "C" void OnInterrupt(int) { gInterrupted.store(true); }

}  // namespace

InterruptGuard::InterruptGuard() {
    gInterrupted.store(false);
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, &gPrevious);
}

InterruptGuard::~InterruptGuard() {
    if (!done_) sigaction(SIGINT, &gPrevious, nullptr);
}

const std::atomic<bool>* InterruptGuard::stopFlag() const { return &gInterrupted; }

void InterruptGuard::WorkDone() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, nullptr);
    done_ = true;
}

}  // namespace dd::ddhost
