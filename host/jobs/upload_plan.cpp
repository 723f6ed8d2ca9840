/*
 * Works out a short list of device transactions that brings a given list of variables into the
 * host. The names come from a menu or from the caller and are sorted by how they can be read: by
 * parameter index, by table index, by a universal read, or not at all. A search over the universal
 * reads then picks the cheapest set, and a walk through the list in order turns everything into
 * steps, noting what is already planned so that no reply is asked for twice. When an upload runs,
 * the steps whose variables have all arrived by other means are dropped.
 */
#include "host/jobs/upload_plan.h"

#include <algorithm>
#include <bit>
#include <map>

#include "host/core/description_names.h"
#include "host/core/reference_host.h"
#include "host/jobs/device_addressing.h"
#include "model/host_error.h"

namespace dd::host {
namespace {

// Universal read commands without request data: command number and the
// variables their reply brings after the two status positions.
struct UniversalRead {
    std::int32_t number;
    std::vector<std::string> variables;
};

// Computes each command of the host's list and keeps the reads that can be sent with nothing but
// their number. Steps made from them carry no transaction number and no index, so commands with
// several transactions or with request items are passed over.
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
            // Starts behind the two status positions: a reply of five items gives those at 2, 3
            // and 4, and one of two items or fewer gives none. Items without a reference name no
            // variable and are skipped.
            for (std::size_t i = 2; i < items.size(); ++i) {
                const auto& item = static_cast<const HostDataItem&>(*items[i]);
                if (item.reference) read.variables.push_back(item.reference->Name());
            }
        }
        reads.push_back(std::move(read));
    }
    // Empties the whole list, so anything noted before this call goes too.
    host.diagnostics().clear();
    return reads;
}

// The universal reads to use: they must bring every standard item, and
// each read that also brings device parameters saves their parameter-index
// transactions. Every subset is tried (there are at most a dozen
// candidates); the cheapest in transactions wins, then the one with fewer
// and lower-numbered commands.
std::vector<UniversalRead> ChooseReads(const std::vector<UniversalRead>& reads, const std::set<std::string>& standard,
                                       const std::set<std::string>& parameters) {
    // A read that brings nothing wanted could only add to the cost, and each one left out halves
    // the number of subsets to try.
    std::vector<UniversalRead> useful;
    for (const auto& read : reads) {
        if (std::any_of(read.variables.begin(), read.variables.end(),
                        [&](const auto& v) { return standard.count(v) || parameters.count(v); })) {
            useful.push_back(read);
        }
    }
    // Keeps the search to at most 2^20 (1,048,576) subsets and the shifts by useful.size() within
    // 32 bits.
    if (useful.size() > 20) throw HostError("too many universal reads to choose from");
    // What each read brings of the wanted items, as bits: the standard items
    // first, then the parameters.
    std::vector<std::string> wanted(standard.begin(), standard.end());
    wanted.insert(wanted.end(), parameters.begin(), parameters.end());
    // Rounded up to whole 64-bit words: 64 wanted items take one word, 65 take two, none take
    // none.
    const std::size_t words = (wanted.size() + 63) / 64;
    std::vector<std::vector<std::uint64_t>> brings(useful.size(), std::vector<std::uint64_t>(words, 0));
    for (std::size_t i = 0; i < useful.size(); ++i) {
        for (std::size_t bit = 0; bit < wanted.size(); ++bit) {
            const auto& variables = useful[i].variables;
            if (std::find(variables.begin(), variables.end(), wanted[bit]) != variables.end()) {
                // Item 70, for example, is bit 6 of word 1.
                brings[i][bit / 64] |= std::uint64_t{1} << (bit % 64);
            }
        }
    }
    const auto has = [](const std::vector<std::uint64_t>& bits, std::size_t bit) {
        return (bits[bit / 64] >> (bit % 64) & 1u) != 0;
    };
    // Optional because subset 0, no reads at all, is a valid answer when there are no standard
    // items.
    std::optional<std::uint32_t> best;
    std::size_t bestCost = 0;
    std::vector<std::uint64_t> covered(words);
    // Bit i of the subset stands for useful[i].
    for (std::uint32_t subset = 0; subset < (1u << useful.size()); ++subset) {
        std::fill(covered.begin(), covered.end(), 0);
        for (std::size_t i = 0; i < useful.size(); ++i) {
            if (!(subset & (1u << i))) continue;
            for (std::size_t word = 0; word < words; ++word) covered[word] |= brings[i][word];
        }
        bool everyStandard = true;
        for (std::size_t bit = 0; bit < standard.size() && everyStandard; ++bit) everyStandard = has(covered, bit);
        if (!everyStandard) continue;
        // One transaction for each read in the subset plus one for each parameter it leaves out.
        // With three parameters, read A bringing the standard item and read B two of the
        // parameters, A alone costs 1 + 3 = 4 and both cost 2 + 1 = 3, so both are taken.
        std::size_t cost = static_cast<std::size_t>(std::popcount(subset));
        for (std::size_t bit = standard.size(); bit < wanted.size(); ++bit) cost += has(covered, bit) ? 0 : 1;
        // If B brought just one parameter, both choices would cost 4 and A alone would stay,
        // having fewer commands. On a full tie the subset met first stays, as the comparisons are
        // strict.
        if (!best || cost < bestCost || (cost == bestCost && std::popcount(subset) < std::popcount(*best))) {
            best = subset;
            bestCost = cost;
        }
    }
    // PlanReads takes out the standard items no read carries before it calls, so there the full
    // subset always qualifies.
    if (!best) throw HostError("no universal read brings every standard item of the upload list");
    std::vector<UniversalRead> chosen;
    for (std::size_t i = 0; i < useful.size(); ++i) {
        if (*best & (1u << i)) chosen.push_back(useful[i]);
    }
    return chosen;
}

}  // namespace

UploadPlan PlanUpload(ReferenceHost& host) {
    return PlanUpload(host, StandardMenu(host, StandardMenuPlace::UploadList));
}

std::shared_ptr<const UploadPlan> UploadPlanOf(ReferenceHost& host) {
    auto plan = host.ReuseShared<std::shared_ptr<const UploadPlan>>(
        "upload list", [&] { return std::make_shared<const UploadPlan>(PlanUpload(host)); });
    // Planning leaves the host no diagnostics (see UniversalReads), whether
    // it planned here or took the plan.
    host.diagnostics().clear();
    return plan;
}

UploadPlan PlanUpload(ReferenceHost& host, const std::string& uploadMenu) {
    std::vector<std::string> listed;
    const auto menu = host.ComputeMenu(uploadMenu);
    if (!menu->entries) throw HostError("no menu " + uploadMenu + " in the description");
    for (const auto& entry : static_cast<const HostMenuItemList&>(*menu->entries).entries) {
        const auto& item = static_cast<const HostMenuItem&>(*entry);
        // Takes only variables that stand directly in the menu; entries of another kind are
        // dropped and not searched for variables inside them. A variable entered twice stays in
        // the list twice.
        if (item.reference && item.reference->Kind() == ItemKind::Variable) listed.push_back(item.reference->Name());
    }
    return PlanReads(host, std::move(listed));
}

UploadPlan PlanReads(ReferenceHost& host, std::vector<std::string> variables) {
    UploadPlan plan;
    plan.listed = std::move(variables);

    const auto addresses = DeviceAddresses::Of(host);
    const auto& parameters = addresses.parameters;
    const auto& levels = addresses.levels;
    const auto& volumes = addresses.volumes;
    std::map<std::int32_t, std::string> volumeAt;
    // Turned round to go from index to name, so that a table point listed by its level also finds
    // its volume, and the reverse.
    for (const auto& [name, index] : volumes) volumeAt[index] = name;
    std::map<std::int32_t, std::string> levelAt;
    for (const auto& [name, index] : levels) levelAt[index] = name;

    // Standard items: neither parameters nor table points nor host-local.
    std::set<std::string> standard;
    for (const auto& name : plan.listed) {
        if (parameters.count(name) || levels.count(name) || volumes.count(name)) continue;
        const auto variable = host.ComputeVariable(name);
        const auto& flags = variable->classFlags->flags;
        // A missing flag and one stored as false both leave the variable among the standard items.
        const auto local = flags.find(12);
        if (local != flags.end() && local->second) {
            plan.hostLocal.push_back(name);
            continue;
        }
        standard.insert(name);
    }
    std::set<std::string> listedParameters;
    for (const auto& name : plan.listed) {
        if (parameters.count(name)) listedParameters.insert(name);
    }
    const auto reads = UniversalReads(host);
    // Items no universal read carries move to unreadable, in name order; left in, they would make
    // ChooseReads throw. The iterator advances by hand because erase already returns the next
    // element.
    for (auto it = standard.begin(); it != standard.end();) {
        const bool carried = std::any_of(reads.begin(), reads.end(), [&](const UniversalRead& read) {
            return std::find(read.variables.begin(), read.variables.end(), *it) != read.variables.end();
        });
        if (carried) {
            ++it;
        } else {
            plan.unreadable.push_back(*it);
            it = standard.erase(it);
        }
    }
    // Only listed parameters are passed: bringing one nobody listed saves no transaction.
    const auto universal = ChooseReads(reads, standard, listedParameters);

    // Names some step already brings, listed or not. This is what gives a reply with several
    // listed variables a single step, placed where the first of them stands in the list.
    std::set<std::string> planned;
    for (const auto& name : plan.listed) {
        if (planned.count(name)) continue;
        const auto bringing = std::find_if(universal.begin(), universal.end(), [&](const UniversalRead& read) {
            return std::find(read.variables.begin(), read.variables.end(), name) != read.variables.end();
        });
        // Tested before the parameter branch, so a parameter that a chosen read brings gets no
        // index read of its own. A host-local or unreadable name that matches no branch gets no
        // step.
        if (bringing != universal.end()) {
            plan.steps.push_back({bringing->number, std::nullopt, "", 0, bringing->variables});
            planned.insert(bringing->variables.begin(), bringing->variables.end());
        } else if (const auto it = parameters.find(name); it != parameters.end()) {
            plan.steps.push_back(
                {kReadIndexParameter, kParameterTransaction, names::kParameterIndex, it->second, {name}});
            planned.insert(name);
        } else if (levels.count(name) || volumes.count(name)) {
            const std::int32_t index = levels.count(name) ? levels.at(name) : volumes.at(name);
            ReadStep step{kReadIndexParameter, kTableTransaction, names::kTableIndex, index, {}};
            if (levelAt.count(index)) step.variables.push_back(levelAt.at(index));
            if (volumeAt.count(index)) step.variables.push_back(volumeAt.at(index));
            // Marks both names of the point: with level and volume at index 3 both listed, the
            // first one met makes the step and the other is skipped. Must come before the step is
            // moved from.
            planned.insert(step.variables.begin(), step.variables.end());
            plan.steps.push_back(std::move(step));
        }
    }
    return plan;
}

// A step is dropped only when everything its reply brings has been read, unlisted variables
// included: for a step bringing a and b, having a alone keeps it. The pointers lead into
// plan.steps, so the plan must outlive the result and stay unchanged.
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
