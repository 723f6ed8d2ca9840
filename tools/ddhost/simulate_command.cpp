// ddhost simulate: one simulated transmitter served over HART-IP.

#include <csignal>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "device/simulated_device.h"
#include "frame/host/host_error.h"
#include "hart/link.h"
#include "links/hart_ip_server.h"
#include "links/serial_device_server.h"
#include "links/serial_line.h"
#include "tools/ddhost/device_state_file.h"
#include "tools/ddhost/online_device.h"
#include "tools/ddhost/state_saves.h"
#include "tools/ddhost/subcommands.h"

namespace dd::ddhost {
namespace {

// Time between two ticks of the save timer, and so roughly how much recent change a killed process
// can lose.
constexpr auto kStateSaveInterval = std::chrono::seconds(1);

// "ADDRESS:PORT" or "[IPV6]:PORT"; the address must be a literal one.
links::HartIpServerOptions ListenOption(const std::string& text) {
    links::HartIpServerOptions options;
    std::string address = text;
    std::string port;
    // For "[::1]:5094" the "]:" is found at 4, which gives the address "::1" and the port "5094".
    // Brackets keep the colons of the address apart from the one before the port.
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find("]:");
        if (close == std::string::npos) throw UsageError("--listen wants ADDRESS:PORT, not '" + text + "'");
        address = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else {
        const auto colon = text.rfind(':');
        if (colon == std::string::npos) throw UsageError("--listen wants ADDRESS:PORT, not '" + text + "'");
        address = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    asio::error_code error;
    // Parses only and looks no name up, so "localhost" is refused. The overload with an error code
    // is used to turn a failure into a usage error instead of an exception.
    asio::ip::make_address(address, error);
    if (error) throw UsageError("--listen: '" + address + "' is not an IP address");
    // Length and digits are tested before stoul, which could otherwise throw or accept a sign.
    // 70000 passes those two tests and fails the range test; 0 passes all of them and leaves the
    // choice of port to the system.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
        std::stoul(port) > 65535) {
        throw UsageError("--listen: bad port '" + port + "'");
    }
    options.address = address;
    options.port = static_cast<std::uint16_t>(std::stoul(port));
    return options;
}

}  // namespace

int RunSimulate(const Arguments& arguments) {
    if (!arguments.positional.empty()) throw UsageError("unexpected '" + arguments.positional.front() + "'");
    if (!arguments.assignments.empty()) throw UsageError("--set is not taken here; --device-set fills the device");
    const auto options = ListenOption(arguments.Get("--listen").value_or("127.0.0.1:5094"));
    const auto statePath = arguments.Get("--state");

    device::SimulatedDevice device;
    if (statePath) {
        RemoveLeftTemporaries(*statePath);
        LoadDeviceState(*statePath, device);
    }
    auto settings = arguments.deviceAssignments;
    CheckDeviceSettings(settings, device.memory());
    // Applied after the saved state is loaded, so a --device-set value replaces the one from the
    // state file.
    for (const auto& [name, value] : settings) device.memory().Set(name, value);

    // Declared before the servers, the timer and the signal set, which refer to it and must be
    // destroyed first. Only this thread calls run(), so handlers that go through it run one after
    // another and need no lock on the device.
    asio::io_context io;
    // A failed save neither stops the device nor is said every second.
    StateSaves saves(
        [&]() -> std::optional<std::string> {
            // An exception becomes a message here. Thrown on from a timer tick, it would leave
            // io.run() and end the simulation.
            try {
                return SaveDeviceState(*statePath, device.memory());
            } catch (const std::exception& error) {
                return std::string("cannot keep the device state: ") + error.what();
            }
        },
        [](const std::string& message) { std::cerr << "ddhost simulate: " << message << std::endl; });
    // Reported before the first request, so that the starting state with its settings is kept too.
    if (statePath) saves.Changed();
    // Shared by the network and the serial server: both talk to the same device, and each request
    // counts as a possible change, whatever it does.
    const auto answer = [&](std::span<const std::uint8_t> request) {
        saves.Changed();
        return device.Handle(request);
    };
    // An optional, so that the server can be built inside the try block and still outlive it.
    std::optional<links::HartIpServer> server;
    try {
        server.emplace(io, options, answer);
    } catch (const std::system_error& error) {
        throw HostError("cannot listen on " + options.address + ":" + std::to_string(options.port) + ": " +
                        error.code().message());
    }
    const auto serialPath = arguments.Get("--serial");
    std::optional<links::SerialDeviceServer> serial;
    if (serialPath) {
        asio::serial_port port(io);
        try {
            links::OpenHartLine(port, *serialPath);
        } catch (const hart::LinkError& error) {
            throw HostError(error.what());
        }
        serial.emplace(io, std::move(port), *serialPath, answer);
    }

    asio::steady_timer saveTimer(io);
    // Each tick arms the timer anew through this same function object. The handler refers to it by
    // reference, so it has to live until io.run() returns.
    std::function<void()> scheduleSave = [&] {
        saveTimer.expires_after(kStateSaveInterval);
        saveTimer.async_wait([&](const asio::error_code& error) {
            // A cancelled wait arrives here with an error; returning without arming again is what
            // ends the cycle.
            if (error) return;
            saves.Tick();
            scheduleSave();
        });
    };
    if (statePath) scheduleSave();

    asio::signal_set signals(io, SIGINT, SIGTERM);
    signals.async_wait([&](const asio::error_code& error, int) {
        if (error) return;
        // io.run() returns only when no work is left, so everything that keeps work pending has to
        // be stopped here: both servers and the save timer. A new long-lived operation needs its
        // line here as well.
        server->Stop();
        if (serial) serial->Stop();
        saveTimer.cancel();
    });

    // Brackets an IPv6 address, giving "[::1]:5094", and takes the port from the server, because
    // the option may have been 0.
    const std::string where = options.address.find(':') != std::string::npos
                                  ? "[" + options.address + "]:" + std::to_string(server->port())
                                  : options.address + ":" + std::to_string(server->port());
    // One JSON line, printed once the listeners are open and flushed before io.run() blocks, so
    // that a program that started this one can wait for it. The replace handler keeps a serial
    // path that is not valid UTF-8 from throwing.
    std::cout << "{\"simulate\":\"serving\",\"hartIp\":\"" << where
              << "\",\"transports\":[\"udp\",\"tcp\"],\"port\":" << server->port()
              << (serialPath
                      ? ",\"serial\":" +
                            nlohmann::json(*serialPath).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                      : std::string())
              << "}" << std::endl;
    io.run();
    // Covers changes made since the last tick, as the timer no longer runs. A state that could not
    // be kept makes the exit code 1.
    if (statePath && !saves.Last()) {
        std::cerr << "ddhost simulate: stopped; the last state was not kept in " << *statePath << "\n";
        return 1;
    }
    std::cerr << "ddhost simulate: stopped" << (statePath ? "; state kept in " + *statePath : std::string()) << "\n";
    return 0;
}

}  // namespace dd::ddhost
