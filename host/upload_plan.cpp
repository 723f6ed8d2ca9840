/*
 * Turns the variables listed in an upload menu into an ordered list of read steps, and tells which
 * steps of such a plan are still open. PlanUpload sorts the listed names into parameters, table
 * points, host-local items and standard items. Parameters and table points get indexed reads with
 * command 174, while standard items share the few universal reads that Cover picks. Steps follow
 * the menu's order, and a name that an earlier step already brings gets no step of its own.
 */
#include "host/upload_plan.h"

#include <algorithm>
#include <bit>
#include <map>

#include "frame/host/host_error.h"
#include "host/reference_host.h"

namespace dd::host {
namespace {

constexpr std::int32_t kReadIndexParameter = 174;
constexpr std::int32_t kParameterTransaction = 1;
constexpr std::int32_t kTableTransaction = 2;

// Elements without a reference are skipped, and a name that occurs twice keeps its first index,
// because emplace does not overwrite. An array without elements gives an empty map, so no listed
// name is taken for one of its members.
std::map<std::string, std::int32_t> ElementIndices(ReferenceHost& host, const std::string& array) {
    std::map<std::string, std::int32_t> indices;
    const auto computed = host.ComputeArray(array);
    if (!computed->elements) return indices;
    for (const auto& element : static_cast<const HostArrayElementList&>(*computed->elements).elements) {
        const auto& e = static_cast<const HostArrayElement&>(*element);
        if (e.reference) indices.emplace(e.reference->Name(), e.index);
    }
    return indices;
}

// Universal read commands without request data: command number and the
// variables their reply brings after the two status positions.
struct UniversalRead {
    std::int32_t number;
    std::vector<std::string> variables;
};

// A command qualifies when it is a read numbered 0 to 127 with exactly one transaction whose
// request is absent or empty, so a step for it needs neither a transaction number nor an index.
std::vector<UniversalRead> UniversalReads(ReferenceHost& host) {
    std::vector<UniversalRead> reads;
    for (const auto& entry : host.commandList().entries) {
        const auto command = host.ComputeCommand(entry.id->Name());
        if (command->operation != CommandOperation::Read || !command->number || *command->number >= 128) continue;
        const auto& transactions = command->transactions->transactions;
        if (transactions.size() != 1) continue;
        const auto& transaction = static_cast<const HostTransaction&>(*transactions.front());
        if (transaction.request && !static_cast<const HostDataItemList&>(*transaction.request).items.empty()) continue;
        UniversalRead read{*command->number, {}};
        if (transaction.reply) {
            const auto& items = static_cast<const HostDataItemList&>(*transaction.reply).items;
            // A reply of two items or fewer gives a read without variables, which Cover then
            // leaves out.
            for (std::size_t i = 2; i < items.size(); ++i) {
                const auto& item = static_cast<const HostDataItem&>(*items[i]);
                if (item.reference) read.variables.push_back(item.reference->Name());
            }
        }
        reads.push_back(std::move(read));
    }
    // This empties the host's diagnostics altogether, including entries from before this call.
    host.diagnostics().clear();
    return reads;
}

// The smallest set of universal reads that covers the wanted standard items,
// found by trying every subset (there are at most a dozen candidates).
std::vector<UniversalRead> Cover(const std::vector<UniversalRead>& reads, const std::set<std::string>& wanted) {
    // Each read dropped here halves the number of subsets to try.
    std::vector<UniversalRead> useful;
    for (const auto& read : reads) {
        if (std::any_of(read.variables.begin(), read.variables.end(), [&](const auto& v) { return wanted.count(v); })) {
            useful.push_back(read);
        }
    }
    // Twenty reads already mean 1,048,576 subsets; the limit also keeps the shifts below within 32
    // bits.
    if (useful.size() > 20) throw HostError("too many universal reads to choose from");
    std::optional<std::uint32_t> best;
    for (std::uint32_t subset = 0; subset < (1u << useful.size()); ++subset) {
        // Only a strictly smaller subset can replace the best one, so on a tie the lower mask
        // stays: if reads 0 and 1 (mask 3) cover everything and so do reads 0 and 2 (mask 5), mask
        // 3 is chosen.
        if (best && std::popcount(subset) >= std::popcount(*best)) continue;
        std::set<std::string> covered;
        for (std::size_t i = 0; i < useful.size(); ++i) {
            if (subset & (1u << i)) covered.insert(useful[i].variables.begin(), useful[i].variables.end());
        }
        // std::includes needs both ranges sorted alike, which the two sets guarantee.
        if (std::includes(covered.begin(), covered.end(), wanted.begin(), wanted.end())) best = subset;
    }
    // The full subset is tried too, so this means that even all useful reads together miss a
    // wanted name.
    if (!best) throw HostError("no universal read brings every standard item of the upload list");
    std::vector<UniversalRead> chosen;
    for (std::size_t i = 0; i < useful.size(); ++i) {
        if (*best & (1u << i)) chosen.push_back(useful[i]);
    }
    return chosen;
}

}  // namespace

UploadPlan PlanUpload(ReferenceHost& host, const std::string& uploadMenu) {
    UploadPlan plan;
    const auto menu = host.ComputeMenu(uploadMenu);
    if (!menu->entries) throw HostError("no menu " + uploadMenu + " in the description");
    for (const auto& entry : static_cast<const HostMenuItemList&>(*menu->entries).entries) {
        const auto& item = static_cast<const HostMenuItem&>(*entry);
        if (item.reference && item.reference->Kind() == ItemKind::Variable) plan.listed.push_back(item.reference->Name());
    }

    const auto parameters = ElementIndices(host, "variable_array_val");
    const auto levels = ElementIndices(host, "XValue_00_00_com");
    const auto volumes = ElementIndices(host, "YValue_00_00_com");
    // The reverse maps let a step that starts from one name find the level and the volume stored
    // at the same index.
    std::map<std::int32_t, std::string> volumeAt;
    for (const auto& [name, index] : volumes) volumeAt[index] = name;
    std::map<std::int32_t, std::string> levelAt;
    for (const auto& [name, index] : levels) levelAt[index] = name;

    // Standard items: neither parameters nor table points nor host-local.
    std::set<std::string> standard;
    for (const auto& name : plan.listed) {
        if (parameters.count(name) || levels.count(name) || volumes.count(name)) continue;
        const auto variable = host.ComputeVariable(name);
        const auto& flags = variable->classFlags->flags;
        // An absent flag counts as not local. Host-local names are kept out of the standard set,
        // so no universal read has to bring them, and they get no step.
        const auto local = flags.find(12);
        if (local != flags.end() && local->second) {
            plan.hostLocal.push_back(name);
            continue;
        }
        standard.insert(name);
    }
    // Without standard items the commands are not computed at all, and Cover cannot throw for want
    // of a read.
    const auto universal = standard.empty() ? std::vector<UniversalRead>{} : Cover(UniversalReads(host), standard);

    // Names that the steps so far bring, whether or not the menu lists them.
    std::set<std::string> planned;
    std::set<std::int32_t> commandsPlanned;
    for (const auto& name : plan.listed) {
        if (planned.count(name)) continue;
        if (const auto it = parameters.find(name); it != parameters.end()) {
            plan.steps.push_back({kReadIndexParameter, kParameterTransaction, "variable_array_index", it->second, {name}});
            planned.insert(name);
        } else if (levels.count(name) || volumes.count(name)) {
            // One table read brings both values of a point. If a level and a volume both have
            // index 3, whichever is listed first creates the step with Lin2index 3 and both names,
            // and the other is then skipped as planned.
            const std::int32_t index = levels.count(name) ? levels.at(name) : volumes.at(name);
            ReadStep step{kReadIndexParameter, kTableTransaction, "Lin2index", index, {}};
            if (levelAt.count(index)) step.variables.push_back(levelAt.at(index));
            if (volumeAt.count(index)) step.variables.push_back(volumeAt.at(index));
            planned.insert(step.variables.begin(), step.variables.end());
            plan.steps.push_back(std::move(step));
        } else if (standard.count(name)) {
            // The first chosen read that brings the name becomes a step with all its variables, so
            // other standard items in the same reply are planned along with it.
            for (const auto& read : universal) {
                if (commandsPlanned.count(read.number)) continue;
                if (std::find(read.variables.begin(), read.variables.end(), name) == read.variables.end()) continue;
                plan.steps.push_back({read.number, std::nullopt, "", 0, read.variables});
                commandsPlanned.insert(read.number);
                planned.insert(read.variables.begin(), read.variables.end());
                break;
            }
        }
    }
    return plan;
}

// The pointers refer into plan.steps, so the plan must outlive them and its steps must not be
// added to or removed meanwhile. A step is open while at least one of its variables is unread, so
// a partly read step is repeated whole; one without variables counts as done.
std::vector<const ReadStep*> RemainingSteps(const UploadPlan& plan, const std::set<std::string>& read) {
    std::vector<const ReadStep*> remaining;
    for (const auto& step : plan.steps) {
        const bool allRead = std::all_of(step.variables.begin(), step.variables.end(),
                                         [&](const std::string& name) { return read.count(name) != 0; });
        if (!allRead) remaining.push_back(&step);
    }
    return remaining;
}

}  // namespace dd::host
