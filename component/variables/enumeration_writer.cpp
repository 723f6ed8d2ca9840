/*
 * Writes an enumeration description into a variable type as EnumValue objects. WriteEnumeration
 * sets the maximum first, then adds the table-copied values, then the description's own entries.
 * CopiesFromTable and HasOwnEntries decide which sources apply, and LargestValue uses the same two
 * tests, so the maximum is taken over the same lists. Under OwnAddedWhenOnline the last entry
 * depends on the online state.
 */
#include <algorithm>
#include <string>

#include "component/variables/attribute_steps.h"
#include "component/variables/conditions.h"
#include "component/variables/rules.h"

namespace dd {
namespace {

bool CopiesFromTable(EnumRule rule) { return rule == EnumRule::Copied || rule == EnumRule::FirstCopiedThenOwn; }

bool HasOwnEntries(EnumRule rule) { return rule != EnumRule::Copied; }

// The largest value among all entries the description lists, written ahead
// of the entries (not the value of the last one).
std::int32_t LargestValue(const Enumeration& enumeration) {
    std::int32_t largest = 0;
    bool any = false;
    // The first value replaces the initial 0, so -5 and -2 yield -2 rather than 0. Without values
    // the result stays 0.
    const auto consider = [&](std::int32_t value) {
        largest = any ? std::max(largest, value) : value;
        any = true;
    };
    if (CopiesFromTable(enumeration.rule)) {
        for (const std::int32_t value : enumeration.copiedValues) consider(value);
    }
    if (HasOwnEntries(enumeration.rule)) {
        for (const EnumEntry& entry : enumeration.entries) consider(entry.value);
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
    entry->SetDescription(CopiedDescription(context, table, value));
    entry->SetHelp("");
    type.AddEnumValue(value, entry);
}

}  // namespace

bool OnlineEntryOffered(const BuildContext& context) { return ValueEquals(context, kIsOnline, 1); }

void WriteEnumeration(const BuildContext& context, const Enumeration& enumeration, IVarType& type) {
    // The maximum includes the online-only last entry even when it isn't added below.
    type.SetMaxEnumValue(LargestValue(enumeration));
    if (CopiesFromTable(enumeration.rule)) {
        for (const std::int32_t value : enumeration.copiedValues)
            AddCopiedEntry(context, type, enumeration.copiedFrom, value);
    }
    if (!HasOwnEntries(enumeration.rule)) return;
    // With three entries under OwnAddedWhenOnline this is 2, and index 2 waits for the online
    // check. The empty test keeps size() - 1 from wrapping around.
    const std::size_t always = enumeration.rule == EnumRule::OwnAddedWhenOnline && !enumeration.entries.empty()
                                   ? enumeration.entries.size() - 1
                                   : enumeration.entries.size();
    for (std::size_t i = 0; i < always; ++i) {
        const EnumEntry& entry = enumeration.entries[i];
        AddEntry(context, type, entry.value, entry.description, entry.help);
    }
    // The size comparison comes first, so other rules never query the online state here.
    if (always < enumeration.entries.size() && OnlineEntryOffered(context)) {
        const EnumEntry& entry = enumeration.entries.back();
        AddEntry(context, type, entry.value, entry.description, entry.help);
    }
}

}  // namespace dd
