/*
 * Interfaces for the two sides of a method: the item with its texts, class flags and validity, and
 * the services that a running method calls. The services are obtained from
 * IComponentModel::GetMethodServices with a run object and a name. Through them a body sets its
 * outcome actions, prompts, sends commands and reads or assigns variables by name.
 */
#pragma once

#include <cstdint>
#include <string>

#include "model/item_model.h"

namespace dd {

inline constexpr std::int32_t kMethodClassFlagCount = 11;

// Outcome actions of the method services.
inline constexpr std::int32_t kActionIgnore = 0;
inline constexpr std::int32_t kActionAbort = 1;

class IMethod : public IItemObject {
public:
    virtual Ref<IFlagSet> ClassFlags() = 0;
    virtual void SetLabel(const std::string& text) = 0;
    virtual void SetHelp(const std::string& text) = 0;
    virtual bool Valid() const = 0;
};

// Has no operation that tells its length, so the caller must remember the count it passed to
// Resize to keep its indexes in range.
class IByteArray : public IHostObject {
public:
    virtual void Resize(std::int32_t count) = 0;
    virtual std::uint8_t Item(std::int32_t index) const = 0;
};

// A second view of the services object that methods query and never call.
class IMethodServicesExt : public IHostObject {};

// The host's services for one method run, in the host's interface order.
class IMethodServices : public IHostObject {
public:
    // Returns the state as a value and throws nothing by contract here, so a body that wants to
    // stop early has to test the result.
    virtual bool Aborted() = 0;
    virtual Ref<IItemIdList> AbortMethods() = 0;
    virtual void SetCommStatusAction(std::int32_t mask, std::int32_t action) = 0;
    virtual void SetDeviceStatusAction(std::int32_t mask, std::int32_t action) = 0;
    virtual void SetAllResponseCodesAction(std::int32_t action) = 0;
    virtual void SetNoDeviceAction(std::int32_t action) = 0;
    virtual void SetXmtrDeviceStatusAction(std::int32_t mask, std::int32_t action) = 0;
    virtual void SetXmtrResponseCodesAction(std::int32_t action) = 0;
    virtual std::int32_t Acknowledge(const std::string& prompt, std::int32_t flags) = 0;
    virtual bool AddAbortMethod(const std::string& name) = 0;
    virtual void DisplayResponseStatus(std::int32_t command, std::int32_t code) = 0;
    virtual bool AssignFloat(const std::string& name, float value) = 0;
    // Takes 16 bits, so a value outside -32768 to 32767 is narrowed before the host sees it: 40000
    // arrives as -25536. AssignLong takes the full 32 bits.
    virtual bool AssignInt(const std::string& name, std::int16_t value) = 0;
    virtual bool AssignLong(const std::string& name, std::int32_t value) = 0;
    virtual float GetFloat(const std::string& name) = 0;
    virtual std::int16_t GetInt(const std::string& name) = 0;
    virtual std::int32_t GetLong(const std::string& name) = 0;
    virtual std::int32_t SaveValues() = 0;
    // The reference is const but the array is not, so an implementation can change the caller's
    // array and cannot put another one in its place.
    virtual std::int32_t Send(std::int32_t command, const Ref<IByteArray>& status) = 0;
    virtual std::int32_t SendCommand(std::int32_t command) = 0;
    virtual std::int32_t SendCommandTrans(std::int32_t command, std::int32_t transaction) = 0;
    // Both arguments are strings naming variables, destination first; swapping them compiles and
    // copies the wrong way.
    virtual bool AssignVariable(const std::string& destination, const std::string& source) = 0;
    virtual void SetPromptCollection(Ref<IKeyedCollection> collection) = 0;

    // Interface query for the extended view; null when it is not offered.
    virtual Ref<IMethodServicesExt> QueryExt() = 0;
};

}  // namespace dd
