// ddhost menu: the tree under a menu, printed for a person.

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "host/core/reference_host.h"
#include "host/jobs/menu_tree.h"
#include "tools/ddhost/app/marks.h"
#include "tools/ddhost/cli/command_line.h"
#include "tools/ddhost/cli/online_device.h"
#include "tools/ddhost/cli/subcommands.h"

namespace dd::ddhost {
namespace {

using namespace dd::host;

// RunMenu replaces both defaults from the command line.
struct TreeOptions {
    std::string language = "en";
    bool showInvalid = false;
};

// Walks a finished menu tree depth first and writes one line per entry, two spaces deeper per
// level. It keeps a reference to the stream, which must outlive it.
class MenuTreePrinter {
public:
    MenuTreePrinter(TreeOptions options, std::ostream& out) : options_(std::move(options)), out_(out) {}

    // The root is printed without marks at depth 0, whatever its flags say; its children start at
    // depth 1.
    void Print(const MenuNode& root) {
        Line(0, Caption(root), "");
        for (const auto& child : root.children) PrintEntry(child, 1);
    }

private:
    void PrintEntry(const MenuNode& node, int depth) {
        // Worked out once for all kinds, though only variables, methods and menus append it.
        const std::string marks = node.readOnly ? MarkText(Mark::ReadOnly, options_.language) : "";
        switch (node.kind) {
            case MenuNode::Kind::NoReference:
                Line(depth, "(entry without reference)", "");
                return;
            case MenuNode::Kind::Variable:
                // An invalid variable vanishes from the tree unless --all was given, and then it
                // carries a mark.
                if (!node.valid && !options_.showInvalid) return;
                Line(depth, Caption(node), marks + (node.valid ? "" : MarkText(Mark::NotValid, options_.language)));
                return;
            case MenuNode::Kind::Method:
                Line(depth, Caption(node), MarkText(Mark::Method, options_.language) + marks);
                return;
            case MenuNode::Kind::OpenAbove:
                // The walk does not descend here. This is what keeps a menu that leads back to
                // itself from being printed without end.
                Line(depth, node.name, "  (already open above)");
                return;
            case MenuNode::Kind::Menu:
                Line(depth, Caption(node), marks);
                for (const auto& child : node.children) PrintEntry(child, depth + 1);
                return;
            case MenuNode::Kind::OtherItem:
                Line(depth, node.name, "  (item kind " + std::to_string(static_cast<int>(node.itemKind)) + ")");
                return;
        }
    }

    // "label  [name]", or the name alone where the item has no label in
    // any language we can show.
    std::string Caption(const MenuNode& node) const {
        // The name is passed as the fallback, so getting it back means there is no label to show.
        // "Damping" for an item `damp` gives "Damping  [damp]"; without a label it is just "damp".
        const std::string text = LabelIn(node.label, options_.language, node.name);
        if (text == node.name) return node.name;
        return text + "  [" + node.name + "]";
    }

    void Line(int depth, const std::string& caption, const std::string& marks) {
        out_ << std::string(static_cast<std::size_t>(depth) * 2, ' ') << caption << marks << "\n";
    }

    TreeOptions options_;
    std::ostream& out_;
};

}  // namespace

// One tree, on a host of its own: several roots print what each would
// print alone.
void PrintMenu(const Arguments& arguments, const TreeOptions& options, const std::string& root) {
    // A fresh host for each root keeps values and diagnostics of one tree out of the next.
    host::ReferenceHost host;
    host.RegisterCatalogue();
    for (const auto& [name, value] : arguments.assignments) host.values().Set(name, value);
    // Messages from registering the catalogue and setting values lie below this count, so only
    // those that arise while the tree is built are printed after it.
    const std::size_t before = host.diagnostics().size();
    MenuTreePrinter(options, std::cout).Print(BuildMenuTree(host, root));
    if (host.diagnostics().size() > before) {
        std::cout << "\ndiagnostics:\n";
        for (std::size_t i = before; i < host.diagnostics().size(); ++i) {
            std::cout << "  " << host.diagnostics()[i] << "\n";
        }
    }
}

int RunMenu(const Arguments& arguments) {
    if (arguments.positional.empty()) throw UsageError("expected a menu name");
    TreeOptions options;
    options.showInvalid = arguments.Flag("--all");
    options.language = LanguageOption(arguments);
    {
        // Every root and the language are checked on a host used for nothing else, so a misspelt
        // third name fails before the first tree is printed. The host is gone before PrintMenu
        // makes its own.
        host::ReferenceHost host;
        host.RegisterCatalogue();
        for (const auto& root : arguments.positional) {
            if (!host.model()->items->Find(root, ItemKind::Menu)) throw UsageError("no menu named '" + root + "'");
        }
        RequireDescribedLanguage(host, options.language);
    }
    for (std::size_t i = 0; i < arguments.positional.size(); ++i) {
        // The blank line goes between trees only: three roots give two.
        if (i > 0) std::cout << "\n";
        PrintMenu(arguments, options, arguments.positional[i]);
    }
    return 0;
}

}  // namespace dd::ddhost
