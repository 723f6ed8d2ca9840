// Registration of the whole catalogue, and one dispatch of every name.

#include <benchmark/benchmark.h>

#include "host/core/reference_host.h"

namespace {

using dd::host::ReferenceHost;

ReferenceHost& SharedHost() {
    static ReferenceHost host;
    static const bool registered = (host.RegisterCatalogue(), true);
    (void)registered;
    return host;
}

void RegisterWholeCatalogue(benchmark::State& state) {
    ReferenceHost host;
    for (auto _ : state) {
        state.PauseTiming();
        host.model()->items->items.clear();
        state.ResumeTiming();
        host.RegisterCatalogue();
        benchmark::DoNotOptimize(host.model()->items->items.size());
    }
    state.counters["items"] = static_cast<double>(host.model()->items->items.size());
}
BENCHMARK(RegisterWholeCatalogue)->Unit(benchmark::kMicrosecond);

// The cost of the dispatch alone: validity of variables without a validity
// rule, for the first and the last name of the catalogue, and a miss. The
// lookup must not grow with a name's position.
void DispatchOneName(benchmark::State& state, const char* name) {
    auto& host = SharedHost();
    dd::Ref<dd::IVariable> obj = host.NewVariable(name);
    for (auto _ : state) {
        benchmark::DoNotOptimize(host.dataModel()->ComputeVarValidity(host.kernel(), host.model(), name, obj));
    }
}
BENCHMARK_CAPTURE(DispatchOneName, first_variable_name, "unique_device_type_code");
BENCHMARK_CAPTURE(DispatchOneName, last_variable_name, "parCustomerUnit_BUFFER");
BENCHMARK_CAPTURE(DispatchOneName, no_such_name, "no_such_name");

// One Compute call of every registered name of every kind, each on a fresh
// object, as a host does when it first shows everything.
void DispatchEveryName(benchmark::State& state) {
    auto& host = SharedHost();
    std::size_t calls = 0;
    for (auto _ : state) {
        for (const auto& item : host.model()->items->items) {
            const auto id = item->Id();
            const std::string name = id->Name();
            switch (id->Kind()) {
                case dd::ItemKind::Variable: benchmark::DoNotOptimize(host.ComputeVariable(name)); break;
                case dd::ItemKind::Command: benchmark::DoNotOptimize(host.ComputeCommand(name)); break;
                case dd::ItemKind::Menu: benchmark::DoNotOptimize(host.ComputeMenu(name)); break;
                case dd::ItemKind::Method: benchmark::DoNotOptimize(host.ComputeMethod(name)); break;
                case dd::ItemKind::RefreshRelation: benchmark::DoNotOptimize(host.ComputeRefreshRelation(name)); break;
                case dd::ItemKind::UnitRelation: benchmark::DoNotOptimize(host.ComputeUnitRelation(name)); break;
                case dd::ItemKind::Array: benchmark::DoNotOptimize(host.ComputeArray(name)); break;
                case dd::ItemKind::Collection: benchmark::DoNotOptimize(host.ComputeCollection(name)); break;
                default: break;
            }
            ++calls;
        }
        host.diagnostics().clear();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(calls));
}
BENCHMARK(DispatchEveryName)->Unit(benchmark::kMillisecond);

}  // namespace
