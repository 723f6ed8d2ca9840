#include "host/core/method_services.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "host/core/hart_device_link.h"
#include "host/core/reference_host.h"
#include "host/core/services_call.h"
#include "model/host_call_names.h"
#include "model/host_error.h"

namespace dd::host {
namespace {

using Calls = HostCall<IMethodServices>;

// A single-precision value as the shortest decimal that reads back as the
// same single: 254 / 25.4 assigned as a single is stored and shown as 10,
// not as 10.000000000000002.
double SingleAsDecimal(float value) {
    // 32 characters hold the longest shortest-form float, sign and exponent included. to_chars
    // writes no terminator, so one is added before strtod reads the text. Infinity survives the
    // round trip as "inf".
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    *end = '\0';
    return std::strtod(text, nullptr);
}

}  // namespace

// ---- scripted link ----

SendOutcome ScriptedDeviceLink::Send(const SendRequest& request) {
    // Counted before the comparison below, so an abortAtSend of 1 aborts at the first send through
    // this link.
    ++sends_;
    // The scripted reply goes through the run's outcome settings as a
    // device's reply does: a response code the run aborts on aborts it.
    SendResult reply;
    reply.answered = true;
    reply.responseCode = script_.responseCode;
    // The top bit marks a communication error: 0x82 counts as one, 0x05 as an ordinary response
    // code.
    reply.communicationError = (script_.responseCode & 0x80) != 0;
    SendOutcome outcome;
    outcome.abort = (script_.abortAtSend && *script_.abortAtSend == sends_) ||
                    ReplyAborts(request.command, reply, request.settings);
    // Just the first status byte is scripted; the others keep the values a new SendOutcome starts
    // with.
    outcome.status[0] = script_.responseCode;
    return outcome;
}

const char* AbortCauseName(AbortCause cause) {
    switch (cause) {
        case AbortCause::User:
            return "user";
        case AbortCause::DeviceResponse:
            return "device response";
        // Leaves the switch to share the final return, which also answers for a value outside the
        // enumeration.
        case AbortCause::Communication:
            break;
    }
    return "communication";
}

// ---- observer records ----

std::string ServicesCall::Text() const {
    // Arguments are written as JSON, so strings keep their quotes: call GetInt with argument "x"
    // and result 5 gives GetInt("x")=5. An absent result or status adds nothing, which differs
    // from one that holds a JSON null.
    std::string text = call + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i != 0) text += ",";
        text += args[i].dump();
    }
    text += ")";
    if (result) text += "=" + result->dump();
    if (status) text += " status " + status->dump();
    return text;
}

// ---- session ----

MethodSession::MethodSession(std::shared_ptr<CallTrace> trace, std::shared_ptr<DataSet> values,
                             Ref<IItemCollection> items)
    : trace_(std::move(trace)),
      values_(std::move(values)),
      items_(std::move(items)),
      hostItems_(dynamic_cast<const HostItemCollection*>(items_.get())),
      link_(std::make_shared<ScriptedDeviceLink>()) {}

// The session must already be owned by a shared_ptr, or shared_from_this fails. The services
// object holds that ownership too, so the session outlives the caller's own reference while a run
// is open.
Ref<IMethodServices> MethodSession::Open(const std::string& method) {
    return std::make_shared<HostMethodServices>(shared_from_this(), method);
}

bool MethodSession::IsVariable(const std::string& name) const {
    // The host's own collection is asked by name: no identifier made for
    // each of a method's reads and assignments.
    if (hostItems_) return hostItems_->PositionOf(name, ItemKind::Variable).has_value();
    CallTrace::Pause pause(*trace_);
    auto id = std::make_shared<HostItemId>(trace_);
    id->Init(name, ItemKind::Variable);
    return items_ && items_->Item(id) != nullptr;
}

void MethodSession::RequireVariable(const std::string& name) const {
    if (!IsVariable(name)) throw HostError("method services: no variable named '" + name + "'");
}

void MethodSession::NoteAssigned(const std::string& name) {
    if (!AlreadyAssigned(name)) assigned_.push_back(name);
}

// A variable with a place among the values' places is marked by a bit of
// this session's at that place: methods assign the same few variables over
// and over, and a node of a set each, for a thousand hosts taking turns,
// is a miss of the caches every time.
bool MethodSession::AlreadyAssigned(const std::string& name) {
    if (assignedPlaces_ != values_->takenPlaces()) {
        // Places taken since: every name assigned so far is marked anew.
        assignedPlaces_ = values_->takenPlaces();
        assignedAt_.assign(values_->places(), false);
        assignedNames_.clear();
        for (const auto& earlier : assigned_) Mark(earlier);
    }
    return !Mark(name);
}

bool MethodSession::Mark(const std::string& name) {
    if (const auto place = values_->PlaceOf(name)) {
        if (assignedAt_[*place]) return false;
        assignedAt_[*place] = true;
        return true;
    }
    return assignedNames_.insert(name).second;
}

// Values are fetched now, not when they were assigned: after a=1, b=2, a=3 the result is a=3, b=2.
std::vector<std::pair<std::string, Variant>> MethodSession::AssignedValues() const {
    std::vector<std::pair<std::string, Variant>> result;
    for (const auto& name : assigned_) result.emplace_back(name, values_->Get(name));
    return result;
}

// The count belongs to the session, so the forced abort hits the first prompt of all its runs
// together, and the prompt callback is not called for it. With no callback set, the answer is to
// continue.
PromptAnswer MethodSession::Ask(const std::string& text) {
    ++acknowledges_;
    if (abortAtFirstAcknowledge && acknowledges_ == 1) return PromptAnswer::Abort;
    return prompt ? prompt(text) : PromptAnswer::Continue;
}

void MethodSession::Observe(const ServicesCall& call) const {
    if (observer) observer(call);
}

// ---- services of one run ----

HostMethodServices::HostMethodServices(std::shared_ptr<MethodSession> session, std::string method)
    : Traced(session->trace()),
      session_(std::move(session)),
      method_(std::move(method)),
      abortMethods_(std::make_shared<HostItemIdList>(session_->trace())) {}

std::optional<Json> HostMethodServices::NoJson::operator()() const { return std::nullopt; }

bool HostMethodServices::Observed() const { return (trace() && trace()->enabled()) || session_->observer; }

void HostMethodServices::Record(std::string_view call, Json args, std::optional<Json> result,
                                std::optional<Json> status) {
    ServicesCall record{method_, std::string(OperationOf(call)), std::move(args), std::move(result), std::move(status)};
    if (trace() && trace()->enabled()) {
        // "IMethodServices." before the call as the observer sees it.
        trace()->Record(std::string(call.substr(0, call.size() - record.call.size())) + record.Text());
    }
    session_->Observe(record);
}

template <class Args, class Result, class Status>
void HostMethodServices::Observe(std::string_view call, const Args& args, const Result& result, const Status& status) {
    if (Observed()) Record(call, args(), result(), status());
}

void HostMethodServices::Assign(const std::string& name, const Variant& value) {
    // Checked first, so an unknown name changes no value and is not listed as assigned. The public
    // assign methods observe before coming here, so a failed assignment is still on record.
    session_->RequireVariable(name);
    session_->values().Set(name, value);
    session_->NoteAssigned(name);
}

// A read of a name that is no variable is observed without a result before
// the run fails.
Variant HostMethodServices::Read(std::string_view call, const std::string& name) {
    if (!session_->IsVariable(name)) {
        Observe(call, [&] { return Json::array({name}); });
        session_->RequireVariable(name);
    }
    return session_->values().Get(name);
}

bool HostMethodServices::Aborted() {
    Observe(
        Calls::Aborted, [&] { return Json::array(); }, [&] { return Json(aborted_); });
    return aborted_;
}

Ref<IItemIdList> HostMethodServices::AbortMethods() {
    Json names = Json::array();
    for (const auto& entry : abortMethods_->entries) names.push_back(entry.id ? entry.id->Name() : "");
    Observe(
        Calls::AbortMethods, [&] { return Json::array(); }, [&] { return Json(names); });
    return abortMethods_;
}

void HostMethodServices::SetCommStatusAction(std::int32_t mask, std::int32_t action) {
    Observe(Calls::SetCommStatusAction, [&] { return Json::array({mask, action}); });
    settings_.commStatus = OutcomeSetting{mask, action};
}

void HostMethodServices::SetDeviceStatusAction(std::int32_t mask, std::int32_t action) {
    Observe(Calls::SetDeviceStatusAction, [&] { return Json::array({mask, action}); });
    settings_.deviceStatus = OutcomeSetting{mask, action};
}

void HostMethodServices::SetAllResponseCodesAction(std::int32_t action) {
    Observe(Calls::SetAllResponseCodesAction, [&] { return Json::array({action}); });
    settings_.allResponseCodes = action;
}

void HostMethodServices::SetNoDeviceAction(std::int32_t action) {
    Observe(Calls::SetNoDeviceAction, [&] { return Json::array({action}); });
    settings_.noDevice = action;
}

void HostMethodServices::SetXmtrDeviceStatusAction(std::int32_t mask, std::int32_t action) {
    Observe(Calls::SetXmtrDeviceStatusAction, [&] { return Json::array({mask, action}); });
    settings_.xmtrDeviceStatus = OutcomeSetting{mask, action};
}

void HostMethodServices::SetXmtrResponseCodesAction(std::int32_t action) {
    Observe(Calls::SetXmtrResponseCodesAction, [&] { return Json::array({action}); });
    settings_.xmtrResponseCodes = action;
}

// Answers 0 when the user went on and 1 when the user stopped the method.
std::int32_t HostMethodServices::Acknowledge(const std::string& prompt, std::int32_t flags) {
    Observe(Calls::Acknowledge, [&] { return Json::array({prompt, flags}); });
    if (session_->Ask(prompt) == PromptAnswer::Continue) return 0;
    aborted_ = true;
    session_->NoteAbort(AbortCause::User);
    return 1;
}

bool HostMethodServices::AddAbortMethod(const std::string& name) {
    Observe(Calls::AddAbortMethod, [&] { return Json::array({name}); });
    CallTrace::Pause pause(*session_->trace());
    auto id = std::make_shared<HostItemId>(session_->trace());
    id->Init(name, ItemKind::Method);
    abortMethods_->Add(std::move(id), 0, 0);
    return true;
}

void HostMethodServices::DisplayResponseStatus(std::int32_t command, std::int32_t code) {
    Observe(Calls::DisplayResponseStatus, [&] { return Json::array({command, code}); });
    if (session_->display) session_->display(command, code);
}

bool HostMethodServices::AssignFloat(const std::string& name, float value) {
    const double stored = SingleAsDecimal(value);
    Observe(Calls::AssignFloat, [&] { return Json::array({name, stored}); });
    Assign(name, Variant(stored));
    return true;
}

bool HostMethodServices::AssignInt(const std::string& name, std::int16_t value) {
    Observe(Calls::AssignInt, [&] { return Json::array({name, value}); });
    Assign(name, Variant(static_cast<int>(value)));
    return true;
}

bool HostMethodServices::AssignLong(const std::string& name, std::int32_t value) {
    Observe(Calls::AssignLong, [&] { return Json::array({name, value}); });
    Assign(name, Variant(static_cast<long long>(value)));
    return true;
}

bool HostMethodServices::AssignVariable(const std::string& destination, const std::string& source) {
    Observe(Calls::AssignVariable, [&] { return Json::array({destination, source}); });
    session_->RequireVariable(source);
    Assign(destination, session_->values().Get(source));
    return true;
}

float HostMethodServices::GetFloat(const std::string& name) {
    // A value beyond the float range reads as infinity, as the device's
    // float would overflow; converting it as it stands is undefined.
    const double real = Read(Calls::GetFloat, name).ToReal();
    const float value = std::fabs(real) > std::numeric_limits<float>::max()
                            ? (real > 0 ? 1.0F : -1.0F) * std::numeric_limits<float>::infinity()
                            : static_cast<float>(real);
    Observe(
        Calls::GetFloat, [&] { return Json::array({name}); }, [&] { return Json(SingleAsDecimal(value)); });
    return value;
}

std::int16_t HostMethodServices::GetInt(const std::string& name) {
    const auto value = static_cast<std::int16_t>(Read(Calls::GetInt, name).ToInteger());
    Observe(
        Calls::GetInt, [&] { return Json::array({name}); }, [&] { return Json(value); });
    return value;
}

std::int32_t HostMethodServices::GetLong(const std::string& name) {
    const auto value = static_cast<std::int32_t>(Read(Calls::GetLong, name).ToInteger());
    Observe(
        Calls::GetLong, [&] { return Json::array({name}); }, [&] { return Json(value); });
    return value;
}

std::int32_t HostMethodServices::SaveValues() {
    Observe(Calls::SaveValues, [&] { return Json::array(); });
    session_->values().MarkSaved();
    return 0;
}

void HostMethodServices::Transmit(const SendRequest& request, HostByteArray* status) {
    // Noted before the link is used, so a send that throws still counts.
    session_->NoteSend();
    const SendOutcome outcome = session_->link().Send(request);
    // Copied before the abort is handled, so the caller gets the status of an aborting send as
    // well. std::copy does not enlarge the target, which is why Send checks its size first.
    if (status != nullptr) std::copy(outcome.status.begin(), outcome.status.end(), status->bytes.begin());
    if (outcome.abort) {
        aborted_ = true;
        session_->NoteAbort(outcome.cause);
    }
}

std::int32_t HostMethodServices::Send(std::int32_t command, const Ref<IByteArray>& status) {
    auto* bytes = dynamic_cast<HostByteArray*>(status.get());
    if (bytes == nullptr || bytes->bytes.size() < 3) {
        Observe(Calls::Send, [&] { return Json::array({command}); });
        throw HostError("Send: the status bytes are not a byte array of this host with 3 bytes");
    }
    try {
        Transmit({command, std::nullopt, settings_}, bytes);
    } catch (...) {
        Observe(Calls::Send, [&] { return Json::array({command}); });  // a send that failed has no status to show
        throw;
    }
    Observe(
        Calls::Send, [&] { return Json::array({command}); }, NoJson{},
        [&] {
            return Json::array({bytes->bytes[0], bytes->bytes[1], bytes->bytes[2]});
        });
    return 0;
}

std::int32_t HostMethodServices::SendCommand(std::int32_t command) {
    Observe(Calls::SendCommand, [&] { return Json::array({command}); });
    Transmit({command, std::nullopt, settings_}, nullptr);
    return 0;
}

std::int32_t HostMethodServices::SendCommandTrans(std::int32_t command, std::int32_t transaction) {
    Observe(Calls::SendCommandTrans, [&] { return Json::array({command, transaction}); });
    Transmit({command, transaction, settings_}, nullptr);
    return 0;
}

void HostMethodServices::SetPromptCollection(Ref<IKeyedCollection> collection) {
    Observe(Calls::SetPromptCollection, [&] {
        return Json::array({Json{{"count", collection ? collection->Count() : 0}}});
    });
    promptCollection_ = std::move(collection);
}

Ref<IMethodServicesExt> HostMethodServices::QueryExt() {
    Trace(Calls::QueryExt);
    // Returns this same object under its other interface, with shared ownership, so settings and
    // abort flag stay common to both.
    return std::static_pointer_cast<IMethodServicesExt>(shared_from_this());
}

}  // namespace dd::host
