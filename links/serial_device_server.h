#pragma once

// A device on a serial HART line: reads request frames as they come,
// hands each whole one to the device and writes the device's reply back
// without waiting on the master to take it.
// A frame that breaks off (a pause longer than the gap time in the middle)
// is dropped, and so is noise; the device itself stays silent on frames
// that are not its own or not sound.

#include <asio.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace dd::links {

class SerialDeviceServer {
public:
    using Device = std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t>)>;

    // Serves on `port`, which is open and set up; serves while `io` runs.
    SerialDeviceServer(asio::io_context& io, asio::serial_port port, std::string name, Device device,
                       std::chrono::milliseconds gapTimeout = std::chrono::milliseconds(100));
    ~SerialDeviceServer();
    SerialDeviceServer(const SerialDeviceServer&) = delete;
    SerialDeviceServer& operator=(const SerialDeviceServer&) = delete;

    void Stop();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dd::links
