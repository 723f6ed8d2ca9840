/*
 * Writes a row's attributes onto a variable step by step: validity, class flags, texts, type and
 * action lists, with handling at one of two places chosen by the row. WriteVariableAttributes runs
 * the whole sequence, and WriteVariableValidity repeats the validity step alone. Several steps
 * first write a neutral state and then the computed one, so the order of calls inside them
 * matters.
 */
#include "component/variables/variable_builder.h"

#include "component/variables/attribute_steps.h"
#include "component/variables/rules.h"
#include "component/variables/variable_row.h"

namespace dd {

void WriteValidity(const BuildContext& context, const VariableRow& row, IVariable& variable) {
    if (row.validity == ValidityRule::None) return;
    // The variable is already valid while its rule is evaluated, and it stays so if the evaluation
    // throws.
    variable.SetValid(true);
    const bool valid = EvaluateValidity(context, row.validity);
    variable.SetValid(valid);
}

void WriteClassFlags(const VariableRow& row, IVariable& variable) {
    // Held for the whole loop: the host may hand out an object that only
    // this reference keeps alive.
    const auto flagSet = variable.ClassFlags();
    auto& flags = Need(flagSet, "IVariable.ClassFlags");
    // Clearing everything first keeps flags set earlier from surviving. A mask of 5 (binary 101)
    // ends with flags 0 and 2 true and the others false.
    for (std::int32_t index = 0; index < kVariableClassFlagCount; ++index) flags.Set(index, false);
    for (std::int32_t index = 0; index < kVariableClassFlagCount; ++index) {
        if (row.flags & (1u << index)) flags.Set(index, true);
    }
}

void WriteHandling(const BuildContext& context, const VariableRow& row, IVariable& variable) {
    if (row.handling == HandlingRule::Host) return;
    // Both rights are withdrawn before the rule is evaluated, so the outcome only has to grant. A
    // read-only outcome writes false, false, then true for read.
    variable.SetHandling(kHandlingWrite, false);
    variable.SetHandling(kHandlingRead, false);
    const HandlingOutcome outcome = EvaluateHandling(context, row.handling, row.tableValues);
    if (outcome.read) variable.SetHandling(kHandlingRead, true);
    if (outcome.write) variable.SetHandling(kHandlingWrite, true);
}

void WriteTexts(const BuildContext& context, const VariableRow& row, IVariable& variable) {
    if (row.label != nullptr) variable.SetLabel(row.label);
    if (row.help != nullptr) variable.SetHelp(row.help);
    switch (row.unit.rule) {
        case UnitRule::None:
            break;
        case UnitRule::Fixed:
            variable.SetUnit(row.unit.text != nullptr ? row.unit.text : "");
            break;
        case UnitRule::SmallLengthUnit:
        case UnitRule::SpeedUnit:
            // The unit is emptied before SelectUnit runs, so no earlier text remains while the
            // rule is evaluated.
            variable.SetUnit("");
            variable.SetUnit(context.Argument(SelectUnit(context, row.unit.rule)));
            break;
    }
}

void WriteVariableAttributes(const BuildContext& context, const VariableRow& row, IVariable& variable) {
    WriteValidity(context, row, variable);
    WriteClassFlags(row, variable);
    // Exactly one of the two handling checks matches a row, so handling is written at most once.
    if (row.handlingOrder == HandlingOrder::BeforeTexts) WriteHandling(context, row, variable);
    WriteTexts(context, row, variable);
    WriteType(context, row, variable);
    if (row.handlingOrder == HandlingOrder::AfterType) WriteHandling(context, row, variable);
    WriteActionLists(context, row.actions, variable);
}

void WriteVariableValidity(const BuildContext& context, const VariableRow& row, IVariable& variable) {
    WriteValidity(context, row, variable);
}

}  // namespace dd
