#include "tools/ddhost/app/device_views.h"

#include <algorithm>
#include <cctype>

#include "host/core/description_names.h"
#include "host/jobs/menu_tree.h"
#include "host/jobs/phrase.h"

namespace dd::ddhost::app {
namespace {

using host::MenuNode;

// The two-letter tags of the language segments of a text ("|de|").
void CollectLanguages(const std::string& text, std::set<std::string>& languages) {
    for (std::size_t at = text.find('|'); at != std::string::npos && at + 3 < text.size();
         at = text.find('|', at + 1)) {
        if (text[at + 3] == '|' && std::islower(static_cast<unsigned char>(text[at + 1])) &&
            std::islower(static_cast<unsigned char>(text[at + 2]))) {
            languages.insert(text.substr(at + 1, 2));
        }
    }
}

void CollectTreeLanguages(const MenuNode& node, std::set<std::string>& languages) {
    if (node.label) CollectLanguages(*node.label, languages);
    for (const auto& child : node.children) CollectTreeLanguages(child, languages);
}

void CollectMethods(const MenuNode& node, std::set<std::string>& methods) {
    if (node.kind == MenuNode::Kind::Method) methods.insert(node.name);
    for (const auto& child : node.children) CollectMethods(child, methods);
}

bool StartsWith(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

bool HasMethod(const MenuNode& node, const std::string& method) {
    if (node.kind == MenuNode::Kind::Method && node.name == method) return true;
    return std::any_of(node.children.begin(), node.children.end(),
                       [&](const MenuNode& child) { return HasMethod(child, method); });
}

bool ShowsAnything(const MenuNode& node) {
    return std::any_of(node.children.begin(), node.children.end(), [](const MenuNode& child) {
        return child.kind == MenuNode::Kind::Menu || child.kind == MenuNode::Kind::Method ||
               (child.kind == MenuNode::Kind::Variable && child.variable && child.valid);
    });
}

// Why a menu no other menu opens is still no view for a person; none when
// it is one. The upload and print lists are the host's business; the
// framework's own menus (connection settings) too; a menu with a root's
// label would pass for that root (a list of offline values while online);
// the table's menu is what the page's table view does; a menu of variables
// the description does not build, or never makes valid, shows nothing.
bool NoView(host::ReferenceHost& host, const std::string& name, const std::set<std::string>& lists,
            const std::set<std::string>& rootLabels) {
    if (lists.count(name) || name == host::names::kOnlineRoot || name == host::names::kOfflineRoot) return true;
    if (StartsWith(name, host::names::kTransferHookPrefix)) return true;
    const auto label = host.ComputeMenu(name)->label;
    if (!label || rootLabels.count(host::LabelIn(label, "en", name))) return true;
    const auto tree = host::BuildMenuTree(host, name);
    return HasMethod(tree, host::names::kReadTableMethod) || !ShowsAnything(tree);
}

// The menus no other menu opens that a person may open: the views the
// description offers beside its root trees.
std::vector<std::string> FindExtraMenus(host::ReferenceHost& host) {
    std::vector<std::string> menus;
    std::set<std::string> opened;
    for (const auto& item : host.model()->items->items) {
        const auto id = item->Id();
        if (!id || id->Kind() != ItemKind::Menu) continue;
        menus.push_back(id->Name());
        for (const auto& child : host::BuildMenuTree(host, id->Name()).children) {
            if (child.kind == MenuNode::Kind::Menu || child.kind == MenuNode::Kind::OpenAbove) {
                opened.insert(child.name);
            }
        }
    }
    std::set<std::string> lists;
    for (const auto place : {host::StandardMenuPlace::UploadList, host::StandardMenuPlace::PrintOffline,
                             host::StandardMenuPlace::PrintOnline}) {
        lists.insert(host::StandardMenu(host, place));
    }
    std::set<std::string> rootLabels;
    for (const char* root : {host::names::kOnlineRoot, host::names::kOfflineRoot}) {
        rootLabels.insert(host::LabelIn(host.ComputeMenu(root)->label, "en", root));
    }
    std::vector<std::string> extra;
    for (const auto& name : menus) {
        if (!opened.count(name) && !NoView(host, name, lists, rootLabels)) extra.push_back(name);
    }
    return extra;
}

// Methods a person starts though no menu offers them (the description's
// reset and restart): every method of the catalogue that is neither an
// action of a variable, nor a hook of the transfers, nor an abort method,
// nor already in a menu.
std::vector<std::string> FindDeviceMethods(host::ReferenceHost& host, const std::string& root,
                                           const std::vector<std::string>& extraMenus) {
    std::set<std::string> used;
    CollectMethods(host::BuildMenuTree(host, root), used);
    for (const auto& menu : extraMenus) CollectMethods(host::BuildMenuTree(host, menu), used);
    std::vector<std::string> methods;
    for (const auto& item : host.model()->items->items) {
        const auto id = item->Id();
        if (!id) continue;
        // A method of a menu that is no view (the table's) is still no method without a menu.
        if (id->Kind() == ItemKind::Menu) CollectMethods(host::BuildMenuTree(host, id->Name()), used);
        if (id->Kind() == ItemKind::Method) methods.push_back(id->Name());
        if (id->Kind() != ItemKind::Variable) continue;
        const auto variable = host.ComputeVariable(id->Name());
        for (const auto& list :
             {variable->preEdit, variable->postEdit, variable->preRead, variable->postRead, variable->postWrite}) {
            const auto* ids = dynamic_cast<const host::HostItemIdList*>(list.get());
            if (!ids) continue;
            for (const auto& entry : ids->entries) {
                if (entry.id) used.insert(entry.id->Name());
            }
        }
    }
    std::vector<std::string> startable;
    for (const auto& name : methods) {
        if (used.count(name) || StartsWith(name, host::names::kTransferHookPrefix) ||
            StartsWith(name, host::names::kAbortMethodPrefix)) {
            continue;
        }
        startable.push_back(name);
    }
    return startable;
}

}  // namespace

DeviceViews FindDeviceViews(host::ReferenceHost& host, bool online) {
    DeviceViews views;
    std::set<std::string> languages{"en"};
    if (online) CollectTreeLanguages(host::BuildMenuTree(host, host::names::kOnlineRoot), languages);
    CollectTreeLanguages(host::BuildMenuTree(host, host::names::kOfflineRoot), languages);
    // Offered where the host has its own words too: a page half in one
    // language and half in English helps nobody, and a segment tag that is
    // no language ("kt") is no choice.
    for (const auto& language : languages) {
        if (host::SpeaksLanguage(language)) views.languages.push_back(language);
    }
    views.extraMenus = FindExtraMenus(host);
    views.deviceMethods =
        FindDeviceMethods(host, online ? host::names::kOnlineRoot : host::names::kOfflineRoot, views.extraMenus);
    return views;
}

std::set<std::string> StartableMethods(host::ReferenceHost& host, const std::string& root, const DeviceViews& views) {
    std::set<std::string> methods;
    CollectMethods(host::BuildMenuTree(host, root), methods);
    for (const auto& menu : views.extraMenus) CollectMethods(host::BuildMenuTree(host, menu), methods);
    methods.insert(views.deviceMethods.begin(), views.deviceMethods.end());
    // The table's own methods, which the table view offers in place of the
    // description's table menu.
    methods.insert(host::names::kReadTableMethod);
    methods.insert(host::names::kWriteTableMethod);
    return methods;
}

}  // namespace dd::ddhost::app
