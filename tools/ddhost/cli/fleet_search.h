#pragma once

// Finding a fleet's devices: each link searched as scan searches it (the
// devices at its polling addresses and those behind a gateway), or one
// device when the link picks it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/ddhost/cli/fleet_inventory.h"
#include "tools/ddhost/cli/fleet_run.h"

namespace dd::ddhost::fleet {

// What searching one link found: the devices of this description, and
// what else was found there that cannot be uploaded.
struct Found {
    std::vector<Member> members;
    std::vector<Outcome> outcomes;
};

// Searches the links, `jobs` at a time, each said on `say` as it is done;
// what each found, in their order.
std::vector<Found> SearchAll(const std::vector<InventoryLink>& links, int jobs,
                             const std::shared_ptr<links::PcapCapture>& capture,
                             const std::function<void(const std::string&)>& say);

}  // namespace dd::ddhost::fleet
