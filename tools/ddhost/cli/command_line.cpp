/*
 * Reads the words of a call by the kind its option is declared with, and words the message when
 * one does not fit. ReadOptionValue checks and converts a single option's text and returns either
 * the value or the complaint, leaving it to the caller to put the option's name in front.
 * ParseAssignment does the same for NAME=VALUE but throws a UsageError. The small helpers share
 * one rule for splitting an assignment and one way to write a range, so that checks and messages
 * agree.
 */
#include "tools/ddhost/cli/command_line.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

namespace dd::ddhost {
namespace {

// Where --listen may point: any port, 0 for a free one, and no default.
const hart::EndpointForm kListenForm{};

// The smallest whole number an int64 cannot hold.
constexpr double kBeyondWholeNumbers = 0x1p63;

// Splits at the first equals sign, so the value may hold others: a=b=c gives the name a and the
// value b=c. An empty value is accepted (a=), an empty name is not (=b). No blanks are trimmed.
std::optional<Setting> SplitAssignment(const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0) return std::nullopt;
    return Setting{text.substr(0, equals), Variant(text.substr(equals + 1))};
}

// A bound as a person writes it: 0.05, 60, 2147483647.
std::string NumberText(double number) {
    std::ostringstream text;
    // The classic locale keeps a decimal comma and thousands separators out of the messages,
    // whatever the program's global locale is.
    text.imbue(std::locale::classic());
    // The default of 6 digits would print 2147483647 as 2.14748e+09. With 15 it comes out whole,
    // and 0.05 does not yet show the rounding error of its binary form.
    text.precision(15);
    text << number;
    return text.str();
}

// An infinite upper limit is left out of the text: lowest 1 without a limit reads "from 1", not
// "from 1 to inf".
std::string RangeText(const CommandOption& option) {
    if (option.highest == kNoUpperLimit) return "from " + NumberText(option.lowest);
    return "from " + NumberText(option.lowest) + " to " + NumberText(option.highest);
}

// Checks the form alone: de passes, DE and deu do not, and xx passes although no text may exist in
// it. Comparing with a and z directly keeps the locale out of the decision.
bool IsLanguageCode(const std::string& text) {
    return text.size() == 2 && std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

// For callers that want the two parts at once. ReadOptionValue uses the same split but returns its
// complaint instead of throwing.
Setting ParseAssignment(const std::string& text, const std::string& what) {
    if (auto setting = SplitAssignment(text)) return *setting;
    throw UsageError("malformed " + what + " '" + text + "': expected NAME=VALUE");
}

// The variant's second alternative is the error message. Because OptionValue can itself hold a
// string, the text kinds wrap their result in OptionValue explicitly; a bare string returned here
// would be taken as a complaint.
std::variant<OptionValue, std::string> ReadOptionValue(const CommandOption& option, const std::string& text) {
    const std::string given = "not '" + text + "'";
    switch (option.kind) {
        case OptionKind::Flag:
            // A flag has no text to read, so whatever is passed is ignored.
            return OptionValue(true);
        case OptionKind::Text:
        case OptionKind::Texts:
            return OptionValue(text);
        case OptionKind::Settings:
            // The split is made only to test the form; the option's value stays the whole text,
            // and splitting it into name and value is a separate step.
            if (!SplitAssignment(text)) return "malformed value '" + text + "': expected NAME=VALUE";
            return OptionValue(text);
        case OptionKind::Language:
            if (!IsLanguageCode(text)) {
                return "malformed language '" + text + "': expected two lower-case letters such as de";
            }
            return OptionValue(text);
        case OptionKind::WholeNumber: {
            // Numbers are read as the host reads a value typed for a variable.
            const auto number = Variant::ParseNumber(text);
            // A number such as 5.0 counts as whole, 5.5 does not. The last test is needed where
            // the upper limit is infinite: it turns away infinity and numbers from 2 to the power
            // 63 on, whose conversion to int64 below would be undefined. NaN differs from its own
            // floor and fails at the first comparison.
            if (!number || std::floor(*number) != *number || *number < option.lowest || *number > option.highest ||
                std::fabs(*number) >= kBeyondWholeNumbers) {
                return "expected a whole number " + RangeText(option) + ", " + given;
            }
            return OptionValue(static_cast<std::int64_t>(*number));
        }
        case OptionKind::Seconds: {
            const auto seconds = Variant::ParseNumber(text);
            // Both comparisons are false for NaN, so it falls through to the message like any
            // other value out of range.
            if (seconds && *seconds >= option.lowest && *seconds <= option.highest) return OptionValue(*seconds);
            std::string message = "expected seconds " + RangeText(option) + " (decimals allowed, e.g. 0.5), " + given;
            // Milliseconds, as intervals were once given to ddhost serve.
            if (seconds && *seconds > option.highest && *seconds / 1000 >= option.lowest &&
                *seconds / 1000 <= option.highest) {
                // The hint appears when the number is too large as seconds but fits after division
                // by 1000. With limits 0.05 and 60, 500 adds "500 milliseconds would be 0.5",
                // while 70000 gives 70 and adds nothing. The option is refused either way; the
                // number is not converted silently.
                message += "; the option is in seconds: " + NumberText(*seconds) + " milliseconds would be " +
                           NumberText(*seconds / 1000);
            }
            return message;
        }
        case OptionKind::Endpoint:
            try {
                return OptionValue(hart::ParseIpEndpoint(text, kListenForm));
            } catch (const hart::EndpointError& error) {
                // The parser's exception becomes a returned message, so that a bad endpoint
                // reaches the caller the same way as a bad number. The text is copied because the
                // exception ends with this handler.
                return std::string(error.what());
            }
    }
    // Reached only when the kind is none of the enumerators. The switch has no default, so
    // compilers can warn when a new OptionKind is added without a case here.
    return std::string("an option of no known kind");
}

// The option must be declared with a kind that yields a string, as LanguageCodeOption does; with
// another kind, Text would throw std::bad_variant_access. A command that does not take --lang at
// all gets en too.
std::string LanguageOption(const Arguments& arguments) { return arguments.Text("--lang").value_or("en"); }

}  // namespace dd::ddhost
