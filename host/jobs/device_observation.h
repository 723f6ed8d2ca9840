#pragma once

// What a person watches on a running device: the measured values the
// description offers for observation (the menu of the host's trend place,
// menuObserveTrend), and the device's status decoded: the set bits of the
// HART status byte and of the transmitter-specific status bytes (the menu
// menu_Diagnosis lists them) with their descriptions, and the present and
// previous error with their entry texts. The variables come from the
// component's menus at each call; nothing here names them one by one.

#include <cstdint>
#include <string>
#include <vector>

#include "model/variant.h"

namespace dd::host {

class ReferenceHost;

// The variables of the trend menu, in menu order.
std::vector<std::string> ObservedVariables(ReferenceHost& host);

// The status bytes of the diagnosis menu, then the present and previous
// error.
std::vector<std::string> StatusVariables(ReferenceHost& host);

// The variables and, after them, the unit variables their units come from
// (each once): what a first read brings so that units are shown.
std::vector<std::string> WithUnitVariables(ReferenceHost& host, const std::vector<std::string>& variables);

struct ObservedValue {
    std::string variable;
    std::string label;
    Variant value;
    std::string text;  // in the display format
    std::string unit;
};

// The host's current values of `variables`, for a person.
std::vector<ObservedValue> ObservedValues(ReferenceHost& host, const std::vector<std::string>& variables,
                                          const std::string& language);

struct StatusBit {
    std::int64_t bit = 0;
    std::string text;  // the bit's description; "bit N" where it has none
};

struct StatusItem {
    std::string variable;
    std::string label;
    std::int64_t value = 0;
    std::vector<StatusBit> bits;  // the bits set, of a status byte
    std::string text;             // the set bits' or the entry's text; "no error" when nothing is set
    bool clear = false;           // nothing set: no bit, or the error entry 0
};

// The host's current values of `variables` (status bytes and error
// enumerations) decoded.
std::vector<StatusItem> DescribeStatus(ReferenceHost& host, const std::vector<std::string>& variables,
                                       const std::string& language);

}  // namespace dd::host
