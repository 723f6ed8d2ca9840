/*
 * Turns the static menu rows into menu objects. BuildMenu sets the label, attaches a new entry
 * list and walks the row's parts in order; a conditional part is judged against variables read
 * through the context, and one of its two entry lists is written. EntryWriter makes each entry,
 * gives it its reference and read-only mark, and adds it to the list. AllMenuRows gathers the four
 * row tables once, and FindMenuRow searches the result.
 */
#include "menus/menu_builder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frame/references.h"
#include "menus/menu_tables.h"

namespace dd {
namespace {

bool Compare(const BuildContext& context, const Comparison& test) {
    const Variant value = ReadVariable(context, test.variable);
    return test.relation == Relation::Equal ? Equals(value, test.constant) : GreaterThan(value, test.constant);
}

// Every comparison is made and reads its variable anew, even once the
// outcome is already decided.
bool Holds(const BuildContext& context, const MenuCondition& condition) {
    // Groups are joined by "or", and so are the comparisons within one; a negated group holds when
    // none of its comparisons is met. An empty condition gives false, an empty negated group true.
    bool result = false;
    for (const ConditionGroup& group : condition.anyOf) {
        bool any = false;
        for (const Comparison& test : group.anyOf) {
            // Kept in its own variable, because `any || Compare(...)` would skip the read once
            // `any` is true.
            const bool met = Compare(context, test);
            any = any || met;
        }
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
        switch (entry.target) {
            case EntryTarget::Item:
                AddItem(entry.name, entry.kind, entry.readOnly);
                break;
            case EntryTarget::NumberedItems:
                for (std::int32_t i = 0; i < entry.count; ++i) {
                    // With number 3 and count 2, the name is followed by 3, then by 4. Read-only
                    // names are matched against this full name, number included.
                    const std::string name = std::string(entry.name) + std::to_string(entry.number + i);
                    AddItem(name, entry.kind, entry.readOnly);
                }
                break;
            case EntryTarget::ArrayElement:
                AddResolved(ResolveElement(context_, entry.name, Variant(entry.number), entry.site), entry.readOnly);
                break;
            case EntryTarget::CollectionMember:
                AddResolved(ResolveMember(context_, entry.name, entry.member), entry.readOnly);
                break;
        }
    }

private:
    void AddItem(std::string_view name, ItemKind kind, bool readOnly) {
        auto item = NewEntry();
        item->SetReference(MakeItemId(context_, name, kind));
        Finish(std::move(item), readOnly || Listed(name));
    }

    // A reference that did not resolve leaves the entry without one.
    void AddResolved(Ref<IItemId> reference, bool readOnly) {
        auto item = NewEntry();
        if (reference) item->SetReference(std::move(reference));
        // Resolved entries do not consult the row's list of read-only names; only their own flag
        // or All marks them.
        Finish(std::move(item), readOnly);
    }

    Ref<IMenuItem> NewEntry() const {
        auto item = context_.classes().NewMenuItem();
        Need(item, "new MenuItem");
        return item;
    }

    void Finish(Ref<IMenuItem> item, bool readOnly) {
        if (readOnly || row_.readOnly == ReadOnlyMarks::All) item->SetQualifier(kQualifierReadOnly, true);
        entries_.Add(std::move(item), 0, 0);
    }

    bool Listed(std::string_view name) const {
        return row_.readOnly == ReadOnlyMarks::Listed &&
               std::find(row_.readOnlyNames.begin(), row_.readOnlyNames.end(), name) != row_.readOnlyNames.end();
    }

    const BuildContext& context_;
    const MenuRow& row_;
    IMenuItemList& entries_;
};

std::vector<const MenuRow*> CollectRows() {
    std::vector<const MenuRow*> rows;
    for (const auto table : {MatrixMenuRows(), ServiceMenuRows(), UploadMenuRows(), TopMenuRows()}) {
        // The pointers outlive this call in a static vector, so the tables must last as long as
        // the program uses them.
        for (const MenuRow& row : table) rows.push_back(&row);
    }
    return rows;
}

}  // namespace

std::span<const MenuRow* const> AllMenuRows() {
    static const std::vector<const MenuRow*> rows = CollectRows();
    return rows;
}

const MenuRow* FindMenuRow(std::string_view name) {
    for (const MenuRow* row : AllMenuRows()) {
        // When two tables share a name, the first in CollectRows order wins.
        if (row->name == name) return row;
    }
    return nullptr;
}

void BuildMenu(const BuildContext& context, const MenuRow& row, IMenu& menu) {
    if (row.label != nullptr) menu.SetLabel(row.label);
    auto list = context.classes().NewMenuItemList();
    IMenuItemList& entries = Need(list, "new MenuItemList");
    menu.SetEntries(list);
    EntryWriter writer(context, row, entries);
    for (const MenuPart& part : row.parts) {
        if (part.condition == nullptr) {
            writer.Write(part.entry);
            continue;
        }
        // Judged once per part, when its turn comes, after the entries of earlier parts are
        // written.
        const bool holds = Holds(context, *part.condition);
        for (const MenuEntry& entry : holds ? part.whenHolds : part.whenNot) writer.Write(entry);
    }
}

}  // namespace dd
