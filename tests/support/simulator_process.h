#pragma once

// Runs `ddhost simulate` of this build as a process of its own.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dd::testing {

// `ddhost simulate` as a process of its own, its standard output and error
// read line by line as they come: nothing here waits for a time. It listens
// on a free loopback port unless `words` hold a --listen of their own.
class Simulator {
public:
    explicit Simulator(const std::vector<std::string>& words) {
        int out[2];
        int err[2];
        if (::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("no pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            ::close(out[0]);
            ::close(err[0]);
            std::vector<std::string> all{DDHOST_PATH, "simulate", "--listen", "127.0.0.1:0"};
            all.insert(all.end(), words.begin(), words.end());
            std::vector<char*> argv;
            for (auto& word : all) argv.push_back(word.data());
            argv.push_back(nullptr);
            ::execv(DDHOST_PATH, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        out_ = ::fdopen(out[0], "r");
        err_ = ::fdopen(err[0], "r");
        // The first line says where it serves; none when it did not start.
        if (const auto line = Line(out_)) port_ = nlohmann::json::parse(*line).at("port").get<int>();
    }
    ~Simulator() {
        if (pid_ > 0 && !exitCode_) Stop();
        std::fclose(out_);
        std::fclose(err_);
    }

    bool serving() const { return port_ != 0; }
    int port() const { return port_; }
    std::string Device() const { return "hart-ip://127.0.0.1:" + std::to_string(port_); }

    // The next line on standard error; none at its end.
    std::optional<std::string> ErrorLine() { return Line(err_); }

    // Stopped as Ctrl-C stops it; its exit code.
    int Stop() {
        if (!exitCode_) {
            if (serving()) ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return *exitCode_;
    }

    // Everything it said on standard error until it ended.
    std::string Errors() {
        Stop();
        std::string text;
        while (const auto line = ErrorLine()) text += *line + "\n";
        return text;
    }

private:
    static std::optional<std::string> Line(FILE* stream) {
        std::string line;
        for (int c; (c = std::fgetc(stream)) != EOF;) {
            if (c == '\n') return line;
            line += static_cast<char>(c);
        }
        if (line.empty()) return std::nullopt;
        return line;
    }

    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    FILE* err_ = nullptr;
    int port_ = 0;
    std::optional<int> exitCode_;
};

}  // namespace dd::testing
