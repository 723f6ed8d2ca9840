#pragma once

// A registered variable of a host that took its catalogue from another
// (ReferenceHost::RegisterCatalogue with shared computations). A fleet holds
// a host for each of hundreds of devices at once, all of one description:
// what the component registered is the same in each, so each host keeps of
// a variable only this: its value, read from the host's own data set, and
// the attributes it was prepared with, which may be those another host
// prepared from the same values. Before it is prepared, it has the
// attributes of the variable as registered, shared by all.

#include <memory>
#include <string>

#include "host/core/host_objects.h"

namespace dd::host {

class RegisteredVariable final : public HostItem<RegisteredVariable, IVariable> {
public:
    // `registered`: the variable as the component registered it, in the
    // catalogue taken; nothing is ever written into it.
    RegisteredVariable(std::shared_ptr<CallTrace> trace, std::shared_ptr<const DataSet> values,
                       std::shared_ptr<HostVariable> registered);

    // The component writes into the attributes of the host's own: those
    // this variable holds once it is prepared here, or a copy made at the
    // first write of those it shares.
    Ref<IFlagSet> ClassFlags() override { return Own().ClassFlags(); }
    void SetLabel(const std::string& text) override { Own().SetLabel(text); }
    void SetHelp(const std::string& text) override { Own().SetHelp(text); }
    void SetUnit(const std::string& text) override { Own().SetUnit(text); }
    void SetHandling(std::int32_t index, bool value) override { Own().SetHandling(index, value); }
    // Read by the component for the entries of a code table: the attributes
    // held are written only when there is no descriptor yet to hand out.
    Ref<IVarType> VarType() override { return attributes_->varType ? attributes_->VarType() : Own().VarType(); }
    void SetVarType(Ref<IVarType> type) override { Own().SetVarType(std::move(type)); }
    bool Valid() const override { return attributes_->Valid(); }
    void SetValid(bool valid) override { Own().SetValid(valid); }
    void SetPreEditActions(Ref<IItemIdList> list) override { Own().SetPreEditActions(std::move(list)); }
    void SetPostEditActions(Ref<IItemIdList> list) override { Own().SetPostEditActions(std::move(list)); }
    void SetPreReadActions(Ref<IItemIdList> list) override { Own().SetPreReadActions(std::move(list)); }
    void SetPostReadActions(Ref<IItemIdList> list) override { Own().SetPostReadActions(std::move(list)); }
    void SetPostWriteActions(Ref<IItemIdList> list) override { Own().SetPostWriteActions(std::move(list)); }
    Variant Value() const override;

    // Prepared attributes of this host's own, empty, to be written now; and
    // those another host prepared from the values this host has, taken.
    void PrepareOwn();
    void Take(std::shared_ptr<HostVariable> prepared);
    const std::shared_ptr<HostVariable>& attributes() const { return attributes_; }

private:
    HostVariable& Own();

    std::shared_ptr<const DataSet> values_;
    std::shared_ptr<HostVariable> attributes_;
    bool own_ = false;
};

}  // namespace dd::host
