#pragma once

// The simulated transmitter answering on the far end of a pty, served as
// ddhost simulate --serial serves it, from a thread of its own.

#include <unistd.h>

#include <asio.hpp>
#include <optional>
#include <thread>

#include "device/simulated_device.h"
#include "links/serial_device_server.h"
#include "links/serial_line.h"

namespace dd::testing {

class SerialDevice {
public:
    explicit SerialDevice(int fd) {
        asio::serial_port port(io_);
        port.assign(::dup(fd));
        links::SetUpHartLine(port, "the far end");
        server_.emplace(io_, std::move(port), "the far end",
                        [this](std::span<const std::uint8_t> request) { return device_.Handle(request); });
        thread_ = std::thread([this] { io_.run(); });
    }
    ~SerialDevice() {
        asio::post(io_, [this] { server_->Stop(); });
        thread_.join();
    }
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;

    device::SimulatedDevice& device() { return device_; }

private:
    device::SimulatedDevice device_;
    asio::io_context io_;
    std::optional<links::SerialDeviceServer> server_;
    std::thread thread_;
};

}  // namespace dd::testing
