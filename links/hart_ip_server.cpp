#include "links/hart_ip_server.h"

#include <algorithm>
#include <array>
#include <deque>
#include <iostream>
#include <set>

#include "links/host_address.h"
#include "links/server_clock.h"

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
        : io_(io), options_(std::move(options)), device_(std::move(device)), udp_(io), acceptor_(io), acceptPause_(io) {
        const auto address = asio::ip::make_address(ResolveHost(options_.address));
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
        // A datagram that cannot go out at once is dropped, as the network
        // may drop it: the server never waits on a send.
        udp_.non_blocking(true);
        ReceiveDatagram();
        Accept();
    }

    std::uint16_t port() const { return udp_.local_endpoint().port(); }
    std::size_t openSessions() const { return sessions_.size(); }
    std::size_t openConnections() const { return connections_.size(); }

    void Stop() {
        asio::error_code ignored;
        udp_.close(ignored);
        acceptor_.close(ignored);
        acceptPause_.cancel();
        for (auto& [key, session] : sessions_) session->timer.cancel();
        sessions_.clear();
        for (const auto& connection : connections_) connection->Close();
        connections_.clear();
        for (const auto& timer : delayed_) timer->cancel();
        delayed_.clear();
    }

private:
    // One TCP connection: the request being read, the answer being written
    // and the timers for opening a session and for the write.
    struct Connection {
        explicit Connection(tcp::socket s)
            : socket(std::move(s)),
              opening(socket.get_executor()),
              writing(socket.get_executor()),
              delaying(socket.get_executor()) {}
        void Close() {
            asio::error_code ignored;
            opening.cancel();
            writing.cancel();
            delaying.cancel();
            socket.close(ignored);
        }
        tcp::socket socket;
        ServerTimer opening;
        ServerTimer writing;
        ServerTimer delaying;  // holds a reply back while its loop is busy
        std::vector<std::uint8_t> inbox;
        std::vector<std::uint8_t> outgoing;
        bool hangUpWhenSent = false;
        bool sending = false;  // a reply is on its way out
    };
    using ConnectionPtr = std::shared_ptr<Connection>;

    // One session: a UDP peer or a TCP connection. Keyed by the peer's
    // endpoint for UDP and by the connection for TCP.
    struct Session {
        explicit Session(asio::io_context& io) : timer(io) {}
        ServerTimer timer;
        std::chrono::milliseconds inactivity{0};
        ServerClock::time_point lastHeard;
        ConnectionPtr connection;  // TCP only
    };
    using Key = std::string;

    static Key UdpKey(const udp::endpoint& peer) {
        return "udp " + peer.address().to_string() + " " + std::to_string(peer.port());
    }
    static Key TcpKey(const Connection& connection) {
        return "tcp " + std::to_string(reinterpret_cast<std::uintptr_t>(&connection));
    }

    // The answer to one message; none when it is dropped.
    // `delay`: how long the answer waits before it leaves.
    std::optional<ip::Message> Answer(const Key& key, std::span<const std::uint8_t> bytes,
                                      const ConnectionPtr& connection, bool& closeAfter,
                                      ServerClock::duration* delay = nullptr) {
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
            if (delay && options_.replyDelay) *delay = options_.replyDelay();
            return AnswerTo(request, ip::status::kSuccess,
                            reply.empty() ? std::vector<std::uint8_t>{} : ip::WithoutPreambles(reply));
        }
        return AnswerTo(request, ip::status::kNotImplemented);
    }

    ip::Message Initiate(const Key& key, const ip::Message& request, bool open, const ConnectionPtr& connection) {
        if (open) return AnswerTo(request, ip::status::kSessionAlreadyOpen);
        std::uint8_t masterType = 0;
        const auto asked = ip::ReadSessionInitiate(request.body, &masterType);
        if (!asked) return AnswerTo(request, ip::status::kTooFewDataBytes);
        if (masterType > 1) return AnswerTo(request, ip::status::kInvalidSelection);
        if (sessions_.size() >= options_.sessions && !MakeRoom()) {
            return AnswerTo(request, ip::status::kAllSessionsInUse);
        }
        const auto wanted = std::chrono::milliseconds(asked->inactivityMilliseconds);
        const auto granted = std::clamp(wanted, options_.shortestInactivity, options_.longestInactivity);
        auto session = std::make_unique<Session>(io_);
        session->inactivity = granted;
        session->connection = connection;
        if (connection) connection->opening.cancel();
        auto& added = *sessions_.emplace(key, std::move(session)).first->second;
        Touch(added, key);
        return AnswerTo(request, granted == wanted ? ip::status::kSuccess : ip::status::kSetToNearestValue,
                        ip::SessionInitiateBody(asked->primaryMaster, static_cast<std::uint32_t>(granted.count())));
    }

    // Every slot is taken: the session silent the longest gives its slot
    // up when it has been silent for half its inactivity time, which a
    // client that keeps its session never is, since it sends a Keep-Alive
    // well before that. A client gone without closing so leaves a way in.
    bool MakeRoom() {
        const auto now = ServerClock::now();
        auto quietest = sessions_.end();
        for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
            if (quietest == sessions_.end() || it->second->lastHeard < quietest->second->lastHeard) quietest = it;
        }
        if (quietest == sessions_.end() || now - quietest->second->lastHeard < quietest->second->inactivity / 2) {
            return false;
        }
        Close(Key(quietest->first));
        return true;
    }

    void Touch(Session& session, const Key& key) {
        session.lastHeard = ServerClock::now();
        session.timer.expires_after(session.inactivity);
        // As with a reply's time limit: a session heard from in the same
        // turn as its time ran out is not silent.
        session.timer.async_wait([this, key](const asio::error_code& error) {
            if (!error) CloseIfSilent(key);
        });
    }

    void CloseIfSilent(const Key& key) {
        const auto session = sessions_.find(key);
        if (session == sessions_.end()) return;
        if (ServerClock::now() - session->second->lastHeard >= session->second->inactivity) Close(key);
    }

    // Ends a session and, for TCP, its connection.
    // Forgets the session and its inactivity timer; its connection, if any,
    // stays for what is still to be sent.
    void EndSession(const Key& key) {
        const auto session = sessions_.find(key);
        if (session == sessions_.end()) return;
        session->second->timer.cancel();
        sessions_.erase(session);
    }

    void Close(const Key& key) {
        const auto session = sessions_.find(key);
        if (session == sessions_.end()) return;
        session->second->timer.cancel();
        const auto connection = session->second->connection;
        sessions_.erase(session);
        if (connection) Drop(connection);
    }

    // Every datagram waiting on the socket is taken off it before one is
    // answered, and again after each answer: answering takes the simulated
    // device a while, and a socket holds only so many datagrams, so that a
    // burst of requests (a fleet's first request to every loop behind the
    // gateway at once) would otherwise lose most of them there.
    void ReceiveDatagram() {
        udp_.async_receive_from(
            asio::buffer(datagram_), sender_, [this](const asio::error_code& error, std::size_t size) {
                if (error == asio::error::operation_aborted || !udp_.is_open()) return;
                if (!error) Keep(sender_, size);
                TakeWaiting();
                while (!inbox_.empty() && udp_.is_open()) {
                    auto [peer, bytes] = std::move(inbox_.front());
                    inbox_.pop_front();
                    AnswerDatagram(peer, bytes);
                    TakeWaiting();
                }
                if (udp_.is_open()) ReceiveDatagram();
            });
    }

    // What the socket holds now, without waiting.
    void TakeWaiting() {
        while (udp_.is_open()) {
            asio::error_code error;
            udp::endpoint peer;
            const auto size = udp_.receive_from(asio::buffer(datagram_), peer, 0, error);
            if (error) return;  // nothing more now; anything else the next receive reports
            Keep(peer, size);
        }
    }

    void Keep(const udp::endpoint& peer, std::size_t size) {
        // Beyond this many a datagram is dropped, as a full socket drops it.
        constexpr std::size_t kLongestInbox = 65536;
        if (inbox_.size() >= kLongestInbox) return;
        inbox_.emplace_back(peer, std::vector<std::uint8_t>(datagram_.begin(), datagram_.begin() + size));
    }

    void AnswerDatagram(const udp::endpoint& peer, const std::vector<std::uint8_t>& bytes) {
        const Key key = UdpKey(peer);
        bool closeAfter = false;
        ServerClock::duration delay{};
        if (const auto answer = Answer(key, bytes, nullptr, closeAfter, &delay)) {
            SendDatagram(ip::EncodeMessage(*answer), peer, delay);
        }
        if (closeAfter) Close(key);
    }

    void SendDatagram(std::vector<std::uint8_t> bytes, const udp::endpoint& peer, ServerClock::duration delay) {
        asio::error_code ignored;
        if (delay <= ServerClock::duration::zero()) {
            udp_.send_to(asio::buffer(bytes), peer, 0, ignored);
            return;
        }
        auto timer = std::make_shared<ServerTimer>(io_);
        delayed_.insert(timer);
        timer->expires_after(delay);
        timer->async_wait([this, timer, bytes = std::move(bytes), peer](const asio::error_code& error) {
            if (error) return;  // stopped: the server may be gone
            delayed_.erase(timer);
            asio::error_code ignored;
            if (udp_.is_open()) udp_.send_to(asio::buffer(bytes), peer, 0, ignored);
        });
    }

    void Accept() {
        acceptor_.async_accept([this](const asio::error_code& error, tcp::socket socket) {
            if (error == asio::error::operation_aborted || !acceptor_.is_open()) return;
            if (error) return PauseAccepting(error);
            acceptFailures_ = 0;
            if (connections_.size() >= options_.connections) {
                asio::error_code ignored;
                socket.close(ignored);  // no room: the client sees the connection end at once
            } else {
                Open(std::make_shared<Connection>(std::move(socket)));
            }
            Accept();
        });
    }

    // Accepting failed (no descriptors left, say): trying again at once
    // would only spin, so the server waits, longer each time, up to a
    // second, and says so once.
    void PauseAccepting(const asio::error_code& error) {
        if (acceptFailures_++ == 0)
            std::cerr << "HART-IP server: cannot accept a connection: " << error.message() << "\n";
        const auto pause = std::chrono::milliseconds(10 << std::min(acceptFailures_, 7));
        acceptPause_.expires_after(std::min<std::chrono::milliseconds>(pause, std::chrono::seconds(1)));
        acceptPause_.async_wait([this](const asio::error_code& waitError) {
            if (!waitError && acceptor_.is_open()) Accept();
        });
    }

    void Open(const ConnectionPtr& connection) {
        asio::error_code ignored;
        connection->socket.set_option(tcp::no_delay(true), ignored);
        connections_.insert(connection);
        connection->opening.expires_after(options_.openTimeout);
        connection->opening.async_wait([this, connection](const asio::error_code& error) {
            if (!error && !sessions_.count(TcpKey(*connection))) Drop(connection);
        });
        ReadHeader(connection);
    }

    void ReadHeader(const ConnectionPtr& connection) {
        connection->inbox.assign(ip::kHeaderSize, 0);
        asio::async_read(connection->socket, asio::buffer(connection->inbox),
                         [this, connection](const asio::error_code& error, std::size_t) {
                             if (error) return Drop(connection);
                             const std::size_t length = *ip::AnnouncedLength(connection->inbox);
                             if (length < ip::kHeaderSize || length > ip::kLargestMessage) {
                                 // A stream whose byte count cannot be trusted
                                 // cannot be read on: answer and hang up.
                                 bool closeAfter = false;
                                 const auto answer =
                                     Answer(TcpKey(*connection), connection->inbox, connection, closeAfter);
                                 return HangUpAfter(connection, answer);
                             }
                             ReadBody(connection, length);
                         });
    }

    void ReadBody(const ConnectionPtr& connection, std::size_t length) {
        connection->inbox.resize(length);
        asio::async_read(connection->socket,
                         asio::buffer(connection->inbox.data() + ip::kHeaderSize, length - ip::kHeaderSize),
                         [this, connection](const asio::error_code& error, std::size_t) {
                             if (error) return Drop(connection);
                             bool closeAfter = false;
                             ServerClock::duration delay{};
                             const auto answer =
                                 Answer(TcpKey(*connection), connection->inbox, connection, closeAfter, &delay);
                             if (closeAfter) {
                                 // The session ends with the request, not when
                                 // the reply has left: a client holding the
                                 // reply finds it closed.
                                 EndSession(TcpKey(*connection));
                                 return HangUpAfter(connection, answer);
                             }
                             if (!answer) return ReadHeader(connection);
                             if (delay <= ServerClock::duration::zero()) {
                                 return Reply(connection, ip::EncodeMessage(*answer));
                             }
                             connection->delaying.expires_after(delay);
                             connection->delaying.async_wait(
                                 [this, connection, bytes = ip::EncodeMessage(*answer)](const asio::error_code& error) {
                                     if (!error && connections_.count(connection)) Reply(connection, bytes);
                                 });
                         });
    }

    // Sends the last answer, if any, and then ends the connection and its
    // session; nothing more is read from it.
    void HangUpAfter(const ConnectionPtr& connection, const std::optional<ip::Message>& answer) {
        if (!answer) return Drop(connection);
        connection->hangUpWhenSent = true;
        Reply(connection, ip::EncodeMessage(*answer));
    }

    // Writes one answer, under the write time limit, and reads the next
    // request only once it is out: a client that sends and never reads is
    // held back by its own replies, and cut off when they stop leaving.
    void Reply(const ConnectionPtr& connection, std::vector<std::uint8_t> bytes) {
        connection->outgoing = std::move(bytes);
        connection->sending = true;
        connection->writing.expires_after(options_.writeTimeout);
        // The time limit may run out in the same turn of the event loop as
        // the reply leaves; then the reply was not late, and cancelling
        // cannot call back a limit already due, so it asks.
        connection->writing.async_wait([this, connection](const asio::error_code& error) {
            if (!error && connection->sending) Drop(connection);
        });
        asio::async_write(connection->socket, asio::buffer(connection->outgoing),
                          [this, connection](const asio::error_code& error, std::size_t) {
                              connection->sending = false;
                              connection->writing.cancel();
                              if (error || connection->hangUpWhenSent) return Drop(connection);
                              ReadHeader(connection);
                          });
    }

    // The connection is gone or given up: its session goes with it.
    void Drop(const ConnectionPtr& connection) {
        if (!connections_.erase(connection)) return;
        connection->Close();
        const auto session = sessions_.find(TcpKey(*connection));
        if (session != sessions_.end()) {
            session->second->timer.cancel();
            sessions_.erase(session);
        }
    }

    asio::io_context& io_;
    HartIpServerOptions options_;
    Device device_;
    udp::socket udp_;
    tcp::acceptor acceptor_;
    asio::steady_timer acceptPause_;
    int acceptFailures_ = 0;
    std::array<std::uint8_t, ip::kLargestMessage> datagram_{};
    udp::endpoint sender_;
    // Datagrams taken off the socket and not answered yet, in the order
    // they came.
    std::deque<std::pair<udp::endpoint, std::vector<std::uint8_t>>> inbox_;
    std::map<Key, std::unique_ptr<Session>> sessions_;
    std::set<ConnectionPtr> connections_;
    std::set<std::shared_ptr<ServerTimer>> delayed_;  // UDP replies held back
};

HartIpServer::HartIpServer(asio::io_context& io, HartIpServerOptions options, Device device)
    : impl_(std::make_unique<Impl>(io, std::move(options), std::move(device))) {}

HartIpServer::~HartIpServer() = default;

std::uint16_t HartIpServer::port() const { return impl_->port(); }
std::size_t HartIpServer::openSessions() const { return impl_->openSessions(); }
std::size_t HartIpServer::openConnections() const { return impl_->openConnections(); }
void HartIpServer::Stop() { impl_->Stop(); }

}  // namespace dd::links
