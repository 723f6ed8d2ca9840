/*
 * Creates the host's model objects on request and hands each back as a reference to its interface.
 * Nearly all factories go through Make, which notes the creation and passes the shared trace on,
 * so that later calls on the object land in the same trace. Keyed collections, pictures and
 * variables are built by hand because their constructors take other arguments. The registry keeps
 * no reference to what it makes, so an object lives as long as its users hold it.
 */
#include "host/core/host_classes.h"

#include "host/core/host_objects.h"

namespace dd::host {

template <class T>
Ref<T> ReferenceHostClasses::Make(const char* what) const {
    // The enabled check comes before the text is joined, so a host with tracing off builds no
    // string for each object. A null trace is allowed.
    if (trace_ && trace_->enabled()) trace_->Record(std::string("new ") + what);
    return std::make_shared<T>(trace_);
}

Ref<IItemId> ReferenceHostClasses::NewItemId() const { return Make<HostItemId>("ItemId"); }
Ref<IItemIdList> ReferenceHostClasses::NewItemIdList() const { return Make<HostItemIdList>("ItemIdList"); }
Ref<IVarType> ReferenceHostClasses::NewVarType() const { return Make<HostVarType>("VarType"); }
Ref<IEnumValue> ReferenceHostClasses::NewEnumValue() const { return Make<HostEnumValue>("EnumValue"); }
Ref<IBitEnumValue> ReferenceHostClasses::NewBitEnumValue() const { return Make<HostBitEnumValue>("BitEnumValue"); }
Ref<IStatusClassSet> ReferenceHostClasses::NewStatusClassSet() const { return Make<HostStatusClassSet>("StatusClassSet"); }
Ref<IOutputClassList> ReferenceHostClasses::NewOutputClassList() const { return Make<HostOutputClassList>("OutputClassList"); }
Ref<IOutputClass> ReferenceHostClasses::NewOutputClass() const { return Make<HostOutputClass>("OutputClass"); }
Ref<IIndexValueList> ReferenceHostClasses::NewIndexValueList() const { return Make<HostIndexValueList>("IndexValueList"); }
// A command builds its own transaction list in its constructor, which is why there is no factory
// for such a list.
Ref<ICommand> ReferenceHostClasses::NewCommand() const { return Make<HostCommand>("Command"); }
Ref<ITransaction> ReferenceHostClasses::NewTransaction() const { return Make<HostTransaction>("Transaction"); }
Ref<IDataItemList> ReferenceHostClasses::NewDataItemList() const { return Make<HostDataItemList>("DataItemList"); }
Ref<IDataItem> ReferenceHostClasses::NewDataItem() const { return Make<HostDataItem>("DataItem"); }
Ref<IResponseCodeList> ReferenceHostClasses::NewResponseCodeList() const { return Make<HostResponseCodeList>("ResponseCodeList"); }
Ref<IResponseCode> ReferenceHostClasses::NewResponseCode() const { return Make<HostResponseCode>("ResponseCode"); }
Ref<IMenu> ReferenceHostClasses::NewMenu() const { return Make<HostMenu>("Menu"); }
Ref<IMenuItemList> ReferenceHostClasses::NewMenuItemList() const { return Make<HostMenuItemList>("MenuItemList"); }
Ref<IMenuItem> ReferenceHostClasses::NewMenuItem() const { return Make<HostMenuItem>("MenuItem"); }
// The method's class flag set comes with it, made in its constructor with the same trace.
Ref<IMethod> ReferenceHostClasses::NewMethod() const { return Make<HostMethod>("Method"); }
Ref<IByteArray> ReferenceHostClasses::NewByteArray() const { return Make<HostByteArray>("ByteArray"); }
Ref<IRefreshRelation> ReferenceHostClasses::NewRefreshRelation() const { return Make<HostRefreshRelation>("RefreshRelation"); }
Ref<IUnitRelation> ReferenceHostClasses::NewUnitRelation() const { return Make<HostUnitRelation>("UnitRelation"); }
Ref<IVariableIdList> ReferenceHostClasses::NewVariableIdList() const { return Make<HostVariableIdList>("VariableIdList"); }
Ref<IArray> ReferenceHostClasses::NewArray() const { return Make<HostArray>("Array"); }
// The new list belongs to no array until it is passed to SetElements.
Ref<IArrayElementList> ReferenceHostClasses::NewArrayElementList() const { return Make<HostArrayElementList>("ArrayElementList"); }
Ref<IArrayElement> ReferenceHostClasses::NewArrayElement() const { return Make<HostArrayElement>("ArrayElement"); }
Ref<ICollection> ReferenceHostClasses::NewCollection() const { return Make<HostCollection>("Collection"); }
Ref<ICollectionMemberList> ReferenceHostClasses::NewCollectionMemberList() const { return Make<HostCollectionMemberList>("CollectionMemberList"); }
Ref<ICollectionMember> ReferenceHostClasses::NewCollectionMember() const { return Make<HostCollectionMember>("CollectionMember"); }

Ref<IKeyedCollection> ReferenceHostClasses::NewKeyedCollection() const {
    // HostKeyedCollection takes no trace, so Make cannot build it and the creation is recorded
    // here instead.
    if (trace_ && trace_->enabled()) trace_->Record("new KeyedCollection");
    return std::make_shared<HostKeyedCollection>();
}
// A picture takes no trace either, and its creation is not recorded.
Ref<IPicture> ReferenceHostClasses::NewPicture() const { return std::make_shared<HostPicture>(); }
Ref<IVariable> ReferenceHostClasses::NewVariable() const {
    if (trace_ && trace_->enabled()) trace_->Record("new Variable");
    // The variable shares the data set rather than a value, so its Value follows later changes
    // there.
    return std::make_shared<HostVariable>(trace_, values_);
}

}  // namespace dd::host
