#pragma once

// The reference host's method services: one services object per method run,
// all of them working on the host's data set, its device link, its prompt
// handler and one observer that sees every call a method makes.
//
// Values. Assignments and reads go by variable name to the data set; a name
// that is not a registered variable is an error of the run. A variable never
// set reads as integer 0, and a value with no numeric reading (a text) reads
// as 0 through GetInt, GetLong and GetFloat.
//
// SaveValues. Assignments take effect in the data set at once and are kept
// whether or not a SaveValues follows: the data set is the host's only store
// of current values. A SaveValues marks the data set as one to persist
// (DataSet::saves counts the saves); it never undoes or commits anything.
//
// Sends. A DeviceLink answers every send. Without a device the scripted link
// is used: every send succeeds with response code 0 and changes no value;
// its script can abort the K-th send and put a response code into byte 0 of
// the status bytes that Send fills. The outcome settings a method makes are
// stored on its services object (the scripted link does not consult them).
//
// Prompts. Acknowledge asks the prompt handler, which answers continue or
// abort; with no handler the run continues. The session can also abort the
// run at its first Acknowledge without asking anyone.
//
// Every services object has its own Aborted flag and abort-method list: an
// abort method runs with services of its own.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <string_view>
#include <utility>
#include <vector>

#include "host/core/call_trace.h"
#include "host/core/data_set.h"
#include "host/core/host_objects.h"
#include "model/method_model.h"

namespace dd::host {

using Json = nlohmann::ordered_json;

// ---- device link ----

// The outcome settings of one run, as last set.
struct OutcomeSetting {
    std::int32_t mask = 0;
    std::int32_t action = 0;
};
struct OutcomeSettings {
    std::optional<OutcomeSetting> commStatus;
    std::optional<OutcomeSetting> deviceStatus;
    std::optional<std::int32_t> allResponseCodes;
    std::optional<std::int32_t> noDevice;
    std::optional<OutcomeSetting> xmtrDeviceStatus;
    std::optional<std::int32_t> xmtrResponseCodes;
};

struct SendRequest {
    std::int32_t command = 0;
    std::optional<std::int32_t> transaction;  // none for Send and SendCommand
    OutcomeSettings settings;                 // of the run that sends: which replies abort it
};

// What ended a method run early.
enum class AbortCause { User, DeviceResponse, Communication };
const char* AbortCauseName(AbortCause cause);  // "user", "device response", "communication"

struct SendOutcome {
    bool abort = false;                            // the run's Aborted becomes true
    AbortCause cause = AbortCause::Communication;  // why, when abort is set
    std::array<std::uint8_t, 3> status{};          // byte 0: the response code
};

// Where the sends of a method go. A HART transport to a device is one
// implementation (it decides from the reply and the run's outcome settings
// whether the run aborts); the scripted link without a device is another.
class DeviceLink {
public:
    virtual ~DeviceLink() = default;
    virtual SendOutcome Send(const SendRequest& request) = 0;
};

class ScriptedDeviceLink final : public DeviceLink {
public:
    struct Script {
        std::optional<int> abortAtSend;  // 1-based number of the send that aborts
        std::uint8_t responseCode = 0;   // byte 0 of every reply, judged by the run's outcome settings
    };

    ScriptedDeviceLink() = default;
    explicit ScriptedDeviceLink(Script script) : script_(script) {}
    SendOutcome Send(const SendRequest& request) override;
    int sends() const { return sends_; }

private:
    Script script_;
    int sends_ = 0;
};

// ---- prompts and the observer ----

enum class PromptAnswer { Continue, Abort };
using PromptHandler = std::function<PromptAnswer(const std::string& prompt)>;
using ResponseDisplay = std::function<void(std::int32_t command, std::int32_t code)>;

struct ServicesCall;  // host/core/services_call.h
using ServicesObserver = std::function<void(const ServicesCall&)>;

// The host's object for one run, passed by the host to ExecuteMethodBody.
class HostMethodRun final : public IHostObject {
public:
    explicit HostMethodRun(std::string method) : method(std::move(method)) {}
    std::string method;
};

// ---- the session: what all runs of this host share ----

class HostItemCollection;

class MethodSession : public std::enable_shared_from_this<MethodSession> {
public:
    MethodSession(std::shared_ptr<CallTrace> trace, std::shared_ptr<DataSet> values, Ref<IItemCollection> items);

    // A new services object for one run of `method`.
    Ref<IMethodServices> Open(const std::string& method);

    void SetDeviceLink(std::shared_ptr<DeviceLink> link) { link_ = std::move(link); }
    DeviceLink& link() { return *link_; }

    PromptHandler prompt;
    ResponseDisplay display;
    ServicesObserver observer;
    bool abortAtFirstAcknowledge = false;

    // Every variable a method assigned, in the order first assigned, with its
    // current value.
    std::vector<std::pair<std::string, Variant>> AssignedValues() const;

    // What aborted a run of this session first, if anything did; the sends
    // that went to the link so far.
    std::optional<AbortCause> firstAbort() const { return firstAbort_; }
    void NoteAbort(AbortCause cause) {
        if (!firstAbort_) firstAbort_ = cause;
    }
    int sends() const { return sends_; }
    void NoteSend() { ++sends_; }

    // Used by the services objects.
    DataSet& values() { return *values_; }
    const std::shared_ptr<CallTrace>& trace() const { return trace_; }
    bool IsVariable(const std::string& name) const;
    void RequireVariable(const std::string& name) const;
    void NoteAssigned(const std::string& name);
    PromptAnswer Ask(const std::string& prompt);
    void Observe(const ServicesCall& call) const;

private:
    bool AlreadyAssigned(const std::string& name);
    bool Mark(const std::string& name);  // false: marked before

    std::shared_ptr<CallTrace> trace_;
    std::shared_ptr<DataSet> values_;
    Ref<IItemCollection> items_;
    const HostItemCollection* hostItems_;  // null when the collection is another's
    std::shared_ptr<DeviceLink> link_;
    int acknowledges_ = 0;
    int sends_ = 0;
    std::optional<AbortCause> firstAbort_;
    std::vector<std::string> assigned_;
    std::shared_ptr<const ValuePlaces> assignedPlaces_;  // what assignedAt_ counts places of
    std::vector<bool> assignedAt_;
    std::unordered_set<std::string> assignedNames_;  // those without a place
};

// ---- the services object of one run ----

class HostMethodServices : public IMethodServices,
                           public IMethodServicesExt,
                           public Traced,
                           public std::enable_shared_from_this<HostMethodServices> {
public:
    HostMethodServices(std::shared_ptr<MethodSession> session, std::string method);

    bool Aborted() override;
    Ref<IItemIdList> AbortMethods() override;
    void SetCommStatusAction(std::int32_t mask, std::int32_t action) override;
    void SetDeviceStatusAction(std::int32_t mask, std::int32_t action) override;
    void SetAllResponseCodesAction(std::int32_t action) override;
    void SetNoDeviceAction(std::int32_t action) override;
    void SetXmtrDeviceStatusAction(std::int32_t mask, std::int32_t action) override;
    void SetXmtrResponseCodesAction(std::int32_t action) override;
    std::int32_t Acknowledge(const std::string& prompt, std::int32_t flags) override;
    bool AddAbortMethod(const std::string& name) override;
    void DisplayResponseStatus(std::int32_t command, std::int32_t code) override;
    bool AssignFloat(const std::string& name, float value) override;
    bool AssignInt(const std::string& name, std::int16_t value) override;
    bool AssignLong(const std::string& name, std::int32_t value) override;
    float GetFloat(const std::string& name) override;
    std::int16_t GetInt(const std::string& name) override;
    std::int32_t GetLong(const std::string& name) override;
    std::int32_t SaveValues() override;
    std::int32_t Send(std::int32_t command, const Ref<IByteArray>& status) override;
    std::int32_t SendCommand(std::int32_t command) override;
    std::int32_t SendCommandTrans(std::int32_t command, std::int32_t transaction) override;
    bool AssignVariable(const std::string& destination, const std::string& source) override;
    void SetPromptCollection(Ref<IKeyedCollection> collection) override;
    Ref<IMethodServicesExt> QueryExt() override;

    const std::string& method() const { return method_; }
    const OutcomeSettings& settings() const { return settings_; }
    const Ref<IKeyedCollection>& promptCollection() const { return promptCollection_; }

private:
    // Tells the trace and the session's observer of a call; `call` is the
    // operation's name in the trace (HostCall<IMethodServices>::Send).
    // `args`, `result` and `status` make its JSON, asked for only when one
    // of them looks: a method assigns and reads all through an upload.
    struct NoJson {
        std::optional<Json> operator()() const;
    };
    template <class Args, class Result = NoJson, class Status = NoJson>
    void Observe(std::string_view call, const Args& args, const Result& result = {}, const Status& status = {});
    bool Observed() const;
    void Record(std::string_view call, Json args, std::optional<Json> result, std::optional<Json> status);
    void Assign(const std::string& name, const Variant& value);
    Variant Read(std::string_view call, const std::string& name);
    void Transmit(const SendRequest& request, HostByteArray* status);

    std::shared_ptr<MethodSession> session_;
    std::string method_;
    bool aborted_ = false;
    std::shared_ptr<HostItemIdList> abortMethods_;
    OutcomeSettings settings_;
    Ref<IKeyedCollection> promptCollection_;
};

}  // namespace dd::host
