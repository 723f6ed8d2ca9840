#pragma once

// The linearisation table as a file a person keeps: with the units of its
// columns (levels in the distance unit, volumes in the customer unit), as a
// data set file or as CSV, and its values as the shortest texts that read
// back to the single-precision numbers the device holds.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/core/reference_host.h"
#include "host/jobs/table_transfer.h"
#include "model/variant.h"
#include "tools/ddhost/app/json_values.h"

namespace dd::ddhost::app {

// The units of a table's columns by their HART codes; none where a file
// does not say.
struct TableUnits {
    std::optional<std::int64_t> level;
    std::optional<std::int64_t> volume;
};

// A table as a file holds it: every level and volume value by variable
// name, and its units.
struct TableInput {
    std::map<std::string, Variant> values;
    TableUnits units;
};

// A value of a table point as the device keeps it (a single-precision
// float) in the shortest decimal that reads back to it: 0.806, not
// 0.8059999942779541. Other values as they are.
Json TablePointJson(const Variant& value);
std::string TablePointText(const Variant& value);

// The table the host holds as CSV: "point,level [m],volume [m³]", then one
// line a point; the unit texts are the description's English entry texts.
std::string TableCsv(host::ReferenceHost& host, const TableUnits& units);

// A CSV table back; a TableFileError names the line and what is wrong. A
// header without units gives none.
TableInput ReadTableCsv(host::ReferenceHost& host, const std::string& text);

class TableFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The table's values moved into the device's units: levels and volumes
// converted where the file's unit differs from the device's and both are
// the same kind of quantity. Returns what was converted, for a person
// ("levels from ft to m"); a TableFileError where a column cannot be
// converted. Columns without a unit in the file are taken as they are.
std::vector<std::string> ConvertTable(host::ReferenceHost& host, TableInput& table, const TableUnits& device);

// The text of a unit code as the description names it (the English entry
// of the unit variable); the number where it has none.
std::string UnitText(host::ReferenceHost& host, const char* unitVariable, std::int64_t code);

}  // namespace dd::ddhost::app
