/*
 * Lends a front end's hooks to the host's method services for one scope, and reads or transfers
 * the linearisation table along the host's table layout.
 */
#include "tools/ddhost/app/method_jobs.h"

namespace dd::ddhost::app {

MethodHooksScope::MethodHooksScope(host::ReferenceHost& host, MethodHooks hooks) : host_(host) {
    auto& methods = host_.methods();
    // The host's hooks must be moved out before the new ones overwrite them. A hook left unset in
    // `hooks` still replaces the host's own for the run.
    previous_ = {std::move(methods.prompt), std::move(methods.display), std::move(methods.observer)};
    methods.prompt = std::move(hooks.prompt);
    methods.display = std::move(hooks.display);
    methods.observer = std::move(hooks.observer);
}

// Each scope puts back what it found, so nested scopes on one host must end in reverse order, and
// the host must outlive them.
MethodHooksScope::~MethodHooksScope() {
    auto& methods = host_.methods();
    methods.prompt = std::move(previous_.prompt);
    methods.display = std::move(previous_.display);
    methods.observer = std::move(previous_.observer);
}

std::vector<host::TablePointValues> HostTable(host::ReferenceHost& host) {
    std::vector<host::TablePointValues> points;
    for (const auto& point : host::TableLayout(host)) {
        points.push_back({point.point, host.values().Get(point.level), host.values().Get(point.volume)});
    }
    return points;
}

host::TableTransferResult TransferTable(host::ReferenceHost& host, host::HartDeviceLink& link,
                                        TableDirection direction, const host::TableTransferEvents& events) {
    return direction == TableDirection::Write ? host::WriteTable(host, link, events)
                                              : host::ReadTable(host, link, events);
}

}  // namespace dd::ddhost::app
