#pragma once

// One menu of the description as data: its label, its ordered parts (plain
// entries, or a condition with the entries of each branch) and the entries
// it shows read-only. The menu builder reads a row and fills the host's menu
// object; nothing here tests a menu's name.

#include <cstdint>
#include <span>
#include <string_view>

#include "component/builder/references.h"
#include "model/item_model.h"

namespace dd {

enum class EntryTarget : std::uint8_t {
    Item,              // a variable, menu or method named directly
    ArrayElement,      // element `number` of the item array `name`
    CollectionMember,  // member `member` of the collection `name`, which must exist
    NumberedItems,     // `count` items named `name` followed by number, number+1, ...
};

struct MenuEntry {
    EntryTarget target = EntryTarget::Item;
    ItemKind kind = ItemKind::Variable;  // of the item(s) named directly
    std::string_view name{};
    std::int32_t number = 0;
    std::int32_t count = 0;
    std::string_view member{};
    SourcePosition site{};  // where an array element is written, for its diagnostic
    bool readOnly = false;
};

constexpr MenuEntry Var(std::string_view name) { return {EntryTarget::Item, ItemKind::Variable, name}; }
constexpr MenuEntry Submenu(std::string_view name) { return {EntryTarget::Item, ItemKind::Menu, name}; }
constexpr MenuEntry Method(std::string_view name) { return {EntryTarget::Item, ItemKind::Method, name}; }
constexpr MenuEntry Element(std::string_view array, std::int32_t number, SourcePosition site) {
    return {EntryTarget::ArrayElement, ItemKind::Array, array, number, 0, {}, site};
}
constexpr MenuEntry Member(std::string_view collection, std::string_view member) {
    return {EntryTarget::CollectionMember, ItemKind::Collection, collection, 0, 0, member};
}
// The variables prefix0 .. prefix(count-1), as entries of their own.
constexpr MenuEntry NumberedVars(std::string_view prefix, std::int32_t count) {
    return {EntryTarget::NumberedItems, ItemKind::Variable, prefix, 0, count};
}
constexpr MenuEntry ReadOnly(MenuEntry entry) {
    entry.readOnly = true;
    return entry;
}

// A condition reads each of its variables afresh through the kernel. Its
// groups are joined with "or"; a group is the "or" of its comparisons,
// negated where marked. Every comparison is made, in the written order.
enum class Relation : std::uint8_t { Equal, Greater };

struct Comparison {
    std::string_view variable;
    Relation relation;
    double constant;
};

struct ConditionGroup {
    std::span<const Comparison> anyOf;
    bool negated = false;
};

struct MenuCondition {
    std::string_view name;  // for people reading the tables and tools
    std::span<const ConditionGroup> anyOf;
};

// A plain entry, or a condition with the entries added when it holds and
// those added when it does not.
struct MenuPart {
    constexpr MenuPart(MenuEntry plain) : entry(plain) {}
    constexpr MenuPart(const MenuCondition& test, std::span<const MenuEntry> holds,
                       std::span<const MenuEntry> otherwise = {})
        : condition(&test), whenHolds(holds), whenNot(otherwise) {}

    MenuEntry entry{};
    const MenuCondition* condition = nullptr;
    std::span<const MenuEntry> whenHolds{};
    std::span<const MenuEntry> whenNot{};
};

// Read-only marks a menu gives beyond those of its entries: none, all of
// them (the offline service levels), or the entries of the listed names (the
// offline copies of the matrix groups and the upload list).
enum class ReadOnlyMarks : std::uint8_t { EntriesOwn, All, Listed };

struct MenuRow {
    std::string_view name;
    const char* label;  // nullptr: the menu has none and the host's stays
    std::span<const MenuPart> parts;
    ReadOnlyMarks readOnly = ReadOnlyMarks::EntriesOwn;
    std::span<const std::string_view> readOnlyNames{};
};

}  // namespace dd
