#include <limits>
#include <string>

#include "component/builder/references.h"
#include "component/variables/attribute_steps.h"

namespace dd {
namespace {

constexpr std::string_view kFormatTable = "format_table";

std::int16_t IndexValue(std::int32_t index) {
    if (index < std::numeric_limits<std::int16_t>::min() || index > std::numeric_limits<std::int16_t>::max()) {
        throw HostError("the element number " + std::to_string(index) + " of " + std::string(kFormatTable) +
                        " is no 16-bit index");
    }
    return static_cast<std::int16_t>(index);
}

}  // namespace

// The index selects an element of the array item; its admissible values are
// the array's element numbers in the array's order.
void WriteIndexType(const BuildContext& context, IndexRule rule, IVarType& type) {
    if (rule != IndexRule::FormatTable) return;
    auto array = GetArrayItem(context, kFormatTable);
    type.SetIndexedArray(array);
    auto values = context.classes().NewIndexValueList();
    Need(values, "new IndexValueList");
    type.SetIndexValues(values);
    // The lists are held while they are read: the host may hand out objects
    // that only these references keep alive.
    const auto elementList = array->Elements();
    const auto& elements = Need(elementList, "Elements of " + std::string(kFormatTable));
    for (std::int32_t position = 0; position < elements.Count(); ++position) {
        const auto element = elements.Item(position);
        values->Add(IndexValue(Need(element, "element of " + std::string(kFormatTable)).Index()));
    }
}

}  // namespace dd
