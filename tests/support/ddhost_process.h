#pragma once

// Runs the ddhost binary of this build as a script would and collects what
// it printed and its exit code.

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace dd::testing {

enum class ErrorStream { Discard, Merge };

struct ProcessOutput {
    int exitCode = -1;
    std::string out;

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream stream(out);
        for (std::string line; std::getline(stream, line);) lines.push_back(line);
        return lines;
    }
};

// `words` are passed through the shell as written; `input` is fed to
// ddhost's standard input as a printf format (so "y\\n" is a line; no single
// quotes, no per cent signs).
inline ProcessOutput RunDdhostProcess(const std::string& words, ErrorStream errors = ErrorStream::Discard,
                                      const std::string& input = "") {
    const std::string command = "printf '" + input + "' | " + std::string(DDHOST_PATH) + " " + words +
                                (errors == ErrorStream::Merge ? " 2>&1" : " 2>/dev/null");
    ProcessOutput output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.out.append(buffer, read);
    const int status = pclose(pipe);
    output.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

}  // namespace dd::testing
