/*
 * Turns a menu tree into nested JSON by walking it from the top: Node calls itself for a menu's
 * children and hands variables to Variable, which adds the current value and its text. The
 * language given to the constructor lives in the value presenter and serves labels, texts and help
 * alike.
 */
#include "tools/ddhost/serve/api/tree_json.h"

#include "host/jobs/multilingual_text.h"
#include "host/jobs/value_check.h"

namespace dd::ddhost::serve {
namespace {

using host::MenuNode;

std::string Label(const MenuNode& node, const std::string& language) {
    return host::LabelIn(node.label, language, node.name);
}

}  // namespace

// Null both for a variable without a type and for one whose type is of another class, so callers
// test the result before use.
const host::HostVarType* TypeOf(const host::HostVariable& variable) {
    return variable.varType ? dynamic_cast<const host::HostVarType*>(variable.varType.get()) : nullptr;
}

TreeWriter::TreeWriter(host::ReferenceHost& host, const std::string& language) : host_(host), values_(host, language) {}

Json TreeWriter::Node(const MenuNode& node) {
    const std::string& language = values_.language();
    Json json;
    switch (node.kind) {
        case MenuNode::Kind::Menu: {
            json = Json{{"kind", "menu"}, {"name", node.name}, {"label", Label(node, language)}};
            Json entries = Json::array();
            for (const auto& child : node.children) {
                // Validity is tested for children only; an invalid variable passed in directly is
                // still written.
                if (child.kind == MenuNode::Kind::Variable && !child.valid) continue;
                if (child.kind == MenuNode::Kind::NoReference || child.kind == MenuNode::Kind::OtherItem) continue;
                entries.push_back(Node(child));
            }
            json["entries"] = entries;
            break;
        }
        case MenuNode::Kind::Variable:
            json = Variable(node.name, *node.variable, Label(node, language));
            if (!WriteAllowed(*node.variable)) json["readOnly"] = true;
            break;
        case MenuNode::Kind::Method:
            json = Json{{"kind", "method"}, {"name", node.name}, {"label", Label(node, language)}};
            break;
        // Written without entries or label, and its children aren't visited, which ends the
        // recursion here.
        case MenuNode::Kind::OpenAbove:
            json = Json{{"kind", "menu"}, {"name", node.name}, {"openAbove", true}};
            break;
        default:
            break;
    }
    // Marks a node of whatever kind; a variable can thus be read-only through its node even where
    // WriteAllowed permits writing.
    if (node.readOnly) json["readOnly"] = true;
    return json;
}

Json TreeWriter::Variable(const std::string& name, const host::HostVariable& variable, const std::string& label) {
    // Read once, so that the raw value and the text come from the same reading.
    const Variant value = host_.values().Get(name);
    const auto shown = values_.Show(variable, value);
    Json json{{"kind", "variable"},        {"name", name},       {"label", label},
              {"value", ValueJson(value)}, {"text", shown.text}, {"unit", shown.unit}};
    if (const auto* type = TypeOf(variable); type && !type->enums.empty()) json["enumerated"] = true;
    // Only a flag is sent, and only if the help has text in this language beyond trailing blanks.
    if (variable.help && !host::TrimEnd(host::TextInLanguage(*variable.help, values_.language())).empty()) {
        json["hasHelp"] = true;
    }
    if (shown.notAnEntry) json["notAnEntry"] = true;
    return json;
}

std::string LanguageOrEnglish(const std::string& language) { return language.empty() ? "en" : language; }

// The map sorts by index and the indexes are dropped: {0: 4, 2: 20} becomes [4, 20].
Json VariantRange(const std::map<std::int32_t, Variant>& bounds) {
    Json out = Json::array();
    for (const auto& [index, value] : bounds) out.push_back(ValueJson(value));
    return out;
}

}  // namespace dd::ddhost::serve
