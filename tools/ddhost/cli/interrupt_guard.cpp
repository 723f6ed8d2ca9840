#include "tools/ddhost/cli/interrupt_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace dd::ddhost {
namespace {

static_assert(std::atomic<bool>::is_always_lock_free, "the interrupt flag is set from a signal handler");
std::atomic<bool> gInterrupted{false};
std::atomic<bool> gStoppedAtPrompt{false};
// Guards alive and the handler each replaced; only the main thread makes
// them, and they nest no deeper than a prompt inside a transfer.
int gGuards = 0;
std::array<struct sigaction, 4> gReplaced{};
// A Ctrl-C also leaves a byte here, so that a wait for input wakes up
// whichever thread of the process the signal was delivered to.
int gWake[2] = {-1, -1};

extern "C" void OnInterrupt(int) {
    gInterrupted.store(true);
    if (gWake[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(gWake[1], &byte, 1);
    }
}

void DrainWake() {
    char bytes[16];
    while (gWake[0] >= 0 && ::read(gWake[0], bytes, sizeof bytes) > 0) {
    }
}

}  // namespace

InterruptGuard::InterruptGuard() : level_(gGuards) {
    // The outermost guard starts afresh; an inner one keeps a Ctrl-C that
    // the outer work has not acted on yet.
    if (gGuards++ == 0) {
        gInterrupted.store(false);
        if (gWake[0] < 0 && ::pipe2(gWake, O_NONBLOCK | O_CLOEXEC) != 0) gWake[0] = gWake[1] = -1;
        DrainWake();
    }
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read waiting on the terminal returns at once.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, level_ < static_cast<int>(gReplaced.size()) ? &gReplaced[level_] : nullptr);
}

InterruptGuard::~InterruptGuard() {
    --gGuards;
    if (!done_ && level_ < static_cast<int>(gReplaced.size())) sigaction(SIGINT, &gReplaced[level_], nullptr);
}

const std::atomic<bool>* InterruptGuard::stopFlag() const { return &gInterrupted; }

void InterruptGuard::WorkDone() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, nullptr);
    done_ = true;
}

void NoteStoppedAtPrompt() { gStoppedAtPrompt.store(true); }
bool StoppedAtPrompt() { return gStoppedAtPrompt.load(); }

std::optional<std::string> ReadAnswerLine(const std::atomic<bool>* interrupted) {
    // Read a byte at a time, so that no answer is held in a buffer for the
    // next question; a Ctrl-C wakes the wait through the guard's pipe, even
    // one pressed just before it began.
    std::string line;
    for (;;) {
        if (interrupted != nullptr && interrupted->load()) return std::nullopt;
        pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {interrupted != nullptr ? gWake[0] : -1, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (waits[1].revents != 0) {
            DrainWake();
            continue;
        }
        char byte = 0;
        const auto got = ::read(STDIN_FILENO, &byte, 1);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) {
            if (line.empty()) return std::nullopt;  // the end of the input; a last line without newline counts
            break;
        }
        if (byte == '\n') break;
        line.push_back(byte);
    }
    if (interrupted != nullptr && interrupted->load()) return std::nullopt;
    return line;
}

}  // namespace dd::ddhost
