#pragma once

// A record of HART-IP messages as a pcap file that Wireshark and tshark
// open: each message one UDP datagram in a raw IP packet (IPv4 or IPv6),
// stamped with the time it was recorded. The file is written when the
// capture ends, through a temporary file and a rename, so that a capture
// is there whole or not at all; a job that fails still leaves the record
// of what went on the wire up to its failure.

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "base/output_file.h"

namespace dd::links {

struct CaptureEndpoint {
    bool v6 = false;
    std::array<std::uint8_t, 16> address{};  // the first four bytes for IPv4
    std::uint16_t port = 0;

    static CaptureEndpoint V4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d, std::uint16_t port);
};

class PcapCapture {
public:
    // A problem with the path (a folder, a read-only file, no such folder)
    // is a LinkError here, before any message is recorded.
    explicit PcapCapture(std::string path);
    // Saves the file; a problem then goes to standard error on one line.
    ~PcapCapture();
    PcapCapture(const PcapCapture&) = delete;
    PcapCapture& operator=(const PcapCapture&) = delete;

    // Safe from any thread.
    void Record(const CaptureEndpoint& from, const CaptureEndpoint& to, std::span<const std::uint8_t> message);

    // Writes what is recorded so far; the problem when the file could not
    // be written.
    std::optional<std::string> Save();

private:
    std::mutex mutex_;
    std::string path_;
    OutputFile file_;
    std::string content_;
};

}  // namespace dd::links
