#pragma once

// The HTTP/1.1 side of the web front end, on Boost.Beast: accepts
// connections on one address and hands each request, read whole and bounded,
// to one handler. Every connection is served by a thread of its own, so a
// handler may wait for the device while other pages are answered; a
// connection that stays silent or stops reading is closed after a while,
// one that has sent no request yet sooner, and one whose request was
// refused (a status of 400 or above) after the refusal.
// Nothing here knows the routes; nothing outside knows Beast.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dd::ddhost::serve {

struct HttpRequest {
    std::string method;                        // "GET", "POST", ...
    std::string path;                          // percent-decoded, without the query
    std::map<std::string, std::string> query;  // decoded; the first of a repeated name
    std::string body;

    // A header's value ("" when absent); names in any case.
    std::string Header(std::string_view name) const;
    // A query parameter's value ("" when absent).
    std::string Param(const std::string& name) const;

    std::vector<std::pair<std::string, std::string>> headers;
};

// Where an event stream goes: each Write is one piece of the stream, sent at
// once. Both answer false once the page has gone.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual bool Write(std::string_view text) = 0;
    virtual bool Open() = 0;
};

struct HttpReply {
    int status = 200;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // When set, the reply is an event stream of `contentType`: the head goes
    // out, then `stream` writes until it returns; the connection ends after.
    std::function<void(EventSink&)> stream;
};

class HttpListener {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;
    // The reply to a request that never reached the handler (malformed,
    // too large): its status and what was wrong.
    using ErrorReply = std::function<HttpReply(int status, const std::string& problem)>;

    struct Limits {
        std::size_t maxBody = 1 << 20;
        std::size_t maxHead = 16 << 10;
        int maxConnections = 32;
        int idleSeconds = 5;  // waiting for a request, or for the page to read
        // Connections that have not yet sent a whole request: at most this
        // many; a new one pushes the oldest out, so that idle connections
        // cannot take the places of pages that talk.
        int maxUnheardConnections = 8;
        int firstRequestSeconds = 2;  // for the first request of a connection to arrive whole
    };

    // `headers` go on every reply.
    HttpListener(Handler handler, ErrorReply errorReply, std::vector<std::pair<std::string, std::string>> headers,
                 Limits limits);
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Binds to `host` and `port` (0 picks a free port); the port bound. A
    // HostError when the address cannot be bound.
    int Bind(const std::string& host, int port);
    // Serves until Stop; returns after every connection has ended. At once
    // when Stop came first.
    void Run();
    // From any thread, also before Run.
    void Stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// "/a%20b" → "/a b"; with `plusIsSpace`, "+" → " " (query texts). A "%"
// without two hex digits stays as it is.
std::string PercentDecoded(std::string_view text, bool plusIsSpace);

}  // namespace dd::ddhost::serve
