/*
 * Turns a requested value into the form a variable holds, or into a refusal carrying its kind, the
 * variable's name and, where they apply, the bounds or entries behind it. Checked picks one check
 * by the variable's type code, and whole numbers and reals go on through CheckRange. CheckValue
 * and ReadValue differ only in the Limits they hand down. StoredValue has the host compute the
 * variable first, holds texts and dates to strings, then joins CheckValue. WriteAllowed stands
 * apart: no check here consults it, so a caller about to write has to ask it separately.
 * RuleInputs borrows the host's call trace and puts it back.
 */
#include "host/jobs/value_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <set>

#include "base/utf8.h"
#include "hart/hart_date.h"
#include "host/core/reference_host.h"
#include "host/jobs/multilingual_text.h"
#include "host/jobs/value_text.h"
#include "model/host_call_names.h"
#include "model/variable_model.h"

namespace dd::host {
namespace {

// The languages CheckEntry tries beside an entry's default text. A typed text in a language
// missing here is matched only if it is that default text.
constexpr std::string_view kLanguages[] = {"en", "de", "fr", "es", "it", "nl", "kt"};

// Whether a value is judged against the entries, bits, index values and
// range the variable allows now, or only read as a value of its type.
enum class Limits { Judged, Ignored };

// The English message is built before the reason is moved into the result; afterwards the reason
// could no longer be read.
ValueCheck Refused(Refusal why) {
    std::string english = RefusalMessage(why, "en");
    return {std::nullopt, std::move(english), std::move(why)};
}
ValueCheck Accepted(Variant value) { return {std::move(value), "", {}}; }

// Strips spaces and tabs at both ends and keeps those inside; a text of nothing but blanks becomes
// empty.
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "";
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// The lengths are compared first because std::equal reads b for as long as a lasts. The casts are
// needed since std::tolower is undefined for a negative char, which bytes above 127 can be.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A text typed for a number: integers and reals in the C locale's form.
std::optional<double> NumberIn(const Variant& requested) {
    if (requested.IsInteger()) return static_cast<double>(requested.AsInteger());
    // A NaN or an infinity counts as no number. CheckReal depends on this: its size test is false
    // for a NaN, which would then be accepted.
    if (requested.IsReal()) return std::isfinite(requested.AsReal()) ? std::optional(requested.AsReal()) : std::nullopt;
    if (requested.IsString()) return Variant::ParseNumber(requested.AsString());
    return std::nullopt;
}

// Gathers the entries a refusal offers as choices. Descriptions go in unresolved, with all their
// languages, because the language is chosen only when the refusal is worded.
std::vector<Refusal::Entry> EntriesOf(const HostVarType& type) {
    std::vector<Refusal::Entry> entries;
    for (const auto& [value, entry] : type.enums) {
        if (!entry) continue;
        entries.push_back({value, static_cast<const HostEnumValue&>(*entry).description});
    }
    return entries;
}

ValueCheck CheckEntry(const DescribedText& name, const HostVarType& type, const Variant& requested, Limits limits) {
    // Entry values are 32-bit; a number outside that range is no entry and
    // is never narrowed.
    const auto number = NumberIn(requested);
    // A text that reads as a 32-bit whole number is matched by value alone: "3" means entry value
    // 3, even if some entry's text is "3". Other texts, "2.5" included, go on to the comparison
    // with the entry texts.
    if (number && std::floor(*number) == *number && *number >= std::numeric_limits<std::int32_t>::min() &&
        *number <= std::numeric_limits<std::int32_t>::max()) {
        const auto value = static_cast<std::int64_t>(*number);
        // Without limits the number need not be an entry. A text still has to match one below,
        // since nothing else gives it a value.
        if (limits == Limits::Ignored) return Accepted(Variant(static_cast<long long>(value)));
        for (const auto& [entryValue, entry] : type.enums) {
            if (entryValue == value) return Accepted(Variant(static_cast<long long>(value)));
        }
    } else if (requested.IsString()) {
        const std::string wanted = Trimmed(requested.AsString());
        for (const auto& [entryValue, entry] : type.enums) {
            if (!entry) continue;
            const std::string& description = static_cast<const HostEnumValue&>(*entry).description;
            bool matches = SameLetters(Trimmed(DefaultText(description)), wanted);
            for (const auto language : kLanguages) {
                matches = matches || SameLetters(Trimmed(LanguageSegment(description, language)), wanted);
            }
            // The test for an empty text keeps a blank request from matching an entry whose text
            // is empty in one of the languages. When two entries share a text, the first one wins.
            if (matches && !wanted.empty()) return Accepted(Variant(static_cast<long long>(entryValue)));
        }
    }
    auto why = Refusal::Of(RefusalKind::NotAnEntry, name, PlainText(requested));
    why.entries = EntriesOf(type);
    return Refused(std::move(why));
}

ValueCheck CheckBits(const DescribedText& name, const HostVarType& type, const Variant& requested, Limits limits) {
    const auto number = NumberIn(requested);
    // Zero passes as the combination with no bit set. The upper bound is the largest unsigned
    // 32-bit number, hence the 64-bit integers below.
    if (!number || std::floor(*number) != *number || *number < 0 || *number > 0xFFFFFFFF) {
        return Refused(Refusal::Of(RefusalKind::NotBitCombination, name, PlainText(requested)));
    }
    const auto value = static_cast<std::int64_t>(*number);
    if (limits == Limits::Ignored) return Accepted(Variant(static_cast<long long>(value)));
    // With bits 1, 2 and 8 described, known is 11. A request of 3 passes, while 5 leaves 4 outside
    // the mask and is refused.
    std::int64_t known = 0;
    for (const auto& [bit, entry] : type.bits) known |= bit;
    if ((value & ~known) != 0) return Refused(Refusal::Of(RefusalKind::UnknownBits, name, PlainText(requested)));
    return Accepted(Variant(static_cast<long long>(value)));
}

ValueCheck CheckIndex(const DescribedText& name, const HostVarType& type, const Variant& requested, Limits limits) {
    const auto number = NumberIn(requested);
    // Without limits a 32-bit whole number is enough. Whatever fails this test still goes on to
    // the list of index values.
    if (limits == Limits::Ignored && number && std::floor(*number) == *number &&
        *number >= std::numeric_limits<std::int32_t>::min() && *number <= std::numeric_limits<std::int32_t>::max()) {
        return Accepted(Variant(static_cast<int>(*number)));
    }
    // A variable with no list of index values refuses every request when limits are judged.
    if (number && type.indexValues) {
        for (const auto value : static_cast<const HostIndexValueList&>(*type.indexValues).values) {
            if (value == *number) return Accepted(Variant(static_cast<int>(value)));
        }
    }
    return Refused(Refusal::Of(RefusalKind::NotAnIndexValue, name, PlainText(requested)));
}

// Whole numbers of `size` bytes, signed or not.
ValueCheck CheckWhole(const DescribedText& name, const HostVarType& type, bool isSigned, const Variant& requested) {
    const auto number = NumberIn(requested);
    if (!number) return Refused(Refusal::Of(RefusalKind::NotANumberForWhole, name, PlainText(requested)));
    if (std::floor(*number) != *number) return Refused(Refusal::Of(RefusalKind::NotWhole, name, PlainText(requested)));
    // A missing size counts as four bytes, and others are clamped to one to four. One byte gives
    // -128 to 127 signed and 0 to 255 unsigned; a double holds these bounds exactly, even at 32
    // bits.
    const int bits = 8 * std::clamp<int>(type.size.value_or(4), 1, 4);
    const double lowest = isSigned ? -std::ldexp(1.0, bits - 1) : 0.0;
    const double highest = isSigned ? std::ldexp(1.0, bits - 1) - 1 : std::ldexp(1.0, bits) - 1;
    // The size is enforced in both modes, as this function takes no Limits. The variable's own
    // minimum and maximum only shape the range shown here; CheckRange judges them. For an unsigned
    // byte with maximum 100, a request of 300 is refused here with 0 to 100, while 150 fits and is
    // refused there.
    if (*number < lowest || *number > highest) {
        // The range a person may give: the size's, narrowed by the
        // variable's own minimum and maximum.
        double shownLowest = lowest;
        double shownHighest = highest;
        if (const auto it = type.minValues.find(0); it != type.minValues.end()) {
            if (const auto minimum = it->second.Numeric()) shownLowest = std::max(shownLowest, *minimum);
        }
        if (const auto it = type.maxValues.find(0); it != type.maxValues.end()) {
            if (const auto maximum = it->second.Numeric()) shownHighest = std::min(shownHighest, *maximum);
        }
        // Limits outside the size can leave nothing between them: a minimum of 300 on an unsigned
        // byte gives 300 to 255. The plain range of the size is shown then.
        if (shownLowest > shownHighest) {
            shownLowest = lowest;
            shownHighest = highest;
        }
        auto why = Refusal::Of(RefusalKind::DoesNotFit, name, PlainText(requested));
        why.lower = PlainText(Variant(shownLowest));
        why.upper = PlainText(Variant(shownHighest));
        return Refused(std::move(why));
    }
    return Accepted(Variant(static_cast<long long>(*number)));
}

// The accepted value stays the double that was given; rounding to single precision happens only in
// Above, when limits are compared.
ValueCheck CheckReal(const DescribedText& name, const Variant& requested) {
    const auto number = NumberIn(requested);
    if (!number) return Refused(Refusal::Of(RefusalKind::NotANumber, name, PlainText(requested)));
    // The device keeps single-precision floats.
    if (std::fabs(*number) > 3.4028234663852886e38)
        return Refused(Refusal::Of(RefusalKind::TooLarge, name, PlainText(requested)));
    return Accepted(Variant(*number));
}

ValueCheck CheckText(const DescribedText& name, const HostVarType& type, const Variant& requested) {
    const std::string text = requested.IsString() ? requested.AsString() : PlainText(requested);
    // A size of 0, whether missing, zero or negative, means no length limit.
    const auto size = static_cast<std::size_t>(std::max<int>(type.size.value_or(0), 0));
    // The device holds ISO Latin-1, one byte per character. Text that is no
    // UTF-8 (typed in a Latin-1 terminal, say) goes to it byte for byte.
    const bool utf8 = IsUtf8(text);
    // Length is counted in characters, not UTF-8 bytes: "Größe" takes 7 bytes but counts as 5 and
    // fits a size of 5. For text that is no UTF-8 the byte count is already the answer, and the
    // loop is skipped.
    std::size_t characters = utf8 ? 0 : text.size();
    for (std::size_t position = 0; utf8 && position < text.size(); ++characters) {
        const std::size_t start = position;
        const auto character = NextCharacter(text, position);
        // A character beyond Latin-1, such as the euro sign (0x20AC), is refused before the length
        // is looked at. NextCharacter has moved position past it, so start to position cuts out
        // its bytes for the message.
        if (*character > 0xFF) {
            auto why = Refusal::Of(RefusalKind::NotLatin1, name, text);
            why.character = text.substr(start, position - start);
            return Refused(std::move(why));
        }
    }
    if (size != 0 && characters > size) {
        auto why = Refusal::Of(RefusalKind::TooLong, name, text);
        why.size = size;
        return Refused(std::move(why));
    }
    // The text is kept as given, untrimmed and not converted to Latin-1.
    return Accepted(Variant(text));
}

ValueCheck CheckDate(const DescribedText& name, const Variant& requested) {
    const std::string text = requested.IsString() ? Trimmed(requested.AsString()) : PlainText(requested);
    // Parsing only tests the date; the variable gets the trimmed text, not the parsed form.
    if (hart::ParseDate(text)) return Accepted(Variant(text));
    return Refused(Refusal::Of(RefusalKind::NotADate, name, text));
}

// Reals are compared as the single-precision floats the device keeps.
bool Above(const Variant& value, const Variant& limit, bool real) {
    // As doubles, a minimum of 0.1 that was once a float (about 0.1000000015) would lie above a
    // typed 0.1 and refuse it. As floats the two are equal.
    if (real) return static_cast<float>(value.ToReal()) > static_cast<float>(limit.ToReal());
    return value.ToReal() > limit.ToReal();
}

ValueCheck CheckRange(const DescribedText& name, const HostVarType& type, ValueCheck checked, Limits limits) {
    // A refusal from the type check passes through unchanged, so its reason is not replaced by one
    // about the range.
    if (!checked.value || limits == Limits::Ignored) return checked;
    const bool real = type.typeCode == VarTypeCode::TypeFloat;
    const Variant& value = *checked.value;
    // A limit that is absent or not numeric does not restrict, and a value equal to a limit is
    // allowed.
    if (const auto it = type.maxValues.find(0);
        it != type.maxValues.end() && it->second.Numeric() && Above(value, it->second, real)) {
        auto why = Refusal::Of(RefusalKind::AboveMaximum, name, PlainText(value));
        why.upper = PlainText(it->second);
        return Refused(std::move(why));
    }
    // The arguments are swapped here: the value is too low when the minimum lies above it.
    if (const auto it = type.minValues.find(0);
        it != type.minValues.end() && it->second.Numeric() && Above(it->second, value, real)) {
        auto why = Refusal::Of(RefusalKind::BelowMinimum, name, PlainText(value));
        why.lower = PlainText(it->second);
        return Refused(std::move(why));
    }
    return checked;
}

}  // namespace

bool WriteAllowed(const HostVariable& variable) {
    const auto it = variable.handling.find(kHandlingWrite);
    return it == variable.handling.end() || it->second;
}

namespace {

// The one rule by which a value given for a variable becomes the value the
// variable holds, with or without the limits the variable sets now.
ValueCheck Checked(const HostVariable& variable, const Variant& requested, Limits limits) {
    // The label and the identifier both go into the refusal; a variable without an identifier gets
    // a generic name.
    const DescribedText name{variable.label, variable.Id() ? variable.Id()->Name() : std::string("the variable")};
    const auto* type = variable.Type();
    if (!type || !type->typeCode) return Refused(Refusal::Of(RefusalKind::NoType, name));
    switch (*type->typeCode) {
        case VarTypeCode::TypeEnumerated:
            return CheckEntry(name, *type, requested, limits);
        case VarTypeCode::TypeBitEnumerated:
            return CheckBits(name, *type, requested, limits);
        case VarTypeCode::TypeIndex:
            return CheckIndex(name, *type, requested, limits);
        case VarTypeCode::TypeInteger:
            // CheckWhole runs first, so CheckRange compares the converted number and not the typed
            // text.
            return CheckRange(name, *type, CheckWhole(name, *type, true, requested), limits);
        case VarTypeCode::TypeUnsigned:
            return CheckRange(name, *type, CheckWhole(name, *type, false, requested), limits);
        case VarTypeCode::TypeFloat:
            return CheckRange(name, *type, CheckReal(name, requested), limits);
        case VarTypeCode::TypeAscii:
            // Texts and dates take no Limits: length, character set and date form are checked in
            // both modes.
            return CheckText(name, *type, requested);
        case VarTypeCode::TypeDate:
            return CheckDate(name, requested);
    }
    return Refused(Refusal::Of(RefusalKind::UncheckableType, name));
}

}  // namespace

ValueCheck CheckValue(const HostVariable& variable, const Variant& requested) {
    return Checked(variable, requested, Limits::Judged);
}

ValueCheck ReadValue(const HostVariable& variable, const Variant& requested) {
    return Checked(variable, requested, Limits::Ignored);
}

ValueCheck StoredValue(ReferenceHost& host, const std::string& variable, const Variant& value) {
    // Type, entries and range follow the host's values at this moment, so the same value may be
    // judged differently after another variable changes.
    const auto computed = host.ComputeVariable(variable);
    // A stored data set holds texts for texts and dates, and numbers for
    // everything else; only a person's typing is read both ways.
    const auto* type = computed->Type();
    const bool textual = type && (type->typeCode == VarTypeCode::TypeAscii || type->typeCode == VarTypeCode::TypeDate);
    // CheckText alone would turn the number 12 into "12", so it has to be stopped here. The
    // reverse is let through: the text "12" for an integer variable is parsed by CheckWhole.
    if (textual && !value.IsString()) {
        return Refused(Refusal::Of(RefusalKind::NotAText, {computed->label, variable}, TraceText(value)));
    }
    return CheckValue(*computed, value);
}

std::optional<std::string> ValueProblem(ReferenceHost& host, const std::string& variable, const Variant& value) {
    const ValueCheck check = StoredValue(host, variable, value);
    if (check.value) return std::nullopt;
    return check.refusal;
}

std::vector<std::string> RuleInputs(ReferenceHost& host, const std::string& variable) {
    // The host's call trace sees every lookup the component makes; it is
    // switched on for this one build and left as it was.
    auto& trace = host.trace();
    const bool wasEnabled = trace.enabled();
    // A copy is needed, because the trace is cleared before the build and these calls are recorded
    // again afterwards.
    const std::vector<std::string> earlier = trace.calls();
    trace.Enable(true);
    trace.Clear();
    // The computed variable is dropped; only the lookups recorded while it is built matter.
    host.ComputeVariable(variable);
    const std::vector<std::string> calls = trace.calls();
    trace.Clear();
    for (const auto& call : earlier) trace.Record(call);
    // The calls of this build stay in the trace only if the caller was tracing already, placed
    // after the earlier ones as in an ordinary build.
    if (wasEnabled) {
        for (const auto& call : calls) trace.Record(call);
    }
    trace.Enable(wasEnabled);

    static const std::string kLookup = std::string(HostCall<IKernel>::GetVariable.view()) + "(\"";
    std::vector<std::string> inputs;
    std::set<std::string> seen;
    for (const auto& call : calls) {
        // A record has the form F("abc"): the prefix ends with the opening quote, and the last two
        // characters close the call. Dropping both leaves abc; a record too short to hold them is
        // passed over.
        if (call.rfind(kLookup, 0) != 0 || call.size() < kLookup.size() + 2) continue;
        std::string name = call.substr(kLookup.size(), call.size() - kLookup.size() - 2);
        // The set filters repeats while the vector keeps the order of first lookup.
        if (seen.insert(name).second) inputs.push_back(std::move(name));
    }
    return inputs;
}

}  // namespace dd::host
