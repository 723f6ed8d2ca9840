#pragma once

// A simulated transmitter behind a HART-IP server on a free loopback port,
// served from a thread of its own until stopped or destroyed.

#include <asio.hpp>
#include <atomic>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "device/simulated_device.h"
#include "links/hart_ip_server.h"

namespace dd::testing {

class ServedDevice {
public:
    explicit ServedDevice(links::HartIpServerOptions options = {}) {
        options.address = "127.0.0.1";
        options.port = 0;
        server_.emplace(io_, options, [this](std::span<const std::uint8_t> request) {
            ++frames_;
            if (beforeAnswer) beforeAnswer(frames_);
            if (answerFirst) {
                if (auto reply = answerFirst(request)) return std::move(*reply);
            }
            return device_.Handle(request);
        });
        port_ = server_->port();
        runner_ = std::thread([this] { io_.run(); });
    }
    ~ServedDevice() { Stop(); }
    ServedDevice(const ServedDevice&) = delete;
    ServedDevice& operator=(const ServedDevice&) = delete;

    // Stops serving; every session goes with it.
    void Stop() {
        if (!runner_.joinable()) return;
        asio::post(io_, [this] { server_->Stop(); });
        runner_.join();
    }

    // From the server's own thread, as in beforeAnswer: the server goes
    // away in the middle of its work.
    void StopServingNow() { server_->Stop(); }

    std::uint16_t port() const { return port_; }
    std::string Address(const std::string& transport) const {
        return "hart-ip://127.0.0.1:" + std::to_string(port_) + "?transport=" + transport;
    }
    std::size_t OpenSessions() {
        std::promise<std::size_t> count;
        asio::post(io_, [&] { count.set_value(server_->openSessions()); });
        return count.get_future().get();
    }
    std::size_t OpenConnections() {
        std::promise<std::size_t> count;
        asio::post(io_, [&] { count.set_value(server_->openConnections()); });
        return count.get_future().get();
    }
    device::SimulatedDevice& device() { return device_; }

    // Runs on the server's thread before each frame goes to the device.
    std::function<void(int frames)> beforeAnswer;
    // Another device on the same loop: its reply frame to a request, or none
    // when the request is not for it and goes to the simulated transmitter.
    std::function<std::optional<std::vector<std::uint8_t>>(std::span<const std::uint8_t> request)> answerFirst;

private:
    device::SimulatedDevice device_;
    asio::io_context io_;
    std::optional<links::HartIpServer> server_;
    std::uint16_t port_ = 0;
    int frames_ = 0;
    std::thread runner_;
};

}  // namespace dd::testing
