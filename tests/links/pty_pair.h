#pragma once

// A pty pair standing in for a serial line: the link opens the path of one
// end, the test holds the other. A pty ignores baud rate and parity and
// carries the bytes at once.

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace dd::testing {

class PtyPair {
public:
    PtyPair() {
        char name[256] = {};
        if (::openpty(&far_, &near_, name, nullptr, nullptr) != 0) return;
        termios raw{};
        ::tcgetattr(near_, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(near_, TCSANOW, &raw);
        path_ = name;
    }
    ~PtyPair() {
        if (far_ >= 0) ::close(far_);
        if (near_ >= 0) ::close(near_);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // The end a link opens by its path.
    const std::string& path() const { return path_; }
    // The other end, for the test's own device.
    int far() const { return far_; }

private:
    int far_ = -1;
    int near_ = -1;  // kept open so that the far end reads no end of file between links
    std::string path_;
};

}  // namespace dd::testing
