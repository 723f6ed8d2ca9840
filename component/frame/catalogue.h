/*
 * Declares the lists of item names that the data model walks twice, to register items and to index
 * their rows; names are non-owning views, so their text must outlive them.
 */
#pragma once

#include <span>
#include <string_view>

#include "model/item_model.h"

namespace dd {

// Carries the kind beside the name because refresh and unit relations share one list.
struct CatalogueEntry {
    std::string_view name;
    ItemKind kind;
};

std::span<const std::string_view> VariableNames();
std::span<const std::string_view> CommandNames();
std::span<const std::string_view> MenuNames();
std::span<const std::string_view> MethodNames();
// Refresh and unit relations in one registration sequence.
std::span<const CatalogueEntry> RelationEntries();
std::span<const std::string_view> ArrayNames();
std::span<const std::string_view> CollectionNames();

}  // namespace dd
