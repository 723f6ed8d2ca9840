#include "host/jobs/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace dd::host {
namespace {

std::string SystemError(int error) { return std::strerror(error); }

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Checks nesting and duplicate keys while the parser walks the text, before
// any document is built.
class StructureCheck : public nlohmann::json_sax<nlohmann::json> {
public:
    StructureCheck(const std::string& text, int depthLimit) : text_(text), depthLimit_(depthLimit) {}

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        keys_.emplace_back();
        isObject_.push_back(true);
        return Deeper();
    }
    bool key(string_t& name) override {
        if (!keys_.back().insert(name).second) {
            problem_ = "the key \"" + name + "\" appears twice in one object";
            return false;
        }
        return true;
    }
    bool end_object() override {
        keys_.pop_back();
        isObject_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        isObject_.push_back(false);
        return Deeper();
    }
    bool end_array() override {
        isObject_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) override {
        // The library's message starts with its own tag; the reason follows
        // the last ": ".
        std::string reason = error.what();
        if (const auto colon = reason.rfind(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
        problem_ = "not JSON at " + Where(position) + ": " + reason;
        return false;
    }

    const std::string& problem() const { return problem_; }

private:
    // Line and column (in characters) of the byte the parser stopped at,
    // counted from 1, as an editor shows them.
    std::string Where(std::size_t position) const {
        const std::size_t at = std::min(position > 0 ? position - 1 : 0, text_.size());
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < at; ++i) {
            const auto byte = static_cast<unsigned char>(text_[i]);
            if (byte == '\n') {
                ++line;
                column = 1;
            } else if ((byte & 0xC0) != 0x80) {  // not the continuation of a UTF-8 character
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    bool Deeper() {
        if (static_cast<int>(isObject_.size()) <= depthLimit_) return true;
        problem_ = "nested more than " + std::to_string(depthLimit_) + " levels deep";
        return false;
    }

    const std::string& text_;
    int depthLimit_;
    std::vector<bool> isObject_;
    std::vector<std::unordered_set<std::string>> keys_;
    std::string problem_;
};

}  // namespace

std::string ReadInputFile(const std::string& path, std::size_t limit) {
    // Not blocking on a pipe that no one writes; the file is checked after
    // it is open, so that it cannot be swapped in between.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) throw InputFileError("cannot read: " + SystemError(errno));
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) throw InputFileError("cannot read: " + SystemError(errno));
    if (S_ISDIR(status.st_mode)) throw InputFileError("cannot read: a folder, not a file");
    if (!S_ISREG(status.st_mode)) throw InputFileError("cannot read: not a regular file");
    const auto tooLarge = [&] {
        return InputFileError("cannot read: larger than " + std::to_string(limit) +
                              " bytes, more than any file of this kind holds");
    };
    if (static_cast<std::uintmax_t>(status.st_size) > limit) throw tooLarge();
    std::string content;
    content.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw InputFileError("cannot read: " + SystemError(errno));
        }
        if (got == 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
        // A file that grows while it is read is held to the same limit.
        if (content.size() > limit) throw tooLarge();
    }
    return content;
}

void CheckJsonInput(const std::string& text, int depthLimit) {
    StructureCheck check(text, depthLimit);
    if (!nlohmann::json::sax_parse(text, &check)) throw InputFileError(check.problem());
}

nlohmann::json ParseJsonInput(const std::string& text, int depthLimit) {
    CheckJsonInput(text, depthLimit);
    // Checked above: the text is JSON of bounded depth, so building the
    // document cannot fail or run deep.
    return nlohmann::json::parse(text);
}

}  // namespace dd::host
