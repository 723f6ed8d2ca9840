/*
 * Names the lock state an unlock code gives and finds where in the menus a variable is entered.
 * The code lookups work on two constant tables. The menu functions build on each other: PlaceText
 * uses MenuPlaceOf, which joins the labels of the path that MenuPathOf finds by searching the menu
 * tree.
 */
#include "host/jobs/device_lock.h"

#include <vector>

#include "host/core/reference_host.h"
#include "host/jobs/menu_tree.h"

namespace dd::host {
namespace {

struct UnlockCode {
    std::int64_t code;
    const char* level;
};

// Highest level last: a code opens its own level and the ones before it.
constexpr UnlockCode kUnlockCodes[] = {{412, "user"}, {673, "service"}, {437, "debug"}};
// Codes that open no parameter for writing but show the service parameters.
constexpr std::int64_t kViewCodes[] = {48205, 48204, 568};

// Searches depth first and stops at the first match. On success path holds each node from the root
// to the variable; on failure each call pops its own entry, leaving path as it was.
bool FindPath(const MenuNode& node, const std::string& variable, std::vector<DescribedText>& path) {
    path.push_back({node.label, node.name});
    if (node.kind == MenuNode::Kind::Variable && node.name == variable) return true;
    for (const auto& child : node.children) {
        if (FindPath(child, variable, path)) return true;
    }
    path.pop_back();
    return false;
}

}  // namespace

// Any code of the table qualifies, since each level includes the user level. The view codes do
// not.
bool OpensUserLevel(std::int64_t code) {
    for (const auto& unlock : kUnlockCodes) {
        if (unlock.code == code) return true;
    }
    return false;
}

std::string LockLevel(std::int64_t code) {
    for (const auto& unlock : kUnlockCodes) {
        if (unlock.code == code) return unlock.level;
    }
    for (const auto view : kViewCodes) {
        if (view == code) return "service view";
    }
    return "locked";
}

std::string UnlockCodesText() {
    std::string text;
    const std::size_t count = std::size(kUnlockCodes);
    for (std::size_t i = 0; i < count; ++i) {
        // With three codes, the second is preceded by ", " and the third, where i + 1 equals
        // count, by " or ".
        if (i != 0) text += i + 1 == count ? " or " : ", ";
        text += std::to_string(kUnlockCodes[i].code) + " (" + kUnlockCodes[i].level + ")";
    }
    return text;
}

std::optional<std::string> MenuPlaceOf(ReferenceHost& host, const std::string& root, const std::string& variable,
                                       const std::string& language) {
    const auto path = MenuPathOf(host, root, variable);
    if (!path) return std::nullopt;
    std::string text;
    // No separator is added while text is empty, so the path does not begin with " > ".
    for (const auto& step : *path) text += (text.empty() ? "" : " > ") + LabelIn(step.text, language, step.name);
    return text;
}

std::optional<std::vector<DescribedText>> MenuPathOf(ReferenceHost& host, const std::string& root,
                                                     const std::string& variable) {
    std::vector<DescribedText> path;
    // The tree is built anew on each call, so the path reflects the menus as the host has them
    // now.
    if (!FindPath(BuildMenuTree(host, root), variable, path)) return std::nullopt;
    return path;
}

std::string PlaceText(ReferenceHost& host, const std::string& root, const std::string& variable,
                      const std::string& language) {
    const auto place = MenuPlaceOf(host, root, variable, language);
    return place ? variable + " (menu " + *place + ")" : variable;
}

}  // namespace dd::host
