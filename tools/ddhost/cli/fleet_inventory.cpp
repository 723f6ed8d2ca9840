/*
 * Turns an inventory's text into a list of named links, stopping at the first bad line with a
 * usage error. ReadInventory loads the whole file and leaves the parsing to ParseInventory, which
 * needs no file. Links are compared as plain text, so two spellings of one address pass as
 * different links.
 */
#include "tools/ddhost/cli/fleet_inventory.h"

#include <fstream>
#include <set>
#include <sstream>

#include "tools/ddhost/cli/command_line.h"

namespace dd::ddhost {

std::vector<InventoryLink> ParseInventory(const std::string& text, const std::string& path) {
    std::vector<InventoryLink> links;
    std::set<std::string> names;
    std::set<std::string> seen;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const auto where = path + ":" + std::to_string(number) + ": ";
        // Cut before the words are split, so neither a name nor a link can contain a '#'.
        if (const auto comment = line.find('#'); comment != std::string::npos) line.erase(comment);
        // Splitting on whitespace also swallows the carriage return that a CRLF file, read in
        // binary, leaves at the line's end.
        std::istringstream words(line);
        InventoryLink entry;
        std::string extra;
        if (!(words >> entry.name)) continue;  // blank
        if (!(words >> entry.link)) throw UsageError(where + "'" + entry.name + "' names no link (NAME LINK)");
        if (words >> extra) throw UsageError(where + "'" + extra + "' after the link (NAME LINK, one a line)");
        if (!names.insert(entry.name).second) throw UsageError(where + "the name '" + entry.name + "' is given twice");
        if (!seen.insert(entry.link).second) throw UsageError(where + "the link " + entry.link + " is given twice");
        links.push_back(std::move(entry));
    }
    return links;
}

std::vector<InventoryLink> ReadInventory(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw UsageError("--inventory " + path + ": cannot be read");
    std::ostringstream text;
    text << file.rdbuf();
    return ParseInventory(text.str(), path);
}

}  // namespace dd::ddhost
