#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dd {

// Dispatch table of one kind: exact, case-sensitive match of the whole name
// against the catalogue names of that kind. The catalogue order is kept by
// the catalogue itself; the hash map only makes the cost of a lookup
// independent of a name's position in it.
template <class Row>
class NameIndex {
public:
    struct Match {
        bool found = false;
        const Row* row = nullptr;  // null while the item has no builder content
    };

    template <class Names, class Finder>
    NameIndex(const Names& names, Finder find) {
        for (const auto& entry : names) {
            const std::string_view name = NameOf(entry);
            rows_.emplace(name, find(name));
        }
    }

    Match Find(const std::string& name) const {
        const auto it = rows_.find(std::string_view(name));
        if (it == rows_.end()) return {};
        return {true, it->second};
    }

private:
    static std::string_view NameOf(std::string_view name) { return name; }
    template <class Entry>
    static std::string_view NameOf(const Entry& entry) {
        return entry.name;
    }

    std::unordered_map<std::string_view, const Row*> rows_;
};

}  // namespace dd
