// Malformed and unexpected HART-IP messages sent to the server over UDP on
// loopback: each is answered with the status that names the fault or
// dropped, and the server goes on serving.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <asio.hpp>
#include <atomic>
#include <optional>
#include <semaphore>
#include <set>
#include <thread>

#include "hart/hart_ip.h"
#include "links/server_clock.h"
#include "tests/links/link_test_frames.h"
#include "tests/links/served_device.h"

namespace dd::testing {
namespace {

namespace ip = hart::ip;
using Bytes = std::vector<std::uint8_t>;
using asio::ip::udp;

Bytes Message(ip::MessageId id, std::uint16_t sequence, Bytes body = {},
              ip::MessageType type = ip::MessageType::Request) {
    ip::Message message;
    message.type = type;
    message.id = static_cast<std::uint8_t>(id);
    message.sequence = sequence;
    message.body = std::move(body);
    return ip::EncodeMessage(message);
}

Bytes Command0Pdu() { return ip::WithoutPreambles(dd::testing::Command0Request()); }

// The sequence number of the probes below, used by no other message.
constexpr std::uint16_t kProbeSequence = 0xBEEF;

// A UDP peer of the server. The server answers the datagrams of one peer in
// the order they came, so a message has gone unanswered exactly when a
// probe sent after it is answered first: silence is seen without waiting
// for it. (The wait for an answer is only a bound against a hang.)
class Peer {
public:
    explicit Peer(std::uint16_t port) : socket_(io_, udp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        socket_.connect(udp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    }

    std::optional<ip::Message> Ask(const Bytes& bytes) {
        socket_.send(asio::buffer(bytes));
        return Next();
    }

    // True when `bytes` get no answer while `probe` does.
    bool Unanswered(const Bytes& bytes, const Bytes& probe) {
        socket_.send(asio::buffer(bytes));
        const auto answer = Ask(probe);
        return answer && answer->sequence == kProbeSequence;
    }

    void Send(const Bytes& bytes) { socket_.send(asio::buffer(bytes)); }
    std::optional<ip::Message> Receive() { return Next(); }

    void OpenSession() {
        const auto answer = Ask(Message(ip::MessageId::SessionInitiate, 1, ip::SessionInitiateBody(true, 60000)));
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, ip::status::kSuccess);
    }

private:
    std::optional<ip::Message> Next() {
        std::array<std::uint8_t, 2048> inbox{};
        std::optional<ip::Message> answer;
        socket_.async_receive(asio::buffer(inbox), [&](const asio::error_code& error, std::size_t size) {
            if (!error) answer = ip::DecodeMessage(std::span(inbox).first(size)).message;
        });
        io_.restart();
        io_.run_for(std::chrono::seconds(10));
        if (!io_.stopped()) {
            socket_.cancel();
            io_.restart();
            io_.run();
        }
        return answer;
    }

    asio::io_context io_;
    udp::socket socket_;
};

// Probes: a Keep-Alive for a peer with a session, and for one without a
// Session Initiate for a master that does not exist, which is refused.
const Bytes kKeepAliveProbe = Message(ip::MessageId::KeepAlive, kProbeSequence);
Bytes SessionlessProbe() {
    auto body = ip::SessionInitiateBody(true, 60000);
    body[0] = 7;
    return Message(ip::MessageId::SessionInitiate, kProbeSequence, body);
}

struct Malformed {
    const char* name;
    Bytes bytes;
    std::optional<std::uint8_t> status;  // none: dropped
};

Bytes WithByteCount(Bytes bytes, std::size_t count) {
    bytes[6] = static_cast<std::uint8_t>(count >> 8);
    bytes[7] = static_cast<std::uint8_t>(count);
    return bytes;
}

Bytes WithVersion(Bytes bytes, std::uint8_t version) {
    bytes[0] = version;
    return bytes;
}

TEST(HartIpServer, MalformedMessagesAreAnsweredOrDroppedAndServingGoesOn) {
    const Bytes keepAlive = Message(ip::MessageId::KeepAlive, 7);
    Bytes brokenFrame = Command0Pdu();
    brokenFrame.back() ^= 0x55;  // check byte
    const std::vector<Malformed> cases{
        {"short header", Bytes{1, 0, 2, 0, 0}, std::nullopt},
        {"version 2", WithVersion(keepAlive, 2), ip::status::kVersionNotSupported},
        {"byte count beyond the message", WithByteCount(keepAlive, 20), ip::status::kTooFewDataBytes},
        {"byte count short of the message", WithByteCount(Message(ip::MessageId::TokenPassingPdu, 8, Command0Pdu()), 9),
         ip::status::kTooFewDataBytes},
        {"byte count below the header", WithByteCount(keepAlive, 3), ip::status::kTooFewDataBytes},
        {"unknown message id", Message(static_cast<ip::MessageId>(9), 9), ip::status::kNotImplemented},
        {"unknown message type", Message(ip::MessageId::KeepAlive, 10, {}, static_cast<ip::MessageType>(7)),
         std::nullopt},
        {"a response sent to the server", Message(ip::MessageId::KeepAlive, 11, {}, ip::MessageType::Response),
         std::nullopt},
        {"token-passing PDU without a frame", Message(ip::MessageId::TokenPassingPdu, 12),
         ip::status::kTooFewDataBytes},
        {"frame with a bad check byte", Message(ip::MessageId::TokenPassingPdu, 13, brokenFrame), ip::status::kSuccess},
        {"second Session Initiate", Message(ip::MessageId::SessionInitiate, 14, ip::SessionInitiateBody(true, 60000)),
         ip::status::kSessionAlreadyOpen},
        {"Session Initiate without its time", Message(ip::MessageId::SessionInitiate, 15, Bytes{1}),
         ip::status::kSessionAlreadyOpen},
    };
    ServedDevice served;
    Peer peer(served.port());
    peer.OpenSession();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.status) {
            EXPECT_TRUE(peer.Unanswered(c.bytes, kKeepAliveProbe));
        } else {
            const auto answer = peer.Ask(c.bytes);
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->type, ip::MessageType::Response);
            EXPECT_EQ(answer->status, *c.status);
            EXPECT_EQ(answer->sequence, static_cast<std::uint16_t>(c.bytes[4] << 8 | c.bytes[5]));
            EXPECT_TRUE(answer->body.empty()) << "a broken frame gets no reply frame";
        }
        const auto alive = peer.Ask(keepAlive);
        ASSERT_TRUE(alive) << "the server stopped serving";
        EXPECT_EQ(alive->status, ip::status::kSuccess);
    }
    const auto reply = peer.Ask(Message(ip::MessageId::TokenPassingPdu, 20, Command0Pdu()));
    ASSERT_TRUE(reply);
    EXPECT_NO_THROW(hart::DecodeFrame(ip::WithPreambles(reply->body)));
}

TEST(HartIpServer, SessionsAreRefusedOrBoundedAsTheyShouldBe) {
    links::ManualServerClock clock;
    links::HartIpServerOptions options;
    options.sessions = 2;
    options.shortestInactivity = std::chrono::milliseconds(100);
    ServedDevice served(options);
    const auto initiate = [](std::uint8_t master, std::uint32_t milliseconds) {
        auto body = ip::SessionInitiateBody(true, milliseconds);
        body[0] = master;
        return Message(ip::MessageId::SessionInitiate, 1, body);
    };
    Peer stranger(served.port());
    EXPECT_TRUE(stranger.Unanswered(Message(ip::MessageId::TokenPassingPdu, 2, Command0Pdu()), SessionlessProbe()))
        << "no session, no answer";
    EXPECT_EQ(stranger.Ask(initiate(7, 60000))->status, ip::status::kInvalidSelection);
    EXPECT_EQ(stranger.Ask(Message(ip::MessageId::SessionInitiate, 3, Bytes{1, 0}))->status,
              ip::status::kTooFewDataBytes);

    Peer first(served.port()), second(served.port()), third(served.port()), fourth(served.port());
    const auto granted = first.Ask(initiate(1, 10));
    ASSERT_TRUE(granted);
    EXPECT_EQ(granted->status, ip::status::kSetToNearestValue);
    EXPECT_EQ(ip::ReadSessionInitiate(granted->body)->inactivityMilliseconds, 100u);
    // The first session closes after its 100 ms without traffic.
    clock.Advance(std::chrono::milliseconds(100));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (served.OpenSessions() != 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_EQ(served.OpenSessions(), 0u);

    EXPECT_EQ(second.Ask(initiate(1, 60000))->status, ip::status::kSuccess);
    EXPECT_EQ(third.Ask(initiate(0, 60000))->status, ip::status::kSuccess) << "a secondary master too";
    EXPECT_EQ(fourth.Ask(initiate(1, 60000))->status, ip::status::kAllSessionsInUse);
    EXPECT_EQ(third.Ask(Message(ip::MessageId::SessionClose, 4))->status, ip::status::kSuccess);
    EXPECT_EQ(served.OpenSessions(), 1u);
    EXPECT_EQ(fourth.Ask(initiate(1, 60000))->status, ip::status::kSuccess);
}

// Clients that ask for a session of an hour, or die without closing, do
// not lock everyone else out: the grant is capped, and once every slot is
// taken, a session silent for half its time gives its slot to a newcomer.
TEST(HartIpServer, ALongOrAbandonedSessionLeavesAWayIn) {
    links::ManualServerClock clock;
    links::HartIpServerOptions options;
    options.sessions = 1;
    options.shortestInactivity = std::chrono::milliseconds(10);
    options.longestInactivity = std::chrono::milliseconds(400);
    ServedDevice served(options);
    Peer abandoned(served.port()), newcomer(served.port());
    const auto granted =
        abandoned.Ask(Message(ip::MessageId::SessionInitiate, 1, ip::SessionInitiateBody(true, 3600 * 1000)));
    ASSERT_TRUE(granted);
    EXPECT_EQ(granted->status, ip::status::kSetToNearestValue);
    EXPECT_EQ(ip::ReadSessionInitiate(granted->body)->inactivityMilliseconds, 400u);
    const auto initiate = Message(ip::MessageId::SessionInitiate, 1, ip::SessionInitiateBody(true, 60000));
    clock.Advance(std::chrono::milliseconds(199));
    EXPECT_EQ(newcomer.Ask(initiate)->status, ip::status::kAllSessionsInUse) << "silent for less than half its time";
    clock.Advance(std::chrono::milliseconds(1));
    const auto admitted = newcomer.Ask(initiate);
    ASSERT_TRUE(admitted);
    EXPECT_EQ(admitted->status, ip::status::kSetToNearestValue);
    EXPECT_EQ(served.OpenSessions(), 1u);
    EXPECT_TRUE(abandoned.Unanswered(Message(ip::MessageId::TokenPassingPdu, 2, Command0Pdu()), SessionlessProbe()))
        << "the abandoned session is gone";
}

// A TCP client of the server, with reads that give up after a few seconds.
class TcpPeer {
public:
    explicit TcpPeer(std::uint16_t port, int receiveBuffer = 0) : socket_(io_) {
        asio::error_code error;
        if (receiveBuffer > 0) {
            socket_.open(asio::ip::tcp::v4());
            socket_.set_option(asio::socket_base::receive_buffer_size(receiveBuffer));
        }
        socket_.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), error);
        timeval limit{};
        limit.tv_sec = 10;
        ::setsockopt(socket_.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    }
    // True when the server has closed the connection (or never kept it).
    bool Closed() {
        std::array<std::uint8_t, 64> inbox{};
        asio::error_code error;
        socket_.read_some(asio::buffer(inbox), error);
        return error == asio::error::eof || error == asio::error::connection_reset;
    }
    std::optional<ip::Message> Ask(const Bytes& bytes) {
        Send(bytes);
        return Receive();
    }
    void Send(const Bytes& bytes) {
        asio::error_code error;
        asio::write(socket_, asio::buffer(bytes), error);
    }
    std::size_t Available() { return socket_.available(); }
    std::optional<ip::Message> Receive() {
        asio::error_code error;
        Bytes header(ip::kHeaderSize);
        asio::read(socket_, asio::buffer(header), error);
        if (error) return std::nullopt;
        Bytes whole = header;
        whole.resize(ip::AnnouncedLength(header).value_or(ip::kHeaderSize));
        asio::read(socket_, asio::buffer(whole.data() + ip::kHeaderSize, whole.size() - ip::kHeaderSize), error);
        if (error) return std::nullopt;
        return ip::DecodeMessage(whole).message;
    }

    // Sends Keep-Alives and reads nothing, until the server stops taking
    // them: its replies have filled every buffer between the two.
    void SendWithoutReading() {
        const auto keepAlive = Message(ip::MessageId::KeepAlive, 9);
        socket_.set_option(asio::ip::tcp::no_delay(true));
        socket_.non_blocking(true);
        std::size_t offset = 0;  // a message is always sent whole, or the stream would lose its framing
        for (int sent = 0; sent < 4'000'000;) {
            asio::error_code error;
            offset += socket_.write_some(asio::buffer(keepAlive.data() + offset, keepAlive.size() - offset), error);
            if (offset == keepAlive.size()) {
                offset = 0;
                ++sent;
                continue;
            }
            if (error && error != asio::error::would_block) return;
            pollfd writable{socket_.native_handle(), POLLOUT, 0};
            if (::poll(&writable, 1, 500) <= 0) return;
        }
    }

private:
    asio::io_context io_;
    asio::ip::tcp::socket socket_;
};

TEST(HartIpServer, TcpConnectionsWithoutASessionAreBoundedInNumberAndTime) {
    {
        links::HartIpServerOptions options;
        options.connections = 2;
        options.openTimeout = std::chrono::hours(1);
        ServedDevice served(options);
        TcpPeer first(served.port()), second(served.port());
        EXPECT_TRUE(first.Ask(Message(ip::MessageId::SessionInitiate, 1, ip::SessionInitiateBody(true, 60000))));
        TcpPeer third(served.port());
        EXPECT_TRUE(third.Closed()) << "a connection beyond the limit is closed at once";
        Peer overUdp(served.port());
        overUdp.OpenSession();  // the datagram side goes on serving
    }
    {
        links::ManualServerClock clock;
        ServedDevice served;
        // Accepted in the order they connect: once `working` has its
        // session, `idle` has been accepted and its time runs.
        TcpPeer idle(served.port()), working(served.port());
        EXPECT_TRUE(working.Ask(Message(ip::MessageId::SessionInitiate, 1, ip::SessionInitiateBody(true, 60000))));
        clock.Advance(links::HartIpServerOptions{}.openTimeout);
        EXPECT_TRUE(idle.Closed()) << "a connection that opens no session is closed";
        const auto alive = working.Ask(Message(ip::MessageId::KeepAlive, 2));
        ASSERT_TRUE(alive) << "a connection with a session is kept";
        EXPECT_EQ(alive->status, ip::status::kSuccess);
        EXPECT_EQ(served.OpenConnections(), 1u);
    }
}

// A client that asks and never reads its replies: the server answers
// everyone else meanwhile. (The write time-out that then cuts such a client
// off is set here beyond the test's length, so that only a server that
// waits on the client can fail it.)
TEST(HartIpServer, AClientThatDoesNotReadHoldsUpNobody) {
    links::HartIpServerOptions options;
    options.writeTimeout = std::chrono::hours(1);
    ServedDevice served(options);
    TcpPeer stuck(served.port(), 1024);
    ASSERT_TRUE(stuck.Ask(Message(ip::MessageId::SessionInitiate, 1, ip::SessionInitiateBody(true, 60000))));
    stuck.SendWithoutReading();
    Peer other(served.port());
    const auto answer = other.Ask(Message(ip::MessageId::SessionInitiate, 1, ip::SessionInitiateBody(true, 60000)));
    ASSERT_TRUE(answer) << "the server waits on a client that does not read";
    EXPECT_EQ(answer->status, ip::status::kSuccess);
}

// A reply held back for the time its exchange takes on a slow loop behind
// the server leaves when that time has passed on the server's clock, and
// not before; meanwhile the server answers everything else.
TEST(HartIpServer, AHeldBackReplyLeavesWhenItsTimeHasPassed) {
    links::ManualServerClock clock;
    std::atomic<int> held{0};
    links::HartIpServerOptions options;
    options.replyDelay = [&] {
        ++held;
        return std::chrono::milliseconds(300);
    };
    ServedDevice served(options);

    Peer udp(served.port());
    udp.OpenSession();
    udp.Send(Message(ip::MessageId::TokenPassingPdu, 2, Command0Pdu()));
    const auto probe = Message(ip::MessageId::KeepAlive, kProbeSequence);
    EXPECT_EQ(udp.Ask(probe)->sequence, kProbeSequence) << "the keep-alive is answered first";
    clock.Advance(std::chrono::milliseconds(299));
    EXPECT_EQ(udp.Ask(probe)->sequence, kProbeSequence) << "1 ms short: still held";
    clock.Advance(std::chrono::milliseconds(1));
    const auto reply = udp.Receive();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->sequence, 2);
    EXPECT_EQ(reply->status, ip::status::kSuccess);
    EXPECT_FALSE(reply->body.empty()) << "the device's answer";

    TcpPeer tcp(served.port());
    ASSERT_TRUE(tcp.Ask(Message(ip::MessageId::SessionInitiate, 1, ip::SessionInitiateBody(true, 60000))));
    tcp.Send(Message(ip::MessageId::TokenPassingPdu, 3, Command0Pdu()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (held < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_EQ(held, 2);
    EXPECT_EQ(udp.Ask(probe)->sequence, kProbeSequence) << "other sessions are served meanwhile";
    EXPECT_EQ(tcp.Available(), 0u) << "nothing before its time";
    clock.Advance(std::chrono::milliseconds(300));
    const auto overTcp = tcp.Receive();
    ASSERT_TRUE(overTcp);
    EXPECT_EQ(overTcp->sequence, 3);
}

// Requests that come while the device is answering wait on the socket, and
// a socket holds only a few hundred datagrams: a fleet's burst (the first
// request to every loop behind a gateway at once) must be taken off it
// between answers, or most of it is lost there. Here five hundred come in
// batches of a hundred, each while the device is held answering; every one
// is answered.
TEST(HartIpServer, ABurstOfRequestsWhileTheDeviceIsBusyIsAllAnswered) {
    std::counting_semaphore<> answering(0);
    std::counting_semaphore<> goOn(0);
    ServedDevice served;
    served.beforeAnswer = [&](int) {
        answering.release();
        goOn.acquire();
    };
    Peer udp(served.port());
    udp.OpenSession();
    constexpr int kBatches = 5;
    constexpr int kBatch = 100;
    std::uint16_t sequence = 10;
    udp.Send(Message(ip::MessageId::TokenPassingPdu, sequence++, Command0Pdu()));
    for (int batch = 0; batch < kBatches; ++batch) {
        ASSERT_TRUE(answering.try_acquire_for(std::chrono::seconds(10))) << "the device was never asked";
        for (int i = 0; i < kBatch; ++i) udp.Send(Message(ip::MessageId::TokenPassingPdu, sequence++, Command0Pdu()));
        goOn.release();
    }
    // The rest one at a time, each reply read before the next is let go:
    // the peer's own socket holds no more than the server's.
    std::set<std::uint16_t> answered;
    const std::size_t sent = static_cast<std::size_t>(sequence - 10);
    while (answered.size() < sent) {
        goOn.release();
        const auto reply = udp.Receive();
        if (!reply) break;
        answered.insert(reply->sequence);
    }
    EXPECT_EQ(answered.size(), sent) << "requests lost on the server's socket";
    goOn.release(kBatches * kBatch);  // nothing left waits on the device
}

}  // namespace
}  // namespace dd::testing
