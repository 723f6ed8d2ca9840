#include "links/serial_link.h"

#include <sys/ioctl.h>
#include <termios.h>

#include <asio.hpp>
#include <optional>

#include "hart/frame_codec.h"
#include "hart/frame_scan.h"
#include "hart/hart_error.h"
#include "hart/hart_ip.h"
#include "links/serial_line.h"

namespace dd::links {
namespace {

using hart::LinkError;
using Clock = std::chrono::steady_clock;

constexpr int kFewestPreambles = 2;
constexpr int kMostPreambles = 20;
// The longest frame on the loop at 1200 baud, with room for a slow modem:
// a reply that goes on longer is noise.
constexpr auto kLongestReply = std::chrono::milliseconds(4000);

int ParsePreambles(const std::string& text, const std::string& address) {
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(text) < kFewestPreambles || std::stoi(text) > kMostPreambles) {
        throw LinkError("preambles in '" + address + "' must be a number from " + std::to_string(kFewestPreambles) +
                        " to " + std::to_string(kMostPreambles));
    }
    return std::stoi(text);
}

}  // namespace

SerialOptions ParseSerialAddress(const std::string& address) {
    const std::string scheme = "serial:";
    if (address.rfind(scheme, 0) != 0) throw LinkError("'" + address + "' is not a serial: address");
    std::string rest = address.substr(scheme.size());
    SerialOptions options;
    if (const auto query = rest.find('?'); query != std::string::npos) {
        std::string parameters = rest.substr(query + 1);
        rest.erase(query);
        while (!parameters.empty()) {
            const auto amp = parameters.find('&');
            const std::string parameter = parameters.substr(0, amp);
            parameters = amp == std::string::npos ? "" : parameters.substr(amp + 1);
            if (parameter.rfind("preambles=", 0) == 0) {
                options.preambles = ParsePreambles(parameter.substr(10), address);
            } else if (parameter == "rts=1" || parameter == "rts=0") {
                options.rts = parameter == "rts=1";
            } else {
                throw LinkError("unknown '" + parameter + "' in '" + address + "' (preambles=N or rts=0|1)");
            }
        }
    }
    if (rest.empty()) throw LinkError("no serial port in '" + address + "'");
    options.path = rest;
    return options;
}

// The port, a timer and the io_context that waits on both; everything runs
// on the caller's thread.
class SerialLink::Line {
public:
    explicit Line(SerialOptions options) : options_(std::move(options)), port_(io_), timer_(io_) {
        OpenHartLine(port_, options_.path);
        if (options_.rts) SetRts(false);
    }

    std::vector<std::uint8_t> Exchange(std::span<const std::uint8_t> request) {
        const auto frame = hart::ip::WithPreambles(hart::ip::WithoutPreambles(request), options_.preambles);
        const auto asked = hart::DecodeFrame(frame);
        std::string damage;
        bool unanswered = false;  // a copy went out that the device may still answer
        const int sends = 1 + options_.retries;
        for (int send = 0; send < sends; ++send) {
            ::tcflush(port_.native_handle(), TCIFLUSH);  // what is left of an earlier, broken reply
            Send(frame);
            bool silent = false;
            auto reply = ReadReply(asked, damage, silent);
            if (reply) {
                if (unanswered) DrainLateReplies();
                return std::move(*reply);
            }
            unanswered = unanswered || silent;
        }
        if (damage.empty()) return {};  // silent every time: no device at that address
        throw LinkError("damaged HART reply on " + options_.path + " after " + std::to_string(sends) +
                        (sends == 1 ? " try: " : " tries: ") + damage);
    }

private:
    void SetRts(bool on) {
        int bits = TIOCM_RTS;
        if (::ioctl(port_.native_handle(), on ? TIOCMBIS : TIOCMBIC, &bits) != 0) {
            throw LinkError("cannot key RTS on " + options_.path + ": " +
                            std::error_code(errno, std::generic_category()).message());
        }
    }

    void Send(const std::vector<std::uint8_t>& frame) {
        if (options_.rts) SetRts(true);
        asio::error_code error;
        asio::write(port_, asio::buffer(frame), error);
        if (!error && options_.rts) {
            ::tcdrain(port_.native_handle());  // the last stop bit is out before the carrier drops
            SetRts(false);
        }
        if (error) throw LinkError("cannot write to serial port " + options_.path + ": " + error.message());
    }

    // The reply frame to `asked`; none when the device stayed silent (then
    // `silent` is set) or the reply was damaged (then `damage` says how).
    std::optional<std::vector<std::uint8_t>> ReadReply(const hart::Frame& asked, std::string& damage, bool& silent) {
        std::vector<std::uint8_t> heard;
        auto replyDue = Clock::now() + options_.replyTimeout;
        const auto giveUp = Clock::now() + options_.replyTimeout + kLongestReply;
        for (;;) {
            const auto now = Clock::now();
            if (now >= giveUp) {
                damage = "no end to the reply (" + std::to_string(heard.size()) + " bytes of noise)";
                return std::nullopt;
            }
            const auto wait = heard.empty() ? std::chrono::duration_cast<std::chrono::milliseconds>(replyDue - now)
                                            : options_.gapTimeout;
            const std::size_t got = ReadWithin(wait);
            if (got == 0) {
                if (heard.empty()) {
                    silent = true;
                    return std::nullopt;
                }
                damage = hart::ScanForFrame(heard).outcome == hart::FrameScan::Outcome::Incomplete
                             ? "the reply broke off after " + std::to_string(heard.size()) + " bytes"
                             : "noise on the line (" + std::to_string(heard.size()) + " bytes, no frame)";
                return std::nullopt;
            }
            heard.insert(heard.end(), inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(got));
            for (auto scan = hart::ScanForFrame(heard); scan.outcome == hart::FrameScan::Outcome::Whole;
                 scan = hart::ScanForFrame(heard)) {
                std::vector<std::uint8_t> frame(heard.begin() + static_cast<std::ptrdiff_t>(scan.start),
                                                heard.begin() + static_cast<std::ptrdiff_t>(scan.end));
                hart::Frame decoded;
                try {
                    decoded = hart::DecodeFrame(frame);
                } catch (const hart::HartError& error) {
                    damage = error.what();
                    return std::nullopt;
                }
                if (decoded.type == hart::FrameType::Reply && decoded.command == asked.command &&
                    decoded.address.SameDevice(asked.address)) {
                    return frame;
                }
                // The echo of a request, a burst frame or a late reply to
                // another request: the reply is still to come.
                heard.erase(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(scan.end));
                replyDue = Clock::now() + options_.replyTimeout;
            }
        }
    }

    // Listens until the line has been quiet for a reply time-out and drops
    // what it hears: the late replies to the earlier copies of a request.
    void DrainLateReplies() {
        if (options_.onDrainingLateReplies) options_.onDrainingLateReplies();
        const auto giveUp = Clock::now() + options_.replyTimeout + kLongestReply;
        while (Clock::now() < giveUp && ReadWithin(options_.replyTimeout) > 0) {
        }
    }

    // Bytes read into the inbox within `wait`; zero when none came.
    std::size_t ReadWithin(std::chrono::milliseconds wait) {
        std::size_t got = 0;
        asio::error_code readError;
        port_.async_read_some(asio::buffer(inbox_), [&](const asio::error_code& error, std::size_t size) {
            readError = error;
            got = size;
            timer_.cancel();
        });
        timer_.expires_after(std::max(wait, std::chrono::milliseconds(0)));
        timer_.async_wait([this](const asio::error_code& error) {
            if (!error) port_.cancel();
        });
        io_.restart();
        io_.run();
        if (readError && readError != asio::error::operation_aborted) {
            throw LinkError("cannot read from serial port " + options_.path + ": " + readError.message());
        }
        return got;
    }

    SerialOptions options_;
    asio::io_context io_;
    asio::serial_port port_;
    asio::steady_timer timer_;
    std::array<std::uint8_t, 512> inbox_{};
};

SerialLink::SerialLink(SerialOptions options) : line_(std::make_unique<Line>(std::move(options))) {}

SerialLink::~SerialLink() = default;

std::vector<std::uint8_t> SerialLink::Exchange(std::span<const std::uint8_t> request) {
    return line_->Exchange(request);
}

}  // namespace dd::links
