/*
 * Checks a value against a variable's computed type and reports the first problem found as text.
 * ValueProblem goes from kind to encoded size, then to enumeration and range. The order matters:
 * the later checks convert the value to a number and rely on KindProblem having refused texts and
 * non-finite numbers for numeric types.
 */
#include "host/value_check.h"

#include <cmath>
#include <sstream>

#include "hart/hart_error.h"
#include "hart/value_codec.h"
#include "host/reference_host.h"

namespace dd::host {
namespace {

// Nine significant digits are enough to tell any two single-precision values apart, so a value
// just past a limit does not print the same as the limit.
std::string Show(const Variant& value) {
    if (value.IsString()) return "'" + value.AsString() + "'";
    std::ostringstream text;
    if (value.IsReal()) {
        text.precision(9);
        text << value.AsReal();
    } else if (value.IsInteger()) {
        text << value.AsInteger();
    } else if (value.IsBool()) {
        text << (value.AsBool() ? "true" : "false");
    }
    return text.str();
}

bool IsWholeType(VarTypeCode code) {
    return code == VarTypeCode::TypeInteger || code == VarTypeCode::TypeUnsigned ||
           code == VarTypeCode::TypeEnumerated || code == VarTypeCode::TypeBitEnumerated ||
           code == VarTypeCode::TypeIndex;
}

// Floats are held and compared in single precision, as the device does.
double AsStored(double number, VarTypeCode code) {
    // Without this a limit of 0.1 would refuse its own stored value, since 0.1 in single precision
    // is about 0.1000000015, which is above the double 0.1.
    return code == VarTypeCode::TypeFloat ? static_cast<double>(static_cast<float>(number)) : number;
}

std::optional<std::string> KindProblem(const Variant& value, VarTypeCode code) {
    const bool text = code == VarTypeCode::TypeAscii || code == VarTypeCode::TypeDate;
    if (text) return value.IsString() ? std::nullopt : std::optional<std::string>(Show(value) + " is not a text");
    if (!value.IsInteger() && !value.IsReal()) return Show(value) + " is not a number";
    // NaN has to be caught here, because every ordered comparison with it is false and
    // RangeProblem would let it pass.
    if (value.IsReal() && !std::isfinite(value.AsReal())) return Show(value) + " is not a finite number";
    // A real number is accepted for a whole type when it has no fraction: 3.0 passes, 3.5 does
    // not.
    if (IsWholeType(code) && value.IsReal() && value.AsReal() != std::round(value.AsReal())) {
        return Show(value) + " is not a whole number";
    }
    return std::nullopt;
}

std::optional<std::string> EntryProblem(const Variant& value, const HostVarType& type) {
    const auto code = type.typeCode.value_or(VarTypeCode::TypeUnsigned);
    const auto whole = value.ToInteger();
    // An enumeration without entries puts no restriction on the value here.
    if (code == VarTypeCode::TypeEnumerated && !type.enums.empty()) {
        std::string entries;
        for (const auto& [entry, description] : type.enums) {
            if (entry == whole) return std::nullopt;
            entries += (entries.empty() ? "" : ", ") + std::to_string(entry);
        }
        return Show(value) + " is not an entry of its enumeration (" + entries + ")";
    }
    if (code == VarTypeCode::TypeBitEnumerated && !type.bits.empty()) {
        std::int64_t bits = 0;
        for (const auto& [bit, description] : type.bits) bits |= bit;
        // With bits 1 and 4 the mask is 5: a value of 5 passes, while 6 leaves bit 2 over and is
        // refused. Zero has no bits and passes.
        if ((whole & ~bits) != 0) return Show(value) + " has bits its enumeration does not have";
    }
    return std::nullopt;
}

std::optional<std::string> RangeProblem(const Variant& value, const HostVarType& type) {
    const auto code = type.typeCode.value_or(VarTypeCode::TypeUnsigned);
    const double number = AsStored(value.ToReal(), code);
    // Only the limits stored under key 0 are looked at. Both limits are inclusive, and one that is
    // missing or not numeric does not restrict the value.
    if (const auto it = type.minValues.find(0); it != type.minValues.end()) {
        if (const auto minimum = it->second.Numeric(); minimum && number < AsStored(*minimum, code)) {
            return Show(value) + " is below its minimum " + Show(it->second);
        }
    }
    if (const auto it = type.maxValues.find(0); it != type.maxValues.end()) {
        if (const auto maximum = it->second.Numeric(); maximum && number > AsStored(*maximum, code)) {
            return Show(value) + " is above its maximum " + Show(it->second);
        }
    }
    return std::nullopt;
}

}  // namespace

// A variable without a type or type code gives nothing to check against, so any value is accepted.
std::optional<std::string> ValueProblem(ReferenceHost& host, const std::string& variable, const Variant& value) {
    const auto computed = host.ComputeVariable(variable);
    if (!computed->varType) return std::nullopt;
    const auto& type = static_cast<const HostVarType&>(*computed->varType);
    if (!type.typeCode) return std::nullopt;
    const VarTypeCode code = *type.typeCode;
    if (auto problem = KindProblem(value, code)) return problem;
    try {
        // The encoded bytes are dropped; the call is made for the exception it throws when the
        // value does not fit. A type without a size is taken as 4 bytes.
        hart::EncodeValue(value, hart::FieldType{code, type.size.value_or(4), false});
    } catch (const hart::HartError& error) {
        return Show(value) + " does not fit: " + error.what();
    }
    // Texts end here, since the remaining checks work on numbers.
    if (code == VarTypeCode::TypeAscii || code == VarTypeCode::TypeDate) return std::nullopt;
    if (auto problem = EntryProblem(value, type)) return problem;
    return RangeProblem(value, type);
}

}  // namespace dd::host
