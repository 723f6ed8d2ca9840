/*
 * Interfaces for relations between variables and for the two containers, arrays and collections.
 * They share one pattern: a list object is filled with identifiers, elements or members and then
 * set on the owning item, whose getter gives a list of the same type. Entries point to other items
 * by IItemId, not by holding the item.
 */
#pragma once

#include <cstdint>
#include <string>

#include "model/item_model.h"

namespace dd {

class IVariableIdList : public IHostObject {
public:
    // Takes no integers beside the identifier, so this list is not interchangeable with
    // IItemIdList.
    virtual void Add(Ref<IItemId> id) = 0;
};

class IRefreshRelation : public IItemObject {
public:
    virtual void SetRefreshList(Ref<IVariableIdList> list) = 0;
    virtual Ref<IVariableIdList> RefreshList() const = 0;
    virtual void SetTriggerList(Ref<IVariableIdList> list) = 0;
    virtual Ref<IVariableIdList> TriggerList() const = 0;
};

class IUnitRelation : public IItemObject {
public:
    virtual void SetUnitVariable(Ref<IItemId> id) = 0;
    virtual void SetVariables(Ref<IVariableIdList> list) = 0;
    virtual Ref<IVariableIdList> Variables() const = 0;
};

class IArrayElement : public IHostObject {
public:
    // The element's own number, separate from its place in the list: the element numbered 10 may
    // well be the first entry.
    virtual void SetIndex(std::int32_t index) = 0;
    virtual std::int32_t Index() const = 0;
    virtual void SetReference(Ref<IItemId> reference) = 0;
    virtual void SetDescription(const std::string& text) = 0;
    virtual void SetHelp(const std::string& text) = 0;
};

class IArrayElementList : public IHostObject {
public:
    virtual void Add(Ref<IArrayElement> element, std::int32_t before, std::int32_t after) = 0;
    virtual std::int32_t Count() const = 0;
    // Looks up by place in the list, not by Index(). Finding an element by its number means
    // walking Count() entries and comparing Index() on each.
    virtual Ref<IArrayElement> Item(std::int32_t position) const = 0;
};

class IArray : public IItemObject {
public:
    virtual void SetLabel(const std::string& text) = 0;
    virtual void SetElements(Ref<IArrayElementList> elements) = 0;
    virtual Ref<IArrayElementList> Elements() const = 0;
};

class ICollectionMember : public IHostObject {
public:
    virtual void SetMemberName(const std::string& name) = 0;
    virtual void SetReference(Ref<IItemId> reference) = 0;
    virtual void SetDescription(const std::string& text) = 0;
    virtual void SetHelp(const std::string& text) = 0;
};

class ICollectionMemberList : public IHostObject {
public:
    // Members have no position arguments and no way to be read back through this list;
    // IKernel::GetMember finds them by name.
    virtual void Add(Ref<ICollectionMember> member) = 0;
};

class ICollection : public IItemObject {
public:
    virtual void SetLabel(const std::string& text) = 0;
    virtual void SetMembers(Ref<ICollectionMemberList> members) = 0;
    virtual Ref<ICollectionMemberList> Members() const = 0;
};

}  // namespace dd
