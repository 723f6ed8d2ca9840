/*
 * Answers what the device's description says about variables by letting a private reference host
 * compute them and translating the results into wire fields, write rules and unit texts. The
 * constructor builds the parameter index table and the display format table once, while rules and
 * unit texts are computed anew from the values passed in. All queries share that one host, so
 * Computed replaces its values on every call, and diagnostics are cleared after use.
 */
#include "device/device_description.h"

#include "host/core/reference_host.h"

namespace dd::device {
namespace {

// The arrays that map parameter indices to variables: the parameter table
// itself and the level and volume columns of the linearisation table, whose
// points sit at indices of their own.
constexpr const char* kParameterArrays[] = {"variable_array_val", "XValue_00_00_com", "YValue_00_00_com"};

std::optional<WireField> WireForm(const std::string& variable, const host::HostVarType& type) {
    if (!type.typeCode) return std::nullopt;
    // A missing size becomes 0, which Sensible later rejects. Floats and dates ignore the declared
    // size and take 4 and 3 bytes.
    const int size = type.size.value_or(0);
    switch (*type.typeCode) {
        case VarTypeCode::TypeFloat:
            return WireField{variable, WireKind::Float, 4};
        case VarTypeCode::TypeDate:
            return WireField{variable, WireKind::Date, 3};
        case VarTypeCode::TypeInteger:
            return WireField{variable, WireKind::Signed, size};
        case VarTypeCode::TypeAscii:
            return WireField{variable, WireKind::Text, size};
        case VarTypeCode::TypeUnsigned:
        case VarTypeCode::TypeEnumerated:
        case VarTypeCode::TypeBitEnumerated:
        case VarTypeCode::TypeIndex:
            return WireField{variable, WireKind::Unsigned, size};
    }
    return std::nullopt;
}

// Text may take 1 to 255 bytes, any other kind 1 to 8. An unsigned variable declared without a
// size therefore gets no wire form.
bool Sensible(const WireField& field) {
    if (field.kind == WireKind::Text) return field.size > 0 && field.size <= 255;
    return field.size > 0 && field.size <= 8;
}

// Gives null when the variable has no type or one of another class, so callers must check. The
// pointer lives only as long as the variable's descriptor.
const host::HostVarType* TypeOf(const host::HostVariable& variable) {
    return dynamic_cast<const host::HostVarType*>(variable.varType.get());
}

}  // namespace

DeviceDescription::DeviceDescription(const std::string& componentPath)
    : host_(std::make_unique<host::ReferenceHost>(componentPath.empty() ? host::LoadedComponent::DefaultPath()
                                                                        : componentPath)) {
    host_->RegisterCatalogue();
    for (const char* array : kParameterArrays) {
        for (const auto& [index, variable] : VariableElements(array)) {
            const auto field = Declaration(variable);
            // The range check must precede the casts below, since an index of 65536 would
            // otherwise wrap to 0 and land on another parameter.
            if (!field || index < 0 || index > 0xFFFF) continue;
            auto& parameter = parameters_[static_cast<std::uint16_t>(index)];
            parameter.index = static_cast<std::uint16_t>(index);
            // An index found in more than one array collects a field from each, in the order of
            // kParameterArrays. That puts the level before the volume, so reordering the arrays
            // would change the frame layout.
            parameter.fields.push_back(*field);
        }
    }
    displayFormats_ = VariableElements("format_table");
    host_->diagnostics().clear();
}

DeviceDescription::~DeviceDescription() = default;

const DeviceParameter* DeviceDescription::Parameter(std::uint16_t index) const {
    const auto it = parameters_.find(index);
    return it == parameters_.end() ? nullptr : &it->second;
}

std::map<std::int32_t, std::string> DeviceDescription::VariableElements(const std::string& array) {
    std::map<std::int32_t, std::string> variables;
    // Keeps the computed array alive while the raw element pointers below are in use.
    const auto computed = host_->ComputeArray(array);
    const auto* elements = dynamic_cast<const host::HostArrayElementList*>(computed->elements.get());
    if (!elements) return variables;
    for (const auto& entry : elements->elements) {
        const auto* element = dynamic_cast<const host::HostArrayElement*>(entry.get());
        if (!element || !element->reference || element->reference->Kind() != ItemKind::Variable) continue;
        // If an element number occurs twice, the first variable is kept, because emplace does not
        // overwrite.
        variables.emplace(element->index, element->reference->Name());
    }
    return variables;
}

std::optional<WireField> DeviceDescription::Declaration(const std::string& variable) {
    if (const auto it = declarations_.find(variable); it != declarations_.end()) return it->second;
    std::optional<WireField> field;
    const auto computed = host_->ComputeVariable(variable);
    if (const auto* type = TypeOf(*computed)) field = WireForm(variable, *type);
    if (field && !Sensible(*field)) field.reset();
    // Failures are cached too, so a name without a usable wire form is computed only once. Later
    // calls return the first answer whatever the current values are.
    declarations_[variable] = field;
    return field;
}

std::shared_ptr<host::HostVariable> DeviceDescription::Computed(const std::string& variable,
                                                                const host::DataSet& currentValues) {
    // Replaces the whole value set, so nothing from an earlier query leaks in. IsOnline has to be
    // set after this copy, which would otherwise overwrite it.
    host_->values() = currentValues;
    // The device itself is always online: choices offered only online count.
    host_->values().Set("IsOnline", 1);
    auto computed = host_->ComputeVariable(variable);
    host_->diagnostics().clear();
    return computed;
}

std::string DeviceDescription::UnitText(const std::string& variable, const host::DataSet& currentValues) {
    return Computed(variable, currentValues)->unit.value_or("");
}

std::vector<std::string> DeviceDescription::UnitFollowers(const std::string& unitVariable) {
    std::vector<std::string> followers;
    for (const auto& entry : host_->relationList().entries) {
        if (!entry.id || entry.id->Kind() != ItemKind::UnitRelation) continue;
        const auto relation = host_->ComputeUnitRelation(entry.id->Name());
        // Only relations driven by the requested unit variable count, and one without a variable
        // list is skipped before the list is dereferenced.
        if (!relation->unitVariable || relation->unitVariable->Name() != unitVariable || !relation->variables) continue;
        for (const auto& id : static_cast<const host::HostVariableIdList&>(*relation->variables).ids) {
            if (id) followers.push_back(id->Name());
        }
    }
    host_->diagnostics().clear();
    return followers;
}

WriteRules DeviceDescription::Rules(const std::string& variable, const host::DataSet& currentValues) {
    const auto computed = Computed(variable, currentValues);
    WriteRules rules;
    const auto* type = TypeOf(*computed);
    // Without a type code the default rules go back, with declared still false.
    if (!type || !type->typeCode) return rules;
    rules.declared = true;
    // With no write entry, writable stays empty, which differs from an explicit false.
    if (const auto it = computed->handling.find(kHandlingWrite); it != computed->handling.end()) {
        rules.writable = it->second;
    }
    if (*type->typeCode == VarTypeCode::TypeEnumerated) {
        rules.enumerated = true;
        for (const auto& [value, entry] : type->enums) rules.entries.push_back(value);
    }
    if (*type->typeCode == VarTypeCode::TypeBitEnumerated) {
        rules.bitEnumerated = true;
        // Merges the listed bits into one mask: entries 1, 2 and 4 give 7.
        for (const auto& [value, entry] : type->bits) rules.bits |= value;
    }
    // Key 0 is the index WriteRange uses for both bounds. A bound that was not written leaves its
    // limit empty instead of 0.
    if (const auto it = type->minValues.find(0); it != type->minValues.end()) rules.minimum = it->second.Numeric();
    if (const auto it = type->maxValues.find(0); it != type->maxValues.end()) rules.maximum = it->second.Numeric();
    return rules;
}

}  // namespace dd::device
