#pragma once

// Runs the ddhost binary of this build as a script would and collects what
// it printed and its exit code. The arguments reach ddhost as they are
// given: no shell stands between, so nothing in them is expanded or quoted.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace dd::testing {

// What becomes of ddhost's standard error: dropped, merged into `out` in the
// order written, or kept apart in `err`.
enum class ErrorStream { Discard, Merge, Keep };

struct ProcessOutput {
    int exitCode = -1;
    std::string out;
    std::string err;  // with ErrorStream::Keep

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream stream(out);
        for (std::string line; std::getline(stream, line);) lines.push_back(line);
        return lines;
    }
};

namespace process_detail {

// Writes `input` to ddhost's standard input while reading its output and
// error streams, so that neither side waits on a full pipe; closes the input
// once written. `fromChild[1]` is -1 when the error stream is not kept.
// Appends what each ready stream of `fromChild` holds to its collection;
// closes a stream at its end (and marks it -1).
inline void CollectReady(int fromChild[2], const pollfd ready[2], std::string* collected[2]) {
    char buffer[4096];
    for (int stream = 0; stream < 2; ++stream) {
        if (fromChild[stream] < 0 || (ready[stream].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        const auto got = ::read(fromChild[stream], buffer, sizeof buffer);
        if (got > 0) {
            collected[stream]->append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            ::close(fromChild[stream]);
            fromChild[stream] = -1;
        }
    }
}

inline void Exchange(int toChild, int fromChild[2], const std::string& input, std::string* collected[2]) {
    std::size_t written = 0;
    if (input.empty()) {
        ::close(toChild);
        toChild = -1;
    }
    while (fromChild[0] >= 0 || fromChild[1] >= 0) {
        pollfd fds[3] = {{fromChild[0], POLLIN, 0}, {fromChild[1], POLLIN, 0}, {toChild, POLLOUT, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (toChild >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const auto sent = ::write(toChild, input.data() + written, input.size() - written);
            if (sent > 0) written += static_cast<std::size_t>(sent);
            if (sent < 0 || written == input.size()) {
                ::close(toChild);
                toChild = -1;
            }
        }
        CollectReady(fromChild, fds, collected);
    }
    if (toChild >= 0) ::close(toChild);
}

}  // namespace process_detail

namespace process_detail {

// Starts ddhost with `arguments`; `toChild` is its standard input and
// `fromChild` its output and error streams (-1 where the error stream is
// dropped or merged). -1 and `failure` said when it cannot start.
inline pid_t Spawn(const std::vector<std::string>& arguments, ErrorStream errors, int& toChild, int fromChild[2],
                   std::string& failure) {
    // A ddhost that ends before reading all its input must not end the test
    // with SIGPIPE; ddhost itself starts with the default action.
    static const bool pipeSignalIgnored = (std::signal(SIGPIPE, SIG_IGN), true);
    (void)pipeSignalIgnored;
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    const auto closeAll = [&] {
        for (int* pipe : {in, out, err}) {
            for (int end = 0; end < 2; ++end) {
                if (pipe[end] >= 0) ::close(pipe[end]);
                pipe[end] = -1;
            }
        }
    };
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 ||
        (errors == ErrorStream::Keep && ::pipe2(err, O_CLOEXEC) != 0)) {
        closeAll();
        failure = std::string("cannot make pipes for ddhost: ") + std::strerror(errno);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (errors == ErrorStream::Merge) {
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    } else if (errors == ErrorStream::Keep) {
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    std::vector<std::string> words{DDHOST_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, DDHOST_PATH, &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        closeAll();
        failure = std::string("cannot start ddhost: ") + std::strerror(spawned);
        return -1;
    }
    for (int* pipe : {in, out, err}) {
        const int childEnd = pipe == in ? 0 : 1;
        if (pipe[childEnd] >= 0) ::close(pipe[childEnd]);
    }
    toChild = in[1];
    fromChild[0] = out[0];
    fromChild[1] = err[0];
    return child;
}

inline int ExitCodeOf(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace process_detail

// Runs ddhost with `arguments` as its arguments and `input` as its whole
// standard input; its standard error is dropped or merged into the output.
inline ProcessOutput RunDdhost(const std::vector<std::string>& arguments, ErrorStream errors = ErrorStream::Discard,
                               const std::string& input = "") {
    ProcessOutput output;
    int toChild = -1;
    int fromChild[2] = {-1, -1};
    const pid_t child = process_detail::Spawn(arguments, errors, toChild, fromChild, output.out);
    if (child < 0) return output;
    std::string* collected[2] = {&output.out, &output.err};
    process_detail::Exchange(toChild, fromChild, input, collected);
    output.exitCode = process_detail::ExitCodeOf(child);
    return output;
}

// ddhost with its standard input held open and its standard error kept,
// both read as it writes: a test waits for what ddhost says (a prompt),
// then answers or signals it at a moment that does not depend on timing.
class RunningDdhost {
public:
    explicit RunningDdhost(const std::vector<std::string>& arguments) {
        child_ = process_detail::Spawn(arguments, ErrorStream::Keep, toChild_, fromChild_, output_.out);
    }
    ~RunningDdhost() {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            Finish();
        }
    }
    RunningDdhost(const RunningDdhost&) = delete;
    RunningDdhost& operator=(const RunningDdhost&) = delete;

    bool started() const { return child_ > 0; }
    pid_t pid() const { return child_; }

    // Reads both streams until standard error holds `text`; false when
    // ddhost closed it first.
    bool WaitForError(const std::string& text) {
        while (output_.err.find(text) == std::string::npos) {
            if (fromChild_[1] < 0) return false;
            pollfd fds[2] = {{fromChild_[0], POLLIN, 0}, {fromChild_[1], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            std::string* collected[2] = {&output_.out, &output_.err};
            process_detail::CollectReady(fromChild_, fds, collected);
        }
        return true;
    }

    void Signal(int signal) const { ::kill(child_, signal); }

    // Writes `input`, closes standard input, reads to the end and waits.
    ProcessOutput Finish(const std::string& input = "") {
        std::string* collected[2] = {&output_.out, &output_.err};
        process_detail::Exchange(toChild_, fromChild_, input, collected);
        toChild_ = -1;
        output_.exitCode = process_detail::ExitCodeOf(child_);
        child_ = -1;
        return output_;
    }

private:
    pid_t child_ = -1;
    int toChild_ = -1;
    int fromChild_[2] = {-1, -1};
    ProcessOutput output_;
};

// The same with the arguments written as one line, separated by white
// space; an argument that holds a space needs the list form above.
inline ProcessOutput RunDdhostProcess(const std::string& words, ErrorStream errors = ErrorStream::Discard,
                                      const std::string& input = "") {
    std::vector<std::string> arguments;
    std::istringstream split(words);
    for (std::string word; split >> word;) arguments.push_back(word);
    return RunDdhost(arguments, errors, input);
}

}  // namespace dd::testing
