// ddhost serve: the device in a browser. Serves the page and the device's
// JSON interface until Ctrl-C.

#include <pthread.h>

#include <csignal>
#include <iostream>
#include <thread>

#include "frame/host/host_error.h"
#include "host/online_session.h"
#include "tools/ddhost/command_line.h"
#include "tools/ddhost/online_device.h"
#include "tools/ddhost/serve/device_service.h"
#include "tools/ddhost/serve/web_server.h"
#include "tools/ddhost/subcommands.h"

namespace dd::ddhost {
namespace {

constexpr const char* kDefaultListen = "127.0.0.1:8080";

int IntervalOption(const Arguments& arguments) {
    const auto text = arguments.Get("--trend-interval");
    if (!text) return 1000;
    const Variant value = ParseValue(*text);
    if (!value.IsInteger() || value.AsInteger() < 50 || value.AsInteger() > 60000) {
        throw UsageError("--trend-interval needs milliseconds from 50 to 60000, not '" + *text + "'");
    }
    return static_cast<int>(value.AsInteger());
}

}  // namespace

int RunServe(const Arguments& arguments) {
    if (!arguments.positional.empty()) throw UsageError("unexpected '" + arguments.positional.front() + "'");
    if (arguments.Has("--device") == arguments.Has("--in")) {
        throw UsageError("expected one source: --device sim|hart-ip://...|serial:... or --in FILE");
    }
    std::pair<std::string, int> listen;
    try {
        listen = serve::ParseListenAddress(arguments.Get("--listen").value_or(kDefaultListen));
    } catch (const std::runtime_error& error) {
        throw UsageError(error.what());
    }
    serve::ServiceOptions options;
    options.trendInterval = std::chrono::milliseconds(IntervalOption(arguments));

    // Ctrl-C and SIGTERM are taken by a thread of their own, which stops the
    // server; every other thread leaves them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    serve::EventHub events;
    std::unique_ptr<serve::DeviceService> service;
    if (const auto device = arguments.Get("--device")) {
        // The simulated transmitter's tank follows the wall clock here; any
        // other device comes through the same link as every other command's.
        auto session =
            *device == "sim" ? serve::OpenSimulatedTransmitter(arguments.deviceAssignments) : OpenDevice(arguments);
        service = std::make_unique<serve::DeviceService>(std::move(session), events, options);
    } else {
        if (!arguments.deviceAssignments.empty()) throw UsageError("--device-set needs --device sim");
        service = std::make_unique<serve::DeviceService>(ReadDeviceDataSet(*arguments.Get("--in")), events, options);
    }

    serve::WebServer server(*service, events, serve::NewToken());
    const int port = server.Bind(listen.first, listen.second);
    const std::string shownHost = listen.first.find(':') != std::string::npos ? "[" + listen.first + "]" : listen.first;
    std::cout << "ddhost serve: open http://" << shownHost << ":" << port << "/#token=" << server.token() << "\n"
              << "ddhost serve: the token in that address is needed for every request; Ctrl-C stops\n"
              << std::flush;

    std::thread stopper([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
    });
    server.Run();
    // Ended by a signal or by the server failing: wake the signal thread
    // either way.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    std::cerr << "ddhost serve: stopped\n";
    return 0;
}

}  // namespace dd::ddhost
