#pragma once

// The host's side of a HART modem on a serial port, as the primary master
// of the loop: each request goes out with its preambles (RTS keyed around
// it when the modem wants that), and the reply is read until its check
// byte. A reply that does not start within the reply time-out, or that
// breaks off, is asked for again a bounded number of times; a reply that
// is damaged every time is a LinkError, a device that stays silent every
// time an empty reply. Line noise before the preambles, the echo of a
// request, burst frames and replies that answer another command or address
// are passed over. A request that had to be sent again because the device
// stayed silent may still be answered for each copy: after its reply the
// line is listened to until it has been quiet for a reply time-out, and
// what comes is dropped, so that a late reply is never taken for the
// answer to the next request.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "hart/link.h"

namespace dd::links {

struct SerialOptions {
    std::string path;
    int preambles = 5;
    bool rts = false;  // key RTS while sending, for modems that need it
    // Time for the reply to start, and the longest pause inside a reply.
    std::chrono::milliseconds replyTimeout{500};
    std::chrono::milliseconds gapTimeout{100};
    int retries = 2;  // sends of a request after the first
    // Called when, after a repeated request, the link starts listening for
    // late replies to the earlier copies.
    std::function<void()> onDrainingLateReplies;
};

// "serial:PATH[?preambles=N&rts=1]"; a LinkError naming what is wrong
// otherwise. Preambles from 2 to 20.
SerialOptions ParseSerialAddress(const std::string& address);

class SerialLink final : public hart::Link {
public:
    // Opens and sets up the port; a LinkError when that fails.
    explicit SerialLink(SerialOptions options);
    ~SerialLink() override;
    SerialLink(const SerialLink&) = delete;
    SerialLink& operator=(const SerialLink&) = delete;

    std::vector<std::uint8_t> Exchange(std::span<const std::uint8_t> request) override;

private:
    class Line;
    std::unique_ptr<Line> line_;
};

}  // namespace dd::links
