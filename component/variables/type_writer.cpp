/*
 * Writes the type part of a variable from its row: type code, size, numeric defaults, formats and
 * range, then the enumeration, bit or index details the row calls for. WriteType runs the helpers
 * in that order, and they all fill the one descriptor that DescriptorFor returns. The numeric
 * defaults have to come before the row's formats, which replace them where the row has any.
 */
#include <string>

#include "component/variables/attribute_steps.h"
#include "component/variables/rules.h"

namespace dd {
namespace {

// Unsigned counts as numeric here and gets the defaults, although DescriptorFor leaves it on its
// existing descriptor.
bool IsNumeric(VarTypeCode code) {
    return code == VarTypeCode::TypeFloat || code == VarTypeCode::TypeInteger || code == VarTypeCode::TypeUnsigned;
}

// Floats and signed integers get a descriptor of their own, installed
// before anything of the type is written; the other types are written into
// the descriptor the variable already has.
Ref<IVarType> DescriptorFor(const BuildContext& context, VarTypeCode code, IVariable& variable) {
    if (code == VarTypeCode::TypeFloat || code == VarTypeCode::TypeInteger) {
        auto fresh = context.classes().NewVarType();
        Need(fresh, "new VarType");
        variable.SetVarType(fresh);
        return fresh;
    }
    auto current = variable.VarType();
    Need(current, "IVariable.VarType");
    return current;
}

void WriteFormats(const BuildContext& context, const FormatPair& formats, IVarType& type) {
    const auto writeEdit = [&] {
        if (formats.edit != nullptr) type.SetEditFormat(formats.edit);
    };
    const auto writeDisplay = [&] {
        // A display rule wins over a fixed display text. With neither, nothing is written, so a
        // numeric type keeps the "%G" set by WriteType.
        if (formats.displayRule != DisplayFormatRule::None) {
            type.SetDisplayFormat(context.Argument(SelectDisplayFormat(context, formats.displayRule)));
        } else if (formats.display != nullptr) {
            type.SetDisplayFormat(formats.display);
        }
    };
    if (formats.displayFirst) {
        writeDisplay();
        writeEdit();
    } else {
        writeEdit();
        writeDisplay();
    }
}

void WriteRange(const BuildContext& context, const RangeBounds& range, IVarType& type) {
    const auto writeMin = [&] {
        // A bound without a rule is skipped, not written as zero, so a row can limit one side
        // only.
        if (range.min.rule != BoundRule::None) type.SetMinValue(0, EvaluateBound(context, range.min));
    };
    const auto writeMax = [&] {
        if (range.max.rule != BoundRule::None) type.SetMaxValue(0, EvaluateBound(context, range.max));
    };
    if (range.maxFirst) {
        writeMax();
        writeMin();
    } else {
        writeMin();
        writeMax();
    }
}

}  // namespace

void WriteType(const BuildContext& context, const VariableRow& row, IVariable& variable) {
    const Ref<IVarType> descriptor = DescriptorFor(context, row.type, variable);
    IVarType& type = *descriptor;
    type.SetTypeCode(row.type);
    // A float's size is not written even if its row has one; for the other types 0 leaves the
    // descriptor's size untouched.
    if (row.type != VarTypeCode::TypeFloat && row.size != 0) type.SetSize(row.size);
    if (IsNumeric(row.type)) {
        type.SetScalingFactor(Variant(1));
        type.SetDisplayFormat("%G");
        type.SetEditFormat("%G");
        type.SetNumericOption(0);
    }
    WriteFormats(context, row.formats, type);
    WriteRange(context, row.range, type);
    if (row.type == VarTypeCode::TypeEnumerated) WriteEnumeration(context, row.enumeration, type);
    if (row.type == VarTypeCode::TypeBitEnumerated) WriteBitEnumeration(context, row.bits, type);
    if (row.index != IndexRule::None) WriteIndexType(context, row.index, type);
}

}  // namespace dd
