// ddhost serve: the device in a browser. Serves the page and the device's
// JSON interface until Ctrl-C.

#include <pthread.h>

#include <csignal>
#include <iostream>
#include <thread>

#include "base/output_file.h"
#include "host/jobs/online_session.h"
#include "model/host_error.h"
#include "tools/ddhost/cli/command_line.h"
#include "tools/ddhost/cli/device_link.h"
#include "tools/ddhost/cli/online_device.h"
#include "tools/ddhost/cli/subcommands.h"
#include "tools/ddhost/serve/api/device_service.h"
#include "tools/ddhost/serve/api/web_server.h"

namespace dd::ddhost {
namespace {

// Loopback only unless --listen says otherwise.
const hart::IpEndpoint kDefaultListen{"127.0.0.1", 8080};
constexpr double kDefaultTrendSeconds = 1.0;

}  // namespace

int RunServe(const Arguments& arguments) {
    if (!arguments.positional.empty()) throw UsageError("unexpected '" + arguments.positional.front() + "'");
    if (arguments.Has("--device") == arguments.Has("--in")) {
        throw UsageError("expected one source: --device sim|hart-ip://...|serial:... or --in FILE");
    }
    const hart::IpEndpoint listen = arguments.Endpoint("--listen").value_or(kDefaultListen);
    serve::ServiceOptions options;
    options.trendInterval = std::chrono::round<std::chrono::milliseconds>(
        std::chrono::duration<double>(arguments.Seconds("--trend-interval").value_or(kDefaultTrendSeconds)));

    // Ctrl-C and SIGTERM are taken by a thread of their own, which stops the
    // server; every other thread leaves them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    serve::EventHub events;
    std::unique_ptr<serve::DeviceService> service;
    if (const auto device = arguments.Text("--device")) {
        // The simulated transmitter's tank follows the wall clock here; any
        // other device comes through the same link as every other command's.
        auto session =
            *device == "sim" ? serve::OpenSimulatedTransmitter(arguments.deviceAssignments) : OpenDevice(arguments);
        if (*device != "sim") options.reopenLink = [&arguments] { return OpenLink(arguments, "serve"); };
        service = std::make_unique<serve::DeviceService>(std::move(session), events, options);
    } else {
        if (!arguments.deviceAssignments.empty()) throw UsageError("--device-set needs --device sim");
        // Save writes the edited data set back to the file it came from.
        options.saveTo = *arguments.Text("--in");
        if (const auto problem = OutputFile(options.saveTo).Check()) {
            std::cerr << "ddhost serve: warning: " << *problem << "; edits cannot be saved\n";
            options.saveTo.clear();
        }
        service = std::make_unique<serve::DeviceService>(ReadDeviceDataSet(*arguments.Text("--in")), events, options);
    }

    serve::WebServer server(*service, events, serve::NewToken());
    const int port = server.Bind(listen.host, listen.port);
    std::cout << "ddhost serve: open http://" << hart::HostInAddress(listen.host) << ":" << port
              << "/#token=" << server.token() << "\n"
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
