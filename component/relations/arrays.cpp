// The item arrays of the device: element number to item. Element order is
// the order of the description and is kept as it stands.

#include <array>
#include <cstddef>
#include <string_view>

#include "component/relations/relation_rows.h"

namespace dd {
namespace {

constexpr ArrayElementRow kHartVar[] = {
    {0, "parTagNumber", ItemKind::Variable, "Tag|fr|Référence|de|Instr.kennzeichen|kt|tagu"},
    {1, "device_id", ItemKind::Variable, "Dev id|fr|Id instrument|de|Gerätebezeichnung|kt|debaisu .b.ID.e."},
};

// Element 1 is the only one: the primary variable as the commands reach it.
constexpr ArrayElementRow kDynamicVariables[] = {
    {1, "var_collection_level_1", ItemKind::Collection, "PV|fr|VP|de|PV|kt|.b.PV.e.",
     "Primary Variable- Digital representation that tracks the Analog Output(if it exists) Number 1, under normal "
     "operating modes.|fr|Variable primaire- Représentation numérique qui, dans les modes de fonctionnement normaux, "
     "suit la sortie analogique numéro 1 (si elle existe).|de|Hauptvariable- digitaler Meßwert der den analogen "
     "Ausgang Nr.1 steuert (falls vorhanden), bei normaler Betriebsart.|kt|itizi hennsuu - no-maru opere-thinngu "
     "mo-dodeno anarogusyuturyoku(sonnzaisurubaai).b.No.1.e.no dezitaruhyouzidesu."},
};

constexpr ArrayElementRow kFormatTable[] = {
    {0, "format"},
    {88, "format"},
    {89, "format"},
};

// The 32 points of the customer linearisation table: level and volume of
// point n are the variables with the suffix n.
constexpr std::size_t kTablePoints = 32;

// The names prefix + "0" to prefix + "31", built once at compile time.
template <std::size_t PrefixSize>
class PointNames {
public:
    constexpr explicit PointNames(const char (&prefix)[PrefixSize]) {
        for (std::size_t point = 0; point < kTablePoints; ++point) {
            char* name = chars_.data() + point * kWidth;
            std::size_t length = 0;
            for (std::size_t i = 0; i + 1 < PrefixSize; ++i) name[length++] = prefix[i];
            if (point >= 10) name[length++] = static_cast<char>('0' + point / 10);
            name[length++] = static_cast<char>('0' + point % 10);
            lengths_[point] = length;
        }
    }
    constexpr std::string_view operator[](std::size_t point) const {
        return {chars_.data() + point * kWidth, lengths_[point]};
    }

private:
    static constexpr std::size_t kWidth = PrefixSize - 1 + 2;
    std::array<char, kWidth * kTablePoints> chars_{};
    std::array<std::size_t, kTablePoints> lengths_{};
};

constexpr PointNames kLevelPoints("LEInputLevelManual_1_");
constexpr PointNames kVolumePoints("LE_InputVolume_1_");

// Point n as element firstIndex + n, ascending.
template <std::size_t PrefixSize>
constexpr std::array<ArrayElementRow, kTablePoints> TablePoints(const PointNames<PrefixSize>& names,
                                                                std::int32_t firstIndex) {
    std::array<ArrayElementRow, kTablePoints> elements{};
    for (std::size_t point = 0; point < kTablePoints; ++point) {
        elements[point] = {firstIndex + static_cast<std::int32_t>(point), names[point]};
    }
    return elements;
}

// The table under its point numbers, and under the device's parameter
// indices 212 to 243.
constexpr std::int32_t kFirstTableParameter = 212;
constexpr auto kXValue = TablePoints(kLevelPoints, 0);
constexpr auto kYValue = TablePoints(kVolumePoints, 0);
constexpr auto kXValueCom = TablePoints(kLevelPoints, kFirstTableParameter);
constexpr auto kYValueCom = TablePoints(kVolumePoints, kFirstTableParameter);

static_assert(kXValue[31].reference == "LEInputLevelManual_1_31");
static_assert(kYValueCom[5].index == 217 && kYValueCom[5].reference == "LE_InputVolume_1_5");

}  // namespace

std::span<const ArrayRow> ArrayRows() {
    static const ArrayRow rows[] = {
        {"hart_var", kNoLabel, kHartVar},
        {"variable_array_val", "VARIABLE_ARRAY_VALUE", ParameterValueElements()},
        {"variable_array_unit", "VARIABLE_ARRAY_UNIT", ParameterUnitElements()},
        {"format_table", "FORMAT_TABLE", kFormatTable},
        {"dynamic_variables", kNoLabel, kDynamicVariables},
        {"XValue_00_00", kNoLabel, kXValue},
        {"XValue_00_00_com", kNoLabel, kXValueCom},
        {"YValue_00_00", kNoLabel, kYValue},
        {"YValue_00_00_com", kNoLabel, kYValueCom},
    };
    return rows;
}

}  // namespace dd
