/*
 * Changes one variable, either among the values the host holds or in a device. Both ways test that
 * the variable exists, may be written and accepts the value before assigning it; then they run the
 * edit actions around the assignment and compare with a snapshot to find what else changed. The
 * device way first needs a write route and reads the rule inputs; afterwards it sends the changes,
 * runs post-write actions for those accepted and reads back the refused and refreshed ones. The
 * host's values are the shared state, so each step sees what earlier ones left.
 */
#include "host/jobs/variable_edit.h"

#include <algorithm>
#include <map>
#include <set>

#include "host/core/description_names.h"
#include "host/core/reference_host.h"
#include "host/jobs/data_set_diff.h"
#include "host/jobs/device_addressing.h"
#include "host/jobs/device_lock.h"
#include "host/jobs/device_reads.h"
#include "host/jobs/menu_tree.h"
#include "host/jobs/response_codes.h"
#include "host/jobs/value_check.h"
#include "host/jobs/value_text.h"
#include "model/host_error.h"

namespace dd::host {
namespace {

// UniversalWriteRoutes takes command numbers below this one: 127 still qualifies, 128 does not.
constexpr std::int32_t kFirstDeviceSpecificCommand = 128;
// Rules may read other variables depending on what they read first; a few
// rounds of reading settle them.
constexpr int kDependencyRounds = 3;

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

void AddOnce(std::vector<std::string>& names, const std::string& name) {
    if (!Contains(names, name)) names.push_back(name);
}

void Refuse(EditResult& result, Refusal why) {
    // The English text is made first, because the next line moves `why` away.
    result.refusal = RefusalMessage(why, "en");
    result.reason = std::move(why);
}

DescribedText NameOf(ReferenceHost& host, const std::string& variable) {
    return {host.ComputeVariable(variable)->label, variable};
}

}  // namespace

// Explains a refusal the caller has already decided on; it does not test the handling itself. The
// kind starts from whether the rules have inputs at all and is replaced by a locked kind further
// down when the unlock parameter is what stands in the way.
Refusal ReadOnlyRefusal(ReferenceHost& host, const std::string& variable, EditPlace where) {
    const auto computed = host.ComputeVariable(variable);
    const auto inputs = RuleInputs(host, variable);
    const bool online = where == EditPlace::Device;
    auto why = Refusal::Of(inputs.empty() ? RefusalKind::ReadOnly
                           : online       ? RefusalKind::ReadOnlyUnder
                                          : RefusalKind::ReadOnlyUnderDataSet,
                           {computed->label, variable});
    for (const auto& input : inputs) {
        why.conditions.push_back({NameOf(host, input), PlainText(host.values().Get(input))});
    }
    // The lock is blamed when it is among the inputs and its present value does not open the user
    // level. If that level is already open, the refusal stays with the conditions collected above.
    const bool lockDecides = std::find(inputs.begin(), inputs.end(), kUnlockParameter) != inputs.end();
    if (lockDecides && !OpensUserLevel(host.values().Get(kUnlockParameter).ToInteger())) {
        why.kind = online ? RefusalKind::ReadOnlyLocked : RefusalKind::ReadOnlyLockedDataSet;
        // Offline, the code goes where a data set keeps it; its edit action
        // passes it on to the unlock parameter.
        const char* unlock = online ? kUnlockParameter : names::kDataSetUnlockCode;
        why.unlockVariable = NameOf(host, unlock);
        // The menu root has to match the variable chosen above, online or offline. When no path
        // leads to it, the place stays empty.
        why.place = MenuPathOf(host, online ? names::kOnlineRoot : names::kOfflineRoot, unlock)
                        .value_or(std::vector<DescribedText>{});
        why.unlockCode = kUserUnlockCode;
    }
    return why;
}

namespace {

// The device keeps some texts a second time in a shorter field (the tag
// number as the HART tag): that copy holds only the start of the text,
// which the edit says.
void NoteShortenedCopies(ReferenceHost& host, EditResult& result) {
    if (!result.written || !result.value.IsString()) return;
    // Both texts are trimmed at the end, so that padding does not count as part of either.
    const std::string given = TrimEnd(result.value.AsString());
    for (const auto& name : result.refreshed) {
        const Variant copy = host.values().Get(name);
        if (!copy.IsString()) continue;
        const std::string start = TrimEnd(copy.AsString());
        // A copy is noted when it is not empty, is shorter than the given text and is its
        // beginning. For "PUMP-1234", a copy "PUMP-12" is noted, while "PUMP-1234" (complete) and
        // "TANK" (another text) are not.
        if (start.empty() || start.size() >= given.size() || given.compare(0, start.size(), start) != 0) continue;
        result.notes.push_back(name + " holds only the first " + std::to_string(start.size()) + " characters of '" +
                               given + "': the device reads it as '" + start + "'");
    }
}

// The first `characters` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& text, std::size_t characters) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut falls
    // between characters. With "aéb" and a limit of 2, "a" and the first byte of "é" are counted,
    // its second byte is passed over, and "b" finds the count at 2 and stops the loop: `end` is 3,
    // which keeps "aé". A text with fewer characters than the limit runs to its end and is
    // returned whole.
    std::size_t end = 0;
    for (std::size_t counted = 0; end < text.size(); ++end) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) continue;  // inside a character
        if (counted++ == characters) break;
    }
    return text.substr(0, end);
}

// A text the edit actions copied into a variable shorter than it (the tag
// number into the HART tag) is held as that variable can hold it: its
// first characters, as the device keeps it.
void FitToSize(ReferenceHost& host, const std::string& name) {
    const Variant value = host.values().Get(name);
    if (!value.IsString()) return;
    const auto computed = host.ComputeVariable(name);
    const auto* type = dynamic_cast<const HostVarType*>(computed->varType.get());
    // Values are cut for text types with a positive size. The cast gives null for a missing type
    // as well, so that case also leaves here.
    if (!type || type->typeCode != VarTypeCode::TypeAscii || !type->size || *type->size <= 0) return;
    const auto size = static_cast<std::size_t>(*type->size);
    const std::string fitted = FirstCharacters(value.AsString(), size);
    // `fitted` is a beginning of the value, so a smaller byte count means that something was cut;
    // otherwise the value is left alone.
    if (fitted.size() < value.AsString().size()) host.values().Set(name, Variant(fitted));
}

}  // namespace

EditResult EditOffline(ReferenceHost& host, const std::string& variable, const Variant& requested) {
    EditResult result;
    result.variable = variable;
    if (!host.model()->items->Find(variable, ItemKind::Variable)) {
        Refuse(result, Refusal::Of(RefusalKind::NoVariable, {std::nullopt, variable}));
        return result;
    }
    const auto computed = host.ComputeVariable(variable);
    // Filled in ahead of the checks, so that a refusal also reports the value still held.
    result.value = host.values().Get(variable);
    if (!WriteAllowed(*computed)) {
        Refuse(result, ReadOnlyRefusal(host, variable, EditPlace::DataSet));
        return result;
    }
    // `check.value` is what gets assigned below, not `requested`, which may be text as typed.
    const ValueCheck check = CheckValue(*computed, requested);
    if (!check.value) {
        result.refusal = check.refusal;
        result.reason = check.reason;
        return result;
    }
    // This has to be a copy: the actions change the live values, and the loop below needs the old
    // ones to compare with.
    const std::map<std::string, Variant> before = host.values().values();
    RunActions(host, variable, ActionList::PreEdit);
    host.values().Set(variable, *check.value);
    RunActions(host, variable, ActionList::PostEdit);
    result.written = true;
    // Fetched again because the post-edit actions may have altered what was just assigned.
    result.value = host.values().Get(variable);
    // What the edit actions changed beside the variable belongs to the data
    // set as much as the value itself.
    for (const auto& [name, value] : host.values().values()) {
        if (name == variable) continue;
        const auto old = before.find(name);
        // A name missing from the snapshot counts as changed; one assigned the value it already
        // had does not.
        if (old != before.end() && old->second == value) continue;
        if (!host.model()->items->Find(name, ItemKind::Variable)) continue;
        // The cut comes before the note, so that the note quotes the text as it is finally held.
        FitToSize(host, name);
        result.refreshed.push_back(name);
        result.notes.push_back("the edit actions of " + variable + " changed " + name + " to " +
                               PlainText(host.values().Get(name)));
    }
    NoteShortenedCopies(host, result);
    return result;
}

VariableEditor::VariableEditor(ReferenceHost& host, host::HartMaster& master, DeviceReader& reader)
    : host_(host), master_(master), reader_(reader) {
    const auto addresses = DeviceAddresses::Of(host_);
    parameters_ = addresses.parameters;
    // A level and a volume can share a table index. If both have index 5, `tableIndexCarries_[5]`
    // lists the two names, level first, and the route for either one says that the request carries
    // both.
    for (const auto* points : {&addresses.levels, &addresses.volumes}) {
        for (const auto& [name, index] : *points) {
            tablePoints_[name] = index;
            tableIndexCarries_[index].push_back(name);
        }
    }
    // The list is built once, from the commands as they compute at this moment; later edits do not
    // rebuild it.
    universalWrites_ = UniversalWriteRoutes(host_);
}

std::vector<WriteRoute> UniversalWriteRoutes(ReferenceHost& host) {
    std::vector<WriteRoute> routes;
    for (const auto& entry : host.commandList().entries) {
        const auto command = host.ComputeCommand(entry.id->Name());
        // Commands that do not write, have no number or have no transactions give no route.
        if (command->operation != CommandOperation::Write || !command->number ||
            *command->number >= kFirstDeviceSpecificCommand || !command->transactions) {
            continue;
        }
        for (const auto& transaction : command->transactions->transactions) {
            const auto& t = static_cast<const HostTransaction&>(*transaction);
            // These routes need no index: the empty index name makes Write skip the index
            // assignment, and no transaction number is passed on.
            WriteRoute route{*command->number, std::nullopt, "", 0, {}};
            if (t.request) {
                for (const auto& item : static_cast<const HostDataItemList&>(*t.request).items) {
                    const auto& data = static_cast<const HostDataItem&>(*item);
                    // An item without a reference names no variable, so it adds nothing to the
                    // carried list.
                    if (data.reference) route.carried.push_back(data.reference->Name());
                }
            }
            routes.push_back(std::move(route));
            break;  // the command's first transaction
        }
    }
    return routes;
}

// The first match wins: parameters, then table points, then universal commands in the order of the
// command list. A variable that is a device parameter therefore goes by the parameter index even
// if a universal command carries it too.
std::optional<WriteRoute> VariableEditor::RouteOf(const std::string& variable) const {
    if (const auto it = parameters_.find(variable); it != parameters_.end()) {
        return WriteRoute{kWriteIndexParameter, kParameterTransaction, names::kParameterIndex, it->second, {variable}};
    }
    if (const auto it = tablePoints_.find(variable); it != tablePoints_.end()) {
        // The lookup cannot fail, because the constructor fills both table maps in the same step.
        return WriteRoute{kWriteIndexParameter, kTableTransaction, names::kTableIndex, it->second,
                          tableIndexCarries_.at(it->second)};
    }
    for (const auto& route : universalWrites_) {
        if (Contains(route.carried, variable)) return route;
    }
    return std::nullopt;
}


void VariableEditor::ReadDependencies(const std::string& variable, const std::optional<WriteRoute>& route,
                                      EditResult& result) {
    std::vector<std::string> wanted{variable};
    if (route) {
        // The request sends these along with the variable. Unless they are read first, the write
        // could put outdated host values into the device.
        for (const auto& name : route->carried) AddOnce(wanted, name);
    }
    std::set<std::string> done;
    // Each round asks for the rule inputs again under the values just read. If the rules of A
    // first name B, round one reads A and B; if B's value then brings in C, round two reads C;
    // round three finds nothing fresh and returns.
    for (int round = 0; round < kDependencyRounds; ++round) {
        for (const auto& name : RuleInputs(host_, variable)) AddOnce(wanted, name);
        std::vector<std::string> fresh;
        for (const auto& name : wanted) {
            // A name is marked as done before it is read, so a refused read is noted once and not
            // tried again in a later round. The edit goes on with the value the host has.
            if (done.insert(name).second) fresh.push_back(name);
        }
        if (fresh.empty()) return;
        const auto report = reader_.Read(fresh);
        for (const auto& refusal : report.refusals) result.notes.push_back("reading " + refusal);
    }
}

WriteRecord VariableEditor::Write(const std::string& variable, const WriteRoute& route) {
    WriteRecord record{variable, route.command, route.transaction, 0, ""};
    if (!route.indexVariable.empty()) host_.values().Set(route.indexVariable, Variant(route.indexValue));
    const auto reply = master_.Send(route.command, route.transaction);
    // A missing answer is not recorded as a refusal. The exception leaves Edit as well, so its
    // caller gets no result, and the post-write actions and the reading back do not take place.
    if (!reply.answered) {
        throw HostError("writing " + variable + ": command " + std::to_string(route.command) + ": " +
                        (reply.error.empty() ? std::string("no answer from the device") : reply.error));
    }
    record.responseCode = reply.responseCode;
    // A communication error is judged before the response code. A warning code leaves `refusal`
    // empty, which Edit takes as an accepted write and mentions in a note.
    if (reply.communicationError) {
        record.refusal = "command " + std::to_string(route.command) + ": communication error";
        record.communicationError = true;
    } else if (reply.responseCode != 0 && !host::IsWarningResponseCode(reply.responseCode)) {
        record.refusal = RefusalText(host_, route.command, reply.responseCode);
    }
    return record;
}

// One trigger among the written names is enough. With A written, a relation with triggers A and B
// and refresh list C gives C. The result is not followed further: a relation triggered by C does
// not count unless C was written too.
std::vector<std::string> VariableEditor::RefreshedBy(const std::vector<std::string>& written) {
    std::vector<std::string> refreshed;
    for (const auto& entry : host_.relationList().entries) {
        if (!entry.id || entry.id->Kind() != ItemKind::RefreshRelation) continue;
        const auto relation = host_.ComputeRefreshRelation(entry.id->Name());
        if (!relation->triggerList || !relation->refreshList) continue;
        const auto& triggers = static_cast<const HostVariableIdList&>(*relation->triggerList).ids;
        const bool triggered = std::any_of(triggers.begin(), triggers.end(),
                                           [&](const Ref<IItemId>& id) { return id && Contains(written, id->Name()); });
        if (!triggered) continue;
        for (const auto& id : static_cast<const HostVariableIdList&>(*relation->refreshList).ids) {
            if (id) AddOnce(refreshed, id->Name());
        }
    }
    return refreshed;
}

EditResult VariableEditor::Edit(const std::string& variable, const Variant& requested) {
    EditResult result;
    result.variable = variable;
    if (!host_.model()->items->Find(variable, ItemKind::Variable)) {
        Refuse(result, Refusal::Of(RefusalKind::NoVariable, {std::nullopt, variable}));
        return result;
    }
    // Looked up before any reading, so a variable that no command writes and that is not local to
    // the host is refused without device traffic.
    const auto route = RouteOf(variable);
    const bool hostLocal = IsHostLocal(host_, variable);
    if (!route && !hostLocal) {
        Refuse(result, Refusal::Of(RefusalKind::NoWriteCommand, NameOf(host_, variable)));
        return result;
    }

    ReadDependencies(variable, route, result);
    // Computed after the reading, so that handling and range are those that hold under the
    // device's values. Computing it earlier would judge the request by whatever the host held
    // before.
    const auto computed = host_.ComputeVariable(variable);
    if (!WriteAllowed(*computed)) {
        Refuse(result, ReadOnlyRefusal(host_, variable, EditPlace::Device));
        result.value = host_.values().Get(variable);
        return result;
    }
    const ValueCheck check = CheckValue(*computed, requested);
    if (!check.value) {
        result.refusal = check.refusal;
        result.reason = check.reason;
        result.value = host_.values().Get(variable);
        return result;
    }

    // Taken after the reading and before the actions, so that values brought in by the reading do
    // not pass for changes made by the actions.
    const std::map<std::string, Variant> before = host_.values().values();
    RunActions(host_, variable, ActionList::PreEdit);
    host_.values().Set(variable, *check.value);
    RunActions(host_, variable, ActionList::PostEdit);

    // What goes to the device: the variable, then every other device value
    // the edit actions changed, in the order they were first assigned.
    std::vector<std::pair<std::string, WriteRoute>> toWrite;
    if (route) toWrite.emplace_back(variable, *route);
    for (const auto& [name, value] : host_.methods().AssignedValues()) {
        if (name == variable) continue;
        const auto old = before.find(name);
        // An action that assigns the value already held causes no write.
        if (old != before.end() && old->second == value) continue;
        if (!host_.model()->items->Find(name, ItemKind::Variable) || IsHostLocal(host_, name)) continue;
        if (auto other = RouteOf(name)) {
            toWrite.emplace_back(name, *other);
            result.notes.push_back("the edit actions of " + variable + " changed " + name + " to " + PlainText(value) +
                                   "; it is written too");
        }
    }
    // Only a host-local variable gets here, since a route would have put it in the list. The
    // assignment and the effects of the actions stay in the host; there is just nothing to send.
    if (toWrite.empty()) {
        Refuse(result, Refusal::Of(RefusalKind::HostOnly, {computed->label, variable}));
        result.value = host_.values().Get(variable);
        return result;
    }

    std::vector<std::string> written;
    std::vector<std::string> refused;
    for (const auto& [name, writeRoute] : toWrite) {
        auto record = Write(name, writeRoute);
        if (record.refusal.empty()) {
            written.push_back(name);
            if (record.responseCode != 0) {
                result.notes.push_back("writing " + name + ": " +
                                       RefusalText(host_, record.command, record.responseCode));
            }
        } else {
            refused.push_back(name);
            if (name == variable) {
                auto why =
                    Refusal::Of(RefusalKind::DeviceRefused, {computed->label, variable}, PlainText(*check.value));
                why.command = record.command;
                why.responseCode = record.responseCode;
                why.communicationError = record.communicationError;
                // After a communication error no response text is looked up, and the error flag
                // carries the reason instead.
                if (!record.communicationError) {
                    why.responseText = ResponseCodeDescription(host_, record.command, record.responseCode);
                }
                Refuse(result, std::move(why));
            } else {
                result.notes.push_back("the device refused " + name + ": " + record.refusal);
            }
        }
        result.writes.push_back(std::move(record));
        // A refusal of a side value does not stop the loop. The edited variable, when it has a
        // route, stands first in the list, so its refusal means that none of the side values has
        // been sent.
        if (name == variable && !result.refusal.empty()) break;  // the edit failed; nothing more goes
    }
    // A host-local variable has no write of its own; it counts as written once the device has
    // accepted at least one value its actions changed.
    result.written = Contains(written, variable) || (!route && !written.empty());
    // These run after all the writes and before the reading back, so values read from the device
    // replace what the actions may have set.
    for (const auto& name : written) RunActions(host_, name, ActionList::PostWrite);

    // The host holds the device's values again where the device refused,
    // and fresh ones of what the written values change.
    std::vector<std::string> reread = refused;
    // This adds the values that were never sent because the loop stopped. If V is refused with A
    // and B still waiting, the list grows from V to V, A, B, since the host holds changed values
    // for all three.
    for (const auto& [name, writeRoute] : toWrite) {
        if (!Contains(written, name)) AddOnce(reread, name);
    }
    result.refreshed = RefreshedBy(written);
    for (const auto& name : result.refreshed) AddOnce(reread, name);
    // The device decides what an unlock code opens: it is read back, so that
    // a wrong code does not pass for an unlocked device.
    if (Contains(written, kUnlockParameter)) AddOnce(reread, kUnlockParameter);
    if (!reread.empty()) {
        const auto report = reader_.Read(reread);
        for (const auto& refusal : report.refusals) result.notes.push_back("reading again " + refusal);
    }
    if (Contains(written, kUnlockParameter)) {
        result.lockLevel = LockLevel(host_.values().Get(kUnlockParameter).ToInteger());
    }
    // Taken after the reading back, so a refused edit reports the device's value where that
    // reading succeeded. The call below compares this value with the refreshed copies and so has
    // to follow it.
    result.value = host_.values().Get(variable);
    NoteShortenedCopies(host_, result);
    return result;
}


}  // namespace dd::host
