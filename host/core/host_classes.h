/*
 * Declares the factory that hands out host objects by interface alone, so that its callers need no
 * concrete class. The two shared pointers given to the constructor are passed on to the objects
 * that need them, which keeps the trace and the data set alive as long as such an object exists.
 * The factories are const and change no member of the registry.
 */
#pragma once

#include <memory>

#include "host/core/call_trace.h"
#include "host/core/data_set.h"
#include "model/host_classes.h"

namespace dd::host {

// The reference host's class registry: every object it creates shares the
// host's call trace, and variables read their values from its data set.
class ReferenceHostClasses final : public IHostClasses {
public:
    // Either pointer may be null: without a trace no creation is recorded, and without a data set
    // a variable's value reads as 0.
    ReferenceHostClasses(std::shared_ptr<CallTrace> trace, std::shared_ptr<const DataSet> values)
        : trace_(std::move(trace)), values_(std::move(values)) {}

    // Each factory call makes a new object, so two calls never return the same one.
    Ref<IItemId> NewItemId() const override;
    Ref<IItemIdList> NewItemIdList() const override;
    Ref<IKeyedCollection> NewKeyedCollection() const override;
    Ref<IPicture> NewPicture() const override;
    Ref<IVariable> NewVariable() const override;
    Ref<IVarType> NewVarType() const override;
    Ref<IEnumValue> NewEnumValue() const override;
    Ref<IBitEnumValue> NewBitEnumValue() const override;
    Ref<IStatusClassSet> NewStatusClassSet() const override;
    Ref<IOutputClassList> NewOutputClassList() const override;
    Ref<IOutputClass> NewOutputClass() const override;
    Ref<IIndexValueList> NewIndexValueList() const override;
    Ref<ICommand> NewCommand() const override;
    Ref<ITransaction> NewTransaction() const override;
    Ref<IDataItemList> NewDataItemList() const override;
    Ref<IDataItem> NewDataItem() const override;
    Ref<IResponseCodeList> NewResponseCodeList() const override;
    Ref<IResponseCode> NewResponseCode() const override;
    Ref<IMenu> NewMenu() const override;
    Ref<IMenuItemList> NewMenuItemList() const override;
    Ref<IMenuItem> NewMenuItem() const override;
    Ref<IMethod> NewMethod() const override;
    Ref<IByteArray> NewByteArray() const override;
    Ref<IRefreshRelation> NewRefreshRelation() const override;
    Ref<IUnitRelation> NewUnitRelation() const override;
    Ref<IVariableIdList> NewVariableIdList() const override;
    Ref<IArray> NewArray() const override;
    Ref<IArrayElementList> NewArrayElementList() const override;
    Ref<IArrayElement> NewArrayElement() const override;
    Ref<ICollection> NewCollection() const override;
    Ref<ICollectionMemberList> NewCollectionMemberList() const override;
    Ref<ICollectionMember> NewCollectionMember() const override;

private:
    // Defined in the source file, so it can be instantiated only there.
    template <class T>
    Ref<T> Make(const char* what) const;

    std::shared_ptr<CallTrace> trace_;
    // Const, since the variables made here only read from it.
    std::shared_ptr<const DataSet> values_;
};

}  // namespace dd::host
