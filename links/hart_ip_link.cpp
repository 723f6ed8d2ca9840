#include "links/hart_ip_link.h"

#include <asio.hpp>
#include <deque>
#include <map>
#include <future>
#include <optional>
#include <thread>

#include "base/ip_endpoint.h"
#include "hart/hart_ip.h"
#include "links/host_address.h"

namespace dd::links {
namespace {

using asio::ip::tcp;
using asio::ip::udp;
using hart::LinkError;
namespace ip = hart::ip;

constexpr std::uint32_t kLongestInactivity = 24u * 3600u * 1000u;

}  // namespace

HartIpOptions ParseHartIpAddress(const std::string& address) {
    const std::string scheme = "hart-ip://";
    if (address.rfind(scheme, 0) != 0) throw LinkError("'" + address + "' is not a hart-ip:// address");
    std::string rest = address.substr(scheme.size());
    HartIpOptions options;
    if (const auto query = rest.find('?'); query != std::string::npos) {
        const std::string parameter = rest.substr(query + 1);
        rest.erase(query);
        if (parameter == "transport=udp") {
            options.transport = IpTransport::Udp;
        } else if (parameter == "transport=tcp") {
            options.transport = IpTransport::Tcp;
        } else {
            throw LinkError("unknown '" + parameter + "' in '" + address + "' (transport=udp or transport=tcp)");
        }
    }
    const hart::EndpointForm form{options.port, 1};
    try {
        const auto endpoint = hart::ParseIpEndpoint(rest, form);
        options.host = endpoint.host;
        options.port = endpoint.port;
    } catch (const hart::EndpointError& error) {
        throw LinkError("malformed address '" + address + "': " + error.problem() +
                        "; expected hart-ip://HOST[:PORT][?transport=udp|tcp] (" + hart::EndpointFormText(form) + ")");
    }
    return options;
}

// Everything on the wire happens on one thread of its own: the replies, the
// reply time-outs and the Keep-Alives of an idle session. Callers hand it a
// request and wait for the outcome; up to requestsInFlight of them are on
// the wire at once, each known by its sequence number, and the rest wait
// their turn in order.
class HartIpLink::Session {
public:
    explicit Session(HartIpOptions options)
        : options_(std::move(options)),
          peer_(hart::HostInAddress(options_.host) + ":" + std::to_string(options_.port) +
                (options_.transport == IpTransport::Tcp ? " (TCP)" : " (UDP)")),
          work_(asio::make_work_guard(io_)),
          udp_(io_),
          tcp_(io_),
          idleTimer_(io_) {
        Connect();
        Receive();  // the one receive loop of this session, for as long as the socket is open
        thread_ = std::thread([this] { io_.run(); });
        try {
            Open();
        } catch (...) {
            Stop();
            throw;
        }
    }

    ~Session() {
        try {
            Call(ip::MessageId::SessionClose, {});
        } catch (const std::exception&) {
            // the session is gone either way
        }
        Stop();
    }

    ip::Message Call(ip::MessageId id, std::vector<std::uint8_t> body) {
        std::promise<ip::Message> promise;
        auto outcome = promise.get_future();
        asio::post(io_, [this, id, &body, &promise] { Enqueue({id, std::move(body), &promise}); });
        return outcome.get();
    }

    std::chrono::milliseconds granted() const { return granted_; }
    const std::string& peer() const { return peer_; }

private:
    struct Job {
        ip::MessageId id;
        std::vector<std::uint8_t> body;
        std::promise<ip::Message>* promise;  // none for the link's own Keep-Alive
    };

    // A request on the wire, waiting for the reply with its sequence number.
    struct Sent {
        explicit Sent(asio::io_context& io) : replyTimer(io) {}
        std::optional<Job> job;
        // Shared with a write still under way when the reply has come.
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        int sendsLeft = 0;
        asio::steady_timer replyTimer;
    };

    void Connect() {
        try {
            if (options_.transport == IpTransport::Udp) {
                const udp::endpoint peer(asio::ip::make_address(ResolveHost(options_.host)), options_.port);
                udp_.open(peer.protocol());
                udp_.connect(peer);
            } else {
                tcp::resolver resolver(io_);
                const auto endpoints = resolver.resolve(options_.host, std::to_string(options_.port));
                asio::connect(tcp_, endpoints);
                tcp_.set_option(tcp::no_delay(true));
            }
            if (options_.capture) {
                here_ = options_.transport == IpTransport::Udp ? Captured(udp_.local_endpoint())
                                                               : Captured(tcp_.local_endpoint());
                there_ = options_.transport == IpTransport::Udp ? Captured(udp_.remote_endpoint())
                                                                : Captured(tcp_.remote_endpoint());
            }
        } catch (const std::system_error& error) {
            throw LinkError("cannot reach " + peer_ + ": " + error.code().message());
        }
    }

    void Open() {
        const auto asked =
            static_cast<std::uint32_t>(std::min<std::int64_t>(options_.inactivityClose.count(), kLongestInactivity));
        const auto reply = Call(ip::MessageId::SessionInitiate, ip::SessionInitiateBody(true, asked));
        if (reply.status != ip::status::kSuccess && reply.status != ip::status::kSetToNearestValue) {
            throw LinkError(peer_ + " refused the HART-IP session: " + ip::StatusText(reply.status));
        }
        granted_ = options_.inactivityClose;
        if (const auto granted = ip::ReadSessionInitiate(reply.body); granted && granted->inactivityMilliseconds > 0) {
            granted_ = std::chrono::milliseconds(granted->inactivityMilliseconds);
        }
        asio::post(io_, [this] { ArmIdleTimer(); });
    }

    void Stop() {
        asio::post(io_, [this] {
            asio::error_code ignored;
            for (auto& [sequence, sent] : sent_) sent.replyTimer.cancel();
            idleTimer_.cancel();
            udp_.close(ignored);
            tcp_.close(ignored);
            work_.reset();
        });
        if (thread_.joinable()) thread_.join();
    }

    // On the wire thread from here on.

    std::size_t Room() const { return static_cast<std::size_t>(std::max(1, options_.requestsInFlight)); }

    void Enqueue(Job job) {
        if (!failure_.empty()) {
            Finish(job, std::nullopt);
            return;
        }
        queue_.push_back(std::move(job));
        if (sent_.size() < Room()) {
            Next();
        } else if (options_.onQueued) {
            options_.onQueued(queue_.size());
        }
    }

    // Puts waiting requests on the wire while there is room.
    void Next() {
        while (!queue_.empty() && sent_.size() < Room() && failure_.empty()) {
            do {
                ++sequence_;
            } while (sent_.count(sequence_));
            auto& sent = sent_.try_emplace(sequence_, io_).first->second;
            sent.job = std::move(queue_.front());
            queue_.pop_front();
            ip::Message request;
            request.type = ip::MessageType::Request;
            request.id = static_cast<std::uint8_t>(sent.job->id);
            request.sequence = sequence_;
            request.body = std::move(sent.job->body);
            sent.bytes = std::make_shared<const std::vector<std::uint8_t>>(ip::EncodeMessage(request));
            sent.sendsLeft = options_.transport == IpTransport::Udp ? 1 + options_.retries : 1;
            Send(sequence_);
        }
        if (queue_.empty() && sent_.empty()) ArmIdleTimer();
    }

    template <typename AsioEndpoint>
    static CaptureEndpoint Captured(const AsioEndpoint& endpoint) {
        CaptureEndpoint captured;
        captured.port = endpoint.port();
        if (endpoint.address().is_v6()) {
            captured.v6 = true;
            captured.address = endpoint.address().to_v6().to_bytes();
        } else {
            const auto bytes = endpoint.address().to_v4().to_bytes();
            std::copy(bytes.begin(), bytes.end(), captured.address.begin());
        }
        return captured;
    }

    void Send(std::uint16_t sequence) {
        auto& sent = sent_.at(sequence);
        --sent.sendsLeft;
        if (options_.capture) options_.capture->Record(here_, there_, *sent.bytes);
        Write(sent.bytes);
        sent.replyTimer.expires_after(options_.replyTimeout);
        sent.replyTimer.async_wait([this, sequence](const asio::error_code& error) {
            const auto waiting = sent_.find(sequence);
            if (error || waiting == sent_.end()) return;
            if (waiting->second.sendsLeft > 0) {
                Send(sequence);
                return;
            }
            const int sends = options_.transport == IpTransport::Udp ? 1 + options_.retries : 1;
            Complete(sequence, std::nullopt,
                     "no HART-IP reply from " + peer_ + " after " + std::to_string(sends) +
                         (sends == 1 ? " try" : " tries"));
        });
    }

    // A datagram goes out whole; on TCP one message is written after the
    // other, so that two requests on the wire never mix in the stream.
    void Write(std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
        if (options_.transport == IpTransport::Udp) {
            udp_.async_send(asio::buffer(*bytes), [this, bytes](const asio::error_code& error, std::size_t) {
                if (error && error != asio::error::operation_aborted) Fail("cannot send to " + peer_ + ": " + error.message());
            });
            return;
        }
        outbox_.push_back(std::move(bytes));
        if (outbox_.size() == 1) WriteFirst();
    }

    void WriteFirst() {
        asio::async_write(tcp_, asio::buffer(*outbox_.front()), [this](const asio::error_code& error, std::size_t) {
            outbox_.pop_front();
            if (error && error != asio::error::operation_aborted) {
                Fail("cannot send to " + peer_ + ": " + error.message());
            }
            if (error) {
                outbox_.clear();
                return;
            }
            if (!outbox_.empty()) WriteFirst();
        });
    }

    // The session's only reader: started once when the socket connects and
    // started again by nothing but its own completion, so that at most one
    // read is outstanding on the socket whatever the replies and jobs do.
    void Receive() {
        if (options_.transport == IpTransport::Udp) {
            udp_.async_receive(asio::buffer(inbox_), [this](const asio::error_code& error, std::size_t size) {
                if (error == asio::error::operation_aborted || !udp_.is_open()) return;
                // A port that refuses (ICMP) shows up here; the reply
                // time-out reports the missing device.
                if (error && error != asio::error::connection_refused) {
                    Fail("cannot receive from " + peer_ + ": " + error.message());
                    return;
                }
                if (!error) OnMessage(std::span(inbox_).first(size));
                Receive();
            });
            return;
        }
        asio::async_read(
            tcp_, asio::buffer(inbox_.data(), ip::kHeaderSize), [this](const asio::error_code& error, std::size_t) {
                if (error) return ClosedByPeer(error);
                const std::size_t length = *ip::AnnouncedLength(std::span(inbox_).first(ip::kHeaderSize));
                if (length < ip::kHeaderSize || length > inbox_.size()) {
                    Fail("malformed HART-IP message from " + peer_ + ": byte count " + std::to_string(length));
                    return;
                }
                asio::async_read(tcp_, asio::buffer(inbox_.data() + ip::kHeaderSize, length - ip::kHeaderSize),
                                 [this, length](const asio::error_code& bodyError, std::size_t) {
                                     if (bodyError) return ClosedByPeer(bodyError);
                                     OnMessage(std::span(inbox_).first(length));
                                     if (failure_.empty()) Receive();
                                 });
            });
    }

    void ClosedByPeer(const asio::error_code& error) {
        if (error == asio::error::operation_aborted) return;
        Fail(error == asio::error::eof ? peer_ + " closed the HART-IP connection"
                                       : "connection to " + peer_ + " lost: " + error.message());
    }

    void OnMessage(std::span<const std::uint8_t> bytes) {
        if (options_.capture) options_.capture->Record(there_, here_, bytes);
        const auto decoded = ip::DecodeMessage(bytes);
        if (sent_.empty()) return;  // nothing asked: a late answer to a request that was sent again
        if (!decoded.message) {
            // The request it answers: by the header's sequence number, or
            // the only one on the wire.
            auto answered = decoded.header ? sent_.find(decoded.header->sequence) : sent_.end();
            if (answered == sent_.end() && sent_.size() == 1) answered = sent_.begin();
            if (answered == sent_.end()) return;
            Complete(answered->first, std::nullopt, "malformed HART-IP message from " + peer_ + ": " + decoded.problem);
            return;
        }
        const auto& message = *decoded.message;
        // A published (burst) message answers nothing, whatever its sequence number.
        if (message.type == ip::MessageType::Publish) return;
        const auto answered = sent_.find(message.sequence);
        if (answered == sent_.end()) return;  // the answer to an earlier request
        if (message.type == ip::MessageType::Error || message.type == ip::MessageType::Nak) {
            Complete(message.sequence, std::nullopt, peer_ + " answered with a HART-IP error: " + ip::ErrorText(message));
            return;
        }
        if (message.type != ip::MessageType::Response || !message.Is(answered->second.job->id)) {
            Complete(message.sequence, std::nullopt,
                     "unexpected HART-IP message from " + peer_ + " (type " +
                         std::to_string(static_cast<int>(message.type)) + ", id " + std::to_string(message.id) + ")");
            return;
        }
        Complete(message.sequence, message, {});
    }

    void Complete(std::uint16_t sequence, std::optional<ip::Message> reply, const std::string& error) {
        const auto done = sent_.find(sequence);
        Job job = std::move(*done->second.job);
        sent_.erase(done);  // its reply timer goes with it
        if (!reply) {
            if (job.promise) job.promise->set_exception(std::make_exception_ptr(LinkError(error)));
        } else {
            Finish(job, std::move(reply));
        }
        Next();
    }

    void Finish(Job& job, std::optional<ip::Message> reply) {
        if (!job.promise) return;
        if (reply) {
            job.promise->set_value(std::move(*reply));
        } else {
            job.promise->set_exception(std::make_exception_ptr(LinkError(failure_)));
        }
    }

    // The link is broken for good: everyone waiting hears why.
    void Fail(const std::string& why) {
        if (!failure_.empty()) return;
        failure_ = why;
        idleTimer_.cancel();
        for (auto& [sequence, sent] : sent_) Finish(*sent.job, std::nullopt);
        sent_.clear();
        for (auto& job : queue_) Finish(job, std::nullopt);
        queue_.clear();
    }

    void ArmIdleTimer() {
        if (!failure_.empty() || granted_.count() == 0) return;
        idleTimer_.expires_after(granted_ / 3);
        idleTimer_.async_wait([this](const asio::error_code& error) {
            if (error || !sent_.empty() || !failure_.empty()) return;
            Enqueue({ip::MessageId::KeepAlive, {}, nullptr});
        });
    }

    HartIpOptions options_;
    std::string peer_;
    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    udp::socket udp_;
    tcp::socket tcp_;
    asio::steady_timer idleTimer_;
    std::thread thread_;
    std::array<std::uint8_t, ip::kLargestMessage> inbox_{};
    std::deque<Job> queue_;
    std::map<std::uint16_t, Sent> sent_;  // by sequence number
    std::deque<std::shared_ptr<const std::vector<std::uint8_t>>> outbox_;  // TCP: the first is being written
    std::uint16_t sequence_ = 0;
    std::string failure_;
    std::chrono::milliseconds granted_{0};
    CaptureEndpoint here_;
    CaptureEndpoint there_;
};

HartIpLink::HartIpLink(HartIpOptions options) : session_(std::make_unique<Session>(std::move(options))) {}

HartIpLink::~HartIpLink() = default;

std::chrono::milliseconds HartIpLink::inactivityClose() const { return session_->granted(); }

std::vector<std::uint8_t> HartIpLink::Exchange(std::span<const std::uint8_t> request) {
    const auto reply = session_->Call(ip::MessageId::TokenPassingPdu, ip::WithoutPreambles(request));
    if (reply.status != ip::status::kSuccess) {
        throw LinkError(session_->peer() + " answered the HART frame with HART-IP status " +
                        std::to_string(reply.status) + " (" + ip::StatusText(reply.status) + ")");
    }
    if (reply.body.empty()) return {};
    return ip::WithPreambles(reply.body);
}

}  // namespace dd::links
