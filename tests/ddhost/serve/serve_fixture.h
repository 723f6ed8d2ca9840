#pragma once

// A web server for one test: a simulated transmitter behind the device
// service, served on a free loopback port by a thread of its own, and
// helpers that talk to it as a page would.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/ddhost/serve/api/device_service.h"
#include "tools/ddhost/serve/api/web_server.h"

namespace dd::serve_testing {

using ddhost::serve::Json;

// The unlock code of the simulated transmitter's user level.
inline const std::vector<std::pair<std::string, Variant>> kUnlocked{{"parOperationCode", Variant(412)}};

class RunningServer {
public:
    explicit RunningServer(const std::vector<std::pair<std::string, Variant>>& memory = {},
                           std::chrono::milliseconds trendInterval = std::chrono::milliseconds(100)) {
        ddhost::serve::ServiceOptions options;
        options.trendInterval = trendInterval;
        service = std::make_unique<ddhost::serve::DeviceService>(ddhost::serve::OpenSimulatedTransmitter(memory),
                                                                 events, options);
        Start();
    }
    // Online with a session of the test's own.
    RunningServer(std::unique_ptr<host::OnlineSession> session, ddhost::serve::ServiceOptions options) {
        service = std::make_unique<ddhost::serve::DeviceService>(std::move(session), events, std::move(options));
        Start();
    }
    // Offline; `saveTo` is the file Save writes (none when empty).
    explicit RunningServer(const host::DataSetFile& offline, const std::string& saveTo = "") {
        ddhost::serve::ServiceOptions options;
        options.saveTo = saveTo;
        service = std::make_unique<ddhost::serve::DeviceService>(offline, events, options);
        Start();
    }
    ~RunningServer() {
        server->Stop();
        thread_.join();
    }

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port); }
    std::unique_ptr<httplib::Client> Client() const {
        auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
        client->set_read_timeout(20, 0);
        return client;
    }
    httplib::Headers TokenHeader() const { return {{"X-DDHost-Token", server->token()}}; }

    // A request as the page sends it, with the token; the body as JSON.
    httplib::Result Post(const std::string& path, const Json& body) const {
        return Client()->Post(path.c_str(), TokenHeader(), body.dump(), "application/json");
    }
    httplib::Result Get(const std::string& path) const { return Client()->Get(path.c_str(), TokenHeader()); }

    ddhost::serve::EventHub events;
    std::unique_ptr<ddhost::serve::DeviceService> service;
    std::unique_ptr<ddhost::serve::WebServer> server;
    int port = 0;

private:
    void Start() {
        server = std::make_unique<ddhost::serve::WebServer>(*service, events, ddhost::serve::NewToken());
        port = server->Bind("127.0.0.1", 0);
        thread_ = std::thread([this] { server->Run(); });
    }

    std::thread thread_;
};

// The event stream as a page reads it, on a thread of its own.
class EventReader {
public:
    explicit EventReader(const RunningServer& server) : client_(server.Client()) {
        const std::string path = "/api/events?token=" + server.server->token();
        thread_ = std::thread([this, path] {
            client_->Get(path.c_str(), [this](const char* data, std::size_t length) {
                std::lock_guard lock(mutex_);
                buffer_.append(data, length);
                for (auto end = buffer_.find("\n\n"); end != std::string::npos; end = buffer_.find("\n\n")) {
                    Parse(buffer_.substr(0, end));
                    buffer_.erase(0, end + 2);
                }
                changed_.notify_all();
                return !stopping_;
            });
        });
    }
    ~EventReader() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        client_->stop();
        thread_.join();
    }

    // The first event of `type` not taken yet that `accept` takes, waiting up
    // to `wait`; null JSON when none came.
    Json Take(const std::string& type, std::function<bool(const Json&)> accept = nullptr,
              std::chrono::milliseconds wait = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        Json found;
        changed_.wait_for(lock, wait, [&] {
            for (auto it = events_.begin(); it != events_.end(); ++it) {
                if (it->first == type && (!accept || accept(it->second))) {
                    found = it->second;
                    events_.erase(events_.begin(), it + 1);
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    // Until the first event arrives (the stream greets every listener).
    bool WaitListening() { return !Take("hello").is_null(); }
    std::size_t Count(const std::string& type) {
        std::lock_guard lock(mutex_);
        std::size_t count = 0;
        for (const auto& event : seen_) count += event == type ? 1 : 0;
        return count;
    }

private:
    void Parse(const std::string& block) {
        std::string type;
        std::string data;
        std::size_t at = 0;
        while (at < block.size()) {
            auto end = block.find('\n', at);
            if (end == std::string::npos) end = block.size();
            const std::string line = block.substr(at, end - at);
            if (line.rfind("event: ", 0) == 0) type = line.substr(7);
            if (line.rfind("data: ", 0) == 0) data = line.substr(6);
            at = end + 1;
        }
        if (type.empty()) return;
        seen_.push_back(type);
        events_.emplace_back(type, Json::parse(data, nullptr, false));
    }

    std::unique_ptr<httplib::Client> client_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string buffer_;
    std::deque<std::pair<std::string, Json>> events_;
    std::vector<std::string> seen_;
    bool stopping_ = false;
};

inline Json JsonOf(const httplib::Result& result) {
    if (!result) return Json();
    return Json::parse(result->body, nullptr, false);
}

// The end of the job of `kind`.
inline Json JobEnd(EventReader& reader, const std::string& kind) {
    return reader.Take(
        "job", [&](const Json& job) { return job.value("job", "") == kind && job.value("state", "") == "ended"; });
}

}  // namespace dd::serve_testing
