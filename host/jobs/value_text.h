#pragma once

// What a person sees of a variable's value: a number in the variable's
// display format, the text of an enumeration entry or of the bits that are
// set, a text or date as it stands; and the unit shown beside it, from the
// unit relations (the text of the unit variable's current entry) or the
// variable's own unit text.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "host/core/host_objects.h"

namespace dd::host {

class ReferenceHost;

struct ShownValue {
    std::string text;
    std::string unit;
    bool formatRefused = false;  // the display format was refused; the text is the plain number
    bool notAnEntry = false;     // an enumerated value that is none of the entries
};

class ValuePresenter {
public:
    // Unit relations are taken from the component once; unit variables'
    // values are read from the data set at each Show.
    ValuePresenter(ReferenceHost& host, std::string language);

    // `variable` is a computed object of the host.
    ShownValue Show(const HostVariable& variable, const Variant& value);

    std::string UnitOf(const HostVariable& variable);
    // The variable whose value gives the unit, for a variable of a unit
    // relation.
    std::optional<std::string> UnitVariableOf(const std::string& variable) const;
    const std::string& language() const { return language_; }

private:
    ReferenceHost& host_;
    std::string language_;
    std::map<std::string, std::string> unitVariables_;  // variable to the variable that holds its unit
};

// The text of the enumeration entry of that value in `language`, trimmed at
// its end; none when the type has no such entry.
std::optional<std::string> EntryText(const HostVarType& type, std::int64_t value, std::string_view language);

// The same for the entry `code` of the enumerated variable `variable`,
// computed under the host's current values.
std::optional<std::string> VariableEntryText(ReferenceHost& host, const std::string& variable, std::int64_t code,
                                             std::string_view language);

// The plain form of a value: integers in decimal, reals as "%G", texts as
// they stand.
std::string PlainText(const Variant& value);

}  // namespace dd::host
