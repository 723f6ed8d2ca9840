// A fixed piece of the host's work for instruction and allocation counts
// under valgrind (bench/valgrind-figures.sh): "upload" uploads the
// simulated transmitter's whole data set once, "compute" computes every
// registered item once. The measured work sits in the two extern "C"
// functions, so that callgrind can collect just them. The upload also
// counts its own operator new calls, apart for the host and for the
// simulated device answering it in this process.

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/allocation_count.h"
#include "device/simulated_link.h"
#include "host/core/reference_host.h"
#include "host/jobs/device_connection.h"
#include "host/jobs/upload.h"

namespace {
dd::host::ReferenceHost* gHost = nullptr;
dd::host::DeviceConnection* gConnection = nullptr;
int gTransactions = 0;

// The simulated device's side of each exchange, counted apart.
class DeviceSide final : public dd::hart::Link {
public:
    explicit DeviceSide(dd::hart::Link& device) : device_(device) {}
    std::vector<std::uint8_t> Exchange(std::span<const std::uint8_t> request) override {
        const auto before = dd::bench::AllocationsSoFar();
        auto reply = device_.Exchange(request);
        allocations += dd::bench::AllocationsSoFar() - before;
        return reply;
    }
    std::uint64_t allocations = 0;

private:
    dd::hart::Link& device_;
};
}  // namespace

extern "C" __attribute__((noinline)) void dd_probe_upload() {
    gTransactions = dd::host::Upload(*gHost, *gConnection).figures.transactions;
}

extern "C" __attribute__((noinline)) void dd_probe_compute() {
    auto& host = *gHost;
    for (const auto& item : host.model()->items->items) {
        const auto id = item->Id();
        const std::string name = id->Name();
        switch (id->Kind()) {
            case dd::ItemKind::Variable:
                host.ComputeVariable(name);
                break;
            case dd::ItemKind::Command:
                host.ComputeCommand(name);
                break;
            case dd::ItemKind::Menu:
                host.ComputeMenu(name);
                break;
            case dd::ItemKind::Method:
                host.ComputeMethod(name);
                break;
            case dd::ItemKind::RefreshRelation:
                host.ComputeRefreshRelation(name);
                break;
            case dd::ItemKind::UnitRelation:
                host.ComputeUnitRelation(name);
                break;
            case dd::ItemKind::Array:
                host.ComputeArray(name);
                break;
            case dd::ItemKind::Collection:
                host.ComputeCollection(name);
                break;
            default:
                break;
        }
    }
    host.diagnostics().clear();
}

int main(int argc, char** argv) {
    const bool upload = argc == 2 && std::strcmp(argv[1], "upload") == 0;
    const bool compute = argc == 2 && std::strcmp(argv[1], "compute") == 0;
    if (!upload && !compute) {
        std::fprintf(stderr, "usage: dd_cost_probe upload|compute\n");
        return 2;
    }
    dd::host::ReferenceHost host;
    host.RegisterCatalogue();
    gHost = &host;
    if (compute) {
        dd_probe_compute();
        std::printf("items %zu\n", host.model()->items->items.size());
        return 0;
    }
    dd::device::DeviceOptions options;
    options.trafficMovesClock = false;
    dd::device::SimulatedLink sim(options);
    DeviceSide device(sim);
    dd::host::DeviceConnection connection(host, device);
    gConnection = &connection;
    const auto before = dd::bench::AllocationsSoFar();
    dd_probe_upload();
    const auto all = dd::bench::AllocationsSoFar() - before;
    std::printf("transactions %d\n", gTransactions);
    std::printf("host_operator_new %llu\n", static_cast<unsigned long long>(all - device.allocations));
    std::printf("device_operator_new %llu\n", static_cast<unsigned long long>(device.allocations));
    return 0;
}
