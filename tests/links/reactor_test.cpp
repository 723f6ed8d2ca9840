// Fibers of one reactor sharing a HART-IP session, as a fleet's devices
// share their gateway's: each waits for its own reply suspended while the
// others go on, the reactor's loop keeps the reply times and Keep-Alives,
// and a session that goes (or never opens) leaves nothing on the loop. The
// scripted peer runs on a thread of its own and the reactor on the test's;
// they hand each other the turn through the wire and promises, never
// through sleeps.

#include "links/reactor.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>

#include "hart/hart_ip.h"
#include "links/hart_ip_link.h"
#include "tests/links/echoed_requests.h"
#include "tests/links/scripted_hart_ip_peer.h"

namespace dd::testing::on_reactor {
namespace {

using hart::ip::Message;
using hart::ip::MessageId;
using links::IpTransport;
using links::Reactor;

links::HartIpOptions OnReactor(Reactor& reactor, const ScriptedHartIpPeer& peer, IpTransport transport) {
    auto options = TwoInFlight(peer, transport);
    options.reactor = &reactor;
    return options;
}

// What a fiber got from its exchange: the reply, or the link's failure.
struct Exchanged {
    std::vector<std::uint8_t> reply;
    std::string failure;
};

void ExchangeInto(links::HartIpLink& link, std::uint8_t mark, Exchanged& into) {
    try {
        into.reply = link.Exchange(MarkedRequest(mark));
    } catch (const hart::LinkError& error) {
        into.failure = error.what();
    }
}

class ReactorSession : public ::testing::TestWithParam<IpTransport> {};

// Two fibers' requests are on the wire at once (the peer reads both before
// it answers either; a link that waited for the first reply before sending
// the second would leave the peer waiting in vain), answered in reverse
// order, and each fiber gets its own reply. The session opens and closes
// from fibers too.
TEST_P(ReactorSession, FibersShareOneSessionAndEachGetsItsOwnReply) {
    ScriptedHartIpPeer peer(GetParam());
    auto peering = std::async(std::launch::async, [&] {
        peer.Send(ScriptedHartIpPeer::Granted(peer.Next()));
        const Message one = peer.Next();
        const Message two = peer.Next();
        peer.Send(EchoedAnswer(two));
        peer.Send(EchoedAnswer(one));
        const Message close = peer.Next();
        peer.Send(ScriptedHartIpPeer::AnswerTo(close));
        return close.Is(MessageId::SessionClose);
    });
    Reactor reactor;
    Exchanged first;
    Exchanged second;
    reactor.Spawn([&] {
        auto link = std::make_shared<links::HartIpLink>(OnReactor(reactor, peer, GetParam()));
        links::FiberWaitList done;
        int running = 2;
        for (auto [mark, into] : {std::pair{std::uint8_t{1}, &first}, std::pair{std::uint8_t{2}, &second}}) {
            reactor.Spawn([&, mark = mark, into = into] {
                ExchangeInto(*link, mark, *into);
                --running;
                done.NotifyAll();
            });
        }
        while (running > 0) done.Wait();
        link.reset();  // closed from this fiber
    });
    reactor.Run();
    EXPECT_EQ(first.reply, EchoedReplyTo(1)) << first.failure;
    EXPECT_EQ(second.reply, EchoedReplyTo(2)) << second.failure;
    EXPECT_TRUE(peering.get()) << "the session was closed";
}

// The loop keeps the reply times: a request nobody answers is given up
// with the reason (UDP after its re-sends), while another fiber's exchange
// on the same session goes through.
TEST_P(ReactorSession, AnUnansweredRequestIsGivenUpWhileAnotherGoesThrough) {
    ScriptedHartIpPeer peer(GetParam());
    const int sends = GetParam() == IpTransport::Udp ? 2 : 1;
    auto peering = std::async(std::launch::async, [&] {
        peer.Send(ScriptedHartIpPeer::Granted(peer.Next()));
        int unanswered = 0;
        for (;;) {
            const Message message = peer.Next();
            if (message.Is(MessageId::SessionClose)) {
                peer.Send(ScriptedHartIpPeer::AnswerTo(message));
                return unanswered;
            }
            if (message.body.back() == 2) {
                peer.Send(EchoedAnswer(message));
            } else {
                ++unanswered;
            }
        }
    });
    Reactor reactor;
    Exchanged ignored;
    Exchanged answered;
    reactor.Spawn([&] {
        auto options = OnReactor(reactor, peer, GetParam());
        // Long enough that the answered exchanges (the session's opening
        // among them) never come near it on a loaded machine; the
        // unanswered one is given up after it whatever the machine's pace.
        options.replyTimeout = std::chrono::seconds(1);
        options.retries = sends - 1;
        auto link = std::make_shared<links::HartIpLink>(options);
        links::FiberWaitList done;
        int running = 2;
        reactor.Spawn([&] {
            ExchangeInto(*link, 1, ignored);
            --running;
            done.NotifyAll();
        });
        reactor.Spawn([&] {
            ExchangeInto(*link, 2, answered);
            --running;
            done.NotifyAll();
        });
        while (running > 0) done.Wait();
    });
    reactor.Run();
    EXPECT_NE(ignored.failure.find("no HART-IP reply"), std::string::npos) << ignored.failure;
    EXPECT_EQ(answered.reply, EchoedReplyTo(2)) << answered.failure;
    EXPECT_EQ(peering.get(), sends) << "sends of the unanswered request";
}

// An idle session on a reactor gets its Keep-Alive from the loop, with no
// thread of the link's own: here while the only fiber waits off the loop
// until the peer has seen it.
TEST_P(ReactorSession, AnIdleSessionIsKeptAliveByTheLoop) {
    ScriptedHartIpPeer peer(GetParam());
    std::promise<void> keptAlive;
    auto peering = std::async(std::launch::async, [&] {
        const Message initiate = peer.Next();
        peer.Send(ScriptedHartIpPeer::AnswerTo(initiate, hart::ip::SessionInitiateBody(true, 300)));
        const Message keepAlive = peer.Next();
        peer.Send(ScriptedHartIpPeer::AnswerTo(keepAlive));
        keptAlive.set_value();
        const Message close = peer.Next();
        peer.Send(ScriptedHartIpPeer::AnswerTo(close));
        return keepAlive.Is(MessageId::KeepAlive);
    });
    Reactor reactor;
    bool seen = false;
    reactor.Spawn([&] {
        auto options = OnReactor(reactor, peer, GetParam());
        options.inactivityClose = std::chrono::milliseconds(300);
        auto link = std::make_shared<links::HartIpLink>(options);
        auto waiting = keptAlive.get_future();
        links::OffTheLoop([&] { seen = waiting.wait_for(std::chrono::seconds(10)) == std::future_status::ready; });
    });
    reactor.Run();
    EXPECT_TRUE(seen) << "no Keep-Alive while the session was idle";
    EXPECT_TRUE(peering.get());
}

// A session the peer refuses fails its opening with the reason and leaves
// no handler of its own on the loop, which goes on serving another fiber.
TEST_P(ReactorSession, ARefusedSessionLeavesNothingOnTheLoop) {
    ScriptedHartIpPeer peer(GetParam());
    auto peering = std::async(std::launch::async, [&] {
        Message refusal = ScriptedHartIpPeer::AnswerTo(peer.Next());
        refusal.status = hart::ip::status::kAllSessionsInUse;
        peer.Send(refusal);
    });
    Reactor reactor;
    std::string failure;
    int turns = 0;
    reactor.Spawn([&] {
        try {
            links::HartIpLink link(OnReactor(reactor, peer, GetParam()));
        } catch (const hart::LinkError& error) {
            failure = error.what();
        }
    });
    reactor.Spawn([&] {
        for (; turns < 100; ++turns) reactor.Yield();
    });
    reactor.Run();
    peering.get();
    EXPECT_NE(failure.find("refused the HART-IP session"), std::string::npos) << failure;
    EXPECT_EQ(turns, 100);
}

INSTANTIATE_TEST_SUITE_P(Transports, ReactorSession, ::testing::Values(IpTransport::Udp, IpTransport::Tcp),
                         [](const auto& info) { return info.param == IpTransport::Udp ? "Udp" : "Tcp"; });

// Work that blocks goes off the loop: while one fiber waits there for
// something only another fiber does, that fiber still runs. What the work
// throws reaches the fiber that sent it.
TEST(ReactorFibers, WorkOffTheLoopBlocksNobodyAndItsFailureComesBack) {
    Reactor reactor;
    std::promise<void> released;
    bool waited = false;
    std::string failure;
    reactor.Spawn([&] {
        auto release = released.get_future();
        links::OffTheLoop([&] { waited = release.wait_for(std::chrono::seconds(10)) == std::future_status::ready; });
        try {
            links::OffTheLoop([] { throw std::runtime_error("the disc is full"); });
        } catch (const std::runtime_error& error) {
            failure = error.what();
        }
    });
    reactor.Spawn([&] { released.set_value(); });
    reactor.Run();
    EXPECT_TRUE(waited) << "the second fiber never ran while the first waited off the loop";
    EXPECT_EQ(failure, "the disc is full");
}

// A lane does the work of several fibers one piece after another, in the
// order asked, on a thread of its own, while the loop goes on: here the
// first piece waits for something only another fiber does.
TEST(ReactorFibers, ALaneDoesItsWorkInTurnOnAThreadOfItsOwnWhileTheLoopGoesOn) {
    Reactor reactor;
    links::OffTheLoopLane lane;
    std::promise<void> released;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::string failure;
    for (int i = 0; i < 3; ++i) {
        reactor.Spawn([&, i] {
            try {
                lane.Run([&] {
                    if (i == 0 &&
                        released.get_future().wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
                        return;  // the loop was held up: order shows it
                    }
                    order.push_back(i);
                    threads.push_back(std::this_thread::get_id());
                    if (i == 2) throw std::runtime_error("the database went away");
                });
            } catch (const std::runtime_error& error) {
                failure = error.what();
            }
        });
    }
    reactor.Spawn([&] { released.set_value(); });
    reactor.Run();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(threads.size(), 3u);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[0], threads[1]);
    EXPECT_EQ(threads[1], threads[2]);
    EXPECT_EQ(failure, "the database went away");
}

// Where replies are slow the loop, after a turn that did work, sleeps to
// let them gather; never while a fiber's work is on another thread, whose
// answer would wait for every such sleep.
TEST(ReactorFibers, TheLoopGathersSlowRepliesOnlyWhileNoWorkIsOffTheLoop) {
    const auto slowReplies = [](Reactor& reactor) {
        for (int reply = 0; reply < 100; ++reply) reactor.Replied(std::chrono::milliseconds(350));
    };
    Reactor reactor;
    slowReplies(reactor);
    // Woken by the loop's own timekeeping a little later: the turn before
    // sleeps to gather, once.
    Reactor::Fiber* waiting = nullptr;
    int asked = 0;
    const auto keeper = reactor.Keep([&](Reactor::Clock::time_point now) {
        if (++asked == 1) return now + std::chrono::milliseconds(1);
        if (waiting) reactor.Ready(std::exchange(waiting, nullptr));
        return Reactor::Clock::time_point::max();
    });
    reactor.Spawn([&] {
        waiting = Reactor::CurrentFiber();
        reactor.Suspend();
    });
    reactor.Run();
    reactor.StopKeeping(keeper);
    EXPECT_EQ(reactor.gatheredTurns(), 1u);

    Reactor lanes;
    slowReplies(lanes);
    links::OffTheLoopLane lane;
    int done = 0;
    lanes.Spawn([&] {
        for (int piece = 0; piece < 20; ++piece) lane.Run([&] { ++done; });
    });
    lanes.Run();
    EXPECT_EQ(done, 20);
    EXPECT_EQ(lanes.gatheredTurns(), 0u);
}

// A fiber waiting on a list goes on only when picked, one at a time with
// NotifyOne; the first failure to leave a fiber is raised by Run after
// every fiber has ended.
TEST(ReactorFibers, WaitersArePickedOneByOneAndAFailureEndsTheRunAfterTheOthers) {
    Reactor reactor;
    links::FiberWaitList list;
    std::vector<int> order;
    bool open = false;
    for (int i = 0; i < 3; ++i) {
        reactor.Spawn([&, i] {
            while (!open) list.Wait();
            order.push_back(i);
            list.NotifyOne();
        });
    }
    reactor.Spawn([&] {
        open = true;
        list.NotifyOne();
        throw std::runtime_error("a job broke");
    });
    try {
        reactor.Run();
        ADD_FAILURE() << "the failure was lost";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "a job broke");
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace dd::testing::on_reactor
