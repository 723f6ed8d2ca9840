// ddhost report: a data set for the printer: a header with the device's
// identity, tag, the date of the data set and where it came from, then the
// menu tree as show presents it, as plain text or as one HTML page that
// needs nothing else (no scripts, nothing fetched) and prints well.

#include <iostream>

#include "frame/host/host_error.h"
#include "frame/host/output_file.h"
#include "host/json_text.h"
#include "tools/ddhost/online_device.h"
#include "tools/ddhost/show_tree.h"
#include "tools/ddhost/subcommands.h"

namespace dd::ddhost {
namespace {

// The label points to a string literal, so it needs no owner; the value is a copy.
struct HeaderLine {
    const char* label;
    std::string value;
};

// Both report formats take their header from here, so a line added to this list shows up in the
// text and in the HTML.
std::vector<HeaderLine> Header(const ShownTree& shown) {
    return {{"Device", shown.device.deviceName},
            {"Manufacturer", std::to_string(shown.device.manufacturer)},
            {"Device type", std::to_string(shown.device.deviceType)},
            {"Device revision", std::to_string(shown.device.deviceRevision)},
            {"Device id", std::to_string(shown.device.deviceId)},
            {"Tag", shown.tag},
            {"Date", shown.time},
            {"Source", shown.source}};
}

std::string TextReport(const ShownTree& shown) {
    std::string text = "Data set report\n\n";
    for (const auto& line : Header(shown)) {
        // Label, colon and padding make 18 characters, so the values line up: "Tag" gets 14
        // spaces, "Device revision" gets 2. The subtraction is unsigned, so a label must not be
        // longer than 17 characters.
        text +=
            std::string(line.label) + ":" + std::string(17 - std::string(line.label).size(), ' ') + line.value + "\n";
    }
    return text + "\n" + shown.text;
}

// Works for element text and for quoted attribute values, as both kinds of quote are replaced. One
// pass over the input means that the ampersand of an inserted entity is not escaped a second time.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Takes off spaces only; tabs and line breaks stay. For "  12.5 " the first kept index is 2 and
// the last is 5, so 4 characters are copied. Text that is empty or all spaces gives an empty
// string.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A missing key and a value that is not a string both give an empty string, so callers can ask for
// optional keys without a check.
std::string Str(const Json& json, const char* key) {
    const auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : "";
}

// One menu: its heading, a table of its values, then its submenus.
void HtmlMenu(const Json& menu, int depth, std::string& html) {
    // The page title is h1, so the top menu starts at h2. HTML has no heading below h6: depth 4
    // gives h6, and deeper menus stay there.
    const int level = std::min(depth + 2, 6);
    html += "<section><h" + std::to_string(level) + ">" + Escaped(Str(menu, "label")) + "</h" + std::to_string(level) +
            ">\n";
    // Rows and submenus are gathered apart because they may alternate in the entries; the menu's
    // own values then form one table ahead of its submenus.
    std::string rows;
    std::string submenus;
    // The menu must have "entries": the lookup is on a const object, which does not add a missing
    // key. HtmlReport and the recursive call both check for it first.
    for (const auto& entry : menu["entries"]) {
        if (entry.contains("entries")) {
            HtmlMenu(entry, depth + 1, submenus);
        } else if (entry.contains("variable")) {
            std::string notes;
            // The defaults matter when a key is absent: the entry then counts as writable and
            // valid, and gets no note.
            if (entry.value("readOnly", false)) notes += "read-only ";
            if (!entry.value("valid", true)) notes += "not valid ";
            if (entry.contains("valueProblem")) notes += Str(entry, "valueProblem");
            if (entry.contains("problem")) notes += Str(entry, "problem");
            // An entry with no label is shown under its variable name, so the row can still be
            // identified. Trimming the notes drops the space that the fixed words leave behind.
            rows += "<tr><th>" + Escaped(Str(entry, "label").empty() ? Str(entry, "variable") : Str(entry, "label")) +
                    "</th><td class=\"value\">" + Escaped(Trimmed(Str(entry, "text"))) + "</td><td>" +
                    Escaped(Str(entry, "unit")) + "</td><td class=\"note\">" + Escaped(Trimmed(notes)) + "</td></tr>\n";
        } else if (entry.contains("method")) {
            // A method has no value or unit; the empty cells keep its note in the fourth column.
            rows += "<tr><th>" + Escaped(Str(entry, "label")) +
                    "</th><td class=\"value\"></td><td></td><td class=\"note\">method</td></tr>\n";
        }
    }
    // A menu that holds only submenus gets no empty table.
    if (!rows.empty()) html += "<table>\n" + rows + "</table>\n";
    html += submenus + "</section>\n";
}

// Sections are nested, so the 1em margin adds up with each menu level. The print rules ask the
// browser to keep a heading with what follows it and not to split a row across pages.
constexpr const char* kStyle = R"(body { font-family: sans-serif; font-size: 10pt; margin: 2em; color: #000; }
h1 { font-size: 16pt; }
dl.header { display: grid; grid-template-columns: max-content auto; gap: 0.2em 1.5em; }
dl.header dt { font-weight: bold; }
dl.header dd { margin: 0; }
section { margin-left: 1em; }
h2, h3, h4, h5, h6 { margin: 0.8em 0 0.3em; font-size: 11pt; }
table { border-collapse: collapse; margin-bottom: 0.5em; }
th, td { text-align: left; padding: 0.1em 0.8em 0.1em 0; vertical-align: top; font-weight: normal; }
td.value { text-align: right; white-space: pre; }
td.note { font-style: italic; color: #555; }
@media print {
  body { margin: 0; font-size: 9pt; }
  section { break-inside: avoid-page; }
  h2, h3, h4, h5, h6 { break-after: avoid-page; }
  tr { break-inside: avoid; }
}
)";

std::string HtmlReport(const ShownTree& shown, const std::string& language) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"" + Escaped(language) +
                       "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       Escaped("Data set " + shown.device.deviceName + " " + shown.tag) + "</title>\n<style>\n" +
                       kStyle + "</style>\n</head>\n<body>\n<h1>Data set report</h1>\n<dl class=\"header\">\n";
    for (const auto& line : Header(shown)) {
        html += "<dt>" + Escaped(line.label) + "</dt><dd>" + Escaped(line.value) + "</dd>\n";
    }
    html += "</dl>\n";
    // A tree without entries leaves a page with just the header.
    if (shown.tree.contains("entries")) HtmlMenu(shown.tree, 0, html);
    return html + "</body>\n</html>\n";
}

}  // namespace

int RunReport(const Arguments& arguments) {
    if (arguments.positional.size() > 1) throw UsageError("expected at most one MENU");
    // The output path is checked before the tree is built, so a bad path is reported as a usage
    // error before that work starts.
    if (const auto out = arguments.Text("--out")) {
        if (const auto problem = OutputFile(*out).Check()) throw UsageError(*problem);
    }
    const auto shown =
        ShowTree(arguments, arguments.positional.empty() ? std::nullopt
                                                         : std::optional<std::string>(arguments.positional.front()));
    const bool html = arguments.Flag("--html");
    const std::string report = html ? HtmlReport(shown, LanguageOption(arguments)) : TextReport(shown);
    const auto out = arguments.Text("--out");
    // Without --out the report itself goes to standard output. With it, the report goes to the
    // file and standard output carries one JSON line about it.
    if (!out) {
        std::cout << report;
        return 0;
    }
    if (const auto problem = OutputFile(*out).Write(report)) throw HostError(*problem);
    std::cout << JsonLine(Json{{"report", "ok"}, {"file", *out}, {"format", html ? "html" : "text"}});
    return 0;
}

}  // namespace dd::ddhost
