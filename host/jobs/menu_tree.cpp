/*
 * Expands a menu recursively into a tree of nodes computed under the host's current values, and
 * offers helpers that read the finished tree and its labels. Menu and Entry call each other: Menu
 * asks the host for the entries, Entry turns each into a node by its kind and goes back to Menu
 * for a submenu. They share the stack of menu names now open, which ends the recursion when a menu
 * leads back to itself.
 */
#include "host/jobs/menu_tree.h"

#include <algorithm>
#include <set>

#include "host/core/reference_host.h"
#include "host/jobs/multilingual_text.h"
#include "model/host_error.h"

namespace dd::host {
namespace {

class TreeBuilder {
public:
    explicit TreeBuilder(ReferenceHost& host) : host_(host) {}

    MenuNode Menu(const std::string& name, bool readOnly) {
        MenuNode node;
        node.kind = MenuNode::Kind::Menu;
        node.name = name;
        node.itemKind = ItemKind::Menu;
        node.readOnly = readOnly;
        // Only menus still open above this one count, so a menu used by two siblings is expanded
        // under both. With A holding B and B holding A, the inner A becomes a childless OpenAbove
        // node without a label.
        if (std::find(path_.begin(), path_.end(), name) != path_.end()) {
            node.kind = MenuNode::Kind::OpenAbove;
            return node;
        }
        const auto menu = host_.ComputeMenu(name);
        node.label = menu->label;
        path_.push_back(name);
        if (menu->entries) {
            for (const auto& entry : static_cast<const HostMenuItemList&>(*menu->entries).entries) {
                const auto& item = static_cast<const HostMenuItem&>(*entry);
                // An entry without the qualifier counts as writable. The flag belongs to that
                // entry alone: a read-only submenu does not pass it down to its children.
                const auto qualifier = item.qualifiers.find(kQualifierReadOnly);
                node.children.push_back(Entry(item.reference, qualifier != item.qualifiers.end() && qualifier->second));
            }
        }
        path_.pop_back();
        return node;
    }

private:
    MenuNode Entry(const Ref<IItemId>& reference, bool readOnly) {
        MenuNode node;
        node.readOnly = readOnly;
        if (!reference) {
            node.kind = MenuNode::Kind::NoReference;
            return node;
        }
        node.name = reference->Name();
        node.itemKind = reference->Kind();
        switch (reference->Kind()) {
            case ItemKind::Menu:
                return Menu(node.name, readOnly);
            case ItemKind::Variable:
                node.kind = MenuNode::Kind::Variable;
                // A value the description cannot compute from (a text where
                // it needs a number) spoils this variable, not the tree.
                try {
                    node.valid = host_.ComputeVariableValidity(node.name);
                    node.variable = host_.ComputeVariable(node.name);
                    node.label = node.variable->label;
                } catch (const HostError& error) {
                    // If the validity computation itself failed, valid keeps its default true, so
                    // TreeVariables still lists this variable with validOnly set; the filled
                    // problem text tells it apart.
                    node.variable = nullptr;
                    node.problem = error.what();
                }
                return node;
            case ItemKind::Method:
                node.kind = MenuNode::Kind::Method;
                node.label = host_.ComputeMethod(node.name)->label;
                return node;
            default:
                node.kind = MenuNode::Kind::OtherItem;
                return node;
        }
    }

    ReferenceHost& host_;
    std::vector<std::string> path_;
};

void CollectVariables(const MenuNode& node, bool validOnly, std::set<std::string>& seen,
                      std::vector<std::string>& names) {
    // The insert comes last on purpose: an occurrence passed over as invalid is not marked as
    // seen, so a later valid one of the same name is still listed.
    if (node.kind == MenuNode::Kind::Variable && (node.valid || !validOnly) && seen.insert(node.name).second) {
        names.push_back(node.name);
    }
    for (const auto& child : node.children) CollectVariables(child, validOnly, seen, names);
}

}  // namespace

MenuNode BuildMenuTree(ReferenceHost& host, const std::string& root) { return TreeBuilder(host).Menu(root, false); }

std::vector<std::string> TreeVariables(const MenuNode& root, bool validOnly) {
    std::set<std::string> seen;
    std::vector<std::string> names;
    CollectVariables(root, validOnly, seen, names);
    return names;
}

std::string TrimEnd(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    // Only spaces are cut, not tabs or line ends; text that is empty or all spaces gives the empty
    // string.
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string LabelIn(const std::optional<std::string>& label, std::string_view language, const std::string& name) {
    const std::string text = label ? TrimEnd(TextInLanguage(*label, language)) : std::string();
    return text.empty() ? name : text;
}

}  // namespace dd::host
