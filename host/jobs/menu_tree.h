#pragma once

// A menu and everything under it, as the component builds it under the
// host's current values: submenus expanded, each variable with its
// attributes and validity, each method with its label. A menu that
// already lies on the path from the root is not opened a second time.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/host_objects.h"

namespace dd::host {

class ReferenceHost;

struct MenuNode {
    enum class Kind { Menu, Variable, Method, OtherItem, NoReference, OpenAbove };

    Kind kind = Kind::Menu;
    std::string name;                        // empty for NoReference
    ItemKind itemKind = ItemKind::Menu;      // as the entry names it
    std::optional<std::string> label;        // the multilingual label, when the item has one
    bool readOnly = false;                   // the entry's read-only qualifier
    bool valid = true;                       // variables: their validity now
    std::shared_ptr<HostVariable> variable;  // variables: the computed object; null when it could not be built
    std::string problem;                     // variables: why the description could not build it now
    std::vector<MenuNode> children;          // menus: their entries
};

MenuNode BuildMenuTree(ReferenceHost& host, const std::string& root);

// The variables of the tree in the order they appear, each once; with
// `validOnly` those that are valid now.
std::vector<std::string> TreeVariables(const MenuNode& root, bool validOnly);

// The label as a person reads it in `language`: the language's segment, the
// default text or the English one (see TextInLanguage), without the blanks
// that pad it at the end; the item's name where that leaves nothing.
std::string LabelIn(const std::optional<std::string>& label, std::string_view language, const std::string& name);

// The text without blanks at its end.
std::string TrimEnd(std::string_view text);

}  // namespace dd::host
