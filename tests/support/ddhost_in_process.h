#pragma once

// ddhost's command line run in the test's own process: the same words, the
// same exit code and output as the program, without a process of its own.
// For the many checks of what a command prints; exit codes of a real
// process, signals and standard input stay with ddhost_process.h.

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ddhost_process.h"
#include "tools/ddhost/cli/ddhost_main.h"

namespace dd::testing {

// Runs `ddhost ARGUMENTS...` here; standard error is dropped, merged into
// `out` or kept apart in `err`, as RunDdhost does for a process.
inline ProcessOutput RunDdhostHere(const std::vector<std::string>& arguments,
                                   ErrorStream errors = ErrorStream::Discard) {
    std::vector<std::string> words{"ddhost"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    std::ostringstream out;
    std::ostringstream err;
    auto* const coutBuffer = std::cout.rdbuf(out.rdbuf());
    auto* const cerrBuffer =
        std::cerr.rdbuf(errors == ErrorStream::Merge ? out.rdbuf() : err.rdbuf());
    ProcessOutput output;
    try {
        output.exitCode = dd::ddhost::Main(static_cast<int>(words.size()), argv.data());
    } catch (...) {
        std::cout.rdbuf(coutBuffer);
        std::cerr.rdbuf(cerrBuffer);
        throw;
    }
    std::cout.rdbuf(coutBuffer);
    std::cerr.rdbuf(cerrBuffer);
    output.out = out.str();
    if (errors == ErrorStream::Keep) output.err = err.str();
    return output;
}

// The same with the arguments written as one line, separated by white space.
inline ProcessOutput RunDdhostHere(const std::string& words, ErrorStream errors = ErrorStream::Discard) {
    std::vector<std::string> arguments;
    std::istringstream split(words);
    for (std::string word; split >> word;) arguments.push_back(word);
    return RunDdhostHere(arguments, errors);
}

}  // namespace dd::testing
