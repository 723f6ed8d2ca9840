/*
 * Turns values into text for a person: entry texts, lists of bits, formatted numbers and units.
 * ValuePresenter reads the host's unit relations once, at construction, into a map from variable
 * to unit variable, whereas the unit's current code is fetched again at each call. Show joins the
 * unit with a text chosen by the variable's type and falls back on PlainText, noting in the result
 * when an entry or a format did not work out.
 */
#include "host/jobs/value_text.h"

#include "host/core/reference_host.h"
#include "host/jobs/display_format.h"
#include "host/jobs/menu_tree.h"
#include "host/jobs/multilingual_text.h"

namespace dd::host {
namespace {

// Joins the texts of the set bits with commas and adds the bits without a description as one
// hexadecimal number. With bits 1 "Low" and 2 "High", a value of 7 gives "Low, High, 0x4"; a value
// of 0 gives an empty text.
std::string BitsText(const HostVarType& type, std::int64_t value, std::string_view language) {
    std::string text;
    std::int64_t described = 0;
    for (const auto& [bit, entry] : type.bits) {
        if (!entry || (value & bit) == 0) continue;
        described |= bit;
        const auto& e = static_cast<const HostBitEnumValue&>(*entry);
        text += (text.empty() ? "" : ", ") + TrimEnd(TextInLanguage(e.description, language));
    }
    if (const auto rest = value & ~described; rest != 0) {
        text += (text.empty() ? "" : ", ") + std::string("0x") +
                FormatNumber(*ParseDisplayFormat("X"), static_cast<long long>(rest));
    }
    return text;
}

}  // namespace

// Returns nothing when no entry has the value, so that callers can tell this from an entry whose
// text is empty.
std::optional<std::string> EntryText(const HostVarType& type, std::int64_t value, std::string_view language) {
    for (const auto& [entryValue, entry] : type.enums) {
        if (entryValue != value || !entry) continue;
        return TrimEnd(TextInLanguage(static_cast<const HostEnumValue&>(*entry).description, language));
    }
    return std::nullopt;
}

std::optional<std::string> VariableEntryText(ReferenceHost& host, const std::string& variable, std::int64_t code,
                                             std::string_view language) {
    const auto computed = host.ComputeVariable(variable);
    // The pointer looks into computed, which therefore has to stay alive until EntryText is done.
    // The cast also gives null when there is no type at all.
    const auto* type = dynamic_cast<const HostVarType*>(computed->varType.get());
    if (!type) return std::nullopt;
    return EntryText(*type, code, language);
}

// Needs neither type nor language, so it also serves for values that fit no entry or format. A
// value of no listed kind becomes an empty text.
std::string PlainText(const Variant& value) {
    if (value.IsInteger()) return std::to_string(value.AsInteger());
    if (value.IsReal()) return FormatNumber(DisplayFormat{}, value.AsReal());
    if (value.IsString()) return value.AsString();
    if (value.IsBool()) return value.AsBool() ? "true" : "false";
    return "";
}

ValuePresenter::ValuePresenter(ReferenceHost& host, std::string language)
    : host_(host), language_(std::move(language)) {
    for (const auto& entry : host_.relationList().entries) {
        if (!entry.id || entry.id->Kind() != ItemKind::UnitRelation) continue;
        const auto relation = host_.ComputeUnitRelation(entry.id->Name());
        // A relation lacking its unit variable or its list of variables adds nothing to the map.
        if (!relation->unitVariable || !relation->variables) continue;
        for (const auto& id : static_cast<const HostVariableIdList&>(*relation->variables).ids) {
            // emplace does not overwrite: a variable named in two relations keeps the unit
            // variable of the first.
            if (id) unitVariables_.emplace(id->Name(), relation->unitVariable->Name());
        }
    }
}

std::optional<std::string> ValuePresenter::UnitVariableOf(const std::string& variable) const {
    const auto it = unitVariables_.find(variable);
    if (it == unitVariables_.end()) return std::nullopt;
    return it->second;
}

std::string ValuePresenter::UnitOf(const HostVariable& variable) {
    if (variable.Id()) {
        // A unit relation takes precedence over the variable's own unit. If the unit variable's
        // code is no number or has no entry text, the unit stays empty and the variable's own is
        // not used instead.
        if (const auto it = unitVariables_.find(variable.Id()->Name()); it != unitVariables_.end()) {
            const auto unitVariable = host_.ComputeVariable(it->second);
            const auto* type = unitVariable->Type();
            const Variant code = host_.values().Get(it->second);
            if (type && code.Numeric()) {
                if (auto text = EntryText(*type, code.ToInteger(), language_)) return *text;
            }
            return "";
        }
    }
    return variable.unit ? TrimEnd(TextInLanguage(*variable.unit, language_)) : std::string();
}

ShownValue ValuePresenter::Show(const HostVariable& variable, const Variant& value) {
    ShownValue shown;
    shown.unit = UnitOf(variable);
    const auto* type = variable.Type();
    const bool numeric = value.IsInteger() || value.IsReal();
    // Texts, and values of a variable without a type, skip the type's rules; only the unit is
    // still worked out.
    if (!type || !type->typeCode || !numeric) {
        shown.text = value.IsString() ? TrimEnd(value.AsString()) : PlainText(value);
        return shown;
    }
    switch (*type->typeCode) {
        case VarTypeCode::TypeEnumerated:
            if (auto text = EntryText(*type, value.ToInteger(), language_)) {
                shown.text = *text;
            } else {
                // The bare number is shown, and the flag tells the caller that it is not one of
                // the entries.
                shown.text = PlainText(value);
                shown.notAnEntry = true;
            }
            return shown;
        case VarTypeCode::TypeBitEnumerated:
            shown.text = BitsText(*type, value.ToInteger(), language_);
            return shown;
        case VarTypeCode::TypeFloat:
        case VarTypeCode::TypeInteger:
        case VarTypeCode::TypeUnsigned: {
            // Without a display format of its own the number is shown with "%G". When FormatValue
            // gives nothing, the plain number is shown and formatRefused is set.
            const std::string format = type->displayFormat.value_or("%G");
            if (auto text = FormatValue(format, value)) {
                shown.text = *text;
            } else {
                shown.text = PlainText(value);
                shown.formatRefused = true;
            }
            return shown;
        }
        default:
            shown.text = PlainText(value);
            return shown;
    }
}

}  // namespace dd::host
