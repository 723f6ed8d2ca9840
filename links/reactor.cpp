#include "links/reactor.h"

#include <algorithm>
#include <asio.hpp>
#include <boost/context/fiber.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>
#include <condition_variable>
#include <stdexcept>
#include <thread>

// The address sanitizer keeps a shadow of each stack: it is told of every
// switch, or it takes one fiber's frames for another's.
#if defined(__SANITIZE_ADDRESS__)
#define DD_ANNOUNCE_SWITCHES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DD_ANNOUNCE_SWITCHES 1
#endif
#endif
#if defined(DD_ANNOUNCE_SWITCHES)
#include <sanitizer/common_interface_defs.h>
#endif

namespace dd::links {
namespace {

namespace context = boost::context;

// Room for a device's whole upload: the host, the description's methods
// and the link beneath them. Only what is used is ever backed by memory; a
// guard page below ends the process on an overflow rather than letting it
// write into another fiber's stack. Instrumented frames are several times
// larger.
#if defined(DD_ANNOUNCE_SWITCHES)
constexpr std::size_t kStackBytes = 8u << 20;
#else
constexpr std::size_t kStackBytes = 1u << 20;
#endif

// Fibers resumed between two looks at the wire. Replies keep coming while
// fibers run, and a socket holds only so many datagrams: one that finds it
// full is lost, and its request waits out its reply time.
constexpr std::size_t kFibersBetweenLooks = 8;

thread_local Reactor* runningReactor = nullptr;
thread_local Reactor::Fiber* runningFiber = nullptr;

// Before leaving one stack for another; `keep` is where the stack being
// left keeps its sanitizer state, none when it is left for good.
void LeavingFor(void** keep, const void* bottom, std::size_t size) {
#if defined(DD_ANNOUNCE_SWITCHES)
    __sanitizer_start_switch_fiber(keep, bottom, size);
#else
    (void)keep;
    (void)bottom;
    (void)size;
#endif
}

// On arriving on a stack: what it kept, and where the one left behind is.
void Arrived(void* kept, const void** fromBottom, std::size_t* fromSize) {
#if defined(DD_ANNOUNCE_SWITCHES)
    __sanitizer_finish_switch_fiber(kept, fromBottom, fromSize);
#else
    (void)kept;
    (void)fromBottom;
    (void)fromSize;
#endif
}

}  // namespace

// The event loop, and its stack as the sanitizer knows it.
struct Reactor::Loop {
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
    void* kept = nullptr;
    const void* bottom = nullptr;
    std::size_t size = 0;
};

struct Reactor::Fiber {
    std::function<void()> work;
    // Where the fiber stands while it is suspended (before it first runs:
    // its beginning); nothing once it has ended.
    context::fiber suspended;
    // Where the loop stands while the fiber runs.
    context::fiber loop;
    const void* bottom = nullptr;  // the fiber's stack, as the sanitizer is told of it
    std::size_t size = 0;
    void* kept = nullptr;  // the sanitizer's state of this stack while it is left
    std::list<std::unique_ptr<Fiber>>::iterator place;
    bool queued = false;
    bool ended = false;

    // The fiber's first frame, on its own stack: runs the work and goes back
    // to the loop for good.
    context::fiber Start(Reactor& reactor, context::fiber&& from) {
        loop = std::move(from);
        Arrived(nullptr, &reactor.loop_->bottom, &reactor.loop_->size);
        try {
            work();
        } catch (const context::detail::forced_unwind&) {
            throw;  // a suspended fiber the reactor drops (see ~Reactor)
        } catch (...) {
            if (!reactor.failure_) reactor.failure_ = std::current_exception();
        }
        ended = true;
        LeavingFor(nullptr, reactor.loop_->bottom, reactor.loop_->size);
        return std::move(loop);
    }
};

namespace {

// The stacks of fibers, each with a guard page, telling the fiber where its
// stack lies.
class FiberStacks {
public:
    explicit FiberStacks(Reactor::Fiber& fiber) : fiber_(fiber) {}
    context::stack_context allocate() {
        auto stack = stacks_.allocate();
        fiber_.size = stack.size;
        fiber_.bottom = static_cast<const char*>(stack.sp) - stack.size;
        return stack;
    }
    void deallocate(context::stack_context& stack) noexcept { stacks_.deallocate(stack); }

private:
    Reactor::Fiber& fiber_;
    context::protected_fixedsize_stack stacks_{kStackBytes};
};

}  // namespace

Reactor::Reactor() : loop_(std::make_unique<Loop>()) {}

Reactor::~Reactor() = default;

asio::io_context& Reactor::io() { return loop_->io; }

Reactor* Reactor::Current() { return runningReactor; }

Reactor::Fiber* Reactor::CurrentFiber() { return runningFiber; }

void Reactor::Spawn(std::function<void()> work) {
    fibers_.push_back(std::make_unique<Fiber>());
    Fiber& fiber = *fibers_.back();
    fiber.place = std::prev(fibers_.end());
    fiber.work = std::move(work);
    fiber.suspended = context::fiber(std::allocator_arg, FiberStacks(fiber), [this, &fiber](context::fiber&& loop) {
        return fiber.Start(*this, std::move(loop));
    });
    Ready(&fiber);
}

void Reactor::Ready(Fiber* fiber) {
    // A fiber that runs now sees for itself what it waited for.
    if (fiber == runningFiber || fiber->queued) return;
    fiber->queued = true;
    ready_.push_back(fiber);
}

void Reactor::Resume(Fiber* fiber) {
    fiber->queued = false;
    Reactor* const outerReactor = runningReactor;
    Fiber* const outerFiber = runningFiber;
    runningReactor = this;
    runningFiber = fiber;
    LeavingFor(&loop_->kept, fiber->bottom, fiber->size);
    fiber->suspended = std::move(fiber->suspended).resume();
    Arrived(loop_->kept, nullptr, nullptr);
    runningReactor = outerReactor;
    runningFiber = outerFiber;
    if (fiber->ended) fibers_.erase(fiber->place);
}

void Reactor::Suspend() {
    if (runningReactor != this) throw std::logic_error("a reactor suspends only its own fibers");
    Fiber* const fiber = runningFiber;
    LeavingFor(&fiber->kept, loop_->bottom, loop_->size);
    fiber->loop = std::move(fiber->loop).resume();
    Arrived(fiber->kept, &loop_->bottom, &loop_->size);
}

void Reactor::Yield() {
    if (runningReactor != this) throw std::logic_error("a reactor suspends only its own fibers");
    Fiber* const fiber = runningFiber;
    fiber->queued = true;
    ready_.push_back(fiber);
    Suspend();
}

void Reactor::Replied(Clock::duration roundTrip) { gathering_.Replied(roundTrip); }

std::list<Reactor::Timekeeper>::iterator Reactor::Keep(Timekeeper keeper) {
    keepers_.push_back(std::move(keeper));
    return std::prev(keepers_.end());
}

void Reactor::StopKeeping(std::list<Timekeeper>::iterator keeper) { keepers_.erase(keeper); }

Reactor::Clock::time_point Reactor::Tick() {
    const auto now = Clock::now();
    auto next = Clock::time_point::max();
    for (auto& keeper : keepers_) next = std::min(next, keeper(now));
    return next;
}

void Reactor::Run() {
    auto& io = loop_->io;
    while (!fibers_.empty()) {
        // Those ready now; a fiber made ready meanwhile waits for the next
        // turn, after the loop has looked at the wire.
        std::deque<Fiber*> batch;
        batch.swap(ready_);
        std::size_t resumed = 0;
        for (Fiber* fiber : batch) {
            Resume(fiber);
            if (++resumed % kFibersBetweenLooks == 0) io.poll();
        }
        if (fibers_.empty()) break;
        io.poll();
        const auto due = Tick();
        if (!ready_.empty()) continue;
        const auto gather = gathering_.Gather();
        if (resumed > 0 && workOffTheLoop_ == 0 && gather > Clock::duration::zero()) {
            // The next turn takes what came meanwhile, all at once.
            ++gatheredTurns_;
            std::this_thread::sleep_until(std::min(Clock::now() + gather, due));
            continue;
        }
        if (due == Clock::time_point::max()) {
            io.run_one();
        } else if (due > Clock::now()) {
            io.run_one_until(due);
        }
    }
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void FiberWaitList::Wait() {
    if (!Reactor::Current()) throw std::logic_error("only a fiber waits on a list of fibers");
    Reactor::Fiber* const self = Reactor::CurrentFiber();
    waiting_.push_back(self);
    Reactor::Current()->Suspend();
    if (const auto it = std::find(waiting_.begin(), waiting_.end(), self); it != waiting_.end()) waiting_.erase(it);
}

void FiberWaitList::NotifyOne() {
    if (waiting_.empty()) return;
    Reactor::Fiber* const next = waiting_.front();
    waiting_.pop_front();
    Reactor::Current()->Ready(next);
}

void FiberWaitList::NotifyAll() {
    auto* reactor = Reactor::Current();
    for (auto* fiber : waiting_) reactor->Ready(fiber);
    waiting_.clear();
}

// A fiber's work handed to another thread, and the fiber's wait for it: the
// other thread does it, then has the loop let the fiber go on.
class HandedOver {
public:
    explicit HandedOver(const std::function<void()>& work)
        : work_(work), reactor_(*Reactor::Current()), fiber_(Reactor::CurrentFiber()) {}

    // On the other thread.
    void Do() {
        try {
            work_();
        } catch (...) {
            failure_ = std::current_exception();
        }
        asio::post(reactor_.io(), [this] {
            done_ = true;
            reactor_.Ready(fiber_);
        });
    }

    // On the fiber, until Do has finished; what the work threw is thrown here.
    void Await() {
        const Reactor::WorkOffTheLoop away(reactor_);
        while (!done_) reactor_.Suspend();
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    const std::function<void()>& work_;
    Reactor& reactor_;
    Reactor::Fiber* const fiber_;
    bool done_ = false;  // on the loop's thread only
    std::exception_ptr failure_;
};

void OffTheLoop(const std::function<void()>& work) {
    if (!Reactor::Current()) {
        work();
        return;
    }
    HandedOver handed(work);
    std::thread worker([&] { handed.Do(); });
    struct Joined {
        std::thread& worker;
        ~Joined() { worker.join(); }
    } joined{worker};
    handed.Await();
}

struct OffTheLoopLane::Lane {
    Lane() : thread([this] { Serve(); }) {}
    ~Lane() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_one();
        thread.join();
    }

    void Serve() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stopping || !pieces.empty(); });
            if (pieces.empty()) return;
            HandedOver* piece = pieces.front();
            pieces.pop_front();
            lock.unlock();
            piece->Do();
            lock.lock();
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<HandedOver*> pieces;
    bool stopping = false;
    std::thread thread;  // last: it starts serving at once
};

OffTheLoopLane::OffTheLoopLane() : lane_(std::make_unique<Lane>()) {}

OffTheLoopLane::~OffTheLoopLane() = default;

void OffTheLoopLane::Run(const std::function<void()>& work) {
    if (!Reactor::Current()) {
        work();
        return;
    }
    HandedOver piece(work);
    {
        std::lock_guard lock(lane_->mutex);
        lane_->pieces.push_back(&piece);
    }
    lane_->changed.notify_one();
    piece.Await();
}

}  // namespace dd::links
