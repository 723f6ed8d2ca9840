/*
 * Turns host values into what a person sees of a running device. Two functions collect variable
 * names from menus computed at each call, a third adds the variables their units come from, and
 * the last two render named variables from the host's stored values. No function here sends
 * anything to the device, so values must be read into the host beforehand for the output to be
 * current.
 */
#include "host/jobs/device_observation.h"

#include <algorithm>

#include "host/core/description_names.h"
#include "host/core/reference_host.h"
#include "host/jobs/menu_tree.h"
#include "host/jobs/multilingual_text.h"
#include "host/jobs/value_text.h"

namespace dd::host {
namespace {

using names::kDiagnosisMenu;
// The order here is the order in which the errors follow the menu's variables.
constexpr const char* kErrors[] = {names::kActualError, names::kLastError};
constexpr const char* kNoError = "no error";

std::string Joined(const std::vector<StatusBit>& bits) {
    std::string text;
    for (const auto& bit : bits) text += (text.empty() ? "" : "; ") + bit.text;
    return text;
}

}  // namespace

std::vector<std::string> ObservedVariables(ReferenceHost& host) {
    return TreeVariables(BuildMenuTree(host, StandardMenu(host, StandardMenuPlace::Trend)), false);
}

std::vector<std::string> StatusVariables(ReferenceHost& host) {
    auto names = TreeVariables(BuildMenuTree(host, kDiagnosisMenu), false);
    for (const char* error : kErrors) {
        // A description need not define both errors; only a name found as a variable is passed on,
        // since later steps compute a variable for each name.
        if (host.model()->items->Find(error, ItemKind::Variable)) names.push_back(error);
    }
    return names;
}

std::vector<std::string> WithUnitVariables(ReferenceHost& host, const std::vector<std::string>& variables) {
    ValuePresenter presenter(host, "en");
    std::vector<std::string> wanted = variables;
    for (const auto& name : variables) {
        const auto unit = presenter.UnitVariableOf(name);
        // The search runs over the growing result, so a unit shared by several variables is added
        // once, and one the caller already listed is not repeated.
        if (unit && std::find(wanted.begin(), wanted.end(), *unit) == wanted.end()) wanted.push_back(*unit);
    }
    return wanted;
}

std::vector<ObservedValue> ObservedValues(ReferenceHost& host, const std::vector<std::string>& variables,
                                          const std::string& language) {
    ValuePresenter presenter(host, language);
    std::vector<ObservedValue> values;
    for (const auto& name : variables) {
        const auto variable = host.ComputeVariable(name);
        const Variant value = host.values().Get(name);
        auto shown = presenter.Show(*variable, value);
        values.push_back(
            {name, LabelIn(variable->label, language, name), value, TrimEnd(shown.text), std::move(shown.unit)});
        // A format with a width pads on the left: 1.5 under "9.3f" prints as four spaces and
        // "1.500", of which "1.500" is kept. Text of spaces alone becomes empty.
        const auto first = values.back().text.find_first_not_of(' ');
        values.back().text.erase(0, first == std::string::npos ? values.back().text.size() : first);
    }
    return values;
}

std::vector<StatusItem> DescribeStatus(ReferenceHost& host, const std::vector<std::string>& variables,
                                       const std::string& language) {
    std::vector<StatusItem> items;
    for (const auto& name : variables) {
        const auto variable = host.ComputeVariable(name);
        StatusItem item;
        item.variable = name;
        item.label = LabelIn(variable->label, language, name);
        item.value = host.values().Get(name).ToInteger();
        const HostVarType* type = variable->Type();
        if (type && type->typeCode == VarTypeCode::TypeBitEnumerated) {
            // The mask is 64 bits wide so that shifting past bit 31 ends the loop instead of
            // overflowing. For value 5 it visits 1, 2 and 4, keeps 1 and 4, and stops at 8.
            for (std::int64_t bit = 1; bit <= 0x80000000LL && bit <= item.value; bit <<= 1) {
                if ((item.value & bit) == 0) continue;
                std::string text;
                for (const auto& [value, entry] : type->bits) {
                    // Entries match by mask value, not by bit position, and the first one with a
                    // description object decides.
                    if (value != bit || !entry) continue;
                    text = TrimEnd(TextInLanguage(static_cast<const HostBitEnumValue&>(*entry).description, language));
                    break;
                }
                // A set bit is listed even without a description, so an undocumented condition
                // still shows; the fallback carries the mask, "bit 4" for the third bit.
                item.bits.push_back({bit, text.empty() ? "bit " + std::to_string(bit) : text});
            }
            item.clear = item.bits.empty();
            item.text = item.clear ? kNoError : Joined(item.bits);
        } else {
            item.clear = item.value == 0;
            // Other types are taken as a single code. With no entry text the number itself is
            // shown, so an unlisted code 17 reads "17"; code 0 gives the fixed text even if the
            // type has an entry for it.
            const auto entry = type ? EntryText(*type, item.value, language) : std::nullopt;
            item.text = item.clear ? kNoError : (entry && !entry->empty() ? *entry : std::to_string(item.value));
        }
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace dd::host
