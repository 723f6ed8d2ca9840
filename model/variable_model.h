/*
 * Declares the abstract interfaces that describe a variable and its type, with no implementation
 * of its own. A variable holds one IVarType, and that type takes the details that go with its type
 * code: limits and formats, enumeration entries, bit entries, or an array with its index values.
 * Entries are separate objects, filled through their setters and handed over as Ref. Most of the
 * interfaces are write-mostly, with few getters.
 */
#pragma once

#include <cstdint>
#include <string>

#include "model/item_model.h"

namespace dd {

// The numbers have gaps (1, 7, 9 and 10 have no enumerator), so a loop from the first to the last
// code would meet values that name no type.
enum class VarTypeCode : std::int32_t {
    TypeFloat = 0,
    TypeInteger = 2,
    TypeUnsigned = 3,
    TypeEnumerated = 4,
    TypeBitEnumerated = 5,
    TypeIndex = 6,
    TypeAscii = 8,
    TypeDate = 11,
};

// These are positions for an index parameter such as that of SetHandling, not bit masks: as a
// mask, 0 would select nothing.
inline constexpr std::int32_t kHandlingWrite = 0;
inline constexpr std::int32_t kHandlingRead = 1;
inline constexpr std::int32_t kVariableClassFlagCount = 13;

class IEnumValue : public IHostObject {
public:
    virtual void SetValue(std::int32_t value) = 0;
    virtual void SetDescription(const std::string& text) = 0;
    virtual std::string Description() const = 0;
    virtual void SetHelp(const std::string& text) = 0;
};

class IOutputClass : public IHostObject {
public:
    virtual void SetOutputKind(std::int32_t kind) = 0;
    virtual void SetFlag(std::int32_t index, bool value) = 0;
};

class IOutputClassList : public IHostObject {
public:
    virtual void Add(Ref<IOutputClass> entry) = 0;
};

class IStatusClassSet : public IHostObject {
public:
    virtual void Set(std::int32_t index, bool value) = 0;
    virtual void SetOutputClasses(Ref<IOutputClassList> list) = 0;
    virtual Ref<IOutputClassList> OutputClasses() const = 0;
};

class IBitEnumValue : public IHostObject {
public:
    virtual void SetValue(std::int32_t value) = 0;
    virtual void SetDescription(const std::string& text) = 0;
    virtual void SetHelp(const std::string& text) = 0;
    virtual void SetAction(Ref<IItemId> action) = 0;
    virtual void SetClassFlags(Ref<IFlagSet> flags) = 0;
    virtual void SetStatusClasses(Ref<IStatusClassSet> classes) = 0;
};

class IIndexValueList : public IHostObject {
public:
    virtual void Add(std::int16_t value) = 0;
};


class IVarType : public IHostObject {
public:
    virtual void SetTypeCode(VarTypeCode code) = 0;
    virtual void SetSize(std::int16_t size) = 0;
    virtual void SetScalingFactor(const Variant& factor) = 0;
    virtual void SetDisplayFormat(const std::string& format) = 0;
    virtual void SetEditFormat(const std::string& format) = 0;
    virtual void SetNumericOption(std::int16_t option) = 0;
    // The lower and upper limits are set by separate calls, paired by the same index. Being
    // variants, they can carry integer and real limits alike.
    virtual void SetMinValue(std::int32_t index, const Variant& value) = 0;
    virtual void SetMaxValue(std::int32_t index, const Variant& value) = 0;
    virtual void SetMaxEnumValue(std::int32_t value) = 0;
    // IEnumValue offers no getter for its number, so the number is passed here again as the key
    // that EnumValue looks up. Give both the same value.
    virtual void AddEnumValue(std::int32_t value, Ref<IEnumValue> entry) = 0;
    // Null when no entry is stored under that value.
    virtual Ref<IEnumValue> EnumValue(std::int32_t value) const = 0;
    virtual void SetMaxBitValue(std::int32_t value) = 0;
    virtual void AddBitValue(std::int32_t value, Ref<IBitEnumValue> entry) = 0;
    virtual void SetIndexedArray(Ref<IArray> array) = 0;
    virtual Ref<IArray> IndexedArray() const = 0;
    virtual void SetIndexValues(Ref<IIndexValueList> values) = 0;
    virtual Ref<IIndexValueList> IndexValues() const = 0;
};

class IVariable : public IItemObject {
public:
    // There is no setter for the flags: a caller changes them through the object returned here.
    virtual Ref<IFlagSet> ClassFlags() = 0;
    virtual void SetLabel(const std::string& text) = 0;
    virtual void SetHelp(const std::string& text) = 0;
    virtual void SetUnit(const std::string& text) = 0;
    virtual void SetHandling(std::int32_t index, bool value) = 0;
    virtual Ref<IVarType> VarType() = 0;
    virtual void SetVarType(Ref<IVarType> type) = 0;
    virtual bool Valid() const = 0;
    virtual void SetValid(bool valid) = 0;
    virtual void SetPreEditActions(Ref<IItemIdList> list) = 0;
    virtual void SetPostEditActions(Ref<IItemIdList> list) = 0;
    virtual void SetPreReadActions(Ref<IItemIdList> list) = 0;
    virtual void SetPostReadActions(Ref<IItemIdList> list) = 0;
    virtual void SetPostWriteActions(Ref<IItemIdList> list) = 0;
    // The result may be empty or of another kind than expected, and Variant's As functions throw
    // on the wrong kind, so test the kind first or use Numeric.
    virtual Variant Value() const = 0;
};

}  // namespace dd
