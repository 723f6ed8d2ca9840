// The roots of the online and offline trees, the print menus, device data,
// and the menus the host reaches by name or through its standard menu
// places: observe, diagnosis, header, connection, simulation and the
// linearisation table.

#include "component/menus/menu_conditions.h"
#include "component/menus/menu_tables.h"

namespace dd {
namespace {

using menu_conditions::kSimulationLock;

// Used by both root_menu and menu_Print_Online, so an entry added here shows up in the print menu
// too.
constexpr MenuPart kOnlineRoot[] = {Submenu("matrix_parameters"), Submenu("device_data")};
// Serves offline_root_menu and menu_Print_Offline. The device_data entry leads to the same row as
// in the online root; it has no separate offline copy.
constexpr MenuPart kOfflineRoot[] = {Submenu("OfflineMenuDTM"), Submenu("device_data")};

constexpr MenuPart kDeviceData[] = {
    Element("hart_var", 0, {kDeviceMenuSource, 410, 17}),
    Var("descriptor"),
    Var("message"),
    Var("date"),
    Var("device_id"),
    Var("write_protect"),
    Var("universal_revision"),
    Var("transmitter_revision"),
    Var("software_revision"),
    Var("hardware_revision"),
};

constexpr MenuPart kUploadVariables[] = {
    Var("parLevelUllageMode"),
    Var("parDistanceUnit"),
    Var("parCustomerUnit"),
    Var("parEmptyCalibration"),
    Var("parFullCalibration"),
    Var("parTankShape"),
    Var("parDielectricConstant"),
    Var("parProcessCondition"),
    Var("parOutputDamping"),
    Var("parOutputOnAlarm"),
    Var("parOffsetOfMeasuredDist"),
    Var("parThresholdMainValue"),
    Var("parCurrentOutputMode"),
    Var("par4mAValue"),
    Var("par20mAValue"),
    Var("parFixedCurrentValue"),
    Var("descriptor"),
    Var("message"),
    Var("date"),
    Var("polling_address"),
};

constexpr MenuPart kObserveTrend[] = {
    Var("parMeasuredValue"),      Var("parMeasuredDistance"),       Var("parMeasuredLevel"), Var("parEchoQuality"),
    Var("parUnfilteredDistance"), Var("parCurrentFirstEchoFactor"), Var("parCurrentOutput"),
};

constexpr MenuPart kDiagnosis[] = {
    Method("__ZEB__ResetCCFMethod"), Var("device_status"),          Var("xmtr_specific_status_0"),
    Var("xmtr_specific_status_1"),   Var("xmtr_specific_status_2"), Var("xmtr_specific_status_3"),
    Var("xmtr_specific_status_4"),   Var("xmtr_specific_status_5"),
};

constexpr MenuPart kHeader[] = {
    Var("device_type"),      Var("software_revision"),    Var("tag"),
    Var("parMeasuredValue"), Var("parCurrentOutput"),     Var("parActualError"),
    Var("parOperationCode"), Var("metaDeviceType_local"), Var("parMeasuredDistance"),
};

constexpr MenuPart kHartSpecific[] = {
    Var("polling_address"),
    Var("response_preambles"),
    Var("burst_mode_select"),
    Var("burst_command_number"),
};

constexpr MenuPart kReset[] = {Var("parReset")};
constexpr MenuPart kLock[] = {Var("parOperationCode")};
constexpr MenuPart kInsertLanguages[] = {Var("INSERT_LANGUAGES")};

// Of the two DTMData members only the address is marked read-only here; the tag carries no such
// mark.
constexpr MenuPart kConnection[] = {
    Member("DTMData", "TAG"),      ReadOnly(Member("DTMData", "ADDRESSNr")), Var("__ZEB__DynAvailTime"),
    Var("__ZEB__StaticAvailTime"), Var("__ZEB__RefreshOnConnect"),
};

// The same four variables in the same order as kSimulationOpen, each wrapped in ReadOnly. A
// variable added to one list needs its counterpart in the other, or the menu's contents would
// change with the lock state.
constexpr MenuEntry kSimulationLocked[] = {
    ReadOnly(Var("parSimulation")),
    ReadOnly(Var("parSimulationValueLevel")),
    ReadOnly(Var("parSimulationValueVolume")),
    ReadOnly(Var("parSimulationValueCurrent")),
};
constexpr MenuEntry kSimulationOpen[] = {
    Var("parSimulation"),
    Var("parSimulationValueLevel"),
    Var("parSimulationValueVolume"),
    Var("parSimulationValueCurrent"),
};
// A single conditional part: kSimulationLock chooses between the two whole lists, so the four
// entries switch together.
constexpr MenuPart kSimulation[] = {{kSimulationLock, kSimulationLocked, kSimulationOpen}};

// Each count of 32 equals the number of points the transfer methods handle, Lin2index 212 to 243
// (243 - 212 + 1 = 32), so a change of table size touches both counts and that range. The two
// prefixes are spelled differently, LEInput and LE_Input, and neither can be derived from the
// other.
constexpr MenuPart kLinearisationTable[] = {
    Var("parLocalCustomerUnit_StdLin"),    Method("ReadTableFromDevice_StdLin"),
    Method("WriteTableToDevice_StdLin"),   NumberedVars("LEInputLevelManual_1_", 32),
    NumberedVars("LE_InputVolume_1_", 32),
};

// The first field is the name by which Submenu entries refer to a row: device_data in the two
// roots leads to the row below, while matrix_parameters and OfflineMenuDTM belong to the matrix
// table. Labels are plain text, text with language marks, or nullptr for the two print menus.
// Trailing spaces are part of the text.
constexpr MenuRow kRows[] = {
    {"root_menu", "Online", kOnlineRoot},
    {"offline_root_menu", "Offline", kOfflineRoot},
    {"menu_Print_Online", nullptr, kOnlineRoot},
    {"menu_Print_Offline", nullptr, kOfflineRoot},
    {"device_data", "|en|Device data   |de|Gerätedaten         ", kDeviceData},
    {"upload_variables", "Offline", kUploadVariables},
    {"menuObserveTrend", "Observe", kObserveTrend},
    {"menu_Diagnosis", "Diagnosis", kDiagnosis},
    {"menu_Header", "Header", kHeader},
    {"hart_specific", "|en|HART OUTPUT   |de|HART AUSGANG         ", kHartSpecific},
    {"menu_Reset", "Reset", kReset},
    {"menu_Lock", "|en|UN-/LOCKING|de|ENT/VERRIEGELUNG|fr|VER/DEVEROUIL.|it|BLOCCO/SBLOCCO", kLock},
    {"INSERT_LANGUAGES_MENU", "INSERT LANGUAGES", kInsertLanguages},
    {"__ZEB__connection_menu", "Communication|de|Kommunikation", kConnection},
    {"menu_Simulation", "Simulation", kSimulation},
    {"LinMenu_00_00", "LinMenu_00", kLinearisationTable},
};

}  // namespace

// The span refers to kRows itself, and AllMenuRows keeps pointers to these rows, so the table has
// to keep its static storage.
std::span<const MenuRow> TopMenuRows() { return kRows; }

}  // namespace dd
