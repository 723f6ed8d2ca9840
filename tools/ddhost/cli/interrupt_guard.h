#pragma once

// Ctrl-C as a request to stop long work (a transfer, a watch, a method
// waiting at its prompt) at its next step: while an InterruptGuard lives,
// the first Ctrl-C sets the stop flag and a second one ends the program as
// usual. Guards nest: an inner one (a prompt during an upload) shares the
// flag of the outer one and gives the outer handler back when it ends.

#include <atomic>
#include <optional>
#include <string>

namespace dd::ddhost {

inline constexpr int kInterruptedExitCode = 130;

class InterruptGuard {
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    // Set by the first Ctrl-C.
    const std::atomic<bool>* stopFlag() const;
    bool Interrupted() const { return stopFlag()->load(); }

    // The work is done: a Ctrl-C from now until the program has ended (its
    // teardown included) changes nothing and must not turn a finished,
    // reported transfer into one killed by a signal.
    void WorkDone();

private:
    int level_ = 0;  // guards alive around this one; the slot of the handler it replaced
    bool done_ = false;
};

// A method was stopped with Ctrl-C at its prompt (its abort methods ran):
// the command ends with kInterruptedExitCode whatever it reports.
void NoteStoppedAtPrompt();
bool StoppedAtPrompt();

// One line of standard input, without its end of line; none at the end of
// the input or once `interrupted` is set (nullptr: Ctrl-C ends the program
// as usual). Nothing is read ahead of the line.
std::optional<std::string> ReadAnswerLine(const std::atomic<bool>* interrupted);

}  // namespace dd::ddhost
