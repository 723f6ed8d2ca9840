// A parameter edit through the web front end on the in-process link: the
// page's request over loopback HTTP, checked, written to the simulated
// transmitter and the refreshed values read again, against the same edit
// called on the device service directly. Reported as medians of repeated
// runs; the edit must be answered well within 100 ms.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <thread>

#include "tools/ddhost/serve/api/device_service.h"
#include "tools/ddhost/serve/api/web_server.h"

namespace {

using dd::Variant;
namespace serve = dd::ddhost::serve;

struct ServedDevice {
    // A trend that does not run while the benchmark measures.
    static serve::ServiceOptions Options() {
        serve::ServiceOptions options;
        options.trendInterval = std::chrono::milliseconds(60000);
        return options;
    }

    ServedDevice()
        : service(serve::OpenSimulatedTransmitter({{"parOperationCode", Variant(412)}}), events, Options()),
          server(service, events, serve::NewToken()) {
        port = server.Bind("127.0.0.1", 0);
        thread = std::thread([this] { server.Run(); });
    }
    ~ServedDevice() {
        server.Stop();
        thread.join();
    }
    serve::EventHub events;
    serve::DeviceService service;
    serve::WebServer server;
    int port = 0;
    std::thread thread;
};

// Alternates between two values so that every edit writes.
const char* const kValues[] = {"11", "12"};

void BM_EditThroughHttp(benchmark::State& state) {
    ServedDevice device;
    httplib::Client client("127.0.0.1", device.port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);  // as browsers do
    const httplib::Headers headers{{"X-DDHost-Token", device.server.token()}};
    int i = 0;
    for (auto _ : state) {
        const std::string body =
            std::string(R"({"variable":"parEmptyCalibration","value":")") + kValues[i++ % 2] + "\"}";
        const auto result = client.Post("/api/edit", headers, body, "application/json");
        if (!result || result->status != 200 || result->body.find("\"written\":true") == std::string::npos) {
            state.SkipWithError("edit not answered as written");
            break;
        }
    }
}
BENCHMARK(BM_EditThroughHttp)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EditOnTheService(benchmark::State& state) {
    ServedDevice device;
    int i = 0;
    for (auto _ : state) {
        const auto result = device.service.Edit("parEmptyCalibration", kValues[i++ % 2], "en");
        if (!result.value("written", false)) {
            state.SkipWithError("edit not written");
            break;
        }
    }
}
BENCHMARK(BM_EditOnTheService)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
