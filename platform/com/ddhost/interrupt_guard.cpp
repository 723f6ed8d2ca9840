// Ctrl-C on a Windows console: the C runtime's SIGINT, whose handler the
// runtime resets to the default once it has run, so a second Ctrl-C ends the
// program as usual.

#include "tools/ddhost/cli/interrupt_guard.h"

#include <csignal>
#include <iostream>

namespace dd::ddhost {
namespace {

static_assert(std::atomic<bool>::is_always_lock_free, "the interrupt flag is set from a signal handler");
std::atomic<bool> gInterrupted{false};
std::atomic<bool> gStoppedAtPrompt{false};
using Handler = void (*)(int);
int gGuards = 0;
Handler gReplaced[4] = {SIG_DFL, SIG_DFL, SIG_DFL, SIG_DFL};

extern "C" void OnInterrupt(int) { gInterrupted.store(true); }

}  // namespace

InterruptGuard::InterruptGuard() : level_(gGuards) {
    if (gGuards++ == 0) gInterrupted.store(false);
    Handler replaced = std::signal(SIGINT, OnInterrupt);
    if (replaced == SIG_ERR) replaced = SIG_DFL;
    if (level_ < 4) gReplaced[level_] = replaced;
}

InterruptGuard::~InterruptGuard() {
    --gGuards;
    if (!done_ && level_ < 4) std::signal(SIGINT, gReplaced[level_]);
}

const std::atomic<bool>* InterruptGuard::stopFlag() const { return &gInterrupted; }

void InterruptGuard::WorkDone() {
    std::signal(SIGINT, SIG_IGN);
    done_ = true;
}

void NoteStoppedAtPrompt() { gStoppedAtPrompt.store(true); }
bool StoppedAtPrompt() { return gStoppedAtPrompt.load(); }

// The console hands over whole lines; Ctrl-C there ends the wait with the
// end of the input, after which the flag tells the two apart.
std::optional<std::string> ReadAnswerLine(const std::atomic<bool>* interrupted) {
    std::string line;
    if (interrupted != nullptr && interrupted->load()) return std::nullopt;
    if (!std::getline(std::cin, line)) {
        std::cin.clear();
        return std::nullopt;
    }
    if (interrupted != nullptr && interrupted->load()) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace dd::ddhost
