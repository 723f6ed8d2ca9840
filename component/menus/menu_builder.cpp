/*
 * Turns a menu row, which is plain data, into entries of the host's menu object. BuildMenu walks
 * the row's parts in order, lets Holds choose the branch of a conditional part, and hands each
 * entry to EntryWriter, which makes the host item, its reference and its read-only mark.
 * Conditions are tested during the build, so a menu shows the values of that moment until it is
 * built again.
 */
#include "component/menus/menu_builder.h"

#include <algorithm>
#include <string>

#include "component/builder/references.h"
#include "component/menus/menu_tables.h"

namespace dd {
namespace {

bool Compare(const BuildContext& context, const Comparison& test) {
    const Variant value = ReadVariable(context, test.variable);
    return test.relation == Relation::Equal ? Equals(value, test.constant) : GreaterThan(value, test.constant);
}

// Every comparison is made and reads its variable anew, even once the
// outcome is already decided.
bool Holds(const BuildContext& context, const MenuCondition& condition) {
    bool result = false;
    for (const ConditionGroup& group : condition.anyOf) {
        bool any = false;
        for (const Comparison& test : group.anyOf) {
            const bool met = Compare(context, test);
            // The comparison is made before this line, because the || would otherwise skip its
            // read once any is true.
            any = any || met;
        }
        // With the simulation lock's third group, code 412 makes any true and the negated group
        // false; code 0 meets none of the tests and makes it true.
        const bool groupResult = group.negated ? !any : any;
        result = result || groupResult;
    }
    return result;
}

// Fills one menu's new entry list from its row.
class EntryWriter {
public:
    EntryWriter(const BuildContext& context, const MenuRow& row, IMenuItemList& entries)
        : context_(context), row_(row), entries_(entries) {}

    void Write(const MenuEntry& entry) {
        if (entry.target != EntryTarget::NumberedItems) {
            Add(entry, entry.name);
            return;
        }
        for (std::int32_t i = 0; i < entry.count; ++i) {
            // The number is added to the name: number 0 and count 3 give the endings 0, 1 and 2.
            Add(entry, std::string(entry.name) + std::to_string(entry.number + i));
        }
    }

private:
    // A new entry, then its reference; a reference that did not resolve
    // leaves the entry without one.
    void Add(const MenuEntry& entry, std::string_view name) {
        auto item = context_.classes().NewMenuItem();
        Need(item, "new MenuItem");
        if (auto reference = ReferenceOf(entry, name)) item->SetReference(std::move(reference));
        if (entry.readOnly || MarkedByRow(entry, name)) item->SetQualifier(kQualifierReadOnly, true);
        entries_.Add(std::move(item), 0, 0);
    }

    Ref<IItemId> ReferenceOf(const MenuEntry& entry, std::string_view name) const {
        switch (entry.target) {
            case EntryTarget::ArrayElement:
                return ResolveElement(context_, entry.name, Variant(entry.number), entry.site);
            case EntryTarget::CollectionMember:
                return ResolveMember(context_, entry.name, entry.member);
            case EntryTarget::Item:
            case EntryTarget::NumberedItems:
                break;
        }
        return MakeItemId(context_, name, entry.kind);
    }

    bool MarkedByRow(const MenuEntry& entry, std::string_view name) const {
        switch (row_.readOnly) {
            case ReadOnlyMarks::EntriesOwn:
                return false;
            case ReadOnlyMarks::All:
                return true;
            case ReadOnlyMarks::Listed:
                // Array elements and collection members are never matched, as their name is that
                // of the array or collection. Numbered items are matched by the full name with its
                // number.
                return (entry.target == EntryTarget::Item || entry.target == EntryTarget::NumberedItems) &&
                       std::find(row_.readOnlyNames.begin(), row_.readOnlyNames.end(), name) !=
                           row_.readOnlyNames.end();
        }
        return false;
    }

    const BuildContext& context_;
    const MenuRow& row_;
    IMenuItemList& entries_;
};

}  // namespace

const MenuRow* FindMenuRow(std::string_view name) {
    for (const MenuRow* row : AllMenuRows()) {
        if (row->name == name) return row;
    }
    return nullptr;
}

void BuildMenu(const BuildContext& context, const MenuRow& row, IMenu& menu) {
    if (row.label != nullptr) menu.SetLabel(row.label);
    auto list = context.classes().NewMenuItemList();
    IMenuItemList& entries = Need(list, "new MenuItemList");
    // The menu gets the list before it is filled; entries refers to the same list, so later
    // additions reach the menu.
    menu.SetEntries(list);
    EntryWriter writer(context, row, entries);
    for (const MenuPart& part : row.parts) {
        if (part.condition == nullptr) {
            writer.Write(part.entry);
            continue;
        }
        // Tested once per part, so two parts with the same condition read its variables twice.
        const bool holds = Holds(context, *part.condition);
        for (const MenuEntry& entry : holds ? part.whenHolds : part.whenNot) writer.Write(entry);
    }
}

}  // namespace dd
