// The whole upload against the simulated transmitter: transactions and
// HART wire time beside the least this device's commands allow for the same
// variables, and per transaction the host's processor time and the heap
// allocations of the upload (the simulated device's included), and the
// calls the component made into the host's objects per upload.

#include <benchmark/benchmark.h>

#include "bench/allocation_count.h"
#include "device/simulated_link.h"
#include "host/core/reference_host.h"
#include "host/jobs/device_connection.h"
#include "host/jobs/upload.h"
#include "host/jobs/upload_plan.h"

namespace {

using dd::host::DeviceConnection;
using dd::host::ReferenceHost;

ReferenceHost& RegisteredHost() {
    static ReferenceHost host;
    static const bool registered = (host.RegisterCatalogue(), true);
    (void)registered;
    return host;
}

void WholeUpload(benchmark::State& state) {
    auto& host = RegisteredHost();
    dd::device::DeviceOptions options;
    options.trafficMovesClock = false;
    dd::host::UploadReport report;
    double hostCpu = 0, deviceCpu = 0;
    int transactions = 0, uploads = 0;
    std::uint64_t allocations = 0, hostCalls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dd::device::SimulatedLink sim(options);
        DeviceConnection connection(host, sim);
        const auto allocationsBefore = dd::bench::AllocationsSoFar();
        const auto callsBefore = host.trace().counted();
        state.ResumeTiming();
        report = dd::host::Upload(host, connection);
        allocations += dd::bench::AllocationsSoFar() - allocationsBefore;
        hostCalls += host.trace().counted() - callsBefore;
        hostCpu += report.figures.hostCpuSeconds;
        deviceCpu += report.figures.deviceCpuSeconds;
        transactions += report.figures.transactions;
        ++uploads;
    }
    state.counters["transactions"] = report.figures.transactions;
    state.counters["wire_s"] = report.figures.wireSeconds;
    const auto least = dd::host::LeastUploadCost(host);
    state.counters["min_transactions"] = least.transactions;
    state.counters["min_wire_s"] = least.Seconds();
    state.counters["host_cpu_us_per_tx"] = transactions ? hostCpu / transactions * 1e6 : 0;
    state.counters["device_cpu_us_per_tx"] = transactions ? deviceCpu / transactions * 1e6 : 0;
    state.counters["allocations_per_tx"] = transactions ? static_cast<double>(allocations) / transactions : 0;
    state.counters["host_calls_per_upload"] = uploads ? static_cast<double>(hostCalls) / uploads : 0;
}
BENCHMARK(WholeUpload)->Unit(benchmark::kMillisecond);

// The part of the upload's host time that goes into planning the reads.
void PlanningTheUpload(benchmark::State& state) {
    auto& host = RegisteredHost();
    for (auto _ : state) benchmark::DoNotOptimize(dd::host::PlanUpload(host));
}
BENCHMARK(PlanningTheUpload)->Unit(benchmark::kMillisecond);

}  // namespace
