#pragma once

// The HTTP side of the web front end: the page, the device's JSON interface
// and the event stream, behind the request guard. Bodies above kMaxBody are
// refused before they are read whole; request bodies must be JSON objects.

#include <memory>
#include <string>

#include "tools/ddhost/serve/api/device_service.h"
#include "tools/ddhost/serve/http/event_hub.h"
#include "tools/ddhost/serve/http/request_guard.h"

namespace dd::ddhost::serve {

class HttpListener;
struct HttpReply;
struct HttpRequest;

class WebServer {
public:
    static constexpr std::size_t kMaxBody = 1 << 20;

    WebServer(DeviceService& service, EventHub& events, std::string token);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Binds to `host` and `port` (0 picks a free port); the port bound. A
    // HostError when the address cannot be bound.
    int Bind(const std::string& host, int port);
    // Serves until Stop; from any thread.
    void Run();
    void Stop();

    const std::string& token() const { return token_; }

private:
    HttpReply Answer(const HttpRequest& request);
    HttpReply Route(const HttpRequest& request, Json& body);
    HttpReply Events();

    DeviceService& service_;
    EventHub& events_;
    std::string token_;
    std::unique_ptr<RequestGuard> guard_;
    std::unique_ptr<HttpListener> listener_;
};

}  // namespace dd::ddhost::serve
