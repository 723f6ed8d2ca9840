#pragma once

// Whether a value may go into a variable as the description describes it
// now, under the host's current values: its handling (write allowed), its
// type (a number, a whole number within its size, a text that fits, a date),
// its enumeration entries or bits, and its range.

#include <optional>
#include <string>
#include <vector>

#include "host/core/host_objects.h"
#include "host/jobs/refusal.h"

namespace dd::host {

class ReferenceHost;

struct ValueCheck {
    std::optional<Variant> value;  // the value as the variable holds it; none when refused
    std::string refusal;           // why not, for a person, in English
    Refusal reason;                // why not, to be said in any language
};

// `requested` may be a text (as typed) or a number. Enumerated variables
// take an entry's value or its text in any language of the description.
// A number text is read in the C locale's decimal form: " 5" is 5, "1e3"
// is 1000, "0x10" is no number.
ValueCheck CheckValue(const HostVariable& variable, const Variant& requested);

// `requested` read by the same rule as a value of the variable's type (a
// number of its kind and size, an entry's text as its value, a text of its
// length, a date), but not judged against the entries, bits, index values
// and range the variable allows now: whether a value a host holds to
// compute the description under is one of the variable's type.
ValueCheck ReadValue(const HostVariable& variable, const Variant& requested);

// A value of a data set file for a variable by name, computed now: the
// value as the variable holds it and the device is sent it (an entry's
// text becomes its value, a number text its number), or why it does not
// fit. The file check and the download both take values through this.
ValueCheck StoredValue(ReferenceHost& host, const std::string& variable, const Variant& value);

// The same as StoredValue: nothing when the value suits the variable, else
// why not.
std::optional<std::string> ValueProblem(ReferenceHost& host, const std::string& variable, const Variant& value);

// Whether the variable's handling allows writing; true for a variable the
// description leaves the handling of to the host.
bool WriteAllowed(const HostVariable& variable);

// The variables whose current values the component reads to build the
// variable's attributes now (handling, validity, range, unit, format), in
// the order it reads them, each once.
std::vector<std::string> RuleInputs(ReferenceHost& host, const std::string& variable);

}  // namespace dd::host
