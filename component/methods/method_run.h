#pragma once

// The frame of one method run: the host's services object for the run, the
// services calls a body makes, and the abort check after sends and prompts.

#include <cstdint>
#include <string>
#include <string_view>

#include "component/builder/build_context.h"

namespace dd {

// What the abort check after a send or prompt decided. A body that gets
// EndRun returns at once: the run was aborted (its abort methods have run)
// and none of its later steps may follow.
enum class [[nodiscard]] AfterCheck{Continue, EndRun};

class MethodRun {
public:
    // `runObject` is the host's object for the run; the run only passes it on
    // to GetMethodServices and to the abort methods it runs.
    MethodRun(const BuildContext& context, std::string name, Ref<IHostObject>& runObject, bool inAbort);
    MethodRun(const MethodRun&) = delete;
    MethodRun& operator=(const MethodRun&) = delete;

    const std::string& name() const { return name_; }

    // Outcome settings: which replies take which action (kActionIgnore,
    // kActionAbort).
    void SetCommStatusAction(std::int32_t mask, std::int32_t action);
    void SetDeviceStatusAction(std::int32_t mask, std::int32_t action);
    void SetAllResponseCodesAction(std::int32_t action);
    void SetNoDeviceAction(std::int32_t action);
    void SetXmtrDeviceStatusAction(std::int32_t mask, std::int32_t action);
    void SetXmtrResponseCodesAction(std::int32_t action);

    // Values of the host's data set, by variable name. Results of the
    // assignments are not used.
    void AssignFloat(std::string_view variable, float value);
    void AssignInt(std::string_view variable, std::int16_t value);
    void AssignLong(std::string_view variable, std::int32_t value);
    void AssignVariable(std::string_view destination, std::string_view source);
    float GetFloat(std::string_view variable);
    std::int16_t GetInt(std::string_view variable);
    std::int32_t GetLong(std::string_view variable);
    void SaveValues();

    // Prompts and abort methods.
    void SetPromptCollection(Ref<IKeyedCollection> collection);
    AfterCheck Acknowledge(std::string_view prompt, std::int32_t flags);
    void AddAbortMethod(std::string_view method);
    AfterCheck DisplayResponseStatus(std::int32_t command, std::int32_t code);

    // Sends, each followed by the abort check.
    AfterCheck Send(std::int32_t command, const Ref<IByteArray>& status);
    AfterCheck SendCommand(std::int32_t command);
    AfterCheck SendCommandTrans(std::int32_t command, std::int32_t transaction);

    // Host objects a body makes for itself.
    Ref<IKeyedCollection> NewKeyedCollection() const;
    Ref<IByteArray> NewByteArray(std::int32_t count) const;

private:
    // The services object of this run, obtained from the host when the body
    // first needs it (for every body its first services call; a body that
    // makes a byte array first makes it before asking for the services).
    // The host must answer with an object that also offers the extended
    // view; the run queries it once and never calls it.
    IMethodServices& Services();

    // Reads Aborted. An aborted run that is not itself an abort method runs
    // the abort sequence and ends.
    AfterCheck CheckAbort();

    // Runs every registered abort method, in order, through the method
    // dispatch with InAbort true.
    void RunAbortMethods();

    const BuildContext& context_;
    std::string name_;
    Ref<IHostObject>& runObject_;
    bool inAbort_;
    Ref<IMethodServices> services_;
};

}  // namespace dd
