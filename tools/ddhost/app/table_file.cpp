/*
 * Writes the host's linearisation table as CSV and reads such a file back into values keyed by
 * variable name. The host's table layout links the two: it gives each point number its level and
 * volume variables. Reading only fills a TableInput and leaves the host's values alone;
 * ConvertTable can then scale that input to the device's units, using the unit codes found in the
 * header. Input that cannot be used ends in a TableFileError.
 */
#include "tools/ddhost/app/table_file.h"

#include <charconv>
#include <sstream>

#include "hart/unit_scales.h"
#include "host/core/description_names.h"
#include "host/jobs/value_text.h"

namespace dd::ddhost::app {
namespace {

using host::names::kCustomerUnit;
using host::names::kDistanceUnit;

// The unit code whose English entry text is `text`.
std::optional<std::int64_t> UnitCode(host::ReferenceHost& host, const char* unitVariable, const std::string& text) {
    // Kept in a local for the whole loop, because `type` points into the variable type it holds.
    const auto computed = host.ComputeVariable(unitVariable);
    const auto* type = dynamic_cast<const host::HostVarType*>(computed->varType.get());
    if (!type) return std::nullopt;
    for (const auto& [code, entry] : type->enums) {
        // The comparison is exact, including case, and the first matching entry wins.
        if (host::EntryText(*type, code, "en") == text) return code;
    }
    return std::nullopt;
}

// Without a unit the bare column name is written, which Column reads back as a column with no
// unit.
std::string Header(host::ReferenceHost& host, const char* column, const char* unitVariable,
                   const std::optional<std::int64_t>& unit) {
    return unit ? std::string(column) + " [" + UnitText(host, unitVariable, *unit) + "]" : std::string(column);
}

// "level [m]" → "level" and "m"; "level" → "level" and none.
std::pair<std::string, std::optional<std::string>> Column(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    // For "level [m]", `open` is 5 and the size 9, so the unit starts at 7 and is 9 - 5 - 3 = 1
    // character long. Empty text finds no bracket and returns before back() is called.
    const auto open = text.find(" [");
    if (open == std::string::npos || text.back() != ']') return {text, std::nullopt};
    return {text.substr(0, open), text.substr(open + 2, text.size() - open - 3)};
}

// Splits at every comma; quotes have no special meaning.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream split(line);
    while (std::getline(split, field, ',')) fields.push_back(field);
    // getline yields nothing after a final comma, so the empty last field is added here: "3,1.5,"
    // gives three fields, not two.
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

}  // namespace

std::string UnitText(host::ReferenceHost& host, const char* unitVariable, std::int64_t code) {
    return host::VariableEntryText(host, unitVariable, code, "en").value_or(std::to_string(code));
}

std::string TablePointText(const Variant& value) {
    if (!value.IsReal()) return host::PlainText(value);
    char text[32];
    // The cast to float matters: the shortest decimal of the double would show the digits the
    // widening added.
    const auto [end, error] = std::to_chars(text, text + sizeof text, static_cast<float>(value.AsReal()));
    if (error != std::errc()) return host::PlainText(value);
    return std::string(text, end);
}

Json TablePointJson(const Variant& value) {
    if (!value.IsReal()) return ValueJson(value);
    // The double nearest to the float's shortest decimal prints as that decimal.
    const std::string text = TablePointText(value);
    // Set beforehand because from_chars leaves the number unchanged when the text does not parse.
    double number = value.AsReal();
    std::from_chars(text.data(), text.data() + text.size(), number);
    return Json(number);
}

std::string TableCsv(host::ReferenceHost& host, const TableUnits& units) {
    std::string csv = "point," + Header(host, "level", kDistanceUnit, units.level) + "," +
                      Header(host, "volume", kCustomerUnit, units.volume) + "\n";
    for (const auto& point : host::TableLayout(host)) {
        csv += std::to_string(point.point) + "," + TablePointText(host.values().Get(point.level)) + "," +
               TablePointText(host.values().Get(point.volume)) + "\n";
    }
    return csv;
}

TableInput ReadTableCsv(host::ReferenceHost& host, const std::string& text) {
    TableInput table;
    std::istringstream lines(text);
    std::string line;
    // Fails only for a text with no characters at all; a blank first line goes on to the header
    // check.
    if (!std::getline(lines, line)) throw TableFileError("line 1: empty, expected point,level [UNIT],volume [UNIT]");
    const auto header = Fields(line);
    // The header line still carries any '\r' of a Windows line ending; Column trims it, so "volume
    // [m³]\r" is accepted.
    if (header.size() != 3 || Column(header[0]).first != "point" || Column(header[1]).first != "level" ||
        Column(header[2]).first != "volume") {
        throw TableFileError("line 1: expected the header point,level [UNIT],volume [UNIT]");
    }
    const auto unitOf = [&](const std::string& field, const char* unitVariable) -> std::optional<std::int64_t> {
        const auto unit = Column(field).second;
        if (!unit) return std::nullopt;
        const auto code = UnitCode(host, unitVariable, *unit);
        if (!code) throw TableFileError("line 1: '" + *unit + "' is no unit of " + unitVariable);
        return code;
    };
    table.units.level = unitOf(header[1], kDistanceUnit);
    table.units.volume = unitOf(header[2], kCustomerUnit);

    const auto layout = host::TableLayout(host);
    // Catches repeated points only. Points may come in any order, and one the file leaves out is
    // not reported: it just has no entry in the values.
    std::vector<bool> seen(layout.size(), false);
    for (int number = 2; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        const auto fields = Fields(line);
        if (fields.size() != 3) throw TableFileError(where + "expected three values: point,level,volume");
        const auto point = Variant::ParseNumber(fields[0]);
        // Refuses fractions, as 2.5 differs from its truncation 2, and numbers outside the layout:
        // ten points allow 0 to 9.
        if (!point || *point != static_cast<int>(*point) || *point < 0 ||
            *point >= static_cast<double>(layout.size())) {
            throw TableFileError(where + "'" + fields[0] + "' is no point number (0 to " +
                                 std::to_string(layout.size() - 1) + ")");
        }
        // The number from the file is used as a position in the layout, so the layout's order must
        // agree with the point numbers TableCsv writes.
        const auto index = static_cast<std::size_t>(*point);
        if (seen[index]) throw TableFileError(where + "point " + fields[0] + " appears twice");
        seen[index] = true;
        for (const auto& [field, variable] : {std::pair{fields[1], layout[index].level},
                                              std::pair{fields[2], layout[index].volume}}) {
            const auto number = Variant::ParseNumber(field);
            if (!number) throw TableFileError(where + "'" + field + "' is no number");
            table.values[variable] = Variant(*number);
        }
    }
    return table;
}

// Changes the values in place but leaves `table.units` at the file's units, so call it once per
// table: a second call would scale the values again.
std::vector<std::string> ConvertTable(host::ReferenceHost& host, TableInput& table, const TableUnits& device) {
    std::vector<std::string> converted;
    const auto layout = host::TableLayout(host);
    const auto convert = [&](const char* what, const char* unitVariable, const std::optional<std::int64_t>& from,
                             const std::optional<std::int64_t>& to, bool levels) {
        // An unknown unit on either side, or equal units, leaves the column as it is and reports
        // nothing.
        if (!from || !to || *from == *to) return;
        const auto factor = hart::ConversionFactor(*from, *to);
        const std::string names = UnitText(host, unitVariable, *from) + " to " + UnitText(host, unitVariable, *to);
        if (!factor) {
            throw TableFileError(std::string("the table's ") + what + " are in " + UnitText(host, unitVariable, *from) +
                                 " and the device's in " + UnitText(host, unitVariable, *to) +
                                 ": no conversion between them; set the device's unit or convert the table first");
        }
        for (const auto& point : layout) {
            const auto it = table.values.find(levels ? point.level : point.volume);
            // Points missing from the file and values that are not numeric are passed over. With a
            // factor of 0.3048, a level of 10 becomes 3.048.
            if (it == table.values.end() || !it->second.Numeric()) continue;
            it->second = Variant(*it->second.Numeric() * *factor);
        }
        converted.push_back(std::string(what) + " from " + names);
    };
    // Levels go first, so when the volumes cannot be converted the exception leaves a table whose
    // levels are already scaled; it should not be used after that.
    convert("levels", kDistanceUnit, table.units.level, device.level, true);
    convert("volumes", kCustomerUnit, table.units.volume, device.volume, false);
    return converted;
}

}  // namespace dd::ddhost::app
