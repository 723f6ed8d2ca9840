#pragma once

// The simulated transmitter answering on the far end of a pty, served as
// ddhost simulate --serial serves it, from a thread of its own.

#include <unistd.h>

#include <asio.hpp>
#include <optional>
#include <thread>

#include "device/simulated_loop.h"
#include "links/serial_device_server.h"
#include "links/serial_line.h"

namespace dd::testing {

class SerialDevice {
public:
    // One transmitter at polling address 0, or `count` of them on one loop
    // (multidrop) from `firstAddress` on.
    explicit SerialDevice(int fd, int count = 1, std::uint8_t firstAddress = 0) : loop_(count, firstAddress) {
        asio::serial_port port(io_);
        port.assign(::dup(fd));
        links::SetUpHartLine(port, "the far end");
        server_.emplace(io_, std::move(port), "the far end",
                        [this](std::span<const std::uint8_t> request) { return loop_.Handle(request); });
        thread_ = std::thread([this] { io_.run(); });
    }
    ~SerialDevice() {
        asio::post(io_, [this] { server_->Stop(); });
        thread_.join();
    }
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;

    device::SimulatedDevice& device() { return *loop_.devices().front(); }
    device::SimulatedLoop& loop() { return loop_; }

private:
    device::SimulatedLoop loop_;
    asio::io_context io_;
    std::optional<links::SerialDeviceServer> server_;
    std::thread thread_;
};

}  // namespace dd::testing
