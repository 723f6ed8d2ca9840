/*
 * Fills a variable type with its enumeration entries, first setting the largest value and then
 * adding copied entries before own ones. The rule in the spec decides which of the two lists take
 * part, and for one rule the last own entry also depends on the online state.
 */
#include <algorithm>
#include <string>

#include "variables/attribute_steps.h"
#include "variables/conditions.h"
#include "variables/rules.h"

namespace dd {
namespace {

bool CopiesFromTable(EnumRule rule) { return rule == EnumRule::Copied || rule == EnumRule::FirstCopiedThenOwn; }

// FirstCopiedThenOwn satisfies this test and CopiesFromTable, so both lists are used.
bool HasOwnEntries(EnumRule rule) { return rule != EnumRule::Copied; }

// The largest value among all entries the description lists, written ahead
// of the entries (not the value of the last one).
std::int32_t LargestValue(const EnumSpec& spec) {
    std::int32_t largest = 0;
    // Lets the first value replace the initial 0: -5 and -2 give -2, while no values give 0.
    bool any = false;
    const auto consider = [&](std::int32_t value) {
        largest = any ? std::max(largest, value) : value;
        any = true;
    };
    if (CopiesFromTable(spec.rule)) {
        for (const std::int32_t value : spec.copiedValues) consider(value);
    }
    if (HasOwnEntries(spec.rule)) {
        for (const EnumEntry& entry : spec.entries) consider(entry.value);
    }
    return largest;
}

const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

void AddEntry(const BuildContext& context, IVarType& type, std::int32_t value, const char* description,
              const char* help) {
    auto entry = context.classes().NewEnumValue();
    Need(entry, "new EnumValue");
    entry->SetValue(value);
    entry->SetDescription(TextOrEmpty(description));
    entry->SetHelp(TextOrEmpty(help));
    type.AddEnumValue(value, entry);
}

void AddCopiedEntry(const BuildContext& context, IVarType& type, std::string_view table, std::int32_t value) {
    auto entry = context.classes().NewEnumValue();
    Need(entry, "new EnumValue");
    entry->SetValue(value);
    // The text is looked up by table and value through the context, since copiedValues holds
    // numbers only.
    entry->SetDescription(CopiedDescription(context, table, value));
    entry->SetHelp("");
    type.AddEnumValue(value, entry);
}

}  // namespace

bool OnlineEntryOffered(const BuildContext& context) { return ValueEquals(context, kIsOnline, 1); }

void WriteEnumeration(const BuildContext& context, const EnumSpec& spec, IVarType& type) {
    // Counts the online-only entry even when it is not added below, so the maximum does not vary
    // with the connection.
    type.SetMaxEnumValue(LargestValue(spec));
    if (CopiesFromTable(spec.rule)) {
        for (const std::int32_t value : spec.copiedValues) AddCopiedEntry(context, type, spec.copiedFrom, value);
    }
    if (!HasOwnEntries(spec.rule)) return;
    // Under OwnAddedWhenOnline the last entry is held back: with four entries, indexes 0 to 2 are
    // added unconditionally and index 3 only when online. The order of spec.entries therefore
    // matters. The empty check stops size() - 1 from wrapping around.
    const std::size_t always = spec.rule == EnumRule::OwnAddedWhenOnline && !spec.entries.empty()
                                   ? spec.entries.size() - 1
                                   : spec.entries.size();
    for (std::size_t i = 0; i < always; ++i) {
        const EnumEntry& entry = spec.entries[i];
        AddEntry(context, type, entry.value, entry.description, entry.help);
    }
    if (always < spec.entries.size() && OnlineEntryOffered(context)) {
        const EnumEntry& entry = spec.entries.back();
        AddEntry(context, type, entry.value, entry.description, entry.help);
    }
}

}  // namespace dd
