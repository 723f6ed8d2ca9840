// ddhost menu: the tree under one menu, printed for a person.

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "host/multilingual_text.h"
#include "host/reference_host.h"
#include "tools/ddhost/command_line.h"
#include "tools/ddhost/subcommands.h"

namespace dd::ddhost {
namespace {

using namespace dd::host;

// `showInvalid` lists variables that are not valid at the moment, with a mark, instead of leaving
// them out.
struct TreeOptions {
    std::string language = "en";
    bool showInvalid = false;
};

// Cuts spaces at the end only; leading ones stay. A text of nothing but spaces becomes empty,
// which makes Caption fall back to the name.
std::string TrimEnd(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// Walks the menus depth first and has the host compute an item only when the walk reaches it.
// PrintEntries and PrintEntry call each other, with `path_` holding the names of the menus open
// between the root and the current line. The host and the stream are held by reference and must
// outlive the printer.
class MenuTreePrinter {
public:
    MenuTreePrinter(ReferenceHost& host, TreeOptions options, std::ostream& out)
        : host_(host), options_(std::move(options)), out_(out) {}

    void PrintRoot(const std::string& name) {
        auto menu = host_.ComputeMenu(name);
        Line(0, Caption(menu->label, name), "");
        // The root goes on the path before its entries are printed, so a submenu leading back to
        // it is recognised.
        path_.push_back(name);
        PrintEntries(*menu, 1);
        path_.pop_back();
    }

private:
    void PrintEntries(const HostMenu& menu, int depth) {
        if (!menu.entries) return;
        // The casts are unchecked: they rely on ComputeMenu filling its menus with exactly these
        // host types.
        for (const auto& entry : static_cast<const HostMenuItemList&>(*menu.entries).entries) {
            const auto& item = static_cast<const HostMenuItem&>(*entry);
            const auto qualifier = item.qualifiers.find(kQualifierReadOnly);
            // The qualifier must be both present and true; an entry that carries it as false is
            // not marked.
            const bool readOnly = qualifier != item.qualifiers.end() && qualifier->second;
            PrintEntry(item.reference, readOnly, depth);
        }
    }

    // Prints one entry and, for a menu, everything below it. `readOnly` belongs to this entry
    // alone and is not handed down to the entries of a submenu.
    void PrintEntry(const Ref<IItemId>& reference, bool readOnly, int depth) {
        if (!reference) {
            Line(depth, "(entry without reference)", "");
            return;
        }
        const std::string name = reference->Name();
        const std::string marks = readOnly ? "  (read-only)" : "";
        switch (reference->Kind()) {
            case ItemKind::Variable: {
                // Validity is asked first, so a variable that stays hidden is never computed in
                // full here.
                const bool valid = host_.ComputeVariableValidity(name);
                if (!valid && !options_.showInvalid) return;
                auto variable = host_.ComputeVariable(name);
                Line(depth, Caption(variable->label, name), marks + (valid ? "" : "  (not valid)"));
                return;
            }
            case ItemKind::Method: {
                auto method = host_.ComputeMethod(name);
                Line(depth, Caption(method->label, name), "  (method)" + marks);
                return;
            }
            case ItemKind::Menu: {
                // Stops endless recursion: with A holding B and B holding A, the second A gets one
                // line and is not opened. Only open menus count, so a menu reached from two
                // siblings is printed in full under both.
                if (std::find(path_.begin(), path_.end(), name) != path_.end()) {
                    Line(depth, name, "  (already open above)");
                    return;
                }
                auto menu = host_.ComputeMenu(name);
                Line(depth, Caption(menu->label, name), marks);
                // Push and pop must stay paired around the recursion; a name left behind would
                // make later siblings look already open.
                path_.push_back(name);
                PrintEntries(*menu, depth + 1);
                path_.pop_back();
                return;
            }
            default:
                // Kinds without a layout of their own still get a line, with the kind's number, so
                // no entry with a reference vanishes silently except a hidden variable.
                Line(depth, name, "  (item kind " + std::to_string(static_cast<int>(reference->Kind())) + ")");
                return;
        }
    }

    // "label  [name]", or the name alone where the item has no label in
    // any language we can show.
    std::string Caption(const std::optional<std::string>& label, const std::string& name) const {
        // A missing label and one that is blank in the chosen language are treated alike. A label
        // equal to the name is not repeated in brackets.
        const std::string text = label ? TrimEnd(TextInLanguage(*label, options_.language)) : std::string();
        if (text.empty() || text == name) return name;
        return text + "  [" + name + "]";
    }

    // Two spaces per level: an entry of a submenu directly under the root has depth 2 and is
    // indented by 4.
    void Line(int depth, const std::string& caption, const std::string& marks) {
        out_ << std::string(static_cast<std::size_t>(depth) * 2, ' ') << caption << marks << "\n";
    }

    ReferenceHost& host_;
    TreeOptions options_;
    std::ostream& out_;
    std::vector<std::string> path_;
};

bool IsLanguageCode(const std::string& code) {
    return code.size() == 2 && std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

// Checks the words, prepares a host and prints the tree, then whatever diagnostics the walk added.
// Returns -1 when help was asked for, without printing anything itself.
int RunMenu(const std::vector<std::string>& words) {
    const auto arguments = ParseArguments(words, {"--all"}, {"--lang"});
    if (arguments.help) return -1;
    if (arguments.positional.size() != 1) throw UsageError("expected one menu name");
    TreeOptions options;
    options.showInvalid = arguments.Has("--all");
    if (const auto language = arguments.Get("--lang")) {
        if (!IsLanguageCode(*language)) {
            throw UsageError("malformed language '" + *language + "': expected two lower-case letters such as de");
        }
        options.language = *language;
    }
    const std::string& root = arguments.positional.front();
    host::ReferenceHost host;
    host.RegisterCatalogue();
    // The lookup needs the registered catalogue, and doing it before any output turns a mistyped
    // menu name into a usage error.
    if (!host.model()->items->Find(root, ItemKind::Menu)) throw UsageError("no menu named '" + root + "'");
    // Set before the walk, so that validity and labels are computed with these values in place.
    for (const auto& [name, value] : arguments.assignments) host.values().Set(name, value);

    // Taken after the set-up, so only messages from the walk are listed: with 3 before and 5
    // after, entries 3 and 4 are printed.
    const std::size_t before = host.diagnostics().size();
    MenuTreePrinter(host, options, std::cout).PrintRoot(root);
    if (host.diagnostics().size() > before) {
        std::cout << "\ndiagnostics:\n";
        for (std::size_t i = before; i < host.diagnostics().size(); ++i) {
            std::cout << "  " << host.diagnostics()[i] << "\n";
        }
    }
    return 0;
}

}  // namespace dd::ddhost
