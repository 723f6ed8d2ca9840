// Round trips over HART-IP on loopback against the in-process link, in one
// run: command 0 to the simulated transmitter, transactions per second and
// the host's processor time per transaction for both, and their ratios.
// The device's own time is taken out of the host's on both sides.

#include <benchmark/benchmark.h>
#include <pthread.h>

#include <asio.hpp>
#include <ctime>
#include <optional>
#include <thread>

#include "device/simulated_device.h"
#include "hart/in_process_link.h"
#include "hart/master.h"
#include "links/hart_ip_link.h"
#include "links/hart_ip_server.h"

namespace {

using namespace dd;

double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Figures {
    double perSecond = 0;
    double hostCpuPerTransaction = 0;
};

// `deviceCpu` gives the device's processor time so far.
template <typename DeviceCpu>
Figures Measure(hart::Link& link, int transactions, DeviceCpu deviceCpu) {
    hart::Master master(link);
    hart::Frame request;
    request.address = hart::Address::Short(0);
    const double wallStart = Seconds(CLOCK_MONOTONIC);
    const double cpuStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double deviceStart = deviceCpu();
    for (int i = 0; i < transactions; ++i) benchmark::DoNotOptimize(master.Transact(request));
    const double wall = Seconds(CLOCK_MONOTONIC) - wallStart;
    const double hostCpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart - (deviceCpu() - deviceStart);
    return {transactions / wall, hostCpu / transactions};
}

void HartIpAgainstInProcess(benchmark::State& state) {
    const int transactions = static_cast<int>(state.range(0));
    device::DeviceOptions options;
    options.trafficMovesClock = false;

    device::SimulatedDevice local(options);
    hart::InProcessLink inProcess([&](std::span<const std::uint8_t> request) { return local.Handle(request); });

    // The served device and the server's whole thread count as the device.
    device::SimulatedDevice remote(options);
    asio::io_context io;
    links::HartIpServerOptions served;
    served.port = 0;
    links::HartIpServer server(io, served,
                               [&](std::span<const std::uint8_t> request) { return remote.Handle(request); });
    std::thread serving([&] { io.run(); });
    clockid_t serverClock{};
    pthread_getcpuclockid(serving.native_handle(), &serverClock);
    std::optional<links::HartIpLink> overIp;
    links::HartIpOptions ip;
    ip.port = server.port();
    overIp.emplace(ip);

    Figures local_, remote_;
    for (auto _ : state) {
        local_ = Measure(inProcess, transactions, [&] { return inProcess.peerCpuSeconds(); });
        remote_ = Measure(*overIp, transactions, [&] { return Seconds(serverClock); });
    }
    overIp.reset();
    asio::post(io, [&] { server.Stop(); });
    serving.join();

    state.counters["in_process_tx_per_s"] = local_.perSecond;
    state.counters["hart_ip_tx_per_s"] = remote_.perSecond;
    state.counters["round_trip_ratio"] = local_.perSecond / remote_.perSecond;
    state.counters["in_process_host_cpu_us_per_tx"] = local_.hostCpuPerTransaction * 1e6;
    state.counters["hart_ip_host_cpu_us_per_tx"] = remote_.hostCpuPerTransaction * 1e6;
    state.counters["host_cpu_ratio"] = remote_.hostCpuPerTransaction / local_.hostCpuPerTransaction;
}
BENCHMARK(HartIpAgainstInProcess)->Arg(2000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
