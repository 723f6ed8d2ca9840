/*
 * Carries out a read plan step by step: the host's value store is prepared, the transaction is
 * sent, and the reply decides whether the post-read actions run. The report holds names and
 * refusal lines but no values. A refused step is noted and the next one follows, whereas a missing
 * answer ends the whole read with an exception.
 */
#include "host/jobs/device_reads.h"

#include <set>

#include "host/core/command_layout.h"
#include "host/core/reference_host.h"
#include "host/jobs/response_codes.h"
#include "host/jobs/upload_plan.h"
#include "model/host_error.h"

namespace dd::host {
namespace {

constexpr std::int32_t kIdentifyCommand = 0;

Ref<IItemIdList> Actions(const HostVariable& variable, ActionList list) {
    switch (list) {
        case ActionList::PreEdit:
            return variable.preEdit;
        case ActionList::PostEdit:
            return variable.postEdit;
        case ActionList::PreRead:
            return variable.preRead;
        case ActionList::PostRead:
            return variable.postRead;
        case ActionList::PostWrite:
            return variable.postWrite;
    }
    // Null means there is nothing to run; RunActions returns on it.
    return nullptr;
}

}  // namespace

void RunActions(ReferenceHost& host, const std::string& variable, ActionList list) {
    const auto computed = host.ComputeVariable(variable);
    const auto actions = Actions(*computed, list);
    if (!actions) return;
    for (std::int32_t i = 0; i < actions->Count(); ++i) {
        const auto method = actions->Item(i);
        if (method) host.RunMethod(method->Name());
    }
}

std::string RefusalText(ReferenceHost& host, std::int32_t command, std::uint8_t responseCode) {
    // The uint8_t is promoted to int here, so code 16 prints as "16" and not as a character.
    std::string text = "command " + std::to_string(command) + " answered response code " + std::to_string(responseCode);
    const std::string meaning = ResponseCodeText(host, command, responseCode);
    return meaning.empty() ? text : text + ": " + meaning;
}

DeviceReadReport DeviceReader::Read(const std::vector<std::string>& variables) {
    const UploadPlan plan = PlanReads(host_, variables);
    DeviceReadReport report;
    report.hostLocal = plan.hostLocal;
    report.unreadable = plan.unreadable;
    // A step can bring more variables than were asked for. Pre-read actions run only for the
    // requested ones, post-read actions for everything the step lists.
    const std::set<std::string> wanted(variables.begin(), variables.end());
    for (const auto& step : plan.steps) {
        for (const auto& name : step.variables) {
            if (wanted.count(name)) RunActions(host_, name, ActionList::PreRead);
        }
        // Set after the pre-read actions and right before the send, so that an action which
        // changes the same index variable cannot redirect this step.
        if (!step.indexVariable.empty()) host_.values().Set(step.indexVariable, Variant(step.indexValue));
        const auto result = master_.Send(step.command, step.transaction);
        ++report.transactions;
        // The exception discards the report, including the names that earlier steps already read.
        if (!result.answered) {
            throw HostError("command " + std::to_string(step.command) + ": " +
                            (result.error.empty() ? std::string("no answer from the device") : result.error));
        }
        // A warning code counts as success: the step then goes on to its post-read actions as it
        // does with code 0.
        if (result.communicationError ||
            (result.responseCode != 0 && !host::IsWarningResponseCode(result.responseCode))) {
            // One line covers the whole step: variables A and B with a communication error on
            // command 3 give "A, B: command 3: communication error".
            std::string names;
            for (const auto& name : step.variables) names += (names.empty() ? "" : ", ") + name;
            report.refusals.push_back(names + ": " +
                                      (result.communicationError
                                           ? "command " + std::to_string(step.command) + ": communication error"
                                           : RefusalText(host_, step.command, result.responseCode)));
            continue;
        }
        for (const auto& name : step.variables) {
            report.read.push_back(name);
            RunActions(host_, name, ActionList::PostRead);
        }
    }
    return report;
}

void DeviceReader::Identified() {
    const auto names = host::CommandNamesByNumber(host_);
    const auto identify = names->find(kIdentifyCommand);
    // A description without command 0 leaves nothing to run.
    if (identify == names->end()) return;
    const auto layout = host::LayoutOf(host_, identify->second);
    std::set<std::string> done;
    for (const auto& field : layout->Transaction(std::nullopt).reply) {
        // A variable that fills several fields of the reply has its actions run once, at its first
        // field.
        if (field.kind == host::LayoutField::Kind::Variable && done.insert(field.variable).second) {
            RunActions(host_, field.variable, ActionList::PostRead);
        }
    }
}

}  // namespace dd::host
