#pragma once

// The rules a variable row names for its handling, validity, unit, range
// bounds, display format and enumeration, evaluated from the current values
// at the moment the attribute is written.

#include <cstdint>
#include <span>
#include <string_view>

#include "component/builder/build_context.h"
#include "component/variables/variable_row.h"
#include "model/variant.h"

namespace dd {

struct HandlingOutcome {
    bool read = false;
    bool write = false;
};

// The read/write outcome of a handling rule. `tableValues` are the
// linearisation modes of UserLockedTable. Not for HandlingRule::Host, which
// writes no handling at all.
HandlingOutcome EvaluateHandling(const BuildContext& context, HandlingRule rule,
                                 std::span<const std::int32_t> tableValues);

// Whether a variable with this validity rule is valid now. Not for
// ValidityRule::None, which writes no validity.
bool EvaluateValidity(const BuildContext& context, ValidityRule rule);

// The unit text a conditional unit rule selects by parDistanceUnit.
std::string_view SelectUnit(const BuildContext& context, UnitRule rule);

// The value written for one range bound. Integers stay integer variants,
// computed and real values are real variants. The rules that hand on a
// variable's current value (MaxAbsDistance, MaxEditDistance,
// MaxSpecialDistance) hand it on exactly as read, whatever it holds; the
// negated value (MinusMaxAbsDistance) needs a number and raises HostError
// for a text that is none.
Variant EvaluateBound(const BuildContext& context, const Bound& bound);

// The display format a display-format rule selects.
std::string_view SelectDisplayFormat(const BuildContext& context, DisplayFormatRule rule);

// Whether the entry that an OwnAddedWhenOnline enumeration adds last is
// offered now (IsOnline = 1).
bool OnlineEntryOffered(const BuildContext& context);

}  // namespace dd
