/*
 * Puts questions to the user on standard error and reads the answers line by line from standard
 * input, leaving standard output untouched. Both functions compare the trimmed, lower-case line
 * and treat end of input as a refusal, but an empty line continues in one and declines in the
 * other.
 */
#include "tools/ddhost/terminal_prompt.h"

#include <algorithm>
#include <cctype>
#include <iostream>

namespace dd::ddhost {
namespace {

// Turns " YES\r" into "yes"; a blank line becomes empty. Taking unsigned char keeps std::tolower
// defined for bytes that are negative as char.
std::string Lowered(std::string text) {
    const auto first = text.find_first_not_of(" \t\r");
    const auto last = text.find_last_not_of(" \t\r");
    text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

host::PromptAnswer AskOnTerminal(const std::string& prompt) {
    std::cerr << prompt << "\nContinue? [Y]es / [n]o, abort: " << std::flush;
    std::string line;
    // Unrecognised answers ask again; only a failed read leaves the loop, and that aborts.
    while (std::getline(std::cin, line)) {
        const std::string answer = Lowered(line);
        if (answer.empty() || answer == "y" || answer == "yes") return host::PromptAnswer::Continue;
        if (answer == "n" || answer == "no" || answer == "a" || answer == "abort") return host::PromptAnswer::Abort;
        std::cerr << "Please answer y (continue) or n / a (abort): " << std::flush;
    }
    std::cerr << "\n";
    return host::PromptAnswer::Abort;
}

bool Confirm(const std::string& question) {
    std::cerr << question << " [y/N]: " << std::flush;
    std::string line;
    if (!std::getline(std::cin, line)) {
        std::cerr << "\n";
        return false;
    }
    const std::string answer = Lowered(line);
    return answer == "y" || answer == "yes";
}

}  // namespace dd::ddhost
