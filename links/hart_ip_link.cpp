#include "links/hart_ip_link.h"

#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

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

// No thread of the link's own carries the traffic: a caller waiting for its
// reply drives the socket and the timers itself, so that an exchange costs
// no hand-over between threads. When several callers share the session, one
// of them leads (drives the wire for everyone) and the others wait for their
// own reply or for the turn to lead; a reply is handed to its caller by
// sequence number, whichever caller read it. Up to requestsInFlight requests
// are on the wire at once and the rest wait their turn in order. A thread of
// the link's own only sends the Keep-Alives of an idle session.
//
// On a reactor the session's socket is on the reactor's loop instead: a
// caller on one of its fibers puts its request on the wire and suspends
// until its reply has come, and the loop keeps the reply times and sends
// the Keep-Alives.
class HartIpLink::Session {
public:
    explicit Session(HartIpOptions options)
        : options_(std::move(options)),
          peer_(hart::HostInAddress(options_.host) + ":" + std::to_string(options_.port) +
                (options_.transport == IpTransport::Tcp ? " (TCP)" : " (UDP)")),
          ownIo_(options_.reactor ? nullptr : std::make_unique<asio::io_context>()),
          io_(options_.reactor ? options_.reactor->io() : *ownIo_),
          udp_(io_),
          tcp_(io_) {
        if (ownIo_) work_.emplace(asio::make_work_guard(io_));
        Connect();
        if (options_.reactor) {
            keeper_ = options_.reactor->Keep([this](Clock::time_point now) { return KeepTimes(now); });
        }
        Receive();  // the one receive loop of this session, for as long as the socket is open
        try {
            Open();
        } catch (...) {
            // The loop outlives the session: nothing of it may be left there.
            if (options_.reactor) LeaveTheLoop();
            throw;
        }
        if (granted_.count() > 0 && !options_.reactor) keepAlive_ = std::thread([this] { KeepAliveWhileIdle(); });
    }

    ~Session() {
        {
            std::lock_guard lock(idle_);
            stopping_ = true;
        }
        idleChanged_.notify_all();
        if (keepAlive_.joinable()) keepAlive_.join();
        try {
            Call(ip::MessageId::SessionClose, {});
        } catch (const std::exception&) {
            // the session is gone either way
        }
        if (options_.reactor) {
            LeaveTheLoop();
            return;
        }
        asio::error_code ignored;
        udp_.close(ignored);
        tcp_.close(ignored);
        work_.reset();
        io_.run();  // what the closed socket cancelled
    }

    ip::Message Call(ip::MessageId id, std::vector<std::uint8_t> body) {
        if (options_.reactor && Reactor::Current() == options_.reactor) return CallFromFiber(id, std::move(body));
        Waiter me;
        const Activity activity(*this);
        std::optional<Job> mine(Job{id, std::move(body), &me});
        std::unique_lock lock(turn_);
        if (leading_) {
            // Another caller drives the wire: it takes the request from here.
            waiting_.push_back(&me);
            asio::post(io_, [this, job = std::move(*mine)]() mutable { Enqueue(std::move(job)); });
            mine.reset();
            me.wake.wait(lock, [&] { return me.done || !leading_; });
            if (!me.done) waiting_.erase(std::find(waiting_.begin(), waiting_.end(), &me));
        }
        if (!me.done) {
            leading_ = true;
            lock.unlock();
            Lead(me, std::move(mine));
            lock.lock();
            leading_ = false;
            // Whoever still waits for a reply takes over the wire.
            if (!waiting_.empty()) waiting_.front()->wake.notify_one();
        }
        lock.unlock();
        if (!me.reply) throw LinkError(me.error);
        return std::move(*me.reply);
    }

    std::chrono::milliseconds granted() const { return granted_; }
    const std::string& peer() const { return peer_; }

private:
    // A caller waiting for the outcome of its request.
    struct Waiter {
        Reactor::Fiber* fiber = nullptr;  // the fiber that waits, on a reactor
        std::condition_variable wake;
        bool done = false;  // under turn_
        std::optional<ip::Message> reply;
        std::string error;
    };

    struct Job {
        ip::MessageId id;
        std::vector<std::uint8_t> body;
        Waiter* waiter;  // none for a Keep-Alive of the reactor's loop
    };

    using Clock = std::chrono::steady_clock;

    // A request on the wire, waiting for the reply with its sequence number.
    struct Sent {
        std::uint16_t sequence = 0;
        std::optional<Job> job;  // none: the slot is free
        // Shared with a write still under way when the reply has come.
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        int sendsLeft = 0;
        Clock::time_point replyDue;  // sent again, or given up, when no reply has come by then
        std::uint64_t sending = 0;   // the session's count of sendings when replyDue was set
    };

    // The requests on the wire, each in the slot its sequence number falls
    // in, one slot for each request that may be in flight: a reply finds
    // its request without a search, and nothing is made or freed for each.
    class OnTheWire {
    public:
        explicit OnTheWire(std::size_t slots) : slots_(slots) {}
        std::size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        // Whether a request numbered `sequence` would find its slot taken.
        bool Taken(std::uint16_t sequence) const { return slots_[sequence % slots_.size()].job.has_value(); }
        Sent* Find(std::uint16_t sequence) {
            Sent& sent = slots_[sequence % slots_.size()];
            return sent.job && sent.sequence == sequence ? &sent : nullptr;
        }
        Sent& Take(std::uint16_t sequence, Job job) {
            Sent& sent = slots_[sequence % slots_.size()];
            sent.sequence = sequence;
            sent.job = std::move(job);
            ++count_;
            return sent;
        }
        Job Release(Sent& sent) {
            Job job = std::move(*sent.job);
            sent.job.reset();
            sent.bytes.reset();
            --count_;
            return job;
        }
        // Those on the wire, in the order of their slots.
        template <class Visit>
        void ForEach(Visit visit) {
            for (auto& sent : slots_) {
                if (sent.job) visit(sent);
            }
        }

    private:
        std::vector<Sent> slots_;
        std::size_t count_ = 0;
    };

    // Marks the session busy while a call is under way, and the end of the
    // last exchange, from which an idle session counts its quiet time.
    class Activity {
    public:
        explicit Activity(Session& session) : session_(session) { ++session_.calls_; }
        ~Activity() {
            session_.lastActivity_ = Clock::now().time_since_epoch().count();
            --session_.calls_;
        }
        Activity(const Activity&) = delete;
        Activity& operator=(const Activity&) = delete;

    private:
        Session& session_;
    };

    ip::Message CallFromFiber(ip::MessageId id, std::vector<std::uint8_t> body) {
        Waiter me;
        me.fiber = Reactor::CurrentFiber();
        const Activity activity(*this);
        Enqueue(Job{id, std::move(body), &me});
        while (!me.done) options_.reactor->Suspend();
        if (!me.reply) throw LinkError(me.error);
        return std::move(*me.reply);
    }

    // The reactor's loop asks: requests overdue are sent again or given up,
    // and a session idle for a third of its inactivity time gets a
    // Keep-Alive that nobody waits for.
    Clock::time_point KeepTimes(Clock::time_point now) {
        try {
            auto next = SendAgainOrGiveUp();
            if (granted_.count() > 0 && calls_ == 0 && sent_.empty() && queue_.empty() && failure_.empty()) {
                const auto due = KeepAliveDue();
                if (now < due) return std::min(next, due);
                lastActivity_ = now.time_since_epoch().count();
                Enqueue(Job{ip::MessageId::KeepAlive, {}, nullptr});
                return now;
            }
            return next;
        } catch (const std::exception& error) {
            Stopped(error);
            return Clock::time_point::max();
        }
    }

    // Closes the socket and waits until the loop has run every handler the
    // session left there: they refer to it.
    void LeaveTheLoop() {
        asio::error_code ignored;
        udp_.close(ignored);
        tcp_.close(ignored);
        while (outstanding_ > 0) {
            if (Reactor::Current() == options_.reactor) {
                options_.reactor->Yield();
            } else {
                io_.run_one();
            }
        }
        options_.reactor->StopKeeping(*keeper_);
    }

    // On a reactor the name is looked up off the loop and the loop makes
    // the TCP connection: a gateway slow to answer holds up only the fibers
    // that wait for it, not every device of the run.
    void Connect() {
        try {
            if (options_.transport == IpTransport::Udp) {
                std::string address;
                OffTheLoop([&] { address = ResolveHost(options_.host); });
                const udp::endpoint peer(asio::ip::make_address(address), options_.port);
                udp_.open(peer.protocol());
                udp_.connect(peer);
            } else {
                tcp::resolver::results_type endpoints;
                OffTheLoop([&] {
                    asio::io_context lookup;
                    tcp::resolver resolver(lookup);
                    endpoints = resolver.resolve(options_.host, std::to_string(options_.port));
                });
                if (options_.reactor && Reactor::Current() == options_.reactor) {
                    ConnectFromFiber(endpoints);
                } else {
                    asio::connect(tcp_, endpoints);
                }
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

    void ConnectFromFiber(const tcp::resolver::results_type& endpoints) {
        Reactor::Fiber* const fiber = Reactor::CurrentFiber();
        bool done = false;
        asio::error_code failure;
        ++outstanding_;
        asio::async_connect(tcp_, endpoints, [&](const asio::error_code& error, const tcp::endpoint&) {
            --outstanding_;
            failure = error;
            done = true;
            options_.reactor->Ready(fiber);
        });
        while (!done) options_.reactor->Suspend();
        if (failure) throw std::system_error(failure);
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
    }

    // Sends a Keep-Alive whenever no exchange has been under way for a third
    // of the inactivity close time.
    void KeepAliveWhileIdle() {
        const auto quiet = Quiet();
        std::unique_lock lock(idle_);
        while (!stopping_) {
            const auto now = Clock::now();
            const auto due = KeepAliveDue();
            if (calls_ == 0 && now >= due) {
                lock.unlock();
                try {
                    Call(ip::MessageId::KeepAlive, {});
                } catch (const LinkError&) {
                    // an unanswered Keep-Alive leaves the next exchange to find out
                }
                lock.lock();
                continue;
            }
            idleChanged_.wait_until(lock, calls_ == 0 ? due : now + quiet);
        }
    }

    // An idle session's Keep-Alive is due a third of the granted inactivity
    // time after the last exchange ended.
    Clock::duration Quiet() const { return std::chrono::duration_cast<Clock::duration>(granted_ / 3); }
    Clock::time_point KeepAliveDue() const { return Clock::time_point(Clock::duration(lastActivity_)) + Quiet(); }

    // What went wrong in the link's own handling fails it for every caller.
    void Stopped(const std::exception& error) {
        Fail(std::string("HART-IP link to ") + peer_ + " stopped: " + error.what());
    }

    // Drives the wire until the caller's own request is answered (or the
    // link fails); the request is put on its way first when the caller
    // brings it itself.
    void Lead(Waiter& me, std::optional<Job> mine) {
        if (mine) Enqueue(std::move(*mine));
        while (!me.done) {
            try {
                const auto due = SendAgainOrGiveUp();
                if (me.done) break;
                if (due == Clock::time_point::max()) {
                    io_.run_one();
                } else if (due > Clock::now()) {
                    io_.run_one_until(due);
                }
            } catch (const std::exception& error) {
                Stopped(error);
            }
        }
    }

    // From here on, only the caller that leads runs these.

    // No more than sequence numbers can tell apart.
    std::size_t Room() const { return static_cast<std::size_t>(std::clamp(options_.requestsInFlight, 1, 65535)); }

    void Enqueue(Job job) {
        if (!failure_.empty()) {
            Finish(job, std::nullopt, failure_);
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
            // A slot is free (fewer are on the wire than may be): numbers
            // whose slot is taken are passed over.
            do {
                ++sequence_;
            } while (sent_.Taken(sequence_));
            auto& sent = sent_.Take(sequence_, std::move(queue_.front()));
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
        auto& sent = *sent_.Find(sequence);
        --sent.sendsLeft;
        if (options_.capture) options_.capture->Record(here_, there_, *sent.bytes);
        Write(sent.bytes);
        sent.replyDue = Clock::now() + options_.replyTimeout;
        sent.sending = ++sendings_;
        dues_.push_back({sent.replyDue, sequence, sent.sending});
    }

    // Sends again, or gives up, every request whose reply is overdue; the
    // answer is when the next one falls due (none: the latest time there is).
    // The leader keeps these times itself rather than through a timer of the
    // event loop, which would cost a system call for every request.
    // Reply times come in the order of the sendings (one time-out for
    // all), so the next due is the first of dues_ still on the wire.
    Clock::time_point SendAgainOrGiveUp() {
        const auto now = Clock::now();
        std::vector<std::uint16_t> due;
        while (!dues_.empty()) {
            const Due first = dues_.front();
            const Sent* sent = sent_.Find(first.sequence);
            if (sent && sent->sending == first.sending) {
                if (now < first.at) break;
                due.push_back(first.sequence);
            }
            dues_.pop_front();  // answered, sent again since, or due now
        }
        if (due.empty()) return dues_.empty() ? Clock::time_point::max() : dues_.front().at;
        for (const auto sequence : due) {
            Sent* waiting = sent_.Find(sequence);
            if (!waiting) continue;
            if (waiting->sendsLeft > 0) {
                Send(sequence);
                continue;
            }
            const int sends = options_.transport == IpTransport::Udp ? 1 + options_.retries : 1;
            Complete(sequence, std::nullopt,
                     "no HART-IP reply from " + peer_ + " after " + std::to_string(sends) +
                         (sends == 1 ? " try" : " tries"));
        }
        return Clock::now();  // look again: what was sent or put on the wire now has times of its own
    }

    // A datagram goes out whole; on TCP one message is written after the
    // other, so that two requests on the wire never mix in the stream.
    void Write(std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
        if (options_.transport == IpTransport::Udp) {
            ++outstanding_;
            udp_.async_send(asio::buffer(*bytes), [this, bytes](const asio::error_code& error, std::size_t) {
                --outstanding_;
                if (error && error != asio::error::operation_aborted)
                    Fail("cannot send to " + peer_ + ": " + error.message());
            });
            return;
        }
        outbox_.push_back(std::move(bytes));
        if (outbox_.size() == 1) WriteFirst();
    }

    void WriteFirst() {
        ++outstanding_;
        asio::async_write(tcp_, asio::buffer(*outbox_.front()), [this](const asio::error_code& error, std::size_t) {
            --outstanding_;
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
        ++outstanding_;
        if (options_.transport == IpTransport::Udp) {
            udp_.async_receive(asio::buffer(inbox_.data(), ip::kLargestMessage),
                               [this](const asio::error_code& error, std::size_t size) {
                                   --outstanding_;
                                   if (error == asio::error::operation_aborted || !udp_.is_open()) return;
                                   // A port that refuses (ICMP) shows up here; the reply
                                   // time-out reports the missing device.
                                   if (error && error != asio::error::connection_refused) {
                                       Fail("cannot receive from " + peer_ + ": " + error.message());
                                       return;
                                   }
                                   if (!error) Take(std::span(inbox_).first(size));
                                   Receive();
                               });
            return;
        }
        // TCP: whatever the stream has brought, taken apart into whole
        // messages; the rest of a message waits for the next read.
        tcp_.async_read_some(
            asio::buffer(inbox_.data() + streamed_, inbox_.size() - streamed_),
            [this](const asio::error_code& error, std::size_t size) {
                --outstanding_;
                if (error) return ClosedByPeer(error);
                streamed_ += size;
                std::size_t taken = 0;
                while (streamed_ - taken >= ip::kHeaderSize) {
                    const auto rest = std::span(inbox_).subspan(taken, streamed_ - taken);
                    const std::size_t length = *ip::AnnouncedLength(rest.first(ip::kHeaderSize));
                    if (length < ip::kHeaderSize || length > ip::kLargestMessage) {
                        Fail("malformed HART-IP message from " + peer_ + ": byte count " + std::to_string(length));
                        return;
                    }
                    if (rest.size() < length) break;
                    Take(rest.first(length));
                    if (!failure_.empty()) return;
                    taken += length;
                }
                std::copy(inbox_.begin() + static_cast<std::ptrdiff_t>(taken),
                          inbox_.begin() + static_cast<std::ptrdiff_t>(streamed_), inbox_.begin());
                streamed_ -= taken;
                Receive();
            });
    }

    void ClosedByPeer(const asio::error_code& error) {
        if (error == asio::error::operation_aborted) return;
        Fail(error == asio::error::eof ? peer_ + " closed the HART-IP connection"
                                       : "connection to " + peer_ + " lost: " + error.message());
    }

    // A message off the wire, within a handler of the loop: nothing it
    // raises may leave the handler (on a reactor it would end every
    // fiber's loop); the link fails with the reason instead.
    void Take(std::span<const std::uint8_t> bytes) {
        try {
            OnMessage(bytes);
        } catch (const std::exception& error) {
            Stopped(error);
        }
    }

    void OnMessage(std::span<const std::uint8_t> bytes) {
        if (options_.capture) options_.capture->Record(there_, here_, bytes);
        const auto decoded = ip::DecodeMessage(bytes);
        if (sent_.empty()) return;  // nothing asked: a late answer to a request that was sent again
        if (!decoded.message) {
            // The request it answers: by the header's sequence number, or
            // the only one on the wire.
            Sent* answered = decoded.header ? sent_.Find(decoded.header->sequence) : nullptr;
            if (!answered && sent_.size() == 1) sent_.ForEach([&](Sent& only) { answered = &only; });
            if (!answered) return;
            Complete(answered->sequence, std::nullopt,
                     "malformed HART-IP message from " + peer_ + ": " + decoded.problem);
            return;
        }
        const auto& message = *decoded.message;
        // A published (burst) message answers nothing, whatever its sequence number.
        if (message.type == ip::MessageType::Publish) return;
        const Sent* answered = sent_.Find(message.sequence);
        if (!answered) return;  // the answer to an earlier request
        if (message.type == ip::MessageType::Error || message.type == ip::MessageType::Nak) {
            Complete(message.sequence, std::nullopt, peer_ + " answered with a HART-IP error: " + ip::ErrorText(message));
            return;
        }
        if (message.type != ip::MessageType::Response || !message.Is(answered->job->id)) {
            Complete(message.sequence, std::nullopt,
                     "unexpected HART-IP message from " + peer_ + " (type " +
                         std::to_string(static_cast<int>(message.type)) + ", id " + std::to_string(message.id) + ")");
            return;
        }
        if (options_.reactor) options_.reactor->Replied(Clock::now() - (answered->replyDue - options_.replyTimeout));
        Complete(message.sequence, message, {});
    }

    void Complete(std::uint16_t sequence, std::optional<ip::Message> reply, const std::string& error) {
        Job job = sent_.Release(*sent_.Find(sequence));
        Finish(job, std::move(reply), error);
        Next();
    }

    // Hands the outcome to the caller that waits for it.
    void Finish(Job& job, std::optional<ip::Message> reply, const std::string& error) {
        if (!job.waiter) return;  // a Keep-Alive of the reactor's loop
        Waiter& waiter = *job.waiter;
        waiter.reply = std::move(reply);
        if (!waiter.reply) waiter.error = error;
        if (waiter.fiber) {
            waiter.done = true;
            options_.reactor->Ready(waiter.fiber);
            return;
        }
        std::lock_guard lock(turn_);
        waiter.done = true;
        if (const auto it = std::find(waiting_.begin(), waiting_.end(), &waiter); it != waiting_.end()) {
            waiting_.erase(it);
        }
        waiter.wake.notify_one();
    }

    // The link is broken for good: everyone waiting hears why.
    void Fail(const std::string& why) {
        if (!failure_.empty()) return;
        failure_ = why;
        sent_.ForEach([&](Sent& sent) {
            Job job = sent_.Release(sent);
            Finish(job, std::nullopt, failure_);
        });
        dues_.clear();
        for (auto& job : queue_) Finish(job, std::nullopt, failure_);
        queue_.clear();
    }

    HartIpOptions options_;
    std::string peer_;
    std::unique_ptr<asio::io_context> ownIo_;  // none on a reactor
    asio::io_context& io_;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_;
    std::optional<std::list<Reactor::Timekeeper>::iterator> keeper_;
    int outstanding_ = 0;  // operations of the socket whose handlers have not run yet
    udp::socket udp_;
    tcp::socket tcp_;
    // A datagram; on TCP, room for a whole message behind the part of one
    // already read.
    std::array<std::uint8_t, 2 * ip::kLargestMessage> inbox_{};
    std::size_t streamed_ = 0;  // TCP: bytes in inbox_ not yet taken as messages
    std::deque<Job> queue_;
    OnTheWire sent_{Room()};
    // When each sending falls due, in the order sent; those answered or
    // sent again since are passed over.
    struct Due {
        Clock::time_point at;
        std::uint16_t sequence = 0;
        std::uint64_t sending = 0;
    };
    std::deque<Due> dues_;
    std::uint64_t sendings_ = 0;
    std::deque<std::shared_ptr<const std::vector<std::uint8_t>>> outbox_;  // TCP: the first is being written
    std::uint16_t sequence_ = 0;
    std::string failure_;
    std::chrono::milliseconds granted_{0};
    CaptureEndpoint here_;
    CaptureEndpoint there_;

    // Whose turn it is to drive the wire, and who waits.
    std::mutex turn_;
    bool leading_ = false;
    std::vector<Waiter*> waiting_;  // callers without their reply yet, none of them leading

    // The Keep-Alives of an idle session.
    std::mutex idle_;
    std::condition_variable idleChanged_;
    bool stopping_ = false;
    std::atomic<int> calls_{0};
    std::atomic<Clock::rep> lastActivity_{Clock::now().time_since_epoch().count()};
    std::thread keepAlive_;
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
