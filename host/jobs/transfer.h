#pragma once

// What upload and download share: how the caller watches and stops a
// transfer, and one transfer session on a connected device, which runs the
// description's methods with the device behind them, sends the host's own
// transactions and keeps the figures.
//
// Stopping. The caller's stop flag (set by an interrupt) is looked at
// before every transaction: the host's own loop stops before its next
// send, and a method that is running gets an aborted send instead of a
// transaction, so it ends there. Either way the transfer ends with
// TransferInterrupted and nothing more goes to the device.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "host/core/hart_master.h"
#include "model/item_model.h"

namespace dd::host {

class ReferenceHost;
class DeviceConnection;
class TransferLink;

// A transfer that could not be completed: the device did not answer or
// refused what it had to do, or a method ended early.
class TransferError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // For a download that broke off: the parameters it had written by then.
    std::vector<std::string> written;
};

// A transfer stopped by the caller's stop flag.
class TransferInterrupted : public TransferError {
public:
    using TransferError::TransferError;
};

struct TransferProgress {
    std::string phase;  // "identify", a method name, "read" or "write"
    int done = 0;       // transactions of the phase done, of
    int total = 0;      // this many (0 for the methods, whose count is not known ahead)
};

struct TransferControl {
    // Set from outside (a signal handler) to stop at the next transaction.
    const std::atomic<bool>* stop = nullptr;
    std::function<void(const TransferProgress&)> progress;

    bool StopRequested() const { return stop != nullptr && stop->load(); }
    void Report(const TransferProgress& step) const {
        if (progress) progress(step);
    }
};

// Wire and processor figures of one transfer.
struct TransferFigures {
    int transactions = 0;
    std::size_t bytes = 0;
    double wireSeconds = 0;
    double hostCpuSeconds = 0;    // this process, less what the simulated device took
    double deviceCpuSeconds = 0;  // the simulated device, running in this process
    double HostCpuPerTransaction() const { return transactions ? hostCpuSeconds / transactions : 0; }
};

class TransferSession {
public:
    // Method sends go through this session while it lives; the
    // connection's own link is put back afterwards.
    TransferSession(ReferenceHost& host, DeviceConnection& connection, const TransferControl& control);
    ~TransferSession();
    TransferSession(const TransferSession&) = delete;
    TransferSession& operator=(const TransferSession&) = delete;

    // Identifies the device (command 0) and returns the variables its
    // reply brought; raises TransferError when it does not answer.
    std::set<std::string> Identify();

    // Runs one method of the description as a phase of the transfer (its
    // name goes to the progress). Raises TransferInterrupted when
    // the stop flag ended it, TransferError when one of its sends failed
    // (the method ended at that send, its work undone).
    void RunMethod(const std::string& method);

    // Runs the methods of an action list in order, each as RunMethod does
    // but without a progress report.
    void RunActions(const Ref<IItemIdList>& actions);

    // One transaction of the host's own, for `what` (named in messages).
    // Raises TransferInterrupted before sending when the stop flag is set
    // and TransferError when the device does not answer or reports a
    // communication error. A reply with an error response code comes back
    // to the caller to decide.
    host::SendResult Send(std::int32_t command, std::optional<std::int32_t> transaction, const std::string& what);

    // "response code 16 (Access restricted)".
    std::string DescribeResponse(std::int32_t command, std::uint8_t code);

    // Raises TransferInterrupted when the stop flag is set: "interrupted
    // before <what>", the text made only then (a check comes before every
    // transaction).
    void CheckStop(std::string_view what) const;

    // The methods run so far, in order.
    const std::vector<std::string>& methodsRun() const { return methodsRun_; }
    // Every variable the device's replies brought since the session began,
    // taken once: from then on the session notes them no more (an upload
    // asks once, before its own reads, and a reply brings a few dozen names
    // that would be noted for nobody).
    std::set<std::string> TakeReceived();
    // The figures from the start of the session until now.
    TransferFigures Figures() const;

    const TransferControl& control() const { return control_; }

private:
    void Run(const std::string& method);

    ReferenceHost& host_;
    DeviceConnection& connection_;
    const TransferControl& control_;
    std::shared_ptr<TransferLink> link_;
    std::vector<std::string> methodsRun_;
    // Looked up with every value of every reply until taken; ordered only
    // when taken.
    std::unordered_set<std::string> received_;
    bool notingReceived_ = true;
    hart::WireStatistics wireAtStart_;
    double cpuAtStart_ = 0;
    double deviceCpuAtStart_ = 0;
};

// Processor time of this process so far, in seconds.
double ProcessCpuSeconds();

}  // namespace dd::host
