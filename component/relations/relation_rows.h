#pragma once

// Refresh relations, unit relations, arrays and collections as data. Each
// builder reads one row and writes the host object in a fixed order; element
// and member order is the order of the description, never sorted.

#include <cstdint>
#include <span>
#include <string_view>

#include "model/item_model.h"

namespace dd {

// Once one of the triggers changed in the device, the host reads the
// refreshed variables again. Both lists may name a variable twice.
struct RefreshRow {
    std::string_view name;
    std::span<const std::string_view> triggers;
    std::span<const std::string_view> refreshed;
};

// The current value of the unit variable is the unit of every listed
// variable.
struct UnitRow {
    std::string_view name;
    std::string_view unitVariable;
    std::span<const std::string_view> variables;
};

// An element of an item array: element number to item.
struct ArrayElementRow {
    std::int32_t index;
    std::string_view reference;
    ItemKind kind = ItemKind::Variable;
    std::string_view description = "";
    std::string_view help = "";
};

// Arrays and collections without a label never write one; no label of the
// description is the empty text.
inline constexpr std::string_view kNoLabel{};

struct ArrayRow {
    std::string_view name;
    std::string_view label;  // empty: none written
    std::span<const ArrayElementRow> elements;
};

// A member of a collection: member name to item.
struct CollectionMemberRow {
    std::string_view name;
    std::string_view reference;
    ItemKind kind = ItemKind::Variable;
    std::string_view description = "";
};

struct CollectionRow {
    std::string_view name;
    std::string_view label;  // empty: none written
    std::span<const CollectionMemberRow> members;
};

// The tables, in catalogue order.
std::span<const RefreshRow> RefreshRows();
std::span<const UnitRow> UnitRows();
std::span<const ArrayRow> ArrayRows();
std::span<const CollectionRow> CollectionRows();

// The device's parameter-index tables: parameter index to the variable that
// holds the value, and to the variable that holds its unit.
std::span<const ArrayElementRow> ParameterValueElements();
std::span<const ArrayElementRow> ParameterUnitElements();

}  // namespace dd
