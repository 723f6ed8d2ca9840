#pragma once

// The reference host's in-memory objects: one concrete class per interface of
// the host object model. Each records the calls made on it (when the trace is
// on) and keeps what was written, readable through its public members, so
// that tests and tools can see exactly what the component did.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/call_trace.h"
#include "host/core/data_set.h"
#include "host/core/flag_map.h"
#include "model/host_call_names.h"
#include "model/host_classes.h"

namespace dd::host {

// The one copy of an item's name that every identifier of that name points
// to: the component makes an identifier for each reference it hands over,
// thousands per upload, all of them of the few hundred names it describes.
// Safe to call from any thread; the copies live as long as the program.
const std::string& InternedName(const std::string& name);

// A name and a kind, where the name is a pointer into the shared name table. The object therefore
// holds no string of its own and never frees the one it points to.
class HostItemId final : public IItemId, public Traced {
public:
    using Traced::Traced;
    // May be called again: the pointer moves to the other name, and the earlier copy stays in the
    // table for whoever else uses it.
    void Init(const std::string& name, ItemKind kind) override {
        Trace(HostCall<IItemId>::Init, name, static_cast<int>(kind));
        name_ = &InternedName(name);
        kind_ = kind;
    }
    // The interface returns a copy; name() below gives the stored string itself, which stays valid
    // even after this identifier is gone.
    std::string Name() const override { return *name_; }
    ItemKind Kind() const override { return kind_; }
    const std::string& name() const { return *name_; }

private:
    static const std::string kNoName;
    // Starts at an empty name instead of null, so both name getters work before Init.
    const std::string* name_ = &kNoName;
    ItemKind kind_ = ItemKind::Variable;
};

// An identifier's name, copied only where the identifier is not one this
// host made.
class IdName {
public:
    // For an identifier of this host just the pointer is kept, so the identifier must outlive this
    // object. For another implementation Name() is called once and its result held in copy_.
    explicit IdName(const IItemId& id) : own_(dynamic_cast<const HostItemId*>(&id)) {
        if (own_ == nullptr) copy_ = id.Name();
    }
    // The reference may point into copy_, so it must not be used after this object is gone.
    const std::string& get() const { return own_ != nullptr ? own_->name() : copy_; }

private:
    const HostItemId* own_;
    std::string copy_;
};

// The flag set a variable or method hands out through ClassFlags. One class serves both owners,
// and the call text given at construction tells their entries in the trace apart.
class HostFlagSet final : public IFlagSet, public Traced {
public:
    // `setCall` names the Set operation in the trace after the path to the
    // set (CallsOn<IFlagSet, HostCall<IVariable>::ClassFlags>::Set), a text
    // that lives as long as the program.
    HostFlagSet(std::shared_ptr<CallTrace> trace, std::string_view setCall)
        : Traced(std::move(trace)), setCall_(setCall) {}
    void Set(std::int32_t index, bool value) override {
        Trace(setCall_, index, value);
        // Writing false is kept as well: the index then counts as written, which differs from an
        // index never set.
        flags.Set(index, value);
    }
    FlagMap flags;  // indices written, with their last value

private:
    std::string_view setCall_;
};

// An ordered list of identifiers, such as the action lists of a variable. The two numbers given
// with each entry are stored beside it but do not affect its place.
class HostItemIdList final : public IItemIdList, public Traced {
public:
    using Traced::Traced;
    struct Entry {
        Ref<IItemId> id;
        std::int32_t a;
        std::int32_t b;
    };
    void Add(Ref<IItemId> id, std::int32_t a, std::int32_t b) override {
        // Traced before the push, because the move leaves id empty. The other setters that trace a
        // reference and then move it depend on the same order.
        Trace(HostCall<IItemIdList>::Add, id, a, b);
        entries.push_back({std::move(id), a, b});
    }
    std::int32_t Count() const override { return static_cast<std::int32_t>(entries.size()); }
    Ref<IItemId> Item(std::int32_t position) const override {
        // A position outside 0 to Count() - 1 gives null rather than an exception; with three
        // entries, 3 and -1 both do.
        if (position < 0 || position >= Count()) return nullptr;
        return entries[static_cast<std::size_t>(position)].id;
    }
    std::vector<Entry> entries;
};

class HostKeyedCollection final : public IKeyedCollection {
public:
    std::int32_t Count() const override { return 0; }
};

// An icon image with the facts read from its header. Width, height and depth describe the first
// image in it, while images is the number the header states.
class HostPicture final : public IPicture {
public:
    void LoadIcon(const std::vector<std::uint8_t>& icon) override;
    // The whole input as given, not just the pixels of one image.
    std::vector<std::uint8_t> bytes;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int images = 0;
};

// Common part of the item objects: identity and the generic item view.
template <class Derived, class Interface>
class HostItem : public Interface, public IDDItem, public Traced, public std::enable_shared_from_this<Derived> {
public:
    using Traced::Traced;
    // Replaces the whole identifier. Until this is called Id() returns null, and a variable's
    // Value falls back to 0.
    void SetId(Ref<IItemId> id) override {
        Trace(HostCall<Interface>::SetId, id);
        id_ = std::move(id);
    }
    Ref<IItemId> Id() const override { return id_; }
    // The returned reference shares ownership with those already held, so the item stays alive
    // through its generic view alone.
    Ref<IDDItem> AsItem() override { return std::static_pointer_cast<IDDItem>(Self()); }
    // Of the eight typed views below, the one matching the item's own interface returns the item
    // and the others return null. A caller can thus find out what an item is by asking.
    Ref<IVariable> AsVariable() override { return As<IVariable>(); }
    Ref<ICommand> AsCommand() override { return As<ICommand>(); }
    Ref<IMenu> AsMenu() override { return As<IMenu>(); }
    Ref<IMethod> AsMethod() override { return As<IMethod>(); }
    Ref<IRefreshRelation> AsRefreshRelation() override { return As<IRefreshRelation>(); }
    Ref<IUnitRelation> AsUnitRelation() override { return As<IUnitRelation>(); }
    Ref<IArray> AsArray() override { return As<IArray>(); }
    Ref<ICollection> AsCollection() override { return As<ICollection>(); }

protected:
    // Works only for an object already owned by a shared_ptr, as those from the registry are.
    // Calling it in a constructor, or on an object on the stack, throws std::bad_weak_ptr.
    std::shared_ptr<Derived> Self() { return this->shared_from_this(); }

private:
    // The choice is made at compile time by comparing interfaces, with no cast at run time: for a
    // HostMenu, As<IMenu> gives the menu and As<IVariable> gives null.
    template <class Wanted>
    Ref<Wanted> As() {
        if constexpr (std::is_same_v<Wanted, Interface>) {
            return std::static_pointer_cast<Interface>(Self());
        } else {
            return nullptr;
        }
    }
    Ref<IItemId> id_;
};

// ---- variables ----

class HostEnumValue final : public IEnumValue, public Traced {
public:
    using Traced::Traced;
    // The entry's own value is separate from the value it is filed under in
    // HostVarType::AddEnumValue; nothing here compares the two.
    void SetValue(std::int32_t v) override {
        Trace(HostCall<IEnumValue>::SetValue, v);
        value = v;
    }
    void SetDescription(const std::string& text) override {
        Trace(HostCall<IEnumValue>::SetDescription, text);
        description = text;
    }
    std::string Description() const override { return description; }
    void SetHelp(const std::string& text) override {
        Trace(HostCall<IEnumValue>::SetHelp, text);
        help = text;
    }
    std::int32_t value = 0;
    std::string description;
    std::string help;
};

// One output kind with its flags. Setting the kind again replaces it and leaves the flags as they
// are.
class HostOutputClass final : public IOutputClass, public Traced {
public:
    using Traced::Traced;
    void SetOutputKind(std::int32_t kind) override {
        Trace(HostCall<IOutputClass>::SetOutputKind, kind);
        outputKind = kind;
    }
    void SetFlag(std::int32_t index, bool value) override {
        Trace(HostCall<IOutputClass>::SetFlag, index, value);
        flags.Set(index, value);
    }
    std::int32_t outputKind = 0;
    FlagMap flags;
};

// Output classes in the order added, with duplicates kept. The trace shows that an entry was added
// but not which one.
class HostOutputClassList final : public IOutputClassList, public Traced {
public:
    using Traced::Traced;
    void Add(Ref<IOutputClass> entry) override {
        Trace(HostCall<IOutputClassList>::Add);
        entries.push_back(std::move(entry));
    }
    std::vector<Ref<IOutputClass>> entries;
};

// The status classes of a bit value: a set of flags, plus a list of output classes that is null
// until one is given.
class HostStatusClassSet final : public IStatusClassSet, public Traced {
public:
    using Traced::Traced;
    void Set(std::int32_t index, bool value) override {
        Trace(HostCall<IStatusClassSet>::Set, index, value);
        classes.Set(index, value);
    }
    // Replaces the list as a whole. The caller's reference and this one share the same object, so
    // entries added to it later are seen here too.
    void SetOutputClasses(Ref<IOutputClassList> list) override {
        Trace(HostCall<IStatusClassSet>::SetOutputClasses);
        outputClasses = std::move(list);
    }
    Ref<IOutputClassList> OutputClasses() const override { return outputClasses; }
    FlagMap classes;
    Ref<IOutputClassList> outputClasses;
};

// One bit of a bit-enumerated variable. Its three references each have a companion flag that
// records whether the setter was called at all.
class HostBitEnumValue final : public IBitEnumValue, public Traced {
public:
    using Traced::Traced;
    void SetValue(std::int32_t v) override {
        Trace(HostCall<IBitEnumValue>::SetValue, v);
        value = v;
    }
    void SetDescription(const std::string& text) override {
        Trace(HostCall<IBitEnumValue>::SetDescription, text);
        description = text;
    }
    void SetHelp(const std::string& text) override {
        Trace(HostCall<IBitEnumValue>::SetHelp, text);
        help = text;
    }
    void SetAction(Ref<IItemId> id) override {
        Trace(HostCall<IBitEnumValue>::SetAction, id);
        action = std::move(id);
        // Set even when the identifier passed is null, so a reader can tell a written null from an
        // action never written. classFlagsSet and statusClassesSet work the same way.
        actionSet = true;
    }
    void SetClassFlags(Ref<IFlagSet> flags) override {
        Trace(HostCall<IBitEnumValue>::SetClassFlags);
        classFlags = std::move(flags);
        classFlagsSet = true;
    }
    void SetStatusClasses(Ref<IStatusClassSet> set) override {
        Trace(HostCall<IBitEnumValue>::SetStatusClasses);
        statusClasses = std::move(set);
        statusClassesSet = true;
    }
    std::int32_t value = 0;
    std::string description;
    std::string help;
    Ref<IItemId> action;
    Ref<IFlagSet> classFlags;
    Ref<IStatusClassSet> statusClasses;
    bool actionSet = false;
    bool classFlagsSet = false;
    bool statusClassesSet = false;
};

// Index values in the order added; nothing is sorted and duplicates stay.
class HostIndexValueList final : public IIndexValueList, public Traced {
public:
    using Traced::Traced;
    void Add(std::int16_t value) override {
        Trace(HostCall<IIndexValueList>::Add, value);
        values.push_back(value);
    }
    std::vector<std::int16_t> values;
};

// The type descriptor of a variable. Settings for numbers, enumerations, bits and indexes stand
// side by side, and no setter checks them against the type code, so they can be written in any
// order.
class HostVarType final : public IVarType, public Traced {
public:
    using Traced::Traced;
    void SetTypeCode(VarTypeCode code) override {
        Trace(HostCall<IVarType>::SetTypeCode, static_cast<int>(code));
        typeCode = code;
    }
    void SetSize(std::int16_t s) override {
        Trace(HostCall<IVarType>::SetSize, s);
        size = s;
    }
    void SetScalingFactor(const Variant& f) override {
        Trace(HostCall<IVarType>::SetScalingFactor, f);
        scalingFactor = f;
    }
    void SetDisplayFormat(const std::string& f) override {
        Trace(HostCall<IVarType>::SetDisplayFormat, f);
        displayFormat = f;
    }
    void SetEditFormat(const std::string& f) override {
        Trace(HostCall<IVarType>::SetEditFormat, f);
        editFormat = f;
    }
    void SetNumericOption(std::int16_t o) override {
        Trace(HostCall<IVarType>::SetNumericOption, o);
        numericOption = o;
    }
    // Limits are kept by index, so several ranges can stand side by side. A second write to an
    // index replaces the first: writing 5 and then 8 under index 1 leaves 8.
    void SetMinValue(std::int32_t index, const Variant& v) override {
        Trace(HostCall<IVarType>::SetMinValue, index, v);
        minValues[index] = v;
    }
    void SetMaxValue(std::int32_t index, const Variant& v) override {
        Trace(HostCall<IVarType>::SetMaxValue, index, v);
        maxValues[index] = v;
    }
    void SetMaxEnumValue(std::int32_t v) override {
        Trace(HostCall<IVarType>::SetMaxEnumValue, v);
        maxEnumValue = v;
    }
    // Adding never replaces: two entries added under 3 both stay in enums, and EnumValue(3)
    // returns the second. An unknown value gives null.
    void AddEnumValue(std::int32_t value, Ref<IEnumValue> entry) override;
    Ref<IEnumValue> EnumValue(std::int32_t value) const override;
    void SetMaxBitValue(std::int32_t v) override {
        Trace(HostCall<IVarType>::SetMaxBitValue, v);
        maxBitValue = v;
    }
    // Bit entries are appended like enum entries, duplicates included, but this class has no
    // lookup for them; readers walk bits.
    void AddBitValue(std::int32_t value, Ref<IBitEnumValue> entry) override {
        Trace(HostCall<IVarType>::AddBitValue, value);
        bits.push_back({value, std::move(entry)});
    }
    // Refers to the array object itself, not to its identifier, so the descriptor keeps that array
    // alive.
    void SetIndexedArray(Ref<IArray> array) override {
        Trace(HostCall<IVarType>::SetIndexedArray);
        indexedArray = std::move(array);
    }
    Ref<IArray> IndexedArray() const override { return indexedArray; }
    void SetIndexValues(Ref<IIndexValueList> values) override {
        Trace(HostCall<IVarType>::SetIndexValues);
        indexValues = std::move(values);
    }
    Ref<IIndexValueList> IndexValues() const override { return indexValues; }

    // Empty means the setter was never called, which a plain 0 or empty text could not show. The
    // same holds for the other optional members.
    std::optional<VarTypeCode> typeCode;
    std::optional<std::int16_t> size;
    std::optional<Variant> scalingFactor;
    std::optional<std::string> displayFormat;
    std::optional<std::string> editFormat;
    std::optional<std::int16_t> numericOption;
    // Ordered by index, not by when the limits were written.
    std::map<std::int32_t, Variant> minValues;
    std::map<std::int32_t, Variant> maxValues;
    std::optional<std::int32_t> maxEnumValue;
    std::optional<std::int32_t> maxBitValue;
    std::vector<std::pair<std::int32_t, Ref<IEnumValue>>> enums;  // in the order added
    std::vector<std::pair<std::int32_t, Ref<IBitEnumValue>>> bits;
    Ref<IArray> indexedArray;
    Ref<IIndexValueList> indexValues;
};

class HostVariable final : public HostItem<HostVariable, IVariable> {
public:
    // Builds the class flag set at once, whereas the type descriptor waits for VarType().
    HostVariable(std::shared_ptr<CallTrace> trace, std::shared_ptr<const DataSet> values);

    Ref<IFlagSet> ClassFlags() override {
        Trace(HostCall<IVariable>::ClassFlags);
        return classFlags;
    }
    void SetLabel(const std::string& t) override {
        Trace(HostCall<IVariable>::SetLabel, t);
        label = t;
    }
    void SetHelp(const std::string& t) override {
        Trace(HostCall<IVariable>::SetHelp, t);
        help = t;
    }
    void SetUnit(const std::string& t) override {
        Trace(HostCall<IVariable>::SetUnit, t);
        unit = t;
    }
    void SetHandling(std::int32_t index, bool value) override {
        Trace(HostCall<IVariable>::SetHandling, index, value);
        handling.Set(index, value);
    }
    // The host gives every variable a descriptor when the component first
    // asks for it (most variables of a host are never asked: a descriptor
    // made for each at once was a tenth of a host's memory).
    Ref<IVarType> VarType() override {
        Trace(HostCall<IVariable>::VarType);
        if (!varType) varType = std::make_shared<HostVarType>(trace());
        return varType;
    }
    void SetVarType(Ref<IVarType> type) override {
        Trace(HostCall<IVariable>::SetVarType);
        varType = std::move(type);
        varTypeInstalled = true;
    }
    bool Valid() const override { return valid; }
    void SetValid(bool v) override {
        Trace(HostCall<IVariable>::SetValid, v);
        valid = v;
        validWritten = true;
    }
    void SetPreEditActions(Ref<IItemIdList> l) override {
        Trace(HostCall<IVariable>::SetPreEditActions);
        preEdit = std::move(l);
    }
    void SetPostEditActions(Ref<IItemIdList> l) override {
        Trace(HostCall<IVariable>::SetPostEditActions);
        postEdit = std::move(l);
    }
    void SetPreReadActions(Ref<IItemIdList> l) override {
        Trace(HostCall<IVariable>::SetPreReadActions);
        preRead = std::move(l);
    }
    void SetPostReadActions(Ref<IItemIdList> l) override {
        Trace(HostCall<IVariable>::SetPostReadActions);
        postRead = std::move(l);
    }
    void SetPostWriteActions(Ref<IItemIdList> l) override {
        Trace(HostCall<IVariable>::SetPostWriteActions);
        postWrite = std::move(l);
    }
    Variant Value() const override;
    // Its attributes (flags and their set copied, the rest shared) with
    // another trace, reading values from `values`; the trace of neither
    // records the copying.
    std::shared_ptr<HostVariable> CopyFor(std::shared_ptr<CallTrace> trace,
                                          std::shared_ptr<const DataSet> values) const;

    // Held by its concrete class so that a reader can reach the flags, which the interface only
    // lets be written.
    std::shared_ptr<HostFlagSet> classFlags;
    FlagMap handling;
    std::optional<std::string> label, help, unit;
    Ref<IVarType> varType;  // null until the component asks for it or sets one
    // The descriptor as this host made it; null before the component asked
    // for one or set one.
    const HostVarType* Type() const { return static_cast<const HostVarType*>(varType.get()); }
    bool varTypeInstalled = false;
    bool valid = true;
    bool validWritten = false;
    // Null until the matching setter is called.
    Ref<IItemIdList> preEdit, postEdit, preRead, postRead, postWrite;

private:
    std::shared_ptr<const DataSet> values_;
};

// ---- commands ----

class HostDataItem final : public IDataItem, public Traced {
public:
    using Traced::Traced;
    // The kind is stored and not consulted: a constant, a reference and a mask can all be set on
    // one item, and whoever reads it must choose by kind.
    void SetKind(DataItemKind k) override {
        Trace(HostCall<IDataItem>::SetKind, static_cast<int>(k));
        kind = k;
    }
    void SetConstant(const Variant& v) override {
        Trace(HostCall<IDataItem>::SetConstant, v);
        constant = v;
    }
    void SetReference(Ref<IItemId> r) override {
        Trace(HostCall<IDataItem>::SetReference, r);
        reference = std::move(r);
        // Separates a reference written as null from one never written.
        referenceSet = true;
    }
    void SetMask(std::int32_t m) override {
        Trace(HostCall<IDataItem>::SetMask, m);
        mask = m;
    }
    void SetInfo(bool v) override {
        Trace(HostCall<IDataItem>::SetInfo, v);
        info = v;
    }
    void SetIndex(bool v) override {
        Trace(HostCall<IDataItem>::SetIndex, v);
        index = v;
    }
    std::optional<DataItemKind> kind;
    std::optional<Variant> constant;
    Ref<IItemId> reference;
    bool referenceSet = false;
    // Empty when no mask was written, which is not the same as a mask of 0.
    std::optional<std::int32_t> mask;
    std::optional<bool> info, index;
};

// The fields of one request or reply. Their order is decided while adding, since a nonzero before
// puts the new item at the front.
class HostDataItemList final : public IDataItemList, public Traced {
public:
    using Traced::Traced;
    void Add(Ref<IDataItem> item, std::int32_t before, std::int32_t after) override;
    std::vector<Ref<IDataItem>> items;  // frame order
};

// One exchange of a command: an optional number with a request and a reply list. A command with
// several transactions holds one such object for each.
class HostTransaction final : public ITransaction, public Traced {
public:
    using Traced::Traced;
    void SetNumber(std::int32_t n) override {
        Trace(HostCall<ITransaction>::SetNumber, n);
        number = n;
    }
    // The list is shared, not copied, so it may be filled before or after this call.
    void SetRequest(Ref<IDataItemList> l) override {
        Trace(HostCall<ITransaction>::SetRequest);
        request = std::move(l);
    }
    Ref<IDataItemList> Request() const override { return request; }
    void SetReply(Ref<IDataItemList> l) override {
        Trace(HostCall<ITransaction>::SetReply);
        reply = std::move(l);
    }
    Ref<IDataItemList> Reply() const override { return reply; }
    // Empty until SetNumber, so a transaction without a number can be told from number 0.
    std::optional<std::int32_t> number;
    Ref<IDataItemList> request, reply;
};

// A command's transactions in the order added; numbers are neither checked nor used for sorting.
class HostTransactionList final : public ITransactionList, public Traced {
public:
    using Traced::Traced;
    void Add(Ref<ITransaction> t) override {
        Trace(HostCall<ITransactionList>::Add);
        transactions.push_back(std::move(t));
    }
    std::vector<Ref<ITransaction>> transactions;
};

// One response code with its kind and texts.
class HostResponseCode final : public IResponseCode, public Traced {
public:
    using Traced::Traced;
    void SetCode(std::int32_t c) override {
        Trace(HostCall<IResponseCode>::SetCode, c);
        code = c;
    }
    void SetKind(std::int32_t k) override {
        Trace(HostCall<IResponseCode>::SetKind, k);
        kind = k;
    }
    void SetDescription(const std::string& t) override {
        Trace(HostCall<IResponseCode>::SetDescription, t);
        description = t;
    }
    void SetHelp(const std::string& t) override {
        Trace(HostCall<IResponseCode>::SetHelp, t);
        help = t;
    }
    std::int32_t code = 0;
    std::int32_t kind = 0;
    std::string description;
    // Optional, unlike the description: a missing help text can be told from an empty one, while
    // an unset description simply reads as empty.
    std::optional<std::string> help;
};

// Response codes in the order added. The same code added twice stays twice.
class HostResponseCodeList final : public IResponseCodeList, public Traced {
public:
    using Traced::Traced;
    void Add(Ref<IResponseCode> c) override {
        Trace(HostCall<IResponseCodeList>::Add);
        codes.push_back(std::move(c));
    }
    std::vector<Ref<IResponseCode>> codes;
};

// A described command. Its transaction list exists from construction and is filled in place,
// whereas the response codes arrive as a finished or growing list through a setter.
class HostCommand final : public HostItem<HostCommand, ICommand> {
public:
    explicit HostCommand(std::shared_ptr<CallTrace> trace);
    void SetNumber(std::int32_t n) override {
        Trace(HostCall<ICommand>::SetNumber, n);
        number = n;
    }
    void SetOperation(CommandOperation o) override {
        Trace(HostCall<ICommand>::SetOperation, static_cast<int>(o));
        operation = o;
    }
    // Hands out the same list each time and records the call; the interface has no way to replace
    // that list.
    Ref<ITransactionList> Transactions() override {
        Trace(HostCall<ICommand>::Transactions);
        return transactions;
    }
    void SetResponseCodes(Ref<IResponseCodeList> l) override {
        Trace(HostCall<ICommand>::SetResponseCodes);
        responseCodes = std::move(l);
    }
    Ref<IResponseCodeList> ResponseCodes() const override { return responseCodes; }
    std::optional<std::int32_t> number;
    std::optional<CommandOperation> operation;
    std::shared_ptr<HostTransactionList> transactions;
    // Null until SetResponseCodes, so a reader must check it before walking the codes.
    Ref<IResponseCodeList> responseCodes;
};

// ---- menus ----

class HostMenuItem final : public IMenuItem, public Traced {
public:
    using Traced::Traced;
    // A menu entry names its target by identifier, so the target item need not exist yet when the
    // menu is built.
    void SetReference(Ref<IItemId> r) override {
        Trace(HostCall<IMenuItem>::SetReference, r);
        reference = std::move(r);
        referenceSet = true;
    }
    void SetQualifier(std::int32_t index, bool v) override {
        Trace(HostCall<IMenuItem>::SetQualifier, index, v);
        // The last value written to an index wins, and a qualifier written as false stays distinct
        // from one never written.
        qualifiers.Set(index, v);
    }
    Ref<IItemId> reference;
    bool referenceSet = false;
    FlagMap qualifiers;
};

// Menu entries in the order added. The two numbers passed with an entry go to the trace only; they
// are not stored and do not move the entry.
class HostMenuItemList final : public IMenuItemList, public Traced {
public:
    using Traced::Traced;
    void Add(Ref<IMenuItem> e, std::int32_t a, std::int32_t b) override {
        Trace(HostCall<IMenuItemList>::Add, a, b);
        entries.push_back(std::move(e));
    }
    std::vector<Ref<IMenuItem>> entries;
};

// A menu's label and its entry list. The list is null until SetEntries, and a second call drops
// the first list from this menu.
class HostMenu final : public HostItem<HostMenu, IMenu> {
public:
    using HostItem::HostItem;
    void SetLabel(const std::string& t) override {
        Trace(HostCall<IMenu>::SetLabel, t);
        label = t;
    }
    void SetEntries(Ref<IMenuItemList> l) override {
        Trace(HostCall<IMenu>::SetEntries);
        entries = std::move(l);
    }
    Ref<IMenuItemList> Entries() const override { return entries; }
    std::optional<std::string> label;
    Ref<IMenuItemList> entries;
};

// ---- methods ----

class HostMethod final : public HostItem<HostMethod, IMethod> {
public:
    // Creates the class flag set together with the method, so ClassFlags never returns null unless
    // the public member is changed.
    explicit HostMethod(std::shared_ptr<CallTrace> trace);
    Ref<IFlagSet> ClassFlags() override {
        Trace(HostCall<IMethod>::ClassFlags);
        return classFlags;
    }
    void SetLabel(const std::string& t) override {
        Trace(HostCall<IMethod>::SetLabel, t);
        label = t;
    }
    void SetHelp(const std::string& t) override {
        Trace(HostCall<IMethod>::SetHelp, t);
        help = t;
    }
    // There is no setter here as there is for variables: the answer is true unless code changes
    // the public member.
    bool Valid() const override { return valid; }
    std::shared_ptr<HostFlagSet> classFlags;
    std::optional<std::string> label, help;
    bool valid = true;
};

// A byte buffer that callers size and read through its methods. Content other than zeros gets in
// through the public bytes member.
class HostByteArray final : public IByteArray, public Traced {
public:
    using Traced::Traced;
    // Throws HostError for a negative count; 0 is allowed and leaves the array empty.
    void Resize(std::int32_t count) override;
    // Throws outside the current size, unlike the lists, whose Item returns null.
    std::uint8_t Item(std::int32_t index) const override;
    std::vector<std::uint8_t> bytes;
};

// ---- relations, arrays, collections ----

class HostVariableIdList final : public IVariableIdList, public Traced {
public:
    using Traced::Traced;
    // Identifiers are appended as they come, without a check for duplicates or for their kind.
    void Add(Ref<IItemId> id) override {
        Trace(HostCall<IVariableIdList>::Add, id);
        ids.push_back(std::move(id));
    }
    std::vector<Ref<IItemId>> ids;
};

// Two lists of variable identifiers, one to refresh and one of triggers. The object only keeps the
// lists and starts no refresh itself.
class HostRefreshRelation final : public HostItem<HostRefreshRelation, IRefreshRelation> {
public:
    using HostItem::HostItem;
    void SetRefreshList(Ref<IVariableIdList> l) override {
        Trace(HostCall<IRefreshRelation>::SetRefreshList);
        refreshList = std::move(l);
    }
    Ref<IVariableIdList> RefreshList() const override { return refreshList; }
    void SetTriggerList(Ref<IVariableIdList> l) override {
        Trace(HostCall<IRefreshRelation>::SetTriggerList);
        triggerList = std::move(l);
    }
    Ref<IVariableIdList> TriggerList() const override { return triggerList; }
    Ref<IVariableIdList> refreshList, triggerList;
};

// Ties one unit variable to the variables that use it. Both sides are identifiers, so the relation
// keeps none of those variables alive.
class HostUnitRelation final : public HostItem<HostUnitRelation, IUnitRelation> {
public:
    using HostItem::HostItem;
    void SetUnitVariable(Ref<IItemId> id) override {
        Trace(HostCall<IUnitRelation>::SetUnitVariable, id);
        unitVariable = std::move(id);
    }
    void SetVariables(Ref<IVariableIdList> l) override {
        Trace(HostCall<IUnitRelation>::SetVariables);
        variables = std::move(l);
    }
    Ref<IVariableIdList> Variables() const override { return variables; }
    // Has no getter in this class; it is read through this member.
    Ref<IItemId> unitVariable;
    Ref<IVariableIdList> variables;
};

// An array element with its own index, which need not match its position in the list that holds
// it.
class HostArrayElement final : public IArrayElement, public Traced {
public:
    using Traced::Traced;
    void SetIndex(std::int32_t i) override {
        Trace(HostCall<IArrayElement>::SetIndex, i);
        index = i;
    }
    std::int32_t Index() const override { return index; }
    void SetReference(Ref<IItemId> r) override {
        Trace(HostCall<IArrayElement>::SetReference, r);
        reference = std::move(r);
    }
    void SetDescription(const std::string& t) override {
        Trace(HostCall<IArrayElement>::SetDescription, t);
        description = t;
    }
    void SetHelp(const std::string& t) override {
        Trace(HostCall<IArrayElement>::SetHelp, t);
        help = t;
    }
    std::int32_t index = 0;
    Ref<IItemId> reference;
    std::string description, help;
};

// Elements in the order added; the two numbers passed with each are traced and not stored.
class HostArrayElementList final : public IArrayElementList, public Traced {
public:
    using Traced::Traced;
    void Add(Ref<IArrayElement> e, std::int32_t a, std::int32_t b) override {
        Trace(HostCall<IArrayElementList>::Add, a, b);
        elements.push_back(std::move(e));
    }
    std::int32_t Count() const override { return static_cast<std::int32_t>(elements.size()); }
    // Takes a position, not an element's Index(): with elements of index 5 and 7, Item(1) is the
    // one with index 7 and Item(5) is null.
    Ref<IArrayElement> Item(std::int32_t position) const override {
        if (position < 0 || position >= Count()) return nullptr;
        return elements[static_cast<std::size_t>(position)];
    }
    std::vector<Ref<IArrayElement>> elements;
};

// A described array: a label and a list of elements that each refer to another item by identifier.
class HostArray final : public HostItem<HostArray, IArray> {
public:
    using HostItem::HostItem;
    void SetLabel(const std::string& t) override {
        Trace(HostCall<IArray>::SetLabel, t);
        label = t;
    }
    void SetElements(Ref<IArrayElementList> l) override {
        Trace(HostCall<IArray>::SetElements);
        elements = std::move(l);
    }
    // Null until SetElements, so callers must check it before asking for Count.
    Ref<IArrayElementList> Elements() const override { return elements; }
    std::optional<std::string> label;
    Ref<IArrayElementList> elements;
};

// One member of a collection: a name of its own, separate from the name in the identifier it
// refers to.
class HostCollectionMember final : public ICollectionMember, public Traced {
public:
    using Traced::Traced;
    void SetMemberName(const std::string& n) override {
        Trace(HostCall<ICollectionMember>::SetMemberName, n);
        memberName = n;
    }
    void SetReference(Ref<IItemId> r) override {
        Trace(HostCall<ICollectionMember>::SetReference, r);
        reference = std::move(r);
    }
    void SetDescription(const std::string& t) override {
        Trace(HostCall<ICollectionMember>::SetDescription, t);
        description = t;
    }
    void SetHelp(const std::string& t) override {
        Trace(HostCall<ICollectionMember>::SetHelp, t);
        help = t;
    }
    std::string memberName;
    Ref<IItemId> reference;
    std::string description, help;
};

// Members in the order added. Equal member names are not refused, and the class offers no lookup
// by name.
class HostCollectionMemberList final : public ICollectionMemberList, public Traced {
public:
    using Traced::Traced;
    void Add(Ref<ICollectionMember> m) override {
        Trace(HostCall<ICollectionMemberList>::Add);
        members.push_back(std::move(m));
    }
    std::vector<Ref<ICollectionMember>> members;
};

// A described collection, built like an array but with members found by name instead of elements
// with an index.
class HostCollection final : public HostItem<HostCollection, ICollection> {
public:
    using HostItem::HostItem;
    void SetLabel(const std::string& t) override {
        Trace(HostCall<ICollection>::SetLabel, t);
        label = t;
    }
    void SetMembers(Ref<ICollectionMemberList> l) override {
        Trace(HostCall<ICollection>::SetMembers);
        members = std::move(l);
    }
    Ref<ICollectionMemberList> Members() const override { return members; }
    std::optional<std::string> label;
    // Null until SetMembers; shared with the caller, so members added to the list later show up
    // here.
    Ref<ICollectionMemberList> members;
};

}  // namespace dd::host
