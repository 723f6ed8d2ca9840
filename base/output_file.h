#pragma once

// Replacing a file that a user names for output (a data set, the server
// registry) without harm to what is there:
//   - a symbolic link is followed, and the file it leads to is replaced;
//   - what is there must be a regular file the user may write: a device, a
//     folder, a pipe or a read-only file is refused, not replaced;
//   - the new file keeps the mode of the one it replaces (a new file gets
//     the mode the umask leaves of 0666);
//   - the content goes into a temporary file beside the target, is flushed
//     to disk and renamed over it, so that an interrupted write leaves the
//     old file as it was and no reader ever sees half of it.
// Check() answers before any work is done whether Write() can succeed.
// Shared by the component (its registry) and the hosts; standard library
// and POSIX only.

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace dd {

class OutputFile {
public:
    explicit OutputFile(std::string path) : path_(std::move(path)) {}

    // Where the content would land, or why it cannot (one line, naming the
    // path as given).
    std::optional<std::string> Check() {
        const auto problem = Resolve();
        if (problem) return path_ + ": " + *problem;
        return std::nullopt;
    }

    // Replaces the target with `content`; the problem when it could not
    // (then the target is as it was and no temporary file is left).
    std::optional<std::string> Write(const std::string& content) {
        if (auto problem = Check()) return problem;
        const auto folder = target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
        std::string temporary;
        int fd = -1;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temporary = (folder / TemporaryName(::getpid(), attempt)).string();
            // The umask applies to 0666, as it would for a new file.
            fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) break;
        }
        if (fd < 0) return path_ + ": cannot write in " + folder.string() + ": " + std::strerror(errno);
        const auto fail = [&](const char* what) {
            const std::string reason = std::strerror(errno);
            ::close(fd);
            ::unlink(temporary.c_str());
            return path_ + ": " + what + ": " + reason;
        };
        if (mode_ && ::fchmod(fd, *mode_) != 0) return fail("cannot keep the file's mode");
        for (std::size_t written = 0; written < content.size();) {
            const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return fail("cannot write");
            written += static_cast<std::size_t>(n);
        }
        if (::fsync(fd) != 0) return fail("cannot write");
        if (::close(fd) != 0) {
            const std::string reason = std::strerror(errno);
            ::unlink(temporary.c_str());
            return path_ + ": cannot write: " + reason;
        }
        if (::rename(temporary.c_str(), target_.c_str()) != 0) {
            const std::string reason = std::strerror(errno);
            ::unlink(temporary.c_str());
            return path_ + ": cannot replace: " + reason;
        }
        return std::nullopt;
    }

    // The file that is written: the path with its symbolic links followed.
    const std::filesystem::path& target() const { return target_; }

    // The name of the temporary file that the process `pid` writes in its
    // `attempt`-th try, beside the target. A writer that is killed leaves
    // it behind; the name says whose it was, so that it can be told apart
    // from anything else in the folder and removed once its writer is gone.
    static std::string TemporaryName(long pid, int attempt) {
        return std::string(kTemporaryPrefix) + std::to_string(pid) + "-" + std::to_string(attempt) + kTemporarySuffix;
    }

    // The process that wrote the temporary file of that name; none for a
    // name that is not one of Write's temporary files.
    static std::optional<long> TemporaryWriter(const std::string& name) {
        const std::string prefix = kTemporaryPrefix;
        const std::string suffix = kTemporarySuffix;
        if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            return std::nullopt;
        }
        const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        const auto dash = middle.find('-');
        const auto digits = [](const std::string& text) {
            return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
        };
        if (dash == std::string::npos || !digits(middle.substr(0, dash)) || !digits(middle.substr(dash + 1))) {
            return std::nullopt;
        }
        return std::stol(middle.substr(0, dash));
    }

private:
    static constexpr const char* kTemporaryPrefix = ".dd-output-";
    static constexpr const char* kTemporarySuffix = ".tmp";

    std::optional<std::string> Resolve() {
        namespace fs = std::filesystem;
        if (path_.empty()) return std::string("no file name");
        fs::path target = path_;
        // Follows the links to the end, as opening the path for writing would.
        for (int hops = 0;; ++hops) {
            struct stat link {};
            if (::lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
            if (hops == 40) return std::string("too many levels of symbolic links");
            std::error_code error;
            const fs::path next = fs::read_symlink(target, error);
            if (error) return "cannot follow the link: " + error.message();
            target = next.is_absolute() ? next : target.parent_path() / next;
        }
        const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
        const std::string name = target.filename().string();
        if (name.empty() || name == "." || name == "..") return std::string("not a file name");
        const long nameLimit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
        if (nameLimit > 0 && name.size() > static_cast<std::size_t>(nameLimit)) {
            return "the name is longer than the " + std::to_string(nameLimit) + " characters a file name may have";
        }
        struct stat folderStatus {};
        if (::stat(folder.c_str(), &folderStatus) != 0) return "no folder " + folder.string();
        if (!S_ISDIR(folderStatus.st_mode)) return folder.string() + " is not a folder";
        if (::access(folder.c_str(), W_OK | X_OK) != 0) return "the folder " + folder.string() + " is not writable";
        struct stat status {};
        mode_.reset();
        if (::stat(target.c_str(), &status) == 0) {
            if (S_ISDIR(status.st_mode)) return std::string("a folder, not a file");
            if (!S_ISREG(status.st_mode)) return std::string("not a regular file; only regular files are replaced");
            // A file without any write permission is refused even where
            // the user could override that (as root).
            const bool readOnly = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
            if (readOnly || ::access(target.c_str(), W_OK) != 0) return std::string("the file is not writable");
            mode_ = status.st_mode & 07777;
        } else if (errno != ENOENT) {
            return std::string("cannot look at the file: ") + std::strerror(errno);
        }
        target_ = target;
        return std::nullopt;
    }

    std::string path_;
    std::filesystem::path target_;
    std::optional<mode_t> mode_;
};

}  // namespace dd
