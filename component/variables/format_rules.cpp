/*
 * Maps a display format rule to a format string: None yields an empty view, while ByNoOfDecimals
 * hands SelectByValue the variable "parNoOfDecimals", three value/format pairs and a separate
 * "9.3f".
 */
#include "component/variables/conditions.h"
#include "component/variables/rules.h"

namespace dd {

std::string_view SelectDisplayFormat(const BuildContext& context, DisplayFormatRule rule) {
    using Case = std::pair<int, std::string_view>;
    switch (rule) {
        case DisplayFormatRule::None:
            return {};
        case DisplayFormatRule::ByNoOfDecimals:
            return SelectByValue<std::string_view>(context, "parNoOfDecimals",
                                                   {Case{0, "9.0f"}, Case{1, "9.1f"}, Case{2, "9.2f"}}, "9.3f");
    }
    return {};
}

}  // namespace dd
