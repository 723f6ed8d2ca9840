#pragma once

// The master's side of the HART data link layer over any link: encodes a
// request frame, exchanges it, checks that the reply answers it, and sends
// it again while the device answers busy or with a delayed response, a
// bounded number of times. Counts every exchange's bytes and their time on
// a real loop.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "hart/frame_codec.h"
#include "hart/link.h"

namespace dd::hart {

struct WireStatistics {
    int transactions = 0;
    std::size_t bytes = 0;  // request and reply frames, preambles included
    double Seconds() const { return static_cast<double>(bytes) * kSecondsPerByte; }
};

struct MasterOptions {
    // Sends of one request after the first while the device answers busy
    // (32) or with a delayed response (33, 34, 35).
    int busyRetries = 8;
    std::chrono::milliseconds busyPause{50};
};

class Master {
public:
    explicit Master(Link& link, MasterOptions options = {}) : link_(link), options_(options) {}

    // The reply that answers `request`; none when the device stays silent.
    // A HartError for a broken reply or one that answers another request,
    // a LinkError from the link. A reply still busy after the last retry is
    // returned as it is.
    std::optional<Frame> Transact(const Frame& request);

    // The data after the two status bytes of the reply of the device at
    // `address` to `command`; none when it stays silent or answers with
    // anything but success. Errors as Transact.
    std::optional<std::vector<std::uint8_t>> Ask(const Address& address, std::uint8_t command,
                                                 std::vector<std::uint8_t> data = {});

    // Called with each exchange as it went on the wire, before the reply
    // is checked; the reply is empty when the device stayed silent.
    std::function<void(const std::vector<std::uint8_t>& request, const std::vector<std::uint8_t>& reply)> onExchange;

    const WireStatistics& statistics() const { return statistics_; }
    Link& link() { return link_; }

private:
    Link& link_;
    MasterOptions options_;
    WireStatistics statistics_;
};

// Response codes after which a master sends the same request again: busy
// and the three delayed-response codes.
bool IsBusyResponseCode(std::uint8_t code);

}  // namespace dd::hart
