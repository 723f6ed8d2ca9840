#pragma once

// The host's object model as the component sees it: abstract interfaces only.
// The component includes nothing from the host side; any host that honours
// these operations will do.

#include <cstdint>
#include <memory>
#include <string>

#include "model/variant.h"

namespace dd {

template <class T>
using Ref = std::shared_ptr<T>;

enum class ItemKind : std::int32_t {
    Variable = 0,
    Command = 1,
    Menu = 2,
    EditDisplay = 3,
    Method = 4,
    RefreshRelation = 5,
    UnitRelation = 6,
    WriteAsOne = 7,
    Array = 8,
    Collection = 9,
};

// Base of every host object, so that an opaque object (the run object of a
// method) can be passed on without knowing its type.
class IHostObject {
public:
    virtual ~IHostObject() = default;
};

class IVariable;
class ICommand;
class IMenu;
class IMethod;
class IRefreshRelation;
class IUnitRelation;
class IArray;
class ICollection;
class IMethodServices;

class IItemId : public IHostObject {
public:
    virtual void Init(const std::string& name, ItemKind kind) = 0;
    virtual std::string Name() const = 0;
    virtual ItemKind Kind() const = 0;
};

// The common view of a registered item. A typed view that does not apply
// returns null.
class IDDItem : public IHostObject {
public:
    virtual Ref<IItemId> Id() const = 0;
    virtual Ref<IVariable> AsVariable() = 0;
    virtual Ref<ICommand> AsCommand() = 0;
    virtual Ref<IMenu> AsMenu() = 0;
    virtual Ref<IMethod> AsMethod() = 0;
    virtual Ref<IRefreshRelation> AsRefreshRelation() = 0;
    virtual Ref<IUnitRelation> AsUnitRelation() = 0;
    virtual Ref<IArray> AsArray() = 0;
    virtual Ref<ICollection> AsCollection() = 0;
};

// What every item object has besides its own operations.
class IItemObject : public IHostObject {
public:
    virtual void SetId(Ref<IItemId> id) = 0;
    virtual Ref<IItemId> Id() const = 0;
    virtual Ref<IDDItem> AsItem() = 0;
};

// An indexed set of Boolean flags (class flags, status classes).
class IFlagSet : public IHostObject {
public:
    virtual void Set(std::int32_t index, bool value) = 0;
};

// A list of item identifiers with two integers per entry (command and
// relation lists, action lists, abort methods).
class IItemIdList : public IHostObject {
public:
    virtual void Add(Ref<IItemId> id, std::int32_t a, std::int32_t b) = 0;
    virtual std::int32_t Count() const = 0;
    virtual Ref<IItemId> Item(std::int32_t position) const = 0;
};

class IItemCollection : public IHostObject {
public:
    virtual void Add(Ref<IDDItem> item) = 0;
    virtual Ref<IDDItem> Item(const Ref<IItemId>& id) const = 0;
};

class IDiagnostics : public IHostObject {
public:
    virtual void Add(const std::string& text) = 0;
};

class IComponentModel : public IHostObject {
public:
    virtual Ref<IItemCollection> Items() = 0;
    virtual Ref<IDiagnostics> Diagnostics() = 0;
    virtual Ref<IMethodServices> GetMethodServices(const Ref<IHostObject>& run, const std::string& name) = 0;
};

class IKernel : public IHostObject {
public:
    virtual Ref<IVariable> GetVariable(const Ref<IItemId>& id) = 0;
    virtual Ref<IArray> GetArray(const Ref<IItemId>& id) = 0;
    virtual Ref<ICollection> GetCollection(const Ref<IItemId>& id) = 0;
    virtual Ref<IMethod> GetMethod(const Ref<IItemId>& id) = 0;
    // Null when the array has no element with that number.
    virtual Ref<IDDItem> GetElement(const Ref<IArray>& array, const Variant& index) = 0;
    // Null when the collection has no member of that name.
    virtual Ref<IDDItem> GetMember(const Ref<ICollection>& collection, const Variant& name) = 0;
};

// The platform's general-purpose keyed collection of values.
class IKeyedCollection : public IHostObject {
public:
    virtual std::int32_t Count() const = 0;
};

}  // namespace dd
