/*
 * Carries out the steps of a transfer between the host and a connected device, and measures what
 * they cost. For the session's lifetime the host's methods send through a link wrapped around the
 * connection's own, which checks the stop flag before each send and notes why a run ended. The
 * session reads those notes after each run and turns them into exceptions, while its direct sends
 * go past the wrapper and repeat the stop check themselves. Names of received values gather on
 * both paths until they are taken together.
 */
#include "host/jobs/transfer.h"

#include <ctime>

#include "host/core/reference_host.h"
#include "host/jobs/device_connection.h"
#include "host/jobs/response_codes.h"

namespace dd::host {

// CPU time of the whole process, all its threads together; only the difference between two calls
// is used.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Method sends during a transfer: each one goes to the connection's link
// unless the stop flag is set, in which case it aborts the run without a
// transaction. Remembers what stopped a run and what the replies brought.
class TransferLink final : public DeviceLink {
public:
    TransferLink(std::shared_ptr<HartDeviceLink> device, const TransferControl& control)
        : device_(std::move(device)), control_(control) {}

    SendOutcome Send(const SendRequest& request) override {
        if (control_.StopRequested()) {
            interrupted_ = true;
            SendOutcome outcome;
            outcome.abort = true;
            return outcome;
        }
        SendOutcome outcome = device_->Send(request);
        // The count rises before the outcome is looked at, so a send that aborts is counted too.
        // The second send of a phase reports 2.
        if (!phase_.empty()) control_.Report({phase_, ++sendsInPhase_, 0});
        const auto& result = device_->lastResult();
        if (notingReceived_) {
            for (const auto& [name, value] : result.values) received_.insert(name);
        }
        // Only the first abort of a run is kept, copied by value; later ones do not replace it
        // until StartRun clears it.
        if (outcome.abort && !failure_) failure_ = Failure{request.command, request.transaction, result};
        return outcome;
    }

    struct Failure {
        std::int32_t command;
        std::optional<std::int32_t> transaction;
        host::SendResult result;
    };

    // Forgets what the previous run left.
    void StartRun() {
        // Without this reset, Run would find the previous run's stop or failure and throw it again
        // for a method that went well.
        interrupted_ = false;
        failure_.reset();
    }
    // Sends of a phase of the transfer are counted in its progress; sends
    // of actions within the host's own phases are not.
    void StartPhase(std::string phase) {
        phase_ = std::move(phase);
        sendsInPhase_ = 0;
    }
    bool interrupted() const { return interrupted_; }
    const std::optional<Failure>& failure() const { return failure_; }
    // What the replies brought, handed over once; nothing is noted after.
    std::unordered_set<std::string> TakeReceived() {
        notingReceived_ = false;
        return std::move(received_);
    }
    const std::shared_ptr<HartDeviceLink>& device() const { return device_; }

private:
    std::shared_ptr<HartDeviceLink> device_;
    // A reference, so the control must outlive every send made through this link.
    const TransferControl& control_;
    bool interrupted_ = false;
    std::optional<Failure> failure_;
    std::string phase_;
    int sendsInPhase_ = 0;
    std::unordered_set<std::string> received_;  // with every value of every reply until taken
    bool notingReceived_ = true;
};

namespace {

// Command 3 with transaction 1 gives "command 3 (transaction 1)"; without a transaction, just
// "command 3".
std::string CommandName(std::int32_t command, std::optional<std::int32_t> transaction) {
    std::string text = "command " + std::to_string(command);
    if (transaction) text += " (transaction " + std::to_string(*transaction) + ")";
    return text;
}

}  // namespace

// The wire statistics and both CPU times are taken here as the baseline that Figures subtracts.
TransferSession::TransferSession(ReferenceHost& host, DeviceConnection& connection, const TransferControl& control)
    : host_(host),
      connection_(connection),
      control_(control),
      link_(std::make_shared<TransferLink>(connection.linkRef(), control)),
      wireAtStart_(connection.master().statistics()),
      cpuAtStart_(ProcessCpuSeconds()),
      deviceCpuAtStart_(connection.deviceCpuSeconds()) {
    host_.methods().SetDeviceLink(link_);
}

// Gives the host the connection's own link again, so that later method sends no longer pass
// through one that refers to this session's control.
TransferSession::~TransferSession() { host_.methods().SetDeviceLink(connection_.linkRef()); }

std::set<std::string> TransferSession::Identify() {
    CheckStop("identifying the device");
    control_.Report({"identify", 0, 0});
    const bool answered = connection_.Connect();
    host_.methods().SetDeviceLink(link_);  // Connect installs the connection's own link
    const auto& result = connection_.identification();
    if (!answered) {
        if (!result.answered) throw TransferError("the device does not answer: " + result.error);
        throw TransferError("the device refused identification: " + DescribeResponse(0, result.responseCode));
    }
    std::set<std::string> brought;
    for (const auto& [name, value] : result.values) brought.insert(name);
    // The caller gets the names identification brought, and they also count towards what
    // TakeReceived hands over.
    received_.insert(brought.begin(), brought.end());
    return brought;
}

void TransferSession::CheckStop(std::string_view what) const {
    if (control_.StopRequested()) throw TransferInterrupted("interrupted before " + std::string(what));
}

void TransferSession::RunMethod(const std::string& method) {
    control_.Report({method, 0, 0});
    link_->StartPhase(method);
    try {
        Run(method);
    } catch (...) {
        // The phase is cleared on failure as well, or sends of actions run later would be counted
        // under this method.
        link_->StartPhase("");
        throw;
    }
    link_->StartPhase("");
}

void TransferSession::Run(const std::string& method) {
    CheckStop(method);
    link_->StartRun();
    host_.RunMethod(method);
    // Recorded before the outcome is checked, so a method that was interrupted or failed is listed
    // too; one whose host call throws is not.
    methodsRun_.push_back(method);
    // A stop takes precedence over a device failure noted in the same run.
    if (link_->interrupted()) throw TransferInterrupted("interrupted in " + method);
    if (const auto& failure = link_->failure()) {
        const std::string send = CommandName(failure->command, failure->transaction);
        if (!failure->result.answered) {
            throw TransferError(method + " stopped: no answer to " + send + ": " + failure->result.error);
        }
        throw TransferError(method + " stopped: " + send + " answered " +
                            DescribeResponse(failure->command, failure->result.responseCode));
    }
}

// A null list does nothing and null items are skipped. Actions go through Run rather than
// RunMethod, so no phase is open and their sends are not counted. The first one that throws ends
// the list.
void TransferSession::RunActions(const Ref<IItemIdList>& actions) {
    if (!actions) return;
    for (std::int32_t i = 0; i < actions->Count(); ++i) {
        if (const auto id = actions->Item(i)) Run(id->Name());
    }
}

host::SendResult TransferSession::Send(std::int32_t command, std::optional<std::int32_t> transaction,
                                       const std::string& what) {
    CheckStop(what);
    host::SendResult result = connection_.master().Send(command, transaction);
    // Names are noted before the checks below, so values in a reply that then raises an error are
    // included.
    if (notingReceived_) {
        for (const auto& [name, value] : result.values) received_.insert(name);
    }
    if (!result.answered) {
        throw TransferError("no answer to " + CommandName(command, transaction) + " for " + what + ": " + result.error);
    }
    if (result.communicationError) {
        throw TransferError("communication error on " + CommandName(command, transaction) + " for " + what +
                            ": status " + std::to_string(result.responseCode));
    }
    // A response code alone does not throw here; the caller has to look at it.
    return result;
}

// Code 7 gives "response code 7", followed by the description's text in parentheses when the
// command has one for it.
std::string TransferSession::DescribeResponse(std::int32_t command, std::uint8_t code) {
    const std::string text = ResponseCodeText(host_, command, code);
    return "response code " + std::to_string(code) + (text.empty() ? "" : " (" + text + ")");
}

std::set<std::string> TransferSession::TakeReceived() {
    notingReceived_ = false;
    std::set<std::string> all(received_.begin(), received_.end());
    const auto byMethods = link_->TakeReceived();
    all.insert(byMethods.begin(), byMethods.end());
    received_.clear();
    return all;
}

TransferFigures TransferSession::Figures() const {
    const auto& wire = connection_.master().statistics();
    TransferFigures figures;
    figures.transactions = wire.transactions - wireAtStart_.transactions;
    figures.bytes = wire.bytes - wireAtStart_.bytes;
    // Calculated from the byte count, not measured, so pauses between transactions are not in it.
    figures.wireSeconds = static_cast<double>(figures.bytes) * hart::kSecondsPerByte;
    figures.deviceCpuSeconds = connection_.deviceCpuSeconds() - deviceCpuAtStart_;
    // The device's share is taken out of the process time: 5 s for the process with 2 s for the
    // device leaves 3 s for the host.
    figures.hostCpuSeconds = ProcessCpuSeconds() - cpuAtStart_ - figures.deviceCpuSeconds;
    return figures;
}

}  // namespace dd::host
