// The service levels, reached through SERVICE_MENU while the service view
// holds. Their offline copies show the same entries, all read-only.

#include "component/menus/menu_tables.h"

namespace dd {
namespace {

constexpr const char* kServiceLabel = "|en|service|de|Service|fr|Service|es|servicio|it|Service|nl|service";

// Each name here has to match the online name of an entry in kLevels, which supplies the row
// behind the submenu. The numbers skip 9, 10, 11 and 14, so a level's number is not its position:
// service_lv_12 is the tenth entry.
constexpr MenuPart kServiceMenu[] = {
    Submenu("service_lv_0"), Submenu("service_lv_1"),  Submenu("service_lv_2"),  Submenu("service_lv_3"),
    Submenu("service_lv_4"), Submenu("service_lv_5"),  Submenu("service_lv_6"),  Submenu("service_lv_7"),
    Submenu("service_lv_8"), Submenu("service_lv_12"), Submenu("service_lv_13"), Submenu("service_lv_15"),
};

// The offline names, in the same order as kServiceMenu. Both lists are written by hand and do not
// follow kLevels, so a new level has to be added here as well to appear in the offline menu.
constexpr MenuPart kServiceMenuOffline[] = {
    Submenu("service_lv_0_OFFLINE"),  Submenu("service_lv_1_OFFLINE"),  Submenu("service_lv_2_OFFLINE"),
    Submenu("service_lv_3_OFFLINE"),  Submenu("service_lv_4_OFFLINE"),  Submenu("service_lv_5_OFFLINE"),
    Submenu("service_lv_6_OFFLINE"),  Submenu("service_lv_7_OFFLINE"),  Submenu("service_lv_8_OFFLINE"),
    Submenu("service_lv_12_OFFLINE"), Submenu("service_lv_13_OFFLINE"), Submenu("service_lv_15_OFFLINE"),
};

constexpr MenuPart kInfo[] = {
    Var("parCurrentAmplitude"),   Var("parAmplitudeOverSupp"), Var("parAmplitudeOverFAC"),
    Var("parUnfilteredDistance"), Var("parCalcEdgeParameter"), Var("parCurrentFirstEchoFactor"),
    Var("parDeviceName"),         Var("parOrderCode"),
};

constexpr MenuPart kDistance[] = {
    Var("parMamFilterLength"), Var("parMamFilterBorder"),  Var("parLowPassFilter"),         Var("parHystereseWidth"),
    Var("parEchoLostRampUp"),  Var("parEchoLostRampDown"), Var("parUnfilteredDistanceRaw"),
};

constexpr MenuPart kEnvelope[] = {Var("parHKStatistik"), Var("parFilterBreite"), Var("parEnvelopeEnergy")};

constexpr MenuPart kMapping[] = {
    Var("parMappingAdder"),
    Var("parMappingWidth"),
    Var("parMappingAverage"),
    Var("parFactoryTdt"),
    Var("parFacAdder"),
    Var("parFACWidth"),
    Var("parRangeFactoryMap"),
    Var("parFactoryMappingValid"),
    Var("parCustomerMappingValid"),
};

constexpr MenuPart kEdge[] = {Var("parEdgeDetectionMode"), Var("parEdgeParameter"), Var("parCalcEdgeParameter")};

constexpr MenuPart kFirstEcho[] = {
    Var("parFirstEchoFactor"), Var("parFefThreshold"), Var("parFefNearFactor"), Var("parFefDistanceNear"),
    Var("parFefDistanceFar"),  Var("parFefEdge"),      Var("parMaxEchoSN"),     Var("parCurrentFirstEchoFactor"),
};

constexpr MenuPart kTankBottom[] = {
    Var("parDishBottomDet"),
    Var("parAmplLevelBottomDet"),
    Var("parMinLevelBottomDet"),
    Var("parLevelSpeed"),
};

constexpr MenuPart kModule[] = {
    Var("parHfModul"),
    Var("parZeroDistance"),
    Var("parPositionOfReferencePulse"),
    Var("parAmplOfReferencePulse"),
};

constexpr MenuPart kAntennaTable[] = {
    Var("parAntennaType"),    Var("parInactiveLength"),         Var("parTotalLength"),
    Var("parAbsMaxMessDist"), Var("parEditRangeMaxSampleDist"),
};

constexpr MenuPart kSystem1[] = {
    Var("parPlausibilityFunction"), Var("parMaxDeltaPlausibilityFu"), Var("parUpperAreaPlausibilityFu"),
    Var("parDisplayVersion"),       Var("parCalculatedCycleTime"),    Var("parSwVersion"),
    Var("parParamVersion"),
};

constexpr MenuPart kSystem2[] = {Var("parDAAdjust4mA"), Var("parDAAdjust20mA"), Var("parDeviceIDNumber")};

constexpr MenuPart kDebug[] = {
    Var("parDaaIndex1"),        Var("parDaaIndex2"), Var("parDaaRdWrValue"), Var("parErrorStateOfAlgorithm"),
    Var("parStateOfAlgorithm"),
};

// One service level: its online menu, its offline copy, label and entries.
struct ServiceLevel {
    std::string_view online;
    std::string_view offline;
    const char* label;
    // A view of one of the arrays above, not a copy: the online and offline rows built from it
    // share the same entries, so a change to an array changes both.
    std::span<const MenuPart> parts;
};

// This order decides where MakeRows places the rows, while the order inside the service menus
// comes from kServiceMenu and kServiceMenuOffline.
constexpr ServiceLevel kLevels[] = {
    {"service_lv_0", "service_lv_0_OFFLINE", "|en|info", kInfo},
    {"service_lv_1", "service_lv_1_OFFLINE", "|en|distance", kDistance},
    {"service_lv_2", "service_lv_2_OFFLINE", "|en|envelope", kEnvelope},
    {"service_lv_3", "service_lv_3_OFFLINE", "|en|mapping", kMapping},
    {"service_lv_4", "service_lv_4_OFFLINE", "|en|edge", kEdge},
    {"service_lv_5", "service_lv_5_OFFLINE", "|en|first echo", kFirstEcho},
    {"service_lv_6", "service_lv_6_OFFLINE", "|en|tank bottom", kTankBottom},
    {"service_lv_7", "service_lv_7_OFFLINE", "|en|module", kModule},
    {"service_lv_8", "service_lv_8_OFFLINE", "|en|antenna table", kAntennaTable},
    {"service_lv_12", "service_lv_12_OFFLINE", "|en|system 1", kSystem1},
    {"service_lv_13", "service_lv_13_OFFLINE", "|en|system 2", kSystem2},
    {"service_lv_15", "service_lv_15_OFFLINE", "|en|debug", kDebug},
};
// Counted from kLevels, so a level added there enlarges Rows and the loop in MakeRows along with
// it.
constexpr std::size_t kLevelCount = std::size(kLevels);

// The two service menus, then each level online and offline.
struct Rows {
    // Twelve levels give 2 + 2 * 12 = 26 rows. The struct wraps the array because a function
    // cannot return a plain array by value.
    MenuRow rows[2 + 2 * kLevelCount];
};

constexpr Rows MakeRows() {
    Rows result{};
    result.rows[0] = {"SERVICE_MENU", kServiceLabel, kServiceMenu};
    result.rows[1] = {"SERVICE_MENU_OFFLINE", kServiceLabel, kServiceMenuOffline};
    // After the two service menus the rows go in pairs, online before offline. Index 0 fills rows
    // 2 and 3; index 11, service_lv_15, fills rows 24 and 25, the end of the array.
    for (std::size_t i = 0; i < kLevelCount; ++i) {
        const ServiceLevel& level = kLevels[i];
        result.rows[2 + 2 * i] = {level.online, level.label, level.parts};
        // The offline row reuses the same parts and label. ReadOnlyMarks::All is what sets it
        // apart, so the entry arrays need no read-only marks of their own.
        result.rows[3 + 2 * i] = {level.offline, level.label, level.parts, ReadOnlyMarks::All};
    }
    return result;
}

// Built at compile time with static storage, so the span handed out by ServiceMenuRows stays valid
// for the whole run.
constexpr Rows kRows = MakeRows();

}  // namespace

std::span<const MenuRow> ServiceMenuRows() { return kRows.rows; }

}  // namespace dd
