#include "host/jobs/upload.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "hart/frame_codec.h"
#include "host/core/command_layout.h"
#include "host/core/description_names.h"
#include "host/core/reference_host.h"
#include "host/jobs/data_set_diff.h"
#include "host/jobs/device_connection.h"
#include "host/jobs/upload_plan.h"

namespace dd::host {
namespace {

using names::kInitUpload;
using names::kPostUpload;
using names::kPreUpload;

std::string Describe(const ReadStep& step) {
    std::string text;
    for (const auto& name : step.variables) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "command " + std::to_string(step.command) : text;
}

// Bytes of one frame with `data` bytes after the status or request header,
// addressed to a device by its long address.
std::size_t FrameBytes(hart::FrameType type, std::size_t data) {
    hart::Frame frame;
    frame.type = type;
    frame.address = hart::Address::Long(0, 0, 0);
    frame.data.assign(data, 0);
    return hart::EncodeFrame(frame).size();
}

// Request and reply frames of every step of the plan, as the component
// lays the commands out for the step's index.
std::size_t PlanBytes(ReferenceHost& host, const UploadPlan& plan) {
    const auto names = host::CommandNamesByNumber(host);
    std::map<std::string, Variant> kept;
    for (const auto& step : plan.steps) {
        if (!step.indexVariable.empty() && !kept.count(step.indexVariable)) {
            kept[step.indexVariable] = host.values().Get(step.indexVariable);
        }
    }
    std::size_t bytes = 0;
    for (const auto& step : plan.steps) {
        if (!step.indexVariable.empty()) host.values().Set(step.indexVariable, step.indexValue);
        const auto layout = host::LayoutOf(host, names->at(step.command));
        const auto& transaction = layout->Transaction(step.transaction);
        bytes += FrameBytes(hart::FrameType::Request, static_cast<std::size_t>(host::WireSize(transaction.request)));
        bytes += FrameBytes(hart::FrameType::Reply, static_cast<std::size_t>(host::WireSize(transaction.reply)));
    }
    for (const auto& [name, value] : kept) host.values().Set(name, value);
    return bytes;
}

// The read actions of the variables, asked for once per variable and
// upload: the host needs them again for every reply that brings the
// variable (device_status comes with every one). Kept at the variable's
// place among the values' places where it has one (a fleet's hosts), else
// by name.
class ReadActions {
public:
    explicit ReadActions(ReferenceHost& host) : host_(host), byPlace_(host.values().places()) {}
    const Ref<IItemIdList>& Before(const std::string& variable) { return Of(variable).preRead; }
    const Ref<IItemIdList>& After(const std::string& variable) { return Of(variable).postRead; }

private:
    const ReferenceHost::VariableFacts& Of(const std::string& variable) {
        if (const auto place = host_.values().PlaceOf(variable); place && *place < byPlace_.size()) {
            auto& kept = byPlace_[*place];
            if (!kept) kept = host_.FactsOf(variable);
            return *kept;
        }
        auto it = computed_.find(variable);
        if (it == computed_.end()) it = computed_.emplace(variable, host_.FactsOf(variable)).first;
        return *it->second;
    }
    ReferenceHost& host_;
    std::vector<std::shared_ptr<const ReferenceHost::VariableFacts>> byPlace_;
    std::unordered_map<std::string, std::shared_ptr<const ReferenceHost::VariableFacts>> computed_;
};

// One read of the plan with the actions of the variables it reads: the
// pre-read actions of those the step is for, the post-read actions of every
// variable the reply brought (the status bytes included: every reply
// carries device_status).
void ReadStepFromDevice(ReferenceHost& host, TransferSession& session, ReadActions& actions, const ReadStep& step) {
    for (const auto& name : step.variables) session.RunActions(actions.Before(name));
    // After the actions: a pre-read action may send with the index variable
    // itself.
    if (!step.indexVariable.empty()) host.values().Set(step.indexVariable, step.indexValue);
    const auto result = session.Send(step.command, step.transaction, Describe(step));
    if (result.responseCode != 0 && !host::IsWarningResponseCode(result.responseCode)) {
        throw TransferError("reading " + Describe(step) + ": command " + std::to_string(step.command) + " answered " +
                            session.DescribeResponse(step.command, result.responseCode));
    }
    // A name the reply brings twice has its actions run once. A reply
    // brings a few dozen values at most: passed over, not kept in a tree.
    std::vector<const std::string*> done;
    done.reserve(result.values.size());
    for (const auto& [name, value] : result.values) {
        const auto same = [&](const std::string* earlier) { return *earlier == name; };
        if (std::any_of(done.begin(), done.end(), same)) continue;
        done.push_back(&name);
        session.RunActions(actions.After(name));
    }
}

DataSetFile TakeDataSet(ReferenceHost& host, const UploadPlan& plan) {
    DataSetFile file;
    file.device = IdentifiedDevice(host);
    file.time = UtcNow();
    // Values at their places (a fleet's hosts) come in natural order, each
    // right after the one before it, the few without a place after them;
    // a host without places gives its values in the order of their bytes,
    // which differs from natural order only around numbers. Either way most
    // go in where the last went, found without a search.
    host.values().VisitValues([&](const std::string& name, const Variant& value) {
        file.values.emplace_hint(file.values.end(), name, value);
    });
    for (const auto& name : plan.listed) {
        if (!host.values().Has(name)) file.values.emplace(name, host.values().Get(name));
    }
    file.hostLocal = HostLocalNames(host, file.values);
    return file;
}

}  // namespace

DeviceIdentity IdentifiedDevice(ReferenceHost& host) {
    const auto& values = host.values();
    DeviceIdentity identity = DescribedDevice();
    identity.manufacturer = values.Get(names::kManufacturer).ToInteger();
    identity.deviceType = values.Get(names::kDeviceType).ToInteger();
    identity.deviceRevision = values.Get(names::kTransmitterRevision).ToInteger();
    identity.deviceId = values.Get(names::kDeviceId).ToInteger();
    return identity;
}

UploadReport Upload(ReferenceHost& host, DeviceConnection& connection, const TransferControl& control) {
    TransferSession session(host, connection, control);
    const auto shared = UploadPlanOf(host);
    const UploadPlan& plan = *shared;

    std::set<std::string> read = session.Identify();
    session.RunMethod(kInitUpload);
    session.RunMethod(kPreUpload);
    read.merge(session.TakeReceived());

    const auto remaining = RemainingSteps(plan, read);
    const int total = static_cast<int>(remaining.size());
    ReadActions actions(host);
    for (int done = 0; done < total; ++done) {
        control.Report({"read", done, total});
        ReadStepFromDevice(host, session, actions, *remaining[static_cast<std::size_t>(done)]);
    }
    control.Report({"read", total, total});
    session.RunMethod(kPostUpload);

    UploadReport report;
    report.figures = session.Figures();
    report.methodsRun = session.methodsRun();
    report.stepsPlanned = plan.MinimumTransactions();
    report.stepsSent = total;
    report.dataSet = TakeDataSet(host, plan);
    return report;
}

double WireCost::Seconds() const { return static_cast<double>(bytes) * hart::kSecondsPerByte; }

WireCost LeastUploadCost(ReferenceHost& host) {
    const UploadPlan plan = PlanUpload(host);
    return {plan.MinimumTransactions(), PlanBytes(host, plan)};
}

UploadReport UploadToFile(ReferenceHost& host, DeviceConnection& connection, const std::string& path,
                          const TransferControl& control) {
    UploadReport report = Upload(host, connection, control);
    WriteDataSetFile(path, report.dataSet);
    return report;
}

}  // namespace dd::host
