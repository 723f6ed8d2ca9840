/*
 * Keeps a variable's attributes shared until the first write: the setters go through Own, which
 * copies them once, while PrepareOwn and Take replace them outright and Value reads the host's
 * data set under the variable's name.
 */
#include "host/core/registered_variable.h"

#include <optional>

#include "model/host_error.h"

namespace dd::host {

RegisteredVariable::RegisteredVariable(std::shared_ptr<CallTrace> trace, std::shared_ptr<const DataSet> values,
                                       std::shared_ptr<HostVariable> registered)
    : HostItem(std::move(trace)), values_(std::move(values)), attributes_(std::move(registered)) {
    if (!attributes_) throw HostError("a registered variable needs the variable as registered");
    std::optional<CallTrace::Pause> pause;
    if (this->trace()) pause.emplace(*this->trace());
    SetId(attributes_->Id());
}

Variant RegisteredVariable::Value() const {
    const auto id = Id();
    // The same integer 0 that DataSet::Get answers for a name never set.
    if (!values_ || !id) return Variant(0);
    return values_->Get(IdName(*id).get());
}

void RegisteredVariable::PrepareOwn() {
    attributes_ = std::make_shared<HostVariable>(trace(), nullptr);
    std::optional<CallTrace::Pause> pause;
    if (trace()) pause.emplace(*trace());
    attributes_->SetId(Id());
    own_ = true;
}

void RegisteredVariable::Take(std::shared_ptr<HostVariable> prepared) {
    if (!prepared) throw HostError("a registered variable takes prepared attributes, not none");
    attributes_ = std::move(prepared);
    // The attributes taken may be held by another host too, so the next write must go through a
    // copy in Own.
    own_ = false;
}

HostVariable& RegisteredVariable::Own() {
    if (!own_) {
        attributes_ = attributes_->CopyFor(trace(), nullptr);
        own_ = true;
    }
    return *attributes_;
}

}  // namespace dd::host
