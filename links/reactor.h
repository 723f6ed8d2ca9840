#pragma once

// Many devices' work on one thread. Each piece of work runs as a fiber of
// its own: it runs until it waits for the wire, and the thread goes on with
// another whose reply has come. The HART-IP sessions opened on a reactor
// share its one event loop, so that a reply costs a read and a switch of
// stacks in this process, never a hand-over between threads.
//
// A reactor, its fibers and the links opened on it belong to the thread
// that calls Run. Work that blocks (a database write, a serial port) goes
// OffTheLoop, onto a thread of its own while the fiber waits.

#include <chrono>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <list>
#include <memory>

#include "links/reply_gathering.h"

namespace asio {
class io_context;
}

namespace dd::links {

class Reactor {
public:
    using Clock = std::chrono::steady_clock;
    struct Fiber;

    Reactor();
    // Drops the fibers that never ran. Run ends every fiber it starts, so
    // run it before the reactor goes: a fiber still suspended here is
    // unwound, as if what it waits for had thrown.
    ~Reactor();
    Reactor(const Reactor&) = delete;
    Reactor& operator=(const Reactor&) = delete;

    // Starts `work` as a fiber; it first runs within Run.
    void Spawn(std::function<void()> work);

    // Runs the fibers and the event loop until every fiber has ended. The
    // first failure that left a fiber is raised again once all have ended.
    void Run();

    // The event loop the reactor's links share.
    asio::io_context& io();

    // Something that keeps times of its own (a link's reply time-outs, its
    // Keep-Alives): asked on every turn of the loop to do what is due and
    // to say when it next needs asking (Clock::time_point::max() for never).
    using Timekeeper = std::function<Clock::time_point(Clock::time_point now)>;
    std::list<Timekeeper>::iterator Keep(Timekeeper keeper);
    void StopKeeping(std::list<Timekeeper>::iterator keeper);

    // A link's reply came this long after its request went out: how long
    // the loop lets replies gather follows these (links/reply_gathering.h).
    void Replied(Clock::duration roundTrip);
    // While a fiber's work is on another thread (OffTheLoop, a lane) the
    // loop never sleeps to gather replies: that thread's answer would wait
    // for the sleep to end, turn after turn.
    class WorkOffTheLoop {
    public:
        explicit WorkOffTheLoop(Reactor& reactor) : reactor_(reactor) { ++reactor_.workOffTheLoop_; }
        ~WorkOffTheLoop() { --reactor_.workOffTheLoop_; }
        WorkOffTheLoop(const WorkOffTheLoop&) = delete;
        WorkOffTheLoop& operator=(const WorkOffTheLoop&) = delete;

    private:
        Reactor& reactor_;
    };
    // How many turns the loop slept to let replies gather.
    std::size_t gatheredTurns() const { return gatheredTurns_; }

    // The reactor whose fiber runs on this thread now; none outside a fiber.
    static Reactor* Current();
    static Fiber* CurrentFiber();

    // Suspends the calling fiber until Ready is called for it.
    void Suspend();
    // Lets the loop turn once (the wire looked at, others run); the calling
    // fiber goes on after that.
    void Yield();
    // Lets a suspended fiber go on at the next turn of the loop; only on
    // the reactor's own thread.
    void Ready(Fiber* fiber);

private:
    void Resume(Fiber* fiber);
    Clock::time_point Tick();

    struct Loop;
    std::unique_ptr<Loop> loop_;
    std::list<std::unique_ptr<Fiber>> fibers_;
    std::deque<Fiber*> ready_;
    std::list<Timekeeper> keepers_;
    std::exception_ptr failure_;
    ReplyGathering gathering_;
    std::size_t workOffTheLoop_ = 0;
    std::size_t gatheredTurns_ = 0;
};

// Fibers of one reactor waiting for something another fiber does, as a
// condition variable is for threads: wait in a loop that checks the
// condition.
class FiberWaitList {
public:
    // Suspends the calling fiber until NotifyOne or NotifyAll picks it.
    void Wait();
    void NotifyOne();
    void NotifyAll();

private:
    std::deque<Reactor::Fiber*> waiting_;
};

// Runs `work` on a thread of its own while the calling fiber waits, so that
// it blocks nobody else; outside a fiber, runs it right here. What `work`
// throws is thrown here.
void OffTheLoop(const std::function<void()>& work);

// One thread that does blocking work for fibers one piece after another,
// in the order asked: for work that would only wait its turn on other
// threads (the writes of one database), without a thread made for each.
class OffTheLoopLane {
public:
    OffTheLoopLane();
    ~OffTheLoopLane();
    OffTheLoopLane(const OffTheLoopLane&) = delete;
    OffTheLoopLane& operator=(const OffTheLoopLane&) = delete;

    // As OffTheLoop, on this lane's thread: the calling fiber waits while
    // the work waits its turn and is done; outside a fiber, done right here.
    void Run(const std::function<void()>& work);

private:
    struct Lane;
    std::unique_ptr<Lane> lane_;
};

}  // namespace dd::links
