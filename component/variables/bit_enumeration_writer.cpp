/*
 * Writes a bit enumeration into a variable type: first the largest bit value, then the row's own
 * bits, then the bits whose descriptions come from a code table. Both kinds start from the same
 * basic bit and differ in the status classes: own bits get a filled set, copied bits get null.
 */
#include <algorithm>

#include "component/variables/attribute_steps.h"

namespace dd {
namespace {

// Covers own and copied bits together. The search starts at 0, so an enumeration without bits
// gives 0; own bits 1 and 4 with a copied 16 give 16.
std::int32_t LargestBit(const BitEnumeration& enumeration) {
    std::int32_t largest = 0;
    for (const BitEntry& bit : enumeration.bits) largest = std::max(largest, bit.value);
    for (const std::int32_t value : enumeration.copiedValues) largest = std::max(largest, value);
    return largest;
}

// Value, description, empty help, no action and no class flags of its own.
Ref<IBitEnumValue> NewBit(const BuildContext& context, std::int32_t value, const std::string& description) {
    auto bit = context.classes().NewBitEnumValue();
    Need(bit, "new BitEnumValue");
    bit->SetValue(value);
    bit->SetDescription(description);
    bit->SetHelp("");
    bit->SetAction(nullptr);
    bit->SetClassFlags(nullptr);
    return bit;
}

void AddOwnBit(const BuildContext& context, IVarType& type, const BitEntry& entry) {
    // A null description is replaced by the empty text, because a std::string must not be built
    // from a null pointer.
    auto bit = NewBit(context, entry.value, entry.description != nullptr ? entry.description : "");
    auto classes = context.classes().NewStatusClassSet();
    Need(classes, "new StatusClassSet");
    // The output class list has to be in place before the loop below, which fetches it back from
    // the set for each entry it adds.
    classes->SetOutputClasses(context.classes().NewOutputClassList());
    bit->SetStatusClasses(classes);
    for (const std::int32_t index : entry.statusClasses) classes->Set(index, true);
    for (const OutputClassEntry& outputClass : entry.outputClasses) {
        auto output = context.classes().NewOutputClass();
        Need(output, "new OutputClass");
        output->SetOutputKind(outputClass.kind);
        output->SetFlag(0, outputClass.flag0);
        output->SetFlag(1, outputClass.flag1);
        Need(classes->OutputClasses(), "StatusClasses.OutputClasses").Add(output);
    }
    type.AddBitValue(entry.value, bit);
}

// A bit whose description comes from a code table has no status classes.
void AddCopiedBit(const BuildContext& context, IVarType& type, std::string_view table, std::int32_t value) {
    // The description is read first, so a table without this value throws before the bit is made;
    // the bits added earlier stay in the type.
    auto bit = NewBit(context, value, CopiedDescription(context, table, value));
    bit->SetStatusClasses(nullptr);
    type.AddBitValue(value, bit);
}

}  // namespace

void WriteBitEnumeration(const BuildContext& context, const BitEnumeration& enumeration, IVarType& type) {
    type.SetMaxBitValue(LargestBit(enumeration));
    for (const BitEntry& entry : enumeration.bits) AddOwnBit(context, type, entry);
    for (const std::int32_t value : enumeration.copiedValues)
        AddCopiedBit(context, type, enumeration.copiedFrom, value);
}

}  // namespace dd
