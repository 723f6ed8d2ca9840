#pragma once

// Which transactions bring the variables of the upload list from the
// device: device parameters through the parameter-index command (one
// parameter a transaction), points of the linearisation table through its
// table transaction (level and volume together), standard items through the
// universal read commands (one command brings several). Host-local variables
// are not read from the device: the actions of the variables read fill them.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/variant.h"

namespace dd::host {

class ReferenceHost;

struct ReadStep {
    std::int32_t command = 0;
    std::optional<std::int32_t> transaction;
    std::string indexVariable;  // set to indexValue before the send; empty when none
    std::int32_t indexValue = 0;
    std::vector<std::string> variables;  // what the reply brings, in frame order
};

struct UploadPlan {
    std::vector<std::string> listed;      // the upload list, in order
    std::vector<std::string> hostLocal;   // listed variables no command carries
    std::vector<std::string> unreadable;  // listed device variables no read command brings
    std::vector<ReadStep> steps;          // one transaction each, in the order of the list
    // The fewest transactions this device's commands allow for the listed
    // variables: every step is needed once, and the universal reads chosen
    // bring the standard items and save the most parameter reads.
    int MinimumTransactions() const { return static_cast<int>(steps.size()); }
};

// The reads of the upload list the component names (its standard menu
// place for uploads), or of another menu.
UploadPlan PlanUpload(ReferenceHost& host);
UploadPlan PlanUpload(ReferenceHost& host, const std::string& uploadMenu);

// The upload list's plan as PlanUpload makes it, taken from another host
// that made it from the same values where this host shares its
// computations (a fleet's hosts plan alike, device after device).
std::shared_ptr<const UploadPlan> UploadPlanOf(ReferenceHost& host);

// The same for any variables: the reads that bring them, in their order.
UploadPlan PlanReads(ReferenceHost& host, std::vector<std::string> variables);

// The steps still needed when the variables in `read` already came from the
// device during this upload (for example by a hook).
std::vector<const ReadStep*> RemainingSteps(const UploadPlan& plan, const std::set<std::string>& read);

}  // namespace dd::host
