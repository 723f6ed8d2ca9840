#pragma once

// The platform creates host objects with plain constructors. Here the host
// hands the component a registry with one creation function per host class
// when it creates the component's objects.

#include <cstdint>
#include <vector>

#include "model/command_model.h"
#include "model/item_model.h"
#include "model/menu_model.h"
#include "model/method_model.h"
#include "model/relation_model.h"
#include "model/variable_model.h"

namespace dd {

// A picture made from one of the library's icons.
class IPicture : public IHostObject {
public:
    // Loads an icon file image (the .ico format) into the picture.
    virtual void LoadIcon(const std::vector<std::uint8_t>& icon) = 0;
};

class IHostClasses {
public:
    virtual ~IHostClasses() = default;

    virtual Ref<IItemId> NewItemId() const = 0;
    virtual Ref<IItemIdList> NewItemIdList() const = 0;
    virtual Ref<IKeyedCollection> NewKeyedCollection() const = 0;
    virtual Ref<IPicture> NewPicture() const = 0;

    virtual Ref<IVariable> NewVariable() const = 0;
    virtual Ref<IVarType> NewVarType() const = 0;
    virtual Ref<IEnumValue> NewEnumValue() const = 0;
    virtual Ref<IBitEnumValue> NewBitEnumValue() const = 0;
    virtual Ref<IStatusClassSet> NewStatusClassSet() const = 0;
    virtual Ref<IOutputClassList> NewOutputClassList() const = 0;
    virtual Ref<IOutputClass> NewOutputClass() const = 0;
    virtual Ref<IIndexValueList> NewIndexValueList() const = 0;

    virtual Ref<ICommand> NewCommand() const = 0;
    virtual Ref<ITransaction> NewTransaction() const = 0;
    virtual Ref<IDataItemList> NewDataItemList() const = 0;
    virtual Ref<IDataItem> NewDataItem() const = 0;
    virtual Ref<IResponseCodeList> NewResponseCodeList() const = 0;
    virtual Ref<IResponseCode> NewResponseCode() const = 0;

    virtual Ref<IMenu> NewMenu() const = 0;
    virtual Ref<IMenuItemList> NewMenuItemList() const = 0;
    virtual Ref<IMenuItem> NewMenuItem() const = 0;

    virtual Ref<IMethod> NewMethod() const = 0;
    virtual Ref<IByteArray> NewByteArray() const = 0;

    virtual Ref<IRefreshRelation> NewRefreshRelation() const = 0;
    virtual Ref<IUnitRelation> NewUnitRelation() const = 0;
    virtual Ref<IVariableIdList> NewVariableIdList() const = 0;

    virtual Ref<IArray> NewArray() const = 0;
    virtual Ref<IArrayElementList> NewArrayElementList() const = 0;
    virtual Ref<IArrayElement> NewArrayElement() const = 0;
    virtual Ref<ICollection> NewCollection() const = 0;
    virtual Ref<ICollectionMemberList> NewCollectionMemberList() const = 0;
    virtual Ref<ICollectionMember> NewCollectionMember() const = 0;
};

}  // namespace dd
