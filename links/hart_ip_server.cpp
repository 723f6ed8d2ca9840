#include "links/hart_ip_server.h"

#include <algorithm>
#include <array>

namespace dd::links {
namespace {

using asio::ip::tcp;
using asio::ip::udp;
namespace ip = hart::ip;

ip::Message AnswerTo(const ip::Message& request, std::uint8_t status, std::vector<std::uint8_t> body = {}) {
    ip::Message answer;
    answer.type = ip::MessageType::Response;
    answer.id = request.id;
    answer.sequence = request.sequence;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
}

}  // namespace

class HartIpServer::Impl {
public:
    Impl(asio::io_context& io, HartIpServerOptions options, Device device)
        : io_(io), options_(std::move(options)), device_(std::move(device)), udp_(io), acceptor_(io) {
        const auto address = asio::ip::make_address(options_.address);
        // UDP and TCP on one port: with port 0 the UDP socket picks one and
        // TCP follows; should TCP find it taken, both try again.
        for (int attempt = 0;; ++attempt) {
            udp_ = udp::socket(io_, udp::endpoint(address, options_.port));
            const auto port = udp_.local_endpoint().port();
            try {
                acceptor_ = tcp::acceptor(io_);
                acceptor_.open(address.is_v6() ? tcp::v6() : tcp::v4());
                acceptor_.set_option(tcp::acceptor::reuse_address(true));
                acceptor_.bind(tcp::endpoint(address, port));
                acceptor_.listen();
                break;
            } catch (const std::system_error&) {
                if (options_.port != 0 || attempt >= 20) throw;
                udp_.close();
            }
        }
        ReceiveDatagram();
        Accept();
    }

    std::uint16_t port() const { return udp_.local_endpoint().port(); }
    std::size_t openSessions() const { return sessions_.size(); }

    void Stop() {
        asio::error_code ignored;
        udp_.close(ignored);
        acceptor_.close(ignored);
        for (auto& [key, session] : sessions_) {
            session->timer.cancel();
            if (session->connection) session->connection->close(ignored);
        }
        sessions_.clear();
    }

private:
    // One session: a UDP peer or a TCP connection. Keyed by the peer's
    // endpoint for UDP and by the connection for TCP.
    struct Session {
        explicit Session(asio::io_context& io) : timer(io) {}
        asio::steady_timer timer;
        std::chrono::milliseconds inactivity{0};
        std::shared_ptr<tcp::socket> connection;  // TCP only
    };
    using Key = std::string;

    static Key UdpKey(const udp::endpoint& peer) {
        return "udp " + peer.address().to_string() + " " + std::to_string(peer.port());
    }
    static Key TcpKey(const tcp::socket& connection) {
        return "tcp " + std::to_string(reinterpret_cast<std::uintptr_t>(&connection));
    }

    // The answer to one message; none when it is dropped.
    std::optional<ip::Message> Answer(const Key& key, std::span<const std::uint8_t> bytes,
                                      const std::shared_ptr<tcp::socket>& connection, bool& closeAfter) {
        const auto decoded = ip::DecodeMessage(bytes);
        if (!decoded.header) return std::nullopt;  // not even a header to answer
        if (!decoded.message) {
            if (decoded.header->type != ip::MessageType::Request) return std::nullopt;
            return AnswerTo(*decoded.header, decoded.answerStatus);
        }
        const auto& request = *decoded.message;
        if (request.type != ip::MessageType::Request) return std::nullopt;
        const auto session = sessions_.find(key);
        if (request.Is(ip::MessageId::SessionInitiate)) {
            return Initiate(key, request, session != sessions_.end(), connection);
        }
        if (session == sessions_.end()) return std::nullopt;  // no session: nothing to answer to
        Touch(*session->second, key);
        if (request.Is(ip::MessageId::SessionClose)) {
            closeAfter = true;
            return AnswerTo(request, ip::status::kSuccess);
        }
        if (request.Is(ip::MessageId::KeepAlive)) return AnswerTo(request, ip::status::kSuccess);
        if (request.Is(ip::MessageId::TokenPassingPdu)) {
            if (request.body.empty()) return AnswerTo(request, ip::status::kTooFewDataBytes);
            const auto reply = device_(ip::WithPreambles(request.body));
            return AnswerTo(request, ip::status::kSuccess,
                            reply.empty() ? std::vector<std::uint8_t>{} : ip::WithoutPreambles(reply));
        }
        return AnswerTo(request, ip::status::kNotImplemented);
    }

    ip::Message Initiate(const Key& key, const ip::Message& request, bool open,
                         const std::shared_ptr<tcp::socket>& connection) {
        if (open) return AnswerTo(request, ip::status::kSessionAlreadyOpen);
        std::uint8_t masterType = 0;
        const auto asked = ip::ReadSessionInitiate(request.body, &masterType);
        if (!asked) return AnswerTo(request, ip::status::kTooFewDataBytes);
        if (masterType > 1) return AnswerTo(request, ip::status::kInvalidSelection);
        if (sessions_.size() >= options_.sessions) return AnswerTo(request, ip::status::kAllSessionsInUse);
        const auto wanted = std::chrono::milliseconds(asked->inactivityMilliseconds);
        const auto granted = std::clamp(wanted, options_.shortestInactivity, options_.longestInactivity);
        auto session = std::make_unique<Session>(io_);
        session->inactivity = granted;
        session->connection = connection;
        auto& added = *sessions_.emplace(key, std::move(session)).first->second;
        Touch(added, key);
        return AnswerTo(request, granted == wanted ? ip::status::kSuccess : ip::status::kSetToNearestValue,
                        ip::SessionInitiateBody(asked->primaryMaster, static_cast<std::uint32_t>(granted.count())));
    }

    void Touch(Session& session, const Key& key) {
        session.timer.expires_after(session.inactivity);
        session.timer.async_wait([this, key](const asio::error_code& error) {
            if (!error) Close(key);
        });
    }

    void Close(const Key& key) {
        const auto session = sessions_.find(key);
        if (session == sessions_.end()) return;
        asio::error_code ignored;
        session->second->timer.cancel();
        if (session->second->connection) session->second->connection->close(ignored);
        sessions_.erase(session);
    }

    void ReceiveDatagram() {
        udp_.async_receive_from(
            asio::buffer(datagram_), sender_, [this](const asio::error_code& error, std::size_t size) {
                if (error == asio::error::operation_aborted || !udp_.is_open()) return;
                if (!error) {
                    const Key key = UdpKey(sender_);
                    bool closeAfter = false;
                    if (const auto answer = Answer(key, std::span(datagram_).first(size), nullptr, closeAfter)) {
                        asio::error_code ignored;
                        udp_.send_to(asio::buffer(ip::EncodeMessage(*answer)), sender_, 0, ignored);
                    }
                    if (closeAfter) Close(key);
                }
                ReceiveDatagram();
            });
    }

    void Accept() {
        acceptor_.async_accept([this](const asio::error_code& error, tcp::socket socket) {
            if (error == asio::error::operation_aborted || !acceptor_.is_open()) return;
            if (!error) {
                auto connection = std::make_shared<tcp::socket>(std::move(socket));
                asio::error_code ignored;
                connection->set_option(tcp::no_delay(true), ignored);
                ReadHeader(connection, std::make_shared<std::vector<std::uint8_t>>());
            }
            Accept();
        });
    }

    void ReadHeader(std::shared_ptr<tcp::socket> connection, std::shared_ptr<std::vector<std::uint8_t>> buffer) {
        buffer->assign(ip::kHeaderSize, 0);
        asio::async_read(
            *connection, asio::buffer(*buffer), [this, connection, buffer](const asio::error_code& error, std::size_t) {
                if (error) return Dropped(*connection);
                const std::size_t length = *ip::AnnouncedLength(*buffer);
                if (length < ip::kHeaderSize || length > ip::kLargestMessage) {
                    // A stream whose byte count cannot be trusted
                    // cannot be read on: answer and hang up.
                    bool closeAfter = false;
                    if (auto answer = Answer(TcpKey(*connection), *buffer, connection, closeAfter)) {
                        asio::error_code ignored;
                        asio::write(*connection, asio::buffer(ip::EncodeMessage(*answer)), ignored);
                    }
                    return Hangup(connection);
                }
                buffer->resize(length);
                asio::async_read(*connection, asio::buffer(buffer->data() + ip::kHeaderSize, length - ip::kHeaderSize),
                                 [this, connection, buffer](const asio::error_code& bodyError, std::size_t) {
                                     if (bodyError) return Dropped(*connection);
                                     OnTcpMessage(connection, buffer);
                                 });
            });
    }

    void OnTcpMessage(const std::shared_ptr<tcp::socket>& connection,
                      const std::shared_ptr<std::vector<std::uint8_t>>& buffer) {
        const Key key = TcpKey(*connection);
        bool closeAfter = false;
        if (const auto answer = Answer(key, *buffer, connection, closeAfter)) {
            asio::error_code error;
            asio::write(*connection, asio::buffer(ip::EncodeMessage(*answer)), error);
            if (error) return Dropped(*connection);
        }
        if (closeAfter) return Hangup(connection);
        if (connection->is_open()) ReadHeader(connection, buffer);
    }

    void Hangup(const std::shared_ptr<tcp::socket>& connection) {
        const Key key = TcpKey(*connection);
        if (sessions_.count(key)) {
            Close(key);
        } else {
            asio::error_code ignored;
            connection->close(ignored);
        }
    }

    void Dropped(tcp::socket& connection) {
        const Key key = TcpKey(connection);
        if (sessions_.count(key)) Close(key);
    }

    asio::io_context& io_;
    HartIpServerOptions options_;
    Device device_;
    udp::socket udp_;
    tcp::acceptor acceptor_;
    std::array<std::uint8_t, ip::kLargestMessage> datagram_{};
    udp::endpoint sender_;
    std::map<Key, std::unique_ptr<Session>> sessions_;
};

HartIpServer::HartIpServer(asio::io_context& io, HartIpServerOptions options, Device device)
    : impl_(std::make_unique<Impl>(io, std::move(options), std::move(device))) {}

HartIpServer::~HartIpServer() = default;

std::uint16_t HartIpServer::port() const { return impl_->port(); }
std::size_t HartIpServer::openSessions() const { return impl_->openSessions(); }
void HartIpServer::Stop() { impl_->Stop(); }

}  // namespace dd::links
