#pragma once

// Reading variables from a connected device as a host does: the
// transactions that bring them (see PlanReads), each once, with the
// variables' pre-read actions run before their transaction and their
// post-read actions after it. Actions are methods of the description; their
// sends go through the host's device link to the same device.

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/hart_master.h"

namespace dd::host {

class ReferenceHost;

struct DeviceReadReport {
    std::vector<std::string> read;        // the device brought them, in order
    std::vector<std::string> hostLocal;   // kept by the host; nothing to read
    std::vector<std::string> unreadable;  // no read command brings them
    std::vector<std::string> refusals;    // one line per transaction the device refused
    int transactions = 0;
};

class DeviceReader {
public:
    // The host must have registered the catalogue; the master talks to the
    // device the host's method sends go to.
    DeviceReader(ReferenceHost& host, host::HartMaster& master) : host_(host), master_(master) {}

    // A device that does not answer, or answers what cannot be decoded, is a
    // HostError; a refusal (an error response code) is reported and the
    // variables of that transaction stay as they were.
    DeviceReadReport Read(const std::vector<std::string>& variables);

    // After identification (command 0): the post-read actions of what its
    // reply brought, among them the one that marks the host online.
    void Identified();

private:
    ReferenceHost& host_;
    host::HartMaster& master_;
};

// The actions a variable has in one of its action lists, run in order.
enum class ActionList { PreEdit, PostEdit, PreRead, PostRead, PostWrite };
void RunActions(ReferenceHost& host, const std::string& variable, ActionList list);

// "command 175 answered response code 16: Access restricted"
std::string RefusalText(ReferenceHost& host, std::int32_t command, std::uint8_t responseCode);

}  // namespace dd::host
