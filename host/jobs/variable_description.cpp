/*
 * Flattens a variable, computed under the host's current values, into strings, flags and optional
 * values. The computed object gives label, help, handling and validity; its type, when it has one,
 * adds size, range, formats and entries. Language choice and end trimming happen on the way, and a
 * text that is absent becomes an empty string.
 */
#include "host/jobs/variable_description.h"

#include "host/core/reference_host.h"
#include "host/jobs/menu_tree.h"
#include "host/jobs/multilingual_text.h"
#include "host/jobs/value_text.h"
#include "model/variable_model.h"

namespace dd::host {
namespace {

std::string InLanguage(const std::optional<std::string>& text, const std::string& language) {
    return text ? TrimEnd(TextInLanguage(*text, language)) : "";
}

// Handling the map does not mention counts as allowed; a stored false is what forbids it.
bool Allowed(const HostVariable& variable, std::int32_t index) {
    const auto it = variable.handling.find(index);
    return it == variable.handling.end() || it->second;
}

}  // namespace

std::string TypeName(std::optional<std::int32_t> code) {
    if (!code) return "unknown";
    // A code that matches no case leaves the switch and ends as "unknown", the same as an absent
    // code.
    switch (static_cast<VarTypeCode>(*code)) {
        case VarTypeCode::TypeFloat:
            return "float";
        case VarTypeCode::TypeInteger:
            return "integer";
        case VarTypeCode::TypeUnsigned:
            return "unsigned";
        case VarTypeCode::TypeEnumerated:
            return "enumerated";
        case VarTypeCode::TypeBitEnumerated:
            return "bits";
        case VarTypeCode::TypeIndex:
            return "index";
        case VarTypeCode::TypeAscii:
            return "text";
        case VarTypeCode::TypeDate:
            return "date";
    }
    return "unknown";
}

VariableDescription DescribeVariable(ReferenceHost& host, const std::string& name, const std::string& language) {
    const auto variable = host.ComputeVariable(name);
    VariableDescription description;
    description.name = name;
    description.label = LabelIn(variable->label, language, name);
    description.help = InLanguage(variable->help, language);
    description.readable = Allowed(*variable, kHandlingRead);
    description.writable = Allowed(*variable, kHandlingWrite);
    description.valid = variable->valid;
    ValuePresenter presenter(host, language);
    description.unit = presenter.UnitOf(*variable);
    const auto* type = variable->Type();
    // Without a type the remaining fields keep their defaults: no size, no range, empty formats
    // and no entries.
    if (!type) {
        description.type = TypeName(std::nullopt);
        return description;
    }
    description.type =
        TypeName(type->typeCode ? std::optional(static_cast<std::int32_t>(*type->typeCode)) : std::nullopt);
    if (type->size) description.size = *type->size;
    // The range reported is the one under key 0; when that key is absent the bound stays unset,
    // and bounds under other keys are passed over.
    if (const auto it = type->minValues.find(0); it != type->minValues.end()) description.minimum = it->second;
    if (const auto it = type->maxValues.find(0); it != type->maxValues.end()) description.maximum = it->second;
    description.displayFormat = type->displayFormat.value_or("");
    description.editFormat = type->editFormat.value_or("");
    for (const auto& [value, entry] : type->enums) {
        // A key may come with a null entry, which has to be skipped before the dereference below.
        if (!entry) continue;
        const auto& item = static_cast<const HostEnumValue&>(*entry);
        description.entries.push_back(
            {value, EntryText(*type, value, language).value_or(""), InLanguage(item.help, language)});
    }
    // For bits, `value` receives the map key and `text` the bit's description.
    for (const auto& [bit, entry] : type->bits) {
        if (!entry) continue;
        const auto& item = static_cast<const HostBitEnumValue&>(*entry);
        description.entries.push_back({bit, InLanguage(item.description, language), InLanguage(item.help, language)});
    }
    return description;
}

}  // namespace dd::host
