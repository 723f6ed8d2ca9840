/*
 * Picks a unit text that depends on the current distance unit; WriteTexts hands the result to the
 * variable.
 */
#include "component/variables/conditions.h"
#include "component/variables/rules.h"

namespace dd {

std::string_view SelectUnit(const BuildContext& context, UnitRule rule) {
    using Case = std::pair<int, std::string_view>;
    switch (rule) {
        case UnitRule::None:
        case UnitRule::Fixed:
            // Fixed yields nothing here because WriteTexts takes that text straight from the row.
            return {};
        case UnitRule::SmallLengthUnit:
            return SelectByValue<std::string_view>(
                context, kDistanceUnit, {Case{kUnitFeet, "inch"}, Case{kUnitMetre, "mm"}, Case{kUnitInch, "inch"}},
                "mm");
        case UnitRule::SpeedUnit:
            return SelectByValue<std::string_view>(
                context, kDistanceUnit, {Case{kUnitFeet, "in/s"}, Case{kUnitMetre, "mm/s"}, Case{kUnitInch, "in/s"}},
                "mm/s");
    }
    return {};
}

}  // namespace dd
