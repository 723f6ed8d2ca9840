// ddhost report: a data set for the printer: a header with the device's
// identity, tag, the date of the data set and where it came from, then the
// menu tree as show presents it, as plain text or as one HTML page that
// needs nothing else (no scripts, nothing fetched) and prints well.

#include <iostream>

#include "base/output_file.h"
#include "host/jobs/json_text.h"
#include "model/host_error.h"
#include "tools/ddhost/cli/online_device.h"
#include "tools/ddhost/cli/show_tree.h"
#include "tools/ddhost/cli/subcommands.h"

namespace dd::ddhost {
namespace {

// label points at a string literal and needs no owner; value holds its own text.
struct HeaderLine {
    const char* label;
    std::string value;
};

// A code with the description's name for it: "Name (227)".
std::string Named(const std::string& name, std::int64_t code) {
    // Without a name the code stands alone, with no empty brackets around it.
    return name.empty() ? std::to_string(code) : name + " (" + std::to_string(code) + ")";
}

// Both reports take their header from here, so they show the same lines in the same order. The
// values are raw text: the HTML report has to escape them itself.
std::vector<HeaderLine> Header(const ShownTree& shown) {
    return {{"Device", shown.device.deviceName},
            {"Manufacturer", Named(shown.manufacturerName, shown.device.manufacturer)},
            {"Device type", Named(shown.deviceTypeName, shown.device.deviceType)},
            {"Device revision", std::to_string(shown.device.deviceRevision)},
            {"Device id", std::to_string(shown.device.deviceId)},
            {"Tag", shown.tag},
            {"Date", shown.time},
            {"Source", shown.source}};
}

// Who checked the device before and after the work, with the date: filled
// in by hand on the printed page.
constexpr const char* kSignatures[] = {"As found", "As left"};
// Both reports loop over these two arrays, so a row or field added here turns up in either format.
// The column width in kStyle is set apart from them and would need to follow.
constexpr const char* kSignatureFields[] = {"Name", "Signature", "Date"};

// A text that fills the width or exceeds it still gets one blank, so two columns never run
// together. "Device id:" at width 18 is 10 characters and gets 8 blanks. The width counts bytes.
std::string Padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

std::string TextReport(const ShownTree& shown) {
    std::string text = "Data set report\n\n";
    // 18 leaves two blanks after the longest label, "Device revision:" with its 16 characters.
    for (const auto& line : Header(shown)) text += Padded(std::string(line.label) + ":", 18) + line.value + "\n";
    text += "\n" + shown.text;
    if (!shown.table.empty()) {
        text += "\nLinearisation table" + (shown.linearisation.empty() ? "" : " (" + shown.linearisation + ")") +
                "\n" + Padded("  Point", 9) + Padded("Level", 20) + "Volume\n";
        for (const auto& point : shown.table) {
            // The columns start at 0, 9 and 29. With its indent of two, a point number of up to
            // six digits leaves the level column in place.
            text += Padded("  " + std::to_string(point.point), 9) + Padded(point.level, 20) + point.volume + "\n";
        }
    }
    text += "\n";
    for (const char* when : kSignatures) {
        text += Padded(when, 10);
        for (const char* field : kSignatureFields) text += std::string(field) + ": ________________  ";
        // Takes off the two blanks that follow the last field. The count has to match the end of
        // the literal above.
        text.resize(text.size() - 2);
        text += "\n";
    }
    return text;
}

// Works through the text once, character by character, so the ampersand of an entity just written
// is not escaped again. Quotes are replaced too, because the language goes into an attribute.
// Other bytes pass unchanged, which suits the UTF-8 the page declares.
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

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    // A text of blanks alone has to leave here: substr would throw on a start of npos.
    if (first == std::string::npos) return "";
    // For "  22.5 " first is 2 and the last is 5, so 5 - 2 + 1 = 4 characters are kept.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A missing key and a value that is no string both give an empty text, so callers can ask without
// testing first.
std::string Str(const Json& json, const char* key) {
    const auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : "";
}

// One menu: its heading, a table of its values, then its submenus.
void HtmlMenu(const Json& menu, int depth, std::string& html) {
    // The page title has h1, so the top menu at depth 0 gets h2. Depth 4 reaches h6, and deeper
    // menus stay there because HTML has no lower heading.
    const int level = std::min(depth + 2, 6);
    html += "<section><h" + std::to_string(level) + ">" + Escaped(Str(menu, "label")) + "</h" + std::to_string(level) +
            ">\n";
    // Rows and submenus are gathered apart so that a submenu between two values does not cut the
    // table in two. The values therefore come first on the page, even those listed after a
    // submenu.
    std::string rows;
    std::string submenus;
    // The key must be there, as indexing a const Json does not add it: HtmlReport tests for it
    // before the first call, and the branch below before going deeper.
    for (const auto& entry : menu["entries"]) {
        if (entry.contains("entries")) {
            HtmlMenu(entry, depth + 1, submenus);
        } else if (entry.contains("variable")) {
            // Each flag ends in a blank that Trimmed removes at the end. A missing readOnly counts
            // as false and a missing valid as true, so an entry that says nothing gets no note.
            std::string notes;
            if (entry.value("readOnly", false)) notes += "read-only ";
            if (!entry.value("valid", true)) notes += "not valid ";
            if (entry.contains("valueProblem")) notes += Str(entry, "valueProblem");
            if (entry.contains("problem")) notes += Str(entry, "problem");
            // An entry without a label goes by its variable's name. The value is trimmed because
            // its cell keeps white space, and padding would push it off the right edge.
            rows += "<tr><th>" + Escaped(Str(entry, "label").empty() ? Str(entry, "variable") : Str(entry, "label")) +
                    "</th><td class=\"value\">" + Escaped(Trimmed(Str(entry, "text"))) + "</td><td>" +
                    Escaped(Str(entry, "unit")) + "</td><td class=\"note\">" + Escaped(Trimmed(notes)) + "</td></tr>\n";
        } else if (entry.contains("method")) {
            // A method has no value, so its row carries just the label and a note.
            rows += "<tr><th>" + Escaped(Str(entry, "label")) +
                    "</th><td class=\"value\"></td><td></td><td class=\"note\">method</td></tr>\n";
        }
    }
    // A menu that holds nothing but submenus gets no empty table.
    if (!rows.empty()) html += "<table>\n" + rows + "</table>\n";
    html += submenus + "</section>\n";
}

// The class names have to match those written by HtmlMenu and HtmlReport; a rule whose class is
// renamed on one side alone simply stops applying.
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
table.signatures { margin-top: 2em; width: 100%; }
table.signatures td.line { border-bottom: 1px solid #000; height: 2.5em; width: 25%; }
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
    // HtmlMenu needs the entries; a tree without them leaves the page with its header, any table
    // and the signatures.
    if (shown.tree.contains("entries")) HtmlMenu(shown.tree, 0, html);
    if (!shown.table.empty()) {
        html += "<section><h2>Linearisation table" +
                (shown.linearisation.empty() ? "" : " (" + Escaped(shown.linearisation) + ")") +
                "</h2>\n<table>\n<tr><th>Point</th><th>Level</th><th>Volume</th></tr>\n";
        for (const auto& point : shown.table) {
            html += "<tr><td>" + std::to_string(point.point) + "</td><td class=\"value\">" + Escaped(point.level) +
                    "</td><td class=\"value\">" + Escaped(point.volume) + "</td></tr>\n";
        }
        html += "</table></section>\n";
    }
    html += "<table class=\"signatures\">\n<tr><th></th>";
    for (const char* field : kSignatureFields) html += std::string("<th>") + field + "</th>";
    html += "</tr>\n";
    for (const char* when : kSignatures) {
        html += std::string("<tr><th>") + when + "</th>";
        // One empty cell per field, ruled below for writing by hand. Three cells of 25% leave the
        // last quarter of the width to the row's name.
        for (std::size_t i = 0; i < std::size(kSignatureFields); ++i) html += "<td class=\"line\"></td>";
        html += "</tr>\n";
    }
    html += "</table>\n";
    return html + "</body>\n</html>\n";
}

}  // namespace

int RunReport(const Arguments& arguments) {
    if (arguments.positional.size() > 1) throw UsageError("expected at most one MENU");
    // The path is checked before ShowTree starts, so one that cannot be used is refused before
    // that work is done. Writing can still fail later, and that is a HostError rather than a usage
    // error.
    if (const auto out = arguments.Text("--out")) {
        if (const auto problem = OutputFile(*out).Check()) throw UsageError(*problem);
    }
    const auto shown =
        ShowTree(arguments, arguments.positional.empty() ? std::nullopt
                                                         : std::optional<std::string>(arguments.positional.front()),
                 WithTable::Yes);
    const bool html = arguments.Flag("--html");
    // LanguageOption is asked for HTML alone, where the page has to name its language.
    const std::string report = html ? HtmlReport(shown, LanguageOption(arguments)) : TextReport(shown);
    const auto out = arguments.Text("--out");
    if (!out) {
        std::cout << report;
        return 0;
    }
    if (const auto problem = OutputFile(*out).Write(report)) throw HostError(*problem);
    // Standard output carries either the report or this one line about it, never both.
    std::cout << JsonLine(Json{{"report", "ok"}, {"file", *out}, {"format", html ? "html" : "text"}});
    return 0;
}

}  // namespace dd::ddhost
