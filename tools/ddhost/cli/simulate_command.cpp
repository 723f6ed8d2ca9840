// ddhost simulate: simulated transmitters served over HART-IP and serial lines:
// one, several on one loop, or several behind a gateway.

#include <csignal>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "device/fsk_loop_timing.h"
#include "device/simulated_gateway.h"
#include "device/simulated_loop.h"
#include "hart/link.h"
#include "links/hart_ip_server.h"
#include "links/serial_device_server.h"
#include "links/serial_line.h"
#include "links/server_clock.h"
#include "model/host_error.h"
#include "tools/ddhost/cli/device_state_file.h"
#include "tools/ddhost/cli/online_device.h"
#include "tools/ddhost/cli/state_saves.h"
#include "tools/ddhost/cli/subcommands.h"

namespace dd::ddhost {
namespace {

// How often the timer in RunSimulate calls Tick. Requests merely note a change, so a state may be
// this much behind in the file while the simulation runs.
constexpr auto kStateSaveInterval = std::chrono::seconds(1);
constexpr int kLastHart5Address = 15;

// Loopback only unless --listen says otherwise; the port HART-IP is given.
const hart::IpEndpoint kDefaultListen{"127.0.0.1", 5094};

// The transmitters of one run: on one loop (multidrop) or behind one
// gateway, and what the last request did on their loops.
class ServedDevices {
public:
    // Fills exactly one of gateway_ and loop_, and the rest of the class goes by which one it is.
    // firstAddress is used for a loop only. devices_ gets plain pointers to devices that the
    // gateway or loop goes on owning.
    ServedDevices(bool gateway, int count, std::uint8_t firstAddress, std::uint32_t firstDeviceId) {
        if (gateway) {
            gateway_.emplace(count, firstDeviceId);
            for (const auto& each : gateway_->devices()) devices_.push_back(each.get());
        } else {
            loop_.emplace(count, firstAddress, firstDeviceId);
            for (const auto& each : loop_->devices()) devices_.push_back(each.get());
        }
    }

    // Passes the request to the gateway or loop and notes the exchange in last_. The next request
    // overwrites that note, so LastExchange has to be asked before then.
    std::vector<std::uint8_t> Handle(std::span<const std::uint8_t> request) {
        if (gateway_) {
            auto reply = gateway_->Handle(request);
            last_ = reply.onLoop;
            // frame is a member of a local, which a plain return would copy; the move avoids that.
            return std::move(reply.frame);
        }
        auto reply = loop_->Handle(request);
        // Noted for every request to a loop, even when the reply is empty; behind a gateway the
        // note can be absent.
        last_ = device::LoopExchange{0, request.size(), reply.size()};
        return reply;
    }

    const std::vector<device::SimulatedDevice*>& devices() const { return devices_; }
    // The exchange of the last request on a loop; none when the gateway
    // answered it itself.
    const std::optional<device::LoopExchange>& LastExchange() const { return last_; }
    // Null when there is no gateway; RunSimulate uses it only under its gateway flag.
    const hart::Identity* GatewayIdentity() const { return gateway_ ? &gateway_->identity() : nullptr; }

private:
    std::optional<device::SimulatedLoop> loop_;
    std::optional<device::SimulatedGateway> gateway_;
    std::vector<device::SimulatedDevice*> devices_;
    std::optional<device::LoopExchange> last_;
};

}  // namespace

// Checks the options, builds the devices, fills them, then serves until SIGINT or SIGTERM. The
// devices are filled from the state file first, then by --device-set, then by --address, so the
// later source wins. Returns 1 if the final save fails, otherwise 0.
int RunSimulate(const Arguments& arguments) {
    if (!arguments.positional.empty()) throw UsageError("unexpected '" + arguments.positional.front() + "'");
    if (!arguments.assignments.empty()) throw UsageError("--set is not taken here; --device-set fills the device");
    const hart::IpEndpoint listen = arguments.Endpoint("--listen").value_or(kDefaultListen);
    links::HartIpServerOptions options;
    options.address = listen.host;
    options.port = listen.port;
    const auto statePath = arguments.Text("--state");
    const bool gateway = arguments.Has("--gateway");

    const int count = static_cast<int>(arguments.WholeNumber("--devices").value_or(1));
    // A single device defaults to address 0, several start at 1: --devices 3 gives 1, 2 and 3.
    const int first = static_cast<int>(arguments.WholeNumber("--address").value_or(count > 1 ? 1 : 0));
    if (count == 0) {
        // An empty loop: a HART-IP server behind which every address stays
        // silent, for timing what a host does with silence.
        if (gateway || statePath || !arguments.deviceAssignments.empty()) {
            throw UsageError("--devices 0 serves an empty loop; --gateway, --state and --device-set need a device");
        }
    }
    if (gateway) {
        if (count == 0) throw UsageError("--gateway needs --devices 1 or more");
        if (arguments.Has("--address")) {
            throw UsageError("--address is not taken with --gateway: each device behind it is at polling address 0 "
                             "of its own channel");
        }
        if (arguments.Has("--serial")) throw UsageError("--serial is not taken with --gateway, which serves HART-IP");
    } else if (first + count - 1 > kLastHart5Address) {
        // Tests the last address used: --address 10 with --devices 6 ends at 15 and is taken, with
        // 7 it would end at 16 and is refused.
        throw UsageError("--address " + std::to_string(first) + " with --devices " + std::to_string(count) +
                         " goes beyond polling address " + std::to_string(kLastHart5Address) +
                         ", the last a HART 5 transmitter takes (--gateway serves more)");
    }
    const auto firstDeviceId =
        static_cast<std::uint32_t>(arguments.WholeNumber("--device-id").value_or(device::DeviceOptions{}.deviceId));
    // Compares the id after the last one with 2 to the power of 24. Starting at 16777215, one
    // device gives 16777216 and passes; two give 16777217 and are refused.
    if (firstDeviceId + static_cast<std::uint32_t>(count) > 0x1000000) {
        throw UsageError("--device-id " + std::to_string(firstDeviceId) + " with --devices " + std::to_string(count) +
                         " goes beyond the last device id, 16777215");
    }
    ServedDevices served(gateway, count, static_cast<std::uint8_t>(first), firstDeviceId);
    const auto& devices = served.devices();
    if (statePath) {
        RemoveLeftTemporaries(*statePath);
        LoadDeviceStates(*statePath, devices);
    }
    auto settings = arguments.deviceAssignments;
    // The settings are checked once, against the first device, before any device is changed. The
    // list of devices is empty with --devices 0.
    if (!devices.empty()) CheckDeviceSettings(settings, devices.front()->memory());
    for (auto* each : devices) {
        for (const auto& [name, value] : settings) each->memory().Set(name, value);
    }
    // The address asked for wins over a state file's.
    if (arguments.Has("--address")) {
        for (int i = 0; i < count; ++i) devices[static_cast<std::size_t>(i)]->memory().Set("polling_address", Variant(first + i));
    }

    asio::io_context io;
    // A failed save neither stops the device nor is said every second.
    StateSaves saves(
        [&]() -> std::optional<std::string> {
            // An exception leaving a handler would also leave io.run() and end the serving, so a
            // failed save is handed back as a message instead.
            try {
                std::vector<const device::DeviceMemory*> memories;
                for (const auto* each : devices) memories.push_back(&each->memory());
                return SaveDeviceStates(*statePath, memories);
            } catch (const std::exception& error) {
                return std::string("cannot keep the device state: ") + error.what();
            }
        },
        [](const std::string& message) { std::cerr << "ddhost simulate: " << message << std::endl; });
    // Counts the starting state as a change, so that it is kept even if no request arrives.
    if (statePath) saves.Changed();
    const auto answer = [&](std::span<const std::uint8_t> request) {
        // Any request may change a device, so each one counts as a change. This runs without
        // --state too, so Changed must not save by itself: the save callback dereferences
        // statePath, which is empty then.
        saves.Changed();
        return served.Handle(request);
    };
    // With --fsk-timing each reply leaves when it would have crossed its
    // loop at 1200 bit/s.
    device::FskLoops loops;
    if (arguments.Has("--fsk-timing")) {
        options.replyDelay = [&]() -> std::chrono::steady_clock::duration {
            // Refers to the request handled last, so the delay has to be asked for after answer
            // has run and before the next request.
            const auto exchange = served.LastExchange();
            // The gateway answered by itself and nothing crossed a loop, so the reply leaves
            // without delay.
            if (!exchange) return {};
            const double now = std::chrono::duration<double>(links::ServerClock::now().time_since_epoch()).count();
            return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(loops.ReplyDelay(*exchange, now)));
        };
    }
    std::optional<links::HartIpServer> server;
    try {
        server.emplace(io, options, answer);
    } catch (const std::system_error& error) {
        throw HostError("cannot listen on " + hart::HostInAddress(listen.host) + ":" + std::to_string(listen.port) +
                        ": " + error.code().message());
    }
    const auto serialPath = arguments.Text("--serial");
    std::optional<links::SerialDeviceServer> serial;
    if (serialPath) {
        asio::serial_port port(io);
        try {
            links::OpenHartLine(port, *serialPath);
        } catch (const hart::LinkError& error) {
            throw HostError(error.what());
        }
        // Takes the same answer function as the HART-IP server, so both reach the same devices and
        // the same state saves.
        serial.emplace(io, std::move(port), *serialPath, answer);
    }

    asio::steady_timer saveTimer(io);
    // A named std::function, so that the inner handler can call it to start the next wait. The
    // handler refers to it by reference, so it has to live until io.run() has returned.
    std::function<void()> scheduleSave = [&] {
        saveTimer.expires_after(kStateSaveInterval);
        saveTimer.async_wait([&](const asio::error_code& error) {
            // Cancelling the timer arrives here as an error; returning without a new wait ends the
            // chain.
            if (error) return;
            saves.Tick();
            scheduleSave();
        });
    };
    if (statePath) scheduleSave();

    asio::signal_set signals(io, SIGINT, SIGTERM);
    // io.run() returns once no work is left, so whatever was started above has to be stopped here.
    // A further server or timer left out would keep the command from ending.
    signals.async_wait([&](const asio::error_code& error, int) {
        if (error) return;
        server->Stop();
        if (serial) serial->Stop();
        saveTimer.cancel();
    });

    // Takes the port from the server, not from the options, so that the real one is shown where
    // port 0 let the system choose.
    const std::string where = hart::HostInAddress(listen.host) + ":" + std::to_string(server->port());
    // The JSON line is put together by hand, except for the serial path: dump quotes and escapes
    // it, and replaces bytes that are not valid UTF-8 where it would otherwise throw.
    std::cout << "{\"simulate\":\"serving\",\"hartIp\":\"" << where
              << "\",\"transports\":[\"udp\",\"tcp\"],\"port\":" << server->port()
              << (serialPath
                      ? ",\"serial\":" +
                            nlohmann::json(*serialPath).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                      : std::string());
    if (gateway) {
        std::cout << ",\"gateway\":{\"uniqueId\":\"" << served.GatewayIdentity()->UniqueId() << "\",\"devices\":" << count
                  << "}";
    } else if (count != 1 || first != 0) {
        // Left out for the plain case of one device at address 0. An empty loop prints an empty
        // list; three devices from address 1 print [1,2,3].
        std::cout << ",\"pollingAddresses\":[";
        for (int i = 0; i < count; ++i) std::cout << (i ? "," : "") << first + i;
        std::cout << "]";
    }
    // endl flushes, so a program reading the output through a pipe gets the line before io.run()
    // blocks.
    std::cout << "}" << std::endl;
    io.run();
    // The final save comes after io.run() has returned, when no handler can change the devices any
    // more. Its failure becomes the exit code, because changes since the previous save may be
    // lost.
    if (statePath && !saves.Last()) {
        std::cerr << "ddhost simulate: stopped; the last state was not kept in " << *statePath << "\n";
        return 1;
    }
    std::cerr << "ddhost simulate: stopped" << (statePath ? "; state kept in " + *statePath : std::string()) << "\n";
    return 0;
}

}  // namespace dd::ddhost
