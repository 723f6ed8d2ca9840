/*
 * Puts yes/no questions to the user on standard error and turns the typed line into a decision,
 * which keeps standard output free for results. Both entry points normalise the answer the same
 * way but treat an unclear one differently: the method prompt asks again until it gets a known
 * word, while the plain question takes it as a refusal.
 */
#include "tools/ddhost/cli/terminal_prompt.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <optional>

#include "tools/ddhost/cli/interrupt_guard.h"

namespace dd::ddhost {
namespace {

// Blanks, tabs and a carriage return go from both ends: " Yes\r" becomes "yes", and a line of
// blanks becomes empty.
std::string Lowered(std::string text) {
    const auto first = text.find_first_not_of(" \t\r");
    const auto last = text.find_last_not_of(" \t\r");
    text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

host::PromptAnswer AskOnTerminal(const std::string& prompt) {
    // Ctrl-C while the method waits here aborts it like "n": its abort
    // methods run and put the device back before the program ends.
    InterruptGuard guard;
    std::cerr << prompt << "\nContinue? y(es) / n(o), abort: " << std::flush;
    while (const auto line = ReadAnswerLine(guard.stopFlag())) {
        const std::string answer = Lowered(*line);
        if (answer == "y" || answer == "yes") return host::PromptAnswer::Continue;
        if (answer == "n" || answer == "no" || answer == "a" || answer == "abort") return host::PromptAnswer::Abort;
        std::cerr << "Please answer y (continue) or n / a (abort): " << std::flush;
    }
    // The loop ends without a line both on Ctrl-C and at the end of the input; only the guard
    // tells the two apart.
    if (guard.Interrupted()) {
        NoteStoppedAtPrompt();
        std::cerr << "\nCtrl-C: the method is aborted; its abort methods run first\n" << std::flush;
    } else {
        std::cerr << "\n";
    }
    return host::PromptAnswer::Abort;
}

bool Confirm(const std::string& question) {
    std::cerr << question << " [y/N]: " << std::flush;
    // No guard is held here, so there is no stop flag to pass.
    const auto line = ReadAnswerLine(nullptr);
    if (!line) {
        std::cerr << "\n";
        return false;
    }
    const std::string answer = Lowered(*line);
    return answer == "y" || answer == "yes";
}

}  // namespace dd::ddhost
