#pragma once

// Why the host refuses a value or an edit, as a kind and its parameters,
// said in the language a person chose. The description's own words inside
// (the variable's label, entry texts, menu labels, the text of a response
// code) are kept in all their languages and said in the chosen one; in
// English the variable goes by its name, as the command line shows it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dd::host {

enum class RefusalKind {
    NoType,              // the variable has no type
    UncheckableType,     // a type no value can be checked against
    NotAnEntry,          // value, entries
    NotBitCombination,   // value
    UnknownBits,         // value
    NotAnIndexValue,     // value
    NotANumberForWhole,  // value
    NotWhole,            // value
    DoesNotFit,          // value, lower, upper
    NotANumber,          // value
    TooLarge,            // value
    NotLatin1,           // value, character
    TooLong,             // value, size
    NotADate,            // value
    AboveMaximum,        // value, upper
    BelowMinimum,        // value, lower
    NotAText,            // value
    NoVariable,          // the description has no such variable
    NoWriteCommand,      // no command writes it
    ReadOnly,            // read-only whatever the values
    ReadOnlyUnder,       // read-only under conditions
    ReadOnlyLocked,      // read-only under conditions, and an unlock code opens it (place, unlockCode)
    ReadOnlyUnderDataSet,   // the same for a data set edited offline
    ReadOnlyLockedDataSet,  // the same, and the data set's unlock code opens it (place, unlockCode)
    ReadOnlyNow,         // read-only under the values of a data set
    HostOnly,            // kept by the host, and nothing for the device changed
    DeviceRefused,       // value, command, responseCode, responseText or communicationError
};

// A text of the description in every language ("|de|..." segments), with
// the name that stands for it where it has none.
struct DescribedText {
    std::optional<std::string> text;
    std::string name;
};

struct Refusal {
    static Refusal Of(RefusalKind kind, DescribedText variable, std::string value = {}) {
        Refusal refusal;
        refusal.kind = kind;
        refusal.variable = std::move(variable);
        refusal.value = std::move(value);
        return refusal;
    }

    RefusalKind kind = RefusalKind::NoType;
    DescribedText variable;  // name and label
    std::string value;       // the value as given or as the host holds it
    std::string lower;
    std::string upper;
    std::string character;
    std::size_t size = 0;
    struct Entry {
        std::int64_t value = 0;
        std::string text;  // every language
    };
    std::vector<Entry> entries;
    struct Condition {
        DescribedText variable;
        std::string value;
    };
    std::vector<Condition> conditions;
    std::vector<DescribedText> place;  // the menus down to the unlock parameter, and it; empty when no menu shows it
    DescribedText unlockVariable;
    std::int64_t unlockCode = 0;
    std::int32_t command = 0;
    std::int32_t responseCode = 0;
    std::string responseText;  // every language; empty when the description has none
    bool communicationError = false;
};

// The refusal for a person reading `language`; "en" (and any language the
// host has no texts in) gives the English text.
std::string RefusalMessage(const Refusal& refusal, const std::string& language);

}  // namespace dd::host
