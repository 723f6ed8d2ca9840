/*
 * Carries a method body's calls to the host's services object, which is fetched on first use and
 * then kept for the run. Assignments, reads and action settings are passed straight on. Calls that
 * send a command or show something to the user check for an abort afterwards and answer Continue
 * or EndRun. On an abort the registered abort methods run inside that same call, so a body that
 * gets EndRun has only to return.
 */
#include "component/methods/method_run.h"

#include "component/builder/method_dispatch.h"

namespace dd {

MethodRun::MethodRun(const BuildContext& context, std::string name, Ref<IHostObject>& runObject, bool inAbort)
    : context_(context), name_(std::move(name)), runObject_(runObject), inAbort_(inAbort) {}

IMethodServices& MethodRun::Services() {
    if (!services_) {
        auto services = context_.model().GetMethodServices(runObject_, name_);
        if (!services) throw HostError("GetMethodServices gave no services object for method " + name_);
        if (!services->QueryExt()) {
            throw HostError("the services object of method " + name_ + " does not offer IMethodServicesExt");
        }
        // Stored only after both checks have passed, so a failed fetch leaves services_ empty and
        // the next call asks the host again.
        services_ = std::move(services);
    }
    return *services_;
}

AfterCheck MethodRun::CheckAbort() {
    // Inside an abort method the answer is Continue even if the host still reports the abort.
    // Without inAbort_, a command sent by an abort method could start the whole abort list again,
    // and the method would not reach its end.
    if (!Services().Aborted() || inAbort_) return AfterCheck::Continue;
    RunAbortMethods();
    return AfterCheck::EndRun;
}

// Runs the abort methods in list order. Each entry is checked just before its turn, so when a
// later one throws, the earlier ones have already run. An empty list runs nothing, and CheckAbort
// still ends the body.
void MethodRun::RunAbortMethods() {
    const auto methods = Services().AbortMethods();
    const auto items = context_.model().Items();
    Need(methods, "AbortMethods of method " + name_);
    Need(items, "ComponentModel.Items");
    for (std::int32_t position = 0; position < methods->Count(); ++position) {
        const auto id = methods->Item(position);
        if (!id) throw HostError("abort method list of " + name_ + " has no identifier at " + std::to_string(position));
        const auto item = items->Item(id);
        if (!item || !item->AsMethod()) {
            throw HostError("abort method " + id->Name() + " of " + name_ + " is not a registered method");
        }
        // A new flag for each abort method, so a change made to it during one dispatch does not
        // carry over to the next. The host's run object, in contrast, is the same one throughout.
        bool inAbort = true;
        DispatchMethodBody(context_, id->Name(), runObject_, inAbort);
    }
}

void MethodRun::SetCommStatusAction(std::int32_t mask, std::int32_t action) {
    Services().SetCommStatusAction(mask, action);
}

void MethodRun::SetDeviceStatusAction(std::int32_t mask, std::int32_t action) {
    Services().SetDeviceStatusAction(mask, action);
}

void MethodRun::SetAllResponseCodesAction(std::int32_t action) { Services().SetAllResponseCodesAction(action); }

void MethodRun::SetNoDeviceAction(std::int32_t action) { Services().SetNoDeviceAction(action); }

void MethodRun::SetXmtrDeviceStatusAction(std::int32_t mask, std::int32_t action) {
    Services().SetXmtrDeviceStatusAction(mask, action);
}

void MethodRun::SetXmtrResponseCodesAction(std::int32_t action) { Services().SetXmtrResponseCodesAction(action); }

void MethodRun::AssignFloat(std::string_view variable, float value) {
    Services().AssignFloat(std::string(variable), value);
}

// The value is 16 bits wide, so a larger argument is narrowed before the host sees it: 40000 would
// arrive as -25536. The table indices 212 to 243 fit; wider values need AssignLong.
void MethodRun::AssignInt(std::string_view variable, std::int16_t value) {
    Services().AssignInt(std::string(variable), value);
}

void MethodRun::AssignLong(std::string_view variable, std::int32_t value) {
    Services().AssignLong(std::string(variable), value);
}

void MethodRun::AssignVariable(std::string_view destination, std::string_view source) {
    Services().AssignVariable(std::string(destination), std::string(source));
}

float MethodRun::GetFloat(std::string_view variable) { return Services().GetFloat(std::string(variable)); }

std::int16_t MethodRun::GetInt(std::string_view variable) { return Services().GetInt(std::string(variable)); }

std::int32_t MethodRun::GetLong(std::string_view variable) { return Services().GetLong(std::string(variable)); }

void MethodRun::SaveValues() { Services().SaveValues(); }

void MethodRun::SetPromptCollection(Ref<IKeyedCollection> collection) {
    Services().SetPromptCollection(std::move(collection));
}

AfterCheck MethodRun::Acknowledge(std::string_view prompt, std::int32_t flags) {
    Services().Acknowledge(std::string(prompt), flags);
    return CheckAbort();
}

void MethodRun::AddAbortMethod(std::string_view method) { Services().AddAbortMethod(std::string(method)); }

AfterCheck MethodRun::DisplayResponseStatus(std::int32_t command, std::int32_t code) {
    Services().DisplayResponseStatus(command, code);
    return CheckAbort();
}

AfterCheck MethodRun::Send(std::int32_t command, const Ref<IByteArray>& status) {
    Services().Send(command, status);
    return CheckAbort();
}

AfterCheck MethodRun::SendCommand(std::int32_t command) {
    Services().SendCommand(command);
    return CheckAbort();
}

// By the time this returns EndRun the abort methods are done. A caller that ignores the result
// goes on working after the abort: ReadTableFromDevice, for example, would overwrite the kInvalid
// status set by its abort method.
AfterCheck MethodRun::SendCommandTrans(std::int32_t command, std::int32_t transaction) {
    Services().SendCommandTrans(command, transaction);
    return CheckAbort();
}

Ref<IKeyedCollection> MethodRun::NewKeyedCollection() const {
    auto collection = context_.classes().NewKeyedCollection();
    Need(collection, "new keyed collection");
    return collection;
}

Ref<IByteArray> MethodRun::NewByteArray(std::int32_t count) const {
    auto array = context_.classes().NewByteArray();
    // The new array is checked before Resize is called on it, so a missing array is reported by
    // name.
    Need(array, "new byte array").Resize(count);
    return array;
}

}  // namespace dd
