#pragma once

// Running the description's methods for a front end: its hooks in place for
// the run and put back after it, and the customer linearisation table moved
// between the host and the device with the description's own methods.

#include <map>
#include <string>
#include <vector>

#include "host/core/hart_device_link.h"
#include "host/core/method_services.h"
#include "host/core/reference_host.h"
#include "host/jobs/table_transfer.h"

namespace dd::ddhost::app {

enum class TableDirection { Read, Write };

// What a front end hooks into the methods it runs: who answers their
// prompts, who shows the response codes they display, who watches their
// calls to the host.
struct MethodHooks {
    host::PromptHandler prompt;
    host::ResponseDisplay display;
    host::ServicesObserver observer;
};

// The host's method hooks replaced for as long as the object lives, and put
// back however the run ends.
class MethodHooksScope {
public:
    MethodHooksScope(host::ReferenceHost& host, MethodHooks hooks);
    ~MethodHooksScope();
    MethodHooksScope(const MethodHooksScope&) = delete;
    MethodHooksScope& operator=(const MethodHooksScope&) = delete;

private:
    host::ReferenceHost& host_;
    MethodHooks previous_;
};

// The table the host holds, point by point.
std::vector<host::TablePointValues> HostTable(host::ReferenceHost& host);

// Reads or writes the table; the methods' prompts go to the host's handler.
host::TableTransferResult TransferTable(host::ReferenceHost& host, host::HartDeviceLink& link,
                                        TableDirection direction, const host::TableTransferEvents& events);

}  // namespace dd::ddhost::app
