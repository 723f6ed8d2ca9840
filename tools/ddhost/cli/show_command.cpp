// ddhost show: a data set through a menu tree, for a person: labels and
// entry texts in a language, values in their display formats, units.

#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "host/core/description_names.h"
#include "host/jobs/device_lock.h"
#include "host/jobs/download.h"
#include "host/jobs/menu_tree.h"
#include "host/jobs/table_transfer.h"
#include "host/jobs/upload.h"
#include "host/jobs/value_check.h"
#include "host/jobs/value_text.h"
#include "model/host_error.h"
#include "tools/ddhost/app/inspect.h"
#include "tools/ddhost/app/marks.h"
#include "tools/ddhost/cli/online_device.h"
#include "tools/ddhost/cli/show_tree.h"
#include "tools/ddhost/cli/subcommands.h"

namespace dd::ddhost {
namespace {

using host::MenuNode;

using host::names::kOfflineRoot;
using host::names::kOnlineRoot;
// Reading what a tree shows can open more of it (the service menu under
// the unlock code read); a few rounds settle it.
constexpr int kUploadRounds = 4;

// ShowTree fills these before it constructs the TreePresenter, which keeps its own copy; a change
// made to the struct afterwards would not reach the output.
struct ShowOptions {
    std::string language;
    // While false, variables whose node is not valid are left out of the JSON and the text alike;
    // when true they appear, marked as not valid.
    bool all = false;
    // Online the device's handling decides as well: what the device does not
    // let be written now is shown read-only, as the offline menus mark it.
    bool online = false;
    // Values of a data set file that do not suit their variable: why not.
    std::map<std::string, std::string> valueProblems;
};

// Characters, not bytes, for lining up columns of UTF-8 text.
std::size_t Width(const std::string& text) {
    std::size_t width = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx, so masked with 0xC0 they give 0x80 and add
    // nothing. "Füll" is five bytes, C3 BC for the ü, but has width 4. This counts code points: a
    // combining mark or a double-width character still counts as one column.
    for (const unsigned char c : text) width += (c & 0xC0) != 0x80 ? 1 : 0;
    return width;
}

// Renders one menu tree in two forms, JSON and indented text. Both take their decisions from the
// same private helpers (Shown, ReadOnly, Label, ValueProblem), so a rule changed there changes
// both. Values are not in the nodes: they are fetched from the host while rendering, so the host
// has to outlive the presenter and hold its final values by then.
class TreePresenter {
public:
    // Members are initialised in the order they are declared, not in the order written here.
    // options_ has to stay declared before values_, which reads options_.language; the parameter
    // itself has been moved from by then.
    TreePresenter(host::ReferenceHost& host, ShowOptions options)
        : options_(std::move(options)), values_(host, options_.language), host_(host) {}

    // Recurses through the menus. A parent filters its children, so the node handed in from
    // outside is rendered even if Shown would reject it.
    Json NodeJson(const MenuNode& node) {
        Json json;
        switch (node.kind) {
            case MenuNode::Kind::Menu: {
                json = Json{{"menu", node.name}, {"label", Label(node)}};
                Json entries = Json::array();
                for (const auto& child : node.children) {
                    if (Shown(child)) entries.push_back(NodeJson(child));
                }
                json["entries"] = entries;
                break;
            }
            case MenuNode::Kind::Variable: {
                const Variant value = host_.values().Get(node.name);
                // Without a description to present it by, the variable gets its raw value and the
                // reason, but no label, text or unit. The break still leads to the read-only mark
                // below, which is why ReadOnly tests node.variable before using it.
                if (!node.variable) {
                    json = Json{{"variable", node.name}, {"value", ValueJson(value)}, {"problem", node.problem}};
                    break;
                }
                const auto shown = values_.Show(*node.variable, value);
                json = Json{{"variable", node.name},
                            {"label", Label(node)},
                            {"value", ValueJson(value)},
                            {"text", shown.text},
                            {"unit", shown.unit}};
                // The flags from here on are written only when they depart from the normal case,
                // so a reader of the JSON has to take a missing "valid" as true and the other
                // missing flags as false.
                if (!node.valid) json["valid"] = false;
                if (shown.formatRefused) json["formatRefused"] = true;
                if (shown.notAnEntry) json["notAnEntry"] = true;
                if (const auto problem = ValueProblem(node.name)) json["valueProblem"] = *problem;
                break;
            }
            case MenuNode::Kind::Method:
                json = Json{{"method", node.name}, {"label", Label(node)}};
                break;
            case MenuNode::Kind::OpenAbove:
                // Carries no "entries": the node stands for a menu that is already open further
                // up, and a reader finds its entries there.
                json = Json{{"menu", node.name}, {"openAbove", true}};
                break;
            case MenuNode::Kind::OtherItem:
                // The enumerator's number goes into the output, so reordering ItemKind would
                // change what readers of the JSON see.
                json = Json{{"item", node.name}, {"kind", static_cast<int>(node.itemKind)}};
                break;
            case MenuNode::Kind::NoReference:
                json = Json{{"unresolved", true}};
                break;
        }
        // Comes after the switch so that it applies to every kind of node, menus and methods
        // included.
        if (ReadOnly(node)) json["readOnly"] = true;
        return json;
    }

    // Writes a node and what lies under it, two spaces further in for each depth. A menu goes over
    // its children twice: once to find the widest label among the variables it shows, once to
    // print them with their values lined up.
    void PrintText(const MenuNode& node, int depth, std::ostream& out) {
        const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
        const std::string marks = ReadOnly(node) ? MarkText(Mark::ReadOnly, options_.language) : "";
        switch (node.kind) {
            case MenuNode::Kind::Menu: {
                out << indent << Label(node) << marks << "\n";
                std::size_t column = 0;
                for (const auto& child : node.children) {
                    if (child.kind == MenuNode::Kind::Variable && Shown(child)) {
                        // With labels "Tag" and "Level" the column becomes 5, and PrintVariable
                        // pads "Tag" by two. Hidden variables do not count, so a long label that
                        // is not printed does not push the values to the right.
                        column = std::max(column, Width(Label(child)));
                    }
                }
                for (const auto& child : node.children) {
                    if (!Shown(child)) continue;
                    if (child.kind == MenuNode::Kind::Variable) {
                        PrintVariable(child, depth + 1, column, out);
                    } else {
                        // The column is not handed down: each submenu lines up its own variables.
                        PrintText(child, depth + 1, out);
                    }
                }
                return;
            }
            case MenuNode::Kind::Variable:
                // A menu prints its variables through PrintVariable directly, so this case serves
                // a variable passed in as the top node. Column 0 means no padding.
                PrintVariable(node, depth, 0, out);
                return;
            case MenuNode::Kind::Method:
                out << indent << Label(node) << MarkText(Mark::Method, options_.language) << marks << "\n";
                return;
            case MenuNode::Kind::OpenAbove:
                out << indent << node.name << "  (already open above)\n";
                return;
            case MenuNode::Kind::OtherItem:
                out << indent << node.name << "  (item kind " << static_cast<int>(node.itemKind) << ")\n";
                return;
            case MenuNode::Kind::NoReference:
                out << indent << "(entry without reference)\n";
                return;
        }
    }

private:
    // Only variables can be hidden. A submenu whose variables are all hidden still appears, with
    // nothing under it.
    bool Shown(const MenuNode& node) const {
        return node.kind != MenuNode::Kind::Variable || node.valid || options_.all;
    }

    // The tree's own mark decides first. Online, a variable that WriteAllowed rejects is read-only
    // as well; with a file that second test is skipped.
    bool ReadOnly(const MenuNode& node) const {
        if (node.readOnly) return true;
        return options_.online && node.kind == MenuNode::Kind::Variable && node.variable &&
               !host::WriteAllowed(*node.variable);
    }

    // Finds nothing for a device, because ShowTree records problems only for the values of a file.
    std::optional<std::string> ValueProblem(const std::string& variable) const {
        const auto it = options_.valueProblems.find(variable);
        if (it == options_.valueProblems.end()) return std::nullopt;
        return it->second;
    }

    std::string Label(const MenuNode& node) const { return host::LabelIn(node.label, options_.language, node.name); }

    void PrintVariable(const MenuNode& node, int depth, std::size_t column, std::ostream& out) {
        const std::string label = Label(node);
        if (!node.variable) {
            out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << label
                << "  (cannot be shown: " << node.problem << ")\n";
            return;
        }
        const auto shown = values_.Show(*node.variable, host_.values().Get(node.name));
        std::string line = std::string(static_cast<std::size_t>(depth) * 2, ' ') + label;
        // Pads by characters, then puts two spaces before the value. The comparison is needed
        // because the widths are unsigned: with column 0 and a label of 5 the subtraction would
        // wrap round to a huge length.
        line += std::string(column > Width(label) ? column - Width(label) : 0, ' ') + "  " + shown.text;
        if (!shown.unit.empty()) line += " " + shown.unit;
        if (ReadOnly(node)) line += MarkText(Mark::ReadOnly, options_.language);
        if (!node.valid) line += MarkText(Mark::NotValid, options_.language);
        if (const auto problem = ValueProblem(node.name)) line += "  (! " + *problem + ")";
        out << line << "\n";
    }

    ShowOptions options_;
    host::ValuePresenter values_;
    host::ReferenceHost& host_;
};

// Reads every variable the tree shows, as often as reading opens more.
void UploadTree(host::OnlineSession& session, const std::string& root) {
    // Names asked for in any round so far, including units and rule inputs. A name is entered
    // before it is read, so one the device refuses is not asked for again in the next round.
    std::set<std::string> read;
    // The tree is built anew in each round from the values read so far. If round one reads an
    // unlock code that opens a menu, round two finds and reads that menu's variables, and round
    // three finds nothing fresh and returns.
    for (int round = 0; round < kUploadRounds; ++round) {
        std::vector<std::string> fresh;
        // The unit shown beside a value comes from its unit variable, and
        // whether it may be written from the unlock parameter and the
        // like: neither need be in the same menu.
        host::ValuePresenter units(session.host(), "en");
        for (const auto& name : host::TreeVariables(host::BuildMenuTree(session.host(), root), false)) {
            if (!read.insert(name).second) continue;
            fresh.push_back(name);
            auto inputs = host::RuleInputs(session.host(), name);
            if (const auto unit = units.UnitVariableOf(name)) inputs.push_back(*unit);
            for (auto& input : inputs) {
                // insert stores a copy of the name, so the string can be moved into the list
                // afterwards.
                if (read.insert(input).second) fresh.push_back(std::move(input));
            }
        }
        if (fresh.empty()) return;
        const auto report = session.reader().Read(fresh);
        // A refusal is reported and the upload goes on, so one unreadable variable does not keep
        // the rest of the tree from being shown.
        for (const auto& refusal : report.refusals) std::cerr << "ddhost show: not read: " << refusal << "\n";
    }
}

}  // namespace

namespace {

// One value as a single piece of text for the table and the linearisation mode. Leading spaces are
// cut off, since nothing is lined up here: "  12.5" with the unit "%" becomes "12.5 %". The tree's
// own printing keeps them.
std::string Shown(host::ValuePresenter& presenter, host::ReferenceHost& host, const std::string& variable) {
    const auto computed = host.ComputeVariable(variable);
    const auto value = presenter.Show(*computed, host.values().Get(variable));
    const auto first = value.text.find_first_not_of(' ');
    const std::string text = first == std::string::npos ? "" : value.text.substr(first);
    return value.unit.empty() ? text : text + " " + value.unit;
}

// The description's names of the codes of the device's identity.
void AddNames(host::ReferenceHost& host, const std::string& language, ShownTree& shown) {
    // Looks up the codes in shown.device, so the identity has to be filled in before this is
    // called. A code without a text gives an empty name.
    shown.manufacturerName =
        host::VariableEntryText(host, host::names::kManufacturer, shown.device.manufacturer, language).value_or("");
    shown.deviceTypeName =
        host::VariableEntryText(host, host::names::kDeviceType, shown.device.deviceType, language).value_or("");
}

// The linearisation table as the data set holds it, read first from a device.
void AddTable(host::ReferenceHost& host, host::OnlineSession* session, const std::string& language,
              ShownTree& shown) {
    // The layout names the level and volume variable of each point; it drives both the read and
    // the output. A null session means a file, whose values are used as they are.
    const auto layout = host::TableLayout(host);
    if (session) {
        std::vector<std::string> points{host::names::kLinearisation};
        for (const auto& point : layout) {
            points.push_back(point.level);
            points.push_back(point.volume);
        }
        // The mode and all points go out in one call, and its report is not looked at here: what
        // is missing afterwards is dealt with by the Has tests below.
        session->reader().Read(points);
    }
    host::ValuePresenter presenter(host, language);
    if (host.values().Has(host::names::kLinearisation)) {
        shown.linearisation = Shown(presenter, host, host::names::kLinearisation);
    }
    for (const auto& point : layout) {
        // A point needs both its level and its volume; with only one of them it is left out rather
        // than shown half empty.
        if (!host.values().Has(point.level) || !host.values().Has(point.volume)) continue;
        shown.table.push_back({point.point, Shown(presenter, host, point.level), Shown(presenter, host, point.volume)});
    }
    // Empties the host's whole list, not just what this function added, so whoever needs earlier
    // diagnostics has to take them before the table is built.
    host.diagnostics().clear();
}

}  // namespace

// Opens the source, brings its values into a host, then renders. The order matters: the menu and
// language are checked before the upload, the identity is filled in before its names are looked
// up, and all reading is done before the final tree is built, because the values decide what the
// tree holds.
ShownTree ShowTree(const Arguments& arguments, const std::optional<std::string>& menu, WithTable table) {
    // Equal answers mean both options or neither were given; exactly one is required.
    if (arguments.Has("--device") == arguments.Has("--in")) {
        throw UsageError("expected one source: --device sim or --in FILE");
    }
    ShowOptions options;
    options.language = LanguageOption(arguments);
    options.all = arguments.Flag("--all");
    options.online = arguments.Has("--device");
    const bool online = arguments.Has("--device");
    const std::string root = menu.value_or(online ? kOnlineRoot : kOfflineRoot);

    ShownTree shown;
    std::unique_ptr<host::OnlineSession> session;
    std::unique_ptr<host::ReferenceHost> offlineHost;
    // Points into whichever of the two owners above is filled and owns nothing itself. Both owners
    // live until the function returns, as the presenter's reference to the host requires.
    host::ReferenceHost* host = nullptr;
    if (online) {
        session = OpenDevice(arguments);
        host = &session->host();
        shown.source = *arguments.Text("--device");
        shown.time = host::UtcNow();
    } else {
        if (!arguments.assignments.empty() || !arguments.deviceAssignments.empty()) {
            throw UsageError("--set and --device-set do not go with --in: the file holds the values");
        }
        const auto file = ReadDeviceDataSet(*arguments.Text("--in"));
        shown.source = *arguments.Text("--in");
        shown.time = file.time;
        shown.device = file.device;
        offlineHost = std::make_unique<host::ReferenceHost>();
        // No call but CheckDataSet below receives both this host and the file, so it is also what
        // brings the file's values into the host. It has to stay ahead of everything that reads
        // values.
        offlineHost->RegisterCatalogue();
        // The file is shown as it is, with the values that do not suit their
        // variable marked, rather than refused. A value whose range or
        // entries depend on values the file does not hold (a partial file)
        // is not judged by the defaults that stand in for them; the unlock
        // parameter decides only what may be written.
        for (const auto& problem : host::CheckDataSet(*offlineHost, file)) {
            bool judged = true;
            // If the inputs cannot be worked out, the HostError comes before the loop has looked
            // at any of them, so judged is still true and the problem is shown.
            try {
                for (const auto& input : host::RuleInputs(*offlineHost, problem.variable)) {
                    // One missing input is enough: if a limit depends on A and B and the file
                    // holds only A, judged turns false and the value goes unmarked.
                    judged = judged && (input == host::kUnlockParameter || file.values.count(input) != 0);
                }
            } catch (const HostError&) {
            }
            if (judged) options.valueProblems[problem.variable] = problem.refusal;
        }
        host = offlineHost.get();
    }
    if (!host->model()->items->Find(root, ItemKind::Menu)) throw UsageError("no menu named '" + root + "'");
    RequireDescribedLanguage(*host, options.language);
    if (online) {
        AnswerPrompts(*host, arguments.Flag("--yes"));
        UploadTree(*session, root);
        // The chosen menu need not contain the tag, so it is read separately.
        session->reader().Read({"tag"});
        shown.device = host::IdentifiedDevice(*host);
    }
    // A tag that is not a string, as when none is held, gives an empty text instead of a failed
    // conversion.
    shown.tag = host::TrimEnd(host->values().Get("tag").IsString() ? host->values().Get("tag").AsString() : "");
    AddNames(*host, options.language, shown);
    if (table == WithTable::Yes) AddTable(*host, session.get(), options.language, shown);

    TreePresenter presenter(*host, options);
    // Built again after the last read, so that it reflects the final values, including those read
    // for the tag and the table.
    const MenuNode tree = host::BuildMenuTree(*host, root);
    shown.tree = presenter.NodeJson(tree);
    std::ostringstream text;
    presenter.PrintText(tree, 0, text);
    shown.text = text.str();
    return shown;
}

// Shows one menu, or the source's default root, as a JSON line unless --text is given. ShowTree
// prepares both forms, so the flag merely picks one. The table is not asked for, which spares a
// device the reading of its points.
int RunShow(const Arguments& arguments) {
    if (arguments.positional.size() > 1) throw UsageError("expected at most one MENU");
    const auto shown =
        ShowTree(arguments, arguments.positional.empty() ? std::nullopt
                                                         : std::optional<std::string>(arguments.positional.front()));
    if (arguments.Flag("--text")) {
        std::cout << shown.text;
    } else {
        std::cout << JsonLine(shown.tree);
    }
    return 0;
}

}  // namespace dd::ddhost
