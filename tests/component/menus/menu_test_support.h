#pragma once

// What a built menu holds, in a form tests can compare, and hosts whose
// arrays and collections hold exactly what a test needs.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/core/reference_host.h"
#include "model/host_error.h"

namespace dd::menus_test {

using host::HostMenu;
using host::HostMenuItem;
using host::HostMenuItemList;
using host::ReferenceHost;

struct Entry {
    std::string name;  // empty when the entry has no reference
    ItemKind kind = ItemKind::Variable;
    bool readOnly = false;

    friend bool operator==(const Entry&, const Entry&) = default;
};

inline std::vector<Entry> EntriesOf(const HostMenu& menu) {
    std::vector<Entry> entries;
    if (!menu.entries) return entries;
    for (const auto& object : static_cast<const HostMenuItemList&>(*menu.entries).entries) {
        const auto& item = static_cast<const HostMenuItem&>(*object);
        Entry entry;
        if (item.reference) {
            entry.name = item.reference->Name();
            entry.kind = item.reference->Kind();
        }
        const auto qualifier = item.qualifiers.find(kQualifierReadOnly);
        entry.readOnly = qualifier != item.qualifiers.end() && qualifier->second;
        entries.push_back(entry);
    }
    return entries;
}

inline std::vector<std::string> NamesOf(const std::vector<Entry>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.name);
    return names;
}

inline std::vector<std::string> ReadOnlyNamesOf(const std::vector<Entry>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        if (entry.readOnly) names.push_back(entry.name);
    }
    return names;
}

inline bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// hart_var as the host holds it: element 0 shows `variable`, or is missing
// when `variable` is empty. Other elements stay as the component built them.
inline void SetHartVarElement0(ReferenceHost& host, const std::string& variable) {
    auto id = variable.empty() ? nullptr : host.MakeId(variable, ItemKind::Variable);
    host.AlterArray("hart_var", [id](host::HostArray& array) {
        auto& elements = static_cast<host::HostArrayElementList&>(*array.elements).elements;
        std::erase_if(elements, [](const auto& element) { return element->Index() == 0; });
        if (!id) return;
        auto element = std::make_shared<host::HostArrayElement>(nullptr);
        element->index = 0;
        element->reference = id;
        elements.insert(elements.begin(), element);
    });
}

// DTMData as the host holds it: exactly these members, each showing a
// variable.
inline void SetDtmDataMembers(ReferenceHost& host, const std::map<std::string, std::string>& members) {
    std::vector<std::pair<std::string, Ref<IItemId>>> wanted;
    for (const auto& [member, variable] : members)
        wanted.emplace_back(member, host.MakeId(variable, ItemKind::Variable));
    host.AlterCollection("DTMData", [wanted](host::HostCollection& collection) {
        auto& list = static_cast<host::HostCollectionMemberList&>(*collection.members).members;
        list.clear();
        for (const auto& [member, id] : wanted) {
            auto entry = std::make_shared<host::HostCollectionMember>(nullptr);
            entry->memberName = member;
            entry->reference = id;
            list.push_back(entry);
        }
    });
}

// A host with the catalogue registered; arrays and collections hold what
// the component builds.
class MenuHost {
public:
    MenuHost() { host.RegisterCatalogue(); }
    std::vector<Entry> Build(const std::string& name) { return EntriesOf(*host.ComputeMenu(name)); }

    ReferenceHost host;
};

}  // namespace dd::menus_test
