/*
 * Turns a validity rule into a yes or no by comparing current parameter values with fixed codes.
 * WriteValidity calls it and stores the answer as the variable's valid flag.
 */
#include "component/variables/conditions.h"
#include "component/variables/rules.h"

namespace dd {

bool EvaluateValidity(const BuildContext& context, ValidityRule rule) {
    switch (rule) {
        // WriteValidity returns before asking about None, so that rule leaves the host's flag
        // alone, while Always has true written.
        case ValidityRule::None:
        case ValidityRule::Always:
            return true;
        case ValidityRule::Never:
            return false;
        case ValidityRule::ServiceView:
            return ServiceView(context);
        case ValidityRule::TubeShape:  // stilling well, bypass
            return ValueIsOneOf(context, "parTankShape", {3, 2});
        case ValidityRule::DecimalDisplay:
            return ValueEquals(context, "parFormatDisplay_ft", 0);
        case ValidityRule::UserAlarmCurrent:
            return ValueEquals(context, "parOutputOnAlarm", 253);
        case ValidityRule::EchoLossRamp:
            return ValueEquals(context, "parReactionLostEcho", 2);
        case ValidityRule::TableSelected:
            // The table rules overlap: 242 satisfies TableSelected, SemiAutomaticTable and
            // TableEntry, 241 swaps the semi-automatic rule for ManualTable, and 4 satisfies
            // TableSelected alone.
            return ValueIsOneOf(context, kLinearisation, {241, 242, 4});
        case ValidityRule::SemiAutomaticTable:
            return ValueEquals(context, kLinearisation, 242);
        case ValidityRule::ManualTable:
            return ValueEquals(context, kLinearisation, 241);
        case ValidityRule::TableEntry:
            return ValueIsOneOf(context, kLinearisation, {241, 242});
        case ValidityRule::ScaledLinearisation:
            // 245 makes both this rule and HorizontalCylinder true; 0 makes only this one true.
            return ValueIsOneOf(context, kLinearisation, {245, 0});
        case ValidityRule::HorizontalCylinder:
            return ValueEquals(context, kLinearisation, 245);
        case ValidityRule::MappingAllowed:
            // Negated, unlike the other value tests: 3 or 2 makes the variable invalid and other
            // values leave it valid.
            return !ValueIsOneOf(context, "parCheckDistance", {3, 2});
        case ValidityRule::FixedCurrent:
            return ValueEquals(context, "parCurrentOutputMode", 2);
        case ValidityRule::CurrentTurnDown:
            return ValueEquals(context, "parCurrentOutputMode", 1);
        case ValidityRule::SimulateLevel:
            return ValueEquals(context, "parSimulation", 1);
        case ValidityRule::SimulateVolume:
            return ValueEquals(context, "parSimulation", 2);
        case ValidityRule::SimulateCurrent:
            return ValueEquals(context, "parSimulation", 3);
        case ValidityRule::CustomerUnitTable:
            return CustomerUnitMode(context);
    }
    // Reached only by a value outside the enumeration, which then counts as valid.
    return true;
}

}  // namespace dd
