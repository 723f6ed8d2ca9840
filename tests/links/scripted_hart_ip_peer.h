#pragma once

// A HART-IP peer on a loopback port that the test drives one message at a
// time, over UDP or TCP: it hands over each message the client sends and
// sends whatever the test says, in the order the test says, so that a test
// can hold a reply back, answer twice or slip in a message the client did
// not ask for. Reads give up after a few seconds so that a client that
// never sends fails the test instead of hanging it.

#include <sys/socket.h>
#include <sys/time.h>

#include <asio.hpp>
#include <optional>
#include <stdexcept>

#include "hart/hart_ip.h"
#include "links/hart_ip_link.h"

namespace dd::testing {

class ScriptedHartIpPeer {
public:
    explicit ScriptedHartIpPeer(links::IpTransport transport)
        : transport_(transport), udp_(io_), acceptor_(io_), tcp_(io_) {
        const auto loopback = asio::ip::make_address("127.0.0.1");
        if (transport_ == links::IpTransport::Udp) {
            udp_ = asio::ip::udp::socket(io_, asio::ip::udp::endpoint(loopback, 0));
            GiveUpAfterSeconds(udp_.native_handle());
        } else {
            acceptor_ = asio::ip::tcp::acceptor(io_, asio::ip::tcp::endpoint(loopback, 0));
        }
    }

    std::uint16_t port() const {
        return transport_ == links::IpTransport::Udp ? udp_.local_endpoint().port() : acceptor_.local_endpoint().port();
    }

    // The next message the client sends, whole; a std::runtime_error when
    // none comes.
    hart::ip::Message Next() {
        std::vector<std::uint8_t> bytes;
        if (transport_ == links::IpTransport::Udp) {
            bytes.resize(hart::ip::kLargestMessage);
            bytes.resize(udp_.receive_from(asio::buffer(bytes), client_));
        } else {
            if (!tcp_.is_open()) {
                tcp_ = acceptor_.accept();
                GiveUpAfterSeconds(tcp_.native_handle());
            }
            bytes.resize(hart::ip::kHeaderSize);
            asio::read(tcp_, asio::buffer(bytes));
            const auto length = hart::ip::AnnouncedLength(bytes).value_or(0);
            if (length < hart::ip::kHeaderSize) throw std::runtime_error("the client sent a bad byte count");
            bytes.resize(length);
            asio::read(tcp_, asio::buffer(bytes.data() + hart::ip::kHeaderSize, length - hart::ip::kHeaderSize));
        }
        auto decoded = hart::ip::DecodeMessage(bytes);
        if (!decoded.message) throw std::runtime_error("the client sent a broken message: " + decoded.problem);
        return std::move(*decoded.message);
    }

    void Send(const hart::ip::Message& message) {
        const auto bytes = hart::ip::EncodeMessage(message);
        if (transport_ == links::IpTransport::Udp) {
            udp_.send_to(asio::buffer(bytes), client_);
        } else {
            asio::write(tcp_, asio::buffer(bytes));
        }
    }

    // TCP: bytes written to the stream as they are, in one write, so that a
    // test can join messages or cut one apart.
    void SendRaw(const std::vector<std::uint8_t>& bytes) { asio::write(tcp_, asio::buffer(bytes)); }

    static hart::ip::Message AnswerTo(const hart::ip::Message& request, std::vector<std::uint8_t> body = {}) {
        hart::ip::Message answer;
        answer.type = hart::ip::MessageType::Response;
        answer.id = request.id;
        answer.sequence = request.sequence;
        answer.body = std::move(body);
        return answer;
    }

    // Grants what a Session Initiate asks for.
    static hart::ip::Message Granted(const hart::ip::Message& initiate) {
        const auto asked = hart::ip::ReadSessionInitiate(initiate.body);
        return AnswerTo(initiate, hart::ip::SessionInitiateBody(true, asked ? asked->inactivityMilliseconds : 60000));
    }

private:
    static void GiveUpAfterSeconds(int descriptor) {
        timeval limit{};
        limit.tv_sec = 10;
        ::setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    }

    links::IpTransport transport_;
    asio::io_context io_;
    asio::ip::udp::socket udp_;
    asio::ip::udp::endpoint client_;
    asio::ip::tcp::acceptor acceptor_;
    asio::ip::tcp::socket tcp_;
};

}  // namespace dd::testing
