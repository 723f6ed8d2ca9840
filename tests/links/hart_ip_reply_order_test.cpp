// The HART-IP client against a peer that answers in awkward orders: a
// Keep-Alive answered only once a request waits behind it, replies sent
// twice, a reply to an earlier request first. Whatever the order, each
// exchange brings back its own reply and the link stays usable. The peer
// and the link hand each other the turn through promises, never through
// sleeps, so an order that breaks the client breaks it on every run.

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "hart/hart_ip.h"
#include "links/hart_ip_link.h"
#include "tests/links/scripted_hart_ip_peer.h"

namespace dd::testing {
namespace {

using hart::ip::Message;
using hart::ip::MessageId;
using links::IpTransport;

struct Interleaving {
    const char* name;
    IpTransport transport;
    bool holdKeepAlive;  // the first Keep-Alive is answered only once a request waits behind it
    int copies;          // sends of each reply
    bool staleFirst;     // a longer reply to the previous sequence number comes first
    bool publishFirst;   // a Publish message with the request's sequence number comes first
};

// The peer's answer to a token-passing PDU: the request's own bytes and a
// mark, so that a reply taken for the wrong request shows.
std::vector<std::uint8_t> AnswerBody(const std::vector<std::uint8_t>& request) {
    auto body = request;
    body.push_back(0xA5);
    return body;
}

class RepliesInAnyOrder : public ::testing::TestWithParam<Interleaving> {};

TEST_P(RepliesInAnyOrder, EachExchangeGetsItsOwnReplyAndTheLinkStaysUsable) {
    const auto& order = GetParam();
    ScriptedHartIpPeer peer(order.transport);
    std::promise<void> keepAliveHeld;
    std::promise<void> requestQueued;
    bool queuedOnce = false;

    auto peerRun = std::async(std::launch::async, [&] {
        bool held = false;
        for (;;) {
            const Message message = peer.Next();
            if (message.Is(MessageId::SessionInitiate)) {
                peer.Send(ScriptedHartIpPeer::Granted(message));
            } else if (message.Is(MessageId::KeepAlive)) {
                if (order.holdKeepAlive && !held) {
                    held = true;
                    keepAliveHeld.set_value();
                    if (requestQueued.get_future().wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
                        throw std::runtime_error("no request queued behind the Keep-Alive");
                    }
                }
                peer.Send(ScriptedHartIpPeer::AnswerTo(message));
            } else if (message.Is(MessageId::TokenPassingPdu)) {
                if (order.publishFirst) {
                    auto published = ScriptedHartIpPeer::AnswerTo(message, {0x86, 0x01, 0x02});
                    published.type = hart::ip::MessageType::Publish;
                    peer.Send(published);
                }
                if (order.staleFirst) {
                    auto stale = ScriptedHartIpPeer::AnswerTo(message, AnswerBody(message.body));
                    stale.sequence = static_cast<std::uint16_t>(message.sequence - 1);
                    stale.body.insert(stale.body.end(), {1, 2, 3});
                    peer.Send(stale);
                }
                const auto reply = ScriptedHartIpPeer::AnswerTo(message, AnswerBody(message.body));
                for (int copy = 0; copy < order.copies; ++copy) peer.Send(reply);
            } else if (message.Is(MessageId::SessionClose)) {
                peer.Send(ScriptedHartIpPeer::AnswerTo(message));
                return;
            }
        }
    });

    links::HartIpOptions options;
    options.port = peer.port();
    options.transport = order.transport;
    options.retries = 0;  // every send here is the peer's own doing
    options.replyTimeout = std::chrono::seconds(10);
    // Keep-Alives every 10 ms where the order needs one; none otherwise.
    options.inactivityClose = order.holdKeepAlive ? std::chrono::milliseconds(30) : std::chrono::hours(1);
    options.onQueued = [&](std::size_t) {
        if (!std::exchange(queuedOnce, true)) requestQueued.set_value();
    };
    {
        links::HartIpLink link(options);
        if (order.holdKeepAlive) {
            ASSERT_EQ(keepAliveHeld.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
        }
        for (std::uint8_t command = 0; command < 3; ++command) {
            const std::vector<std::uint8_t> pdu = {0x02, 0x80, command, 0x00,
                                                   static_cast<std::uint8_t>(0x82 ^ command)};
            EXPECT_EQ(link.Exchange(hart::ip::WithPreambles(pdu)), hart::ip::WithPreambles(AnswerBody(pdu)))
                << "command " << int(command);
        }
    }
    EXPECT_NO_THROW(peerRun.get());
}

const Interleaving kInterleavings[] = {
    {"KeepAliveAnsweredAfterARequestQueued_Tcp", IpTransport::Tcp, true, 1, false, false},
    {"KeepAliveAnsweredAfterARequestQueued_Udp", IpTransport::Udp, true, 1, false, false},
    {"EveryReplyTwice_Tcp", IpTransport::Tcp, false, 2, false, false},
    {"EveryReplyTwiceBehindAHeldKeepAlive_Udp", IpTransport::Udp, true, 2, false, false},
    {"ALongerStaleReplyFirst_Tcp", IpTransport::Tcp, false, 1, true, false},
    {"ALongerStaleReplyFirstBehindAHeldKeepAlive_Udp", IpTransport::Udp, true, 1, true, false},
    {"APublishWithTheSameSequenceFirst_Tcp", IpTransport::Tcp, false, 1, false, true},
    {"APublishWithTheSameSequenceFirst_Udp", IpTransport::Udp, false, 1, false, true},
};

INSTANTIATE_TEST_SUITE_P(Orders, RepliesInAnyOrder, ::testing::ValuesIn(kInterleavings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dd::testing
