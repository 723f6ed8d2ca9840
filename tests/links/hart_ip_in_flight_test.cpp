// Several requests of one HART-IP session on the wire at once, as a fleet
// sends them through one gateway: each is known by its sequence number and
// gets its own reply whatever order the replies come in; one over the limit
// waits until a reply makes room, and on TCP the requests never mix in the
// stream. The peer and the link hand each other the turn through promises,
// never through sleeps.

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "hart/hart_ip.h"
#include "links/hart_ip_link.h"
#include "tests/links/echoed_requests.h"
#include "tests/links/scripted_hart_ip_peer.h"

namespace dd::testing {
namespace {

using hart::ip::Message;
using hart::ip::MessageId;
using links::IpTransport;

class RequestsInFlight : public ::testing::TestWithParam<IpTransport> {};

TEST_P(RequestsInFlight, ShareOneSessionAndEachGetsItsOwnReply) {
    ScriptedHartIpPeer peer(GetParam());
    std::promise<void> thirdWaits;
    links::HartIpOptions options;
    options.port = peer.port();
    options.transport = GetParam();
    options.requestsInFlight = 2;
    options.replyTimeout = std::chrono::seconds(20);
    options.retries = 0;
    options.onQueued = [&](std::size_t waiting) {
        if (waiting == 1) thirdWaits.set_value();
    };
    auto opening = std::async(std::launch::async, [&] { return std::make_unique<links::HartIpLink>(options); });
    peer.Send(ScriptedHartIpPeer::Granted(peer.Next()));
    auto link = opening.get();

    auto first = std::async(std::launch::async, [&] { return link->Exchange(MarkedRequest(1)); });
    auto second = std::async(std::launch::async, [&] { return link->Exchange(MarkedRequest(2)); });
    // Both are on the wire before either is answered.
    const Message one = peer.Next();
    const Message two = peer.Next();
    ASSERT_TRUE(one.Is(MessageId::TokenPassingPdu) && two.Is(MessageId::TokenPassingPdu));
    EXPECT_NE(one.sequence, two.sequence);

    auto third = std::async(std::launch::async, [&] { return link->Exchange(MarkedRequest(3)); });
    ASSERT_EQ(thirdWaits.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "a third request waits while two are on the wire";
    peer.Send(EchoedAnswer(two));  // the later one answered first
    const Message three = peer.Next();  // the answer made room for the third
    EXPECT_EQ(three.body.back(), 3);
    peer.Send(EchoedAnswer(three));
    peer.Send(EchoedAnswer(one));

    EXPECT_EQ(first.get(), EchoedReplyTo(1));
    EXPECT_EQ(second.get(), EchoedReplyTo(2));
    EXPECT_EQ(third.get(), EchoedReplyTo(3));

    auto closing = std::async(std::launch::async, [&] { link.reset(); });
    const Message close = peer.Next();
    EXPECT_TRUE(close.Is(MessageId::SessionClose));
    peer.Send(ScriptedHartIpPeer::AnswerTo(close));
    closing.get();
}

// Opens a link to the peer with room for two requests on the wire.
std::unique_ptr<links::HartIpLink> OpenWithTwoInFlight(ScriptedHartIpPeer& peer, IpTransport transport) {
    const auto options = TwoInFlight(peer, transport);
    auto opening = std::async(std::launch::async, [&] { return std::make_unique<links::HartIpLink>(options); });
    peer.Send(ScriptedHartIpPeer::Granted(peer.Next()));
    return opening.get();
}

void CloseAnswered(ScriptedHartIpPeer& peer, std::unique_ptr<links::HartIpLink>& link) {
    auto closing = std::async(std::launch::async, [&] { link.reset(); });
    const Message close = peer.Next();
    EXPECT_TRUE(close.Is(MessageId::SessionClose));
    peer.Send(ScriptedHartIpPeer::AnswerTo(close));
    closing.get();
}

// The caller that reads the wire for everyone (the first one there) gets its
// reply first and leaves: the one still waiting must take over the wire, or
// its reply is never read.
TEST_P(RequestsInFlight, TheCallerAnsweredFirstLeavesTheWireToOneStillWaiting) {
    ScriptedHartIpPeer peer(GetParam());
    auto link = OpenWithTwoInFlight(peer, GetParam());
    auto first = std::async(std::launch::async, [&] { return link->Exchange(MarkedRequest(1)); });
    const Message one = peer.Next();  // the first caller alone: it reads the wire
    auto second = std::async(std::launch::async, [&] { return link->Exchange(MarkedRequest(2)); });
    const Message two = peer.Next();

    peer.Send(EchoedAnswer(one));
    EXPECT_EQ(first.get(), EchoedReplyTo(1));
    peer.Send(EchoedAnswer(two));
    ASSERT_EQ(second.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "nobody read the reply of the caller left waiting";
    EXPECT_EQ(second.get(), EchoedReplyTo(2));
    CloseAnswered(peer, link);
}

// Whatever goes wrong while one caller drives the wire for the others, every
// caller hears of it: none is left waiting for a reply nobody will read.
TEST_P(RequestsInFlight, AFailureWhileOneCallerDrivesTheWireReachesEveryCaller) {
    ScriptedHartIpPeer peer(GetParam());
    links::HartIpOptions options;
    options.port = peer.port();
    options.transport = GetParam();
    options.replyTimeout = std::chrono::seconds(20);
    options.retries = 0;
    options.onQueued = [](std::size_t) { throw std::runtime_error("the queue broke"); };
    auto opening = std::async(std::launch::async, [&] { return std::make_unique<links::HartIpLink>(options); });
    peer.Send(ScriptedHartIpPeer::Granted(peer.Next()));
    auto link = opening.get();

    auto first = std::async(std::launch::async, [&] { return link->Exchange(MarkedRequest(1)); });
    peer.Next();  // on the wire: the first caller drives it
    auto second = std::async(std::launch::async, [&] { return link->Exchange(MarkedRequest(2)); });
    for (auto* call : {&first, &second}) {
        ASSERT_EQ(call->wait_for(std::chrono::seconds(10)), std::future_status::ready);
        try {
            call->get();
            ADD_FAILURE() << "an exchange on a failed link succeeded";
        } catch (const hart::LinkError& error) {
            EXPECT_NE(std::string(error.what()).find("the queue broke"), std::string::npos) << error.what();
        }
    }
    link.reset();  // a failed link closes without waiting for the peer
}

INSTANTIATE_TEST_SUITE_P(Transports, RequestsInFlight, ::testing::Values(IpTransport::Udp, IpTransport::Tcp),
                         [](const auto& info) { return info.param == IpTransport::Udp ? "Udp" : "Tcp"; });

// A TCP stream cuts messages where it likes: one read may bring a whole reply
// and the start of the next, whose rest comes only later.
TEST(RequestsInFlightOverTcp, RepliesJoinedAndCutInTheStreamAreTakenApart) {
    ScriptedHartIpPeer peer(IpTransport::Tcp);
    auto link = OpenWithTwoInFlight(peer, IpTransport::Tcp);
    auto first = std::async(std::launch::async, [&] { return link->Exchange(MarkedRequest(1)); });
    const Message one = peer.Next();
    auto second = std::async(std::launch::async, [&] { return link->Exchange(MarkedRequest(2)); });
    const Message two = peer.Next();

    auto joined = hart::ip::EncodeMessage(EchoedAnswer(two));
    const auto cut = hart::ip::EncodeMessage(EchoedAnswer(one));
    const auto cutAt = cut.begin() + 3;  // inside the header
    joined.insert(joined.end(), cut.begin(), cutAt);
    peer.SendRaw(joined);
    EXPECT_EQ(second.get(), EchoedReplyTo(2));
    peer.SendRaw({cutAt, cut.end()});
    EXPECT_EQ(first.get(), EchoedReplyTo(1));
    CloseAnswered(peer, link);
}

// With several requests on the wire, the one whose reply is late is sent
// again under its own sequence number and the one answered is not; a
// request that follows takes a number of its own, so that a late copy of an
// earlier reply is never taken for its answer. The peer answers everything
// it gets but the first sending of request 1.
TEST(RequestsInFlightOverUdp, OnlyTheLateRequestIsSentAgainAndAStaleReplyAnswersNoOther) {
    ScriptedHartIpPeer peer(IpTransport::Udp);
    auto options = TwoInFlight(peer, IpTransport::Udp);
    options.replyTimeout = std::chrono::milliseconds(1000);
    options.retries = 3;
    auto opening = std::async(std::launch::async, [&] { return std::make_unique<links::HartIpLink>(options); });
    peer.Send(ScriptedHartIpPeer::Granted(peer.Next()));
    auto link = opening.get();

    std::vector<std::pair<std::uint16_t, std::uint8_t>> seen;  // sequence and mark of each request the peer got
    auto first = std::async(std::launch::async, [&] { return link->Exchange(MarkedRequest(1)); });
    const Message one = peer.Next();
    auto second = std::async(std::launch::async, [&] { return link->Exchange(MarkedRequest(2)); });
    const Message two = peer.Next();
    seen.push_back({one.sequence, one.body.back()});
    seen.push_back({two.sequence, two.body.back()});
    peer.Send(EchoedAnswer(two));
    EXPECT_EQ(second.get(), EchoedReplyTo(2));
    auto third = std::async(std::launch::async, [&] { return link->Exchange(MarkedRequest(3)); });
    // Until both are answered: request 1 sent again, and request 3.
    bool oneAnswered = false;
    bool threeAnswered = false;
    while (!oneAnswered || !threeAnswered) {
        const Message request = peer.Next();
        if (request.Is(MessageId::KeepAlive)) {
            peer.Send(ScriptedHartIpPeer::AnswerTo(request));
            continue;
        }
        ASSERT_TRUE(request.Is(MessageId::TokenPassingPdu));
        seen.push_back({request.sequence, request.body.back()});
        if (request.body.back() == 3) {
            EXPECT_NE(request.sequence, two.sequence) << "a number still in flight was taken again";
            auto stale = EchoedAnswer(two);  // a late copy of the answer to request 2 first
            stale.sequence = two.sequence;
            peer.Send(stale);
            threeAnswered = true;
        } else {
            oneAnswered = oneAnswered || request.body.back() == 1;
        }
        peer.Send(EchoedAnswer(request));
    }
    EXPECT_EQ(first.get(), EchoedReplyTo(1));
    EXPECT_EQ(third.get(), EchoedReplyTo(3));
    for (const auto& [sequence, mark] : seen) {
        if (mark == 1) {
            EXPECT_EQ(sequence, one.sequence) << "request 1 sent again under another number";
        }
    }
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const auto& request) { return request.second == 2; }), 1)
        << "the request answered was sent again";
    EXPECT_GE(std::count_if(seen.begin(), seen.end(), [](const auto& request) { return request.second == 1; }), 2);
    CloseAnswered(peer, link);
}

}  // namespace
}  // namespace dd::testing
