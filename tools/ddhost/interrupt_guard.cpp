#include "tools/ddhost/interrupt_guard.h"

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

extern "C" void OnInterrupt(int) { gInterrupted.store(true); }

}  // namespace

InterruptGuard::InterruptGuard() : level_(gGuards) {
    // The outermost guard starts afresh; an inner one keeps a Ctrl-C that
    // the outer work has not acted on yet.
    if (gGuards++ == 0) gInterrupted.store(false);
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
    // next question. Ctrl-C is let through only while waiting for input,
    // so that one pressed just before the wait still ends it.
    sigset_t interrupt, original;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupt, &original);
    sigset_t waiting = original;
    sigdelset(&waiting, SIGINT);
    std::optional<std::string> line = std::string();
    for (;;) {
        if (interrupted != nullptr && interrupted->load()) {
            line.reset();
            break;
        }
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (ppoll(&input, 1, nullptr, &waiting) < 0) {
            if (errno == EINTR) continue;
            line.reset();
            break;
        }
        char byte = 0;
        const auto got = ::read(STDIN_FILENO, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (line->empty()) line.reset();  // the end of the input; a last line without newline counts
            break;
        }
        if (byte == '\n') break;
        line->push_back(byte);
    }
    pthread_sigmask(SIG_SETMASK, &original, nullptr);
    return line;
}

}  // namespace dd::ddhost
