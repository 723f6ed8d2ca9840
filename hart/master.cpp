/*
 * Sends a request over the link and resends the same encoded bytes while the device reports itself
 * busy or delayed. Transact encodes once, then counts, reports and checks each reply before it
 * looks at the response code. Ask builds on it and reduces a reply to its payload.
 */
#include "hart/master.h"

#include <thread>

#include "hart/hart_error.h"

namespace dd::hart {

bool IsBusyResponseCode(std::uint8_t code) { return code >= 32 && code <= 35; }

std::optional<Frame> Master::Transact(const Frame& request) {
    const auto bytes = EncodeFrame(request);
    for (int attempt = 0;; ++attempt) {
        auto reply = link_.Exchange(bytes);
        ++statistics_.transactions;
        // Counting and the callback come before decoding, so a silent or broken exchange is still
        // recorded.
        statistics_.bytes += bytes.size() + reply.size();
        if (onExchange) onExchange(bytes, reply);
        if (reply.empty()) return std::nullopt;
        Frame answer = DecodeFrame(reply);
        if (answer.type != FrameType::Reply || answer.command != request.command ||
            !answer.address.SameDevice(request.address)) {
            throw HartError("the reply does not answer this request");
        }
        // With busyRetries at 8 the request goes out at most nine times, with a pause between
        // sends.
        if (!IsBusyResponseCode(answer.data[0]) || attempt >= options_.busyRetries) return answer;
        if (options_.busyPause.count() > 0) std::this_thread::sleep_for(options_.busyPause);
    }
}

std::optional<std::vector<std::uint8_t>> Master::Ask(const Address& address, std::uint8_t command,
                                                     std::vector<std::uint8_t> data) {
    Frame request;
    request.address = address;
    request.command = command;
    request.data = std::move(data);
    const auto reply = Transact(request);
    if (!reply || reply->data[0] != 0) return std::nullopt;
    return std::vector<std::uint8_t>(reply->data.begin() + 2, reply->data.end());
}

}  // namespace dd::hart
