/*
 * Interfaces for filling a menu: each entry gets its reference and qualifiers, is added to a list,
 * and the list is set on the menu.
 */
#pragma once

#include <cstdint>
#include <string>

#include "model/item_model.h"

namespace dd {

// An index for SetQualifier, not a mask, so it cannot be combined with others by OR.
inline constexpr std::int32_t kQualifierReadOnly = 1;

class IMenuItem : public IHostObject {
public:
    virtual void SetReference(Ref<IItemId> reference) = 0;
    virtual void SetQualifier(std::int32_t index, bool value) = 0;
};

class IMenuItemList : public IHostObject {
public:
    virtual void Add(Ref<IMenuItem> entry, std::int32_t a, std::int32_t b) = 0;
};

class IMenu : public IItemObject {
public:
    virtual void SetLabel(const std::string& text) = 0;
    virtual void SetEntries(Ref<IMenuItemList> entries) = 0;
    virtual Ref<IMenuItemList> Entries() const = 0;
};

}  // namespace dd
