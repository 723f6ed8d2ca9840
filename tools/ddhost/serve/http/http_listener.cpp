#include "tools/ddhost/serve/http/http_listener.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <list>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "links/host_address.h"
#include "model/host_error.h"

namespace dd::ddhost::serve {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using ErrorCode = boost::system::error_code;

// What a page that closes its side still sends is read and dropped for at
// most this long, so that it reads the last reply instead of a reset.
constexpr auto kLingerTime = std::chrono::seconds(2);
constexpr std::size_t kLingerBytes = 64 << 20;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::map<std::string, std::string> ParseQuery(std::string_view text) {
    std::map<std::string, std::string> query;
    while (!text.empty()) {
        const auto end = std::min(text.find('&'), text.size());
        const std::string_view pair = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (pair.empty()) continue;
        const auto equals = std::min(pair.find('='), pair.size());
        const std::string_view value = equals < pair.size() ? pair.substr(equals + 1) : std::string_view();
        query.emplace(PercentDecoded(pair.substr(0, equals), true), PercentDecoded(value, true));
    }
    return query;
}

// One accepted connection: its socket and the context its operations run on,
// on the connection's own thread.
struct Connection {
    net::io_context context{1};
    beast::tcp_stream stream{context};
    beast::flat_buffer buffer;
    std::thread thread;
    std::atomic<bool> finished{false};
    std::atomic<bool> heard{false};  // a whole request has come
    bool pushedOut = false;          // under the listener's lock: shut down to make room
};

// Runs one asynchronous operation of the connection to its end, within
// `limit`; its error (beast::error::timeout when the limit passed).
template <class Operation>
ErrorCode Await(Connection& connection, std::chrono::seconds limit, Operation operation) {
    ErrorCode result;
    connection.stream.expires_after(limit);
    operation([&result](ErrorCode error, std::size_t) { result = error; });
    connection.context.restart();
    connection.context.run();
    return result;
}

// An event stream as chunks of the reply.
class ChunkSink final : public EventSink {
public:
    ChunkSink(Connection& connection, std::chrono::seconds limit) : connection_(connection), limit_(limit) {}

    bool Write(std::string_view text) override {
        if (!open_) return false;
        if (text.empty()) return true;
        const auto chunk = http::make_chunk(net::buffer(text.data(), text.size()));
        open_ = !Await(connection_, limit_,
                       [&](auto handler) { net::async_write(connection_.stream, chunk, std::move(handler)); });
        return open_;
    }

    bool Open() override {
        if (!open_) return false;
        pollfd watched{connection_.stream.socket().native_handle(), POLLIN | POLLRDHUP, 0};
        if (::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0) {
            open_ = false;
        }
        return open_;
    }

    void End() {
        if (!open_) return;
        const auto last = http::make_chunk_last();
        Await(connection_, limit_,
              [&](auto handler) { net::async_write(connection_.stream, last, std::move(handler)); });
    }

private:
    Connection& connection_;
    std::chrono::seconds limit_;
    bool open_ = true;
};

}  // namespace

std::string HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (beast::iequals(key, beast::string_view(name.data(), name.size()))) return value;
    }
    return {};
}

std::string HttpRequest::Param(const std::string& name) const {
    const auto it = query.find(name);
    return it == query.end() ? std::string() : it->second;
}

std::string PercentDecoded(std::string_view text, bool plusIsSpace) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexDigit(text[i + 1]);
            const int low = HexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        decoded += plusIsSpace && text[i] == '+' ? ' ' : text[i];
    }
    return decoded;
}

struct HttpListener::State {
    Handler handler;
    ErrorReply errorReply;
    std::vector<std::pair<std::string, std::string>> headers;
    Limits limits;

    net::io_context acceptContext{1};
    tcp::acceptor acceptor{acceptContext};

    std::mutex mutex;  // guards what follows
    bool stopping = false;
    std::list<std::unique_ptr<Connection>> connections;
    std::set<int> liveSockets;  // of connections not yet closed

    std::chrono::seconds idle() const { return std::chrono::seconds(limits.idleSeconds); }

    template <class Body>
    void Decorate(http::response<Body>& response, const HttpReply& reply) const {
        for (const auto& [name, value] : headers) response.set(name, value);
        for (const auto& [name, value] : reply.headers) response.set(name, value);
        if (!reply.contentType.empty()) response.set(http::field::content_type, reply.contentType);
    }

    // The reply as a response with a body; the answer to a HEAD request is
    // the answer to its GET without the body.
    http::response<http::string_body> Response(HttpReply reply, unsigned version, bool keepAlive,
                                               bool headOnly = false) const {
        http::response<http::string_body> response;
        response.version(version);
        response.result(static_cast<unsigned>(reply.status));
        Decorate(response, reply);
        response.keep_alive(keepAlive);
        if (headOnly) {
            response.content_length(reply.body.size());
        } else {
            response.body() = std::move(reply.body);
            response.prepare_payload();
        }
        return response;
    }

    // Sends `reply`; false when the connection must end after it.
    bool Send(Connection& connection, HttpReply reply, unsigned version, bool keepAlive, bool headOnly = false) {
        auto response = Response(std::move(reply), version, keepAlive, headOnly);
        const ErrorCode error = Await(connection, idle(), [&](auto handler) {
            http::async_write(connection.stream, response, std::move(handler));
        });
        return !error && keepAlive;
    }

    void Stream(Connection& connection, const HttpReply& reply, unsigned version) {
        http::response<http::empty_body> head;
        head.version(version);
        head.result(static_cast<unsigned>(reply.status));
        Decorate(head, reply);
        head.chunked(true);
        head.keep_alive(false);
        http::response_serializer<http::empty_body> serializer(head);
        const ErrorCode error = Await(connection, idle(), [&](auto handler) {
            http::async_write_header(connection.stream, serializer, std::move(handler));
        });
        if (error) return;
        ChunkSink sink(connection, idle());
        reply.stream(sink);
        sink.End();
    }

    // After the last reply: no more writes, and what the page still sends is
    // read until it closes, so that it reads the reply rather than a reset.
    void Linger(Connection& connection) {
        ErrorCode ignored;
        connection.stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        std::array<char, 16384> scrap;
        std::size_t dropped = 0;
        const auto until = std::chrono::steady_clock::now() + kLingerTime;
        while (dropped < kLingerBytes && std::chrono::steady_clock::now() < until) {
            std::size_t read = 0;
            const ErrorCode error =
                Await(connection, std::chrono::duration_cast<std::chrono::seconds>(kLingerTime), [&](auto handler) {
                    connection.stream.async_read_some(
                        net::buffer(scrap), [&read, handler = std::move(handler)](ErrorCode e, std::size_t n) mutable {
                            read = n;
                            handler(e, n);
                        });
                });
            if (error) break;
            dropped += read;
        }
    }

    // What to answer a request that could not be read: its status and the
    // problem; none when there is nobody to answer (closed, reset, silent).
    std::optional<std::pair<int, std::string>> ParseFailure(const ErrorCode& error) const {
        if (error == http::error::body_limit) {
            return std::pair(413, "the body is larger than " + std::to_string(limits.maxBody) + " bytes");
        }
        if (error == http::error::header_limit) {
            return std::pair(431, "the request's head is larger than " + std::to_string(limits.maxHead) + " bytes");
        }
        if (error.category() == ErrorCode(http::error::end_of_stream).category() &&
            error != http::error::end_of_stream && error != http::error::partial_message) {
            return std::pair(400, "malformed request: " + error.message());
        }
        return std::nullopt;
    }

    void Serve(Connection& connection) {
        for (;;) {
            http::request_parser<http::string_body> parser;
            parser.body_limit(limits.maxBody);
            parser.header_limit(static_cast<std::uint32_t>(limits.maxHead));
            const auto wait = connection.heard ? idle() : std::chrono::seconds(limits.firstRequestSeconds);
            const ErrorCode error = Await(connection, wait, [&](auto handler) {
                http::async_read(connection.stream, connection.buffer, parser, std::move(handler));
            });
            if (const auto failure = ParseFailure(error)) {
                Send(connection, errorReply(failure->first, failure->second), 11, false);
                break;
            }
            if (error) return;  // closed, reset or silent: nobody to answer

            connection.heard = true;
            auto message = parser.release();
            if (message.count(http::field::host) > 1) {
                // Which of them names this server is anybody's guess.
                Send(connection, errorReply(400, "more than one Host header"), message.version(), false);
                break;
            }
            const unsigned version = message.version();
            bool keepAlive = message.keep_alive();
            const std::string_view target(message.target().data(), message.target().size());
            if (target.empty() || target.front() != '/') {
                Send(connection, errorReply(400, "malformed request target"), version, false);
                break;
            }
            HttpRequest request;
            request.method = std::string(message.method_string());
            const bool headOnly = request.method == "HEAD";
            if (headOnly) request.method = "GET";
            const auto question = std::min(target.find('?'), target.size());
            request.path = PercentDecoded(target.substr(0, question), false);
            if (question < target.size()) request.query = ParseQuery(target.substr(question + 1));
            for (const auto& field : message) {
                request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
            }
            request.body = std::move(message.body());

            HttpReply reply;
            try {
                reply = handler(request);
            } catch (...) {
                reply = errorReply(500, "internal error");
            }
            if (reply.stream && !headOnly) {
                Stream(connection, reply, version);
                break;
            }
            // A refused request ends its connection: a client without the
            // right to talk here keeps no place.
            if (reply.status >= 400) keepAlive = false;
            if (!Send(connection, std::move(reply), version, keepAlive, headOnly)) break;
        }
        Linger(connection);
    }

    void Close(Connection& connection) {
        {
            std::lock_guard lock(mutex);
            liveSockets.erase(connection.stream.socket().native_handle());
        }
        ErrorCode ignored;
        connection.stream.socket().close(ignored);
    }

    void Reap() {
        std::lock_guard lock(mutex);
        for (auto it = connections.begin(); it != connections.end();) {
            if ((*it)->finished) {
                (*it)->thread.join();
                it = connections.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Under the lock: the connections that count against the limits, and
    // room for one more that has sent nothing yet, made by shutting down
    // the oldest of those that have sent nothing either.
    int OpenConnections() const {
        return static_cast<int>(std::count_if(connections.begin(), connections.end(), [](const auto& connection) {
            return !connection->finished && !connection->pushedOut;
        }));
    }
    void MakeRoomForUnheard() {
        std::vector<Connection*> unheard;
        for (const auto& connection : connections) {
            if (!connection->finished && !connection->pushedOut && !connection->heard)
                unheard.push_back(connection.get());
        }
        if (static_cast<int>(unheard.size()) < limits.maxUnheardConnections) return;
        Connection& oldest = *unheard.front();  // connections are kept in the order they came
        oldest.pushedOut = true;
        // Only a socket its thread has not closed yet: the number may be
        // another file's once it is closed.
        const int socket = oldest.stream.socket().native_handle();
        if (liveSockets.count(socket)) ::shutdown(socket, SHUT_RDWR);
    }

    // Turns a connection away when too many are open.
    void Refuse(Connection& connection) {
        ErrorCode ignored;
        http::write(connection.stream.socket(), Response(errorReply(503, "too many connections; try again"), 11, false),
                    ignored);
        connection.stream.socket().close(ignored);
    }
};

HttpListener::HttpListener(Handler handler, ErrorReply errorReply,
                           std::vector<std::pair<std::string, std::string>> headers, Limits limits)
    : state_(std::make_unique<State>()) {
    state_->handler = std::move(handler);
    state_->errorReply = std::move(errorReply);
    state_->headers = std::move(headers);
    state_->limits = limits;
}

HttpListener::~HttpListener() { Stop(); }

int HttpListener::Bind(const std::string& host, int port) {
    const std::string where = host + ":" + std::to_string(port);
    ErrorCode error;
    std::string address;
    try {
        address = links::ResolveHost(host);
    } catch (const std::system_error&) {
        throw HostError("cannot listen on " + host + ": no such address");
    }
    auto& acceptor = state_->acceptor;
    const tcp::endpoint endpoint(net::ip::make_address(address), static_cast<unsigned short>(port));
    acceptor.open(endpoint.protocol(), error);
    if (!error) acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(net::socket_base::max_listen_connections, error);
    if (error) {
        acceptor.close(error);
        throw HostError("cannot listen on " + (port == 0 ? host : where) + " (in use or not this machine's)");
    }
    return acceptor.local_endpoint().port();
}

void HttpListener::Run() {
    State& state = *state_;
    for (;;) {
        {
            std::lock_guard lock(state.mutex);
            if (state.stopping || !state.acceptor.is_open()) break;
        }
        auto connection = std::make_unique<Connection>();
        ErrorCode error;
        state.acceptor.accept(connection->stream.socket(), error);
        if (error) {
            std::lock_guard lock(state.mutex);
            if (state.stopping) break;
            // Out of descriptors or a connection gone before it was taken:
            // wait a moment rather than spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        state.Reap();
        ErrorCode ignored;
        connection->stream.socket().set_option(tcp::no_delay(true), ignored);
        std::lock_guard lock(state.mutex);
        if (state.stopping) break;
        state.MakeRoomForUnheard();
        if (state.OpenConnections() >= state.limits.maxConnections) {
            state.Refuse(*connection);
            continue;
        }
        Connection& served = *connection;
        try {
            served.thread = std::thread([&state, &served] {
                state.Serve(served);
                state.Close(served);
                served.finished = true;
            });
        } catch (const std::system_error&) {
            // No thread to be had: this connection goes unanswered.
            served.stream.socket().close(ignored);
            continue;
        }
        // The new thread waits for the lock before it can close the socket.
        state.liveSockets.insert(served.stream.socket().native_handle());
        state.connections.push_back(std::move(connection));
    }
    Stop();
    std::list<std::unique_ptr<Connection>> remaining;
    {
        std::lock_guard lock(state.mutex);
        remaining.swap(state.connections);
    }
    for (auto& connection : remaining) connection->thread.join();
}

void HttpListener::Stop() {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    // Wakes the accept and every connection's wait; the sockets themselves
    // are closed by the threads that own them.
    if (state_->acceptor.is_open()) ::shutdown(state_->acceptor.native_handle(), SHUT_RDWR);
    for (const int socket : state_->liveSockets) ::shutdown(socket, SHUT_RDWR);
}

}  // namespace dd::ddhost::serve
