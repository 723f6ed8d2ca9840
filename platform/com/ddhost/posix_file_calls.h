#pragma once

// The few POSIX file calls of the host's file handling (data set files,
// input files), answered by the platform's C runtime for the Windows build.
// Included ahead of every source of that build; nothing else is changed.
// Windows has no symbolic links to follow here, no file modes to keep and no
// blocking pipes to avoid; a file is replaced by MoveFileEx, as
// std::filesystem::rename does.

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <system_error>

// Every open of ours passes O_CLOEXEC; here it also opens the file in binary
// mode, so that "\n" stays one byte and a file reads as it is, as on Linux
// (the C runtime's default would be text mode).
#ifndef O_CLOEXEC
#define O_CLOEXEC (_O_NOINHERIT | _O_BINARY)
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef S_ISLNK
#define S_ISLNK(mode) 0
#endif
#ifndef _PC_NAME_MAX
#define _PC_NAME_MAX 3
#endif

inline int fsync(int fd) { return _commit(fd); }
inline int fchmod(int, mode_t) { return 0; }
inline long pathconf(const wchar_t*, int) { return 255; }

inline std::tm* gmtime_r(const std::time_t* time, std::tm* out) { return gmtime_s(out, time) == 0 ? out : nullptr; }

inline int stat(const wchar_t* path, struct stat* status) {
    return ::stat(std::filesystem::path(path).string().c_str(), status);
}
inline int lstat(const wchar_t* path, struct stat* status) { return stat(path, status); }
// Execute permission has no meaning for a folder here.
inline int access(const wchar_t* path, int mode) {
    return ::_access(std::filesystem::path(path).string().c_str(), mode & ~X_OK);
}
inline int rename(const char* from, const wchar_t* to) {
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from), std::filesystem::path(to), error);
    if (!error) return 0;
    errno = error.value();
    return -1;
}
