#pragma once

// Texts of the variables that live only in the host: the reserved items
// through which host and component agree on host behaviour, the state of
// the methods and the host's linearisation support. Most are single texts;
// the refresh settings add a German segment to their English default.

#include "component/variables/variable_row.h"

namespace dd::host_text {

// Reserved host-interface items.
inline constexpr char kPatchRevision[] = "Patch Rev.";
inline constexpr EnumEntry kPatchRevisionEntries[] = {{0, "P1"}};

inline constexpr char kAbort[] = "abort";
// The verdict of a download's init and pre steps; the host goes on only with 0.
inline constexpr EnumEntry kAbortEntries[] = {
    {0, "Continue"},
    {1, "Download aborted, device is in WHG Mode."},
    {2, "Download aborted, device is locked. "},
};

inline constexpr char kBusType[] = "Bus type";
// The FDT protocol identifier of HART.
inline constexpr EnumEntry kBusCategoryEntries[] = {{0, "036D1498-387B-11D4-86E1-00E0987270B9", "HART"}};

inline constexpr char kNoRefresh[] = "No Refresh|de|keine Aktualisierung";

inline constexpr char kDynamicRefresh[] = "Dynamic Parameter Refresh|de|Aktualisierung dynamischer Parameter";
inline constexpr char kDynamicRefreshHelp[] = "timer interval for refresh of dynamic parameters";
inline constexpr EnumEntry kDynamicRefreshEntries[] = {
    {0, kNoRefresh},
    {5, "after 5 sec|de|nach 5 Sek."},
    {10, "after 10 sec|de|nach 10 Sek."},
    {20, "after 20 sec|de|nach 20 Sek."},
    {30, "after 30 sec|de|nach 30 Sek."},
    {60, "after 60 sec|de|nach 60 Sek."},
};

inline constexpr char kStaticRefresh[] = "Static Parameter Refresh|de|Aktualisierung statischer Parameter";
inline constexpr char kStaticRefreshHelp[] = "timer interval for refresh of static parameters";
inline constexpr EnumEntry kStaticRefreshEntries[] = {
    {0, kNoRefresh},
    {120, "after 2 min|de|nach 2 Min."},
    {300, "after 5 min|de|nach 5 Min."},
    {600, "after 10 min|de|nach 10 Min."},
    {1200, "after 20 min|de|nach 20 Min."},
    {1800, "after 30 min|de|nach 30 Min."},
    {3600, "after 60 min|de|nach 60 Min."},
};

inline constexpr char kRefreshOnConnect[] = "Refresh on Connect|de|Aktualisierung beim Verbinden";
inline constexpr char kRefreshOnConnectHelp[] =
    "Sets the behavior for the connect. Refresh Data Set: the values of the data set are read from the device "
    "when the connection is established. No Refresh: the data set keeps its values until they are read.";
inline constexpr EnumEntry kRefreshOnConnectEntries[] = {
    {1, "Refresh Data Set|de|Datensatz aktualisieren"},
    {0, kNoRefresh},
};

inline constexpr char kInterfaceVersion[] = "Interface Version";
inline constexpr EnumEntry kInterfaceVersionEntries[] = {{252, "unknown"}, {0, "PACTware IDL"}, {1, "FDT 1.2"}};

// Method state.
inline constexpr EnumEntry kOnlineEntries[] = {{0, "Offline"}, {1, "Online"}};
inline constexpr EnumEntry kNoYesEntries[] = {{0, "No"}, {1, "Yes"}};
inline constexpr char kPrintActivate[] = "PrintActivate";
inline constexpr char kDeviceType[] =
    "|en|Device Type|de|Gerätetyp|fr|Type d'appareil|it|Tipo di dispositivo|es|Tipo de equipo";
inline constexpr EnumEntry kDeviceTypeEntries[] = {{0, "Velomir M"}};
inline constexpr EnumEntry kDifferentialUnitEntries[] = {{45, "mm"}, {44, "inch"}};
inline constexpr EnumEntry kDeviceKindEntries[] = {{0, "Undefined"}, {1, "Level"}, {2, "Pressure"}};
inline constexpr EnumEntry kTableDisplayTypeEntries[] = {{0, "Undefined"}, {1, "Standard"}, {2, "DipTable"}};

// Array indices.
inline constexpr char kVariableArrayIndex[] = "VARIABLE_ARRAY_INDEX";
inline constexpr char kFormatTableIndex[] = "FORMAT_TABLE_INDEX";

// The host's linearisation support. The Qor labels carry the device's
// identification: "M" manufacturer code "D" device type, a version, the
// short and the long device name.
inline constexpr char kQorDeviceType[] = "M227D93";
inline constexpr char kQorDeviceVersion[] = "8.2";
inline constexpr char kQorDeviceNameShort[] = "KVT 2xx";
inline constexpr char kQorDeviceNameLong[] = "Velomir M";
inline constexpr char kLinTable[] = "  ";
inline constexpr char kLinearisationTable[] =
    "Linearization Table|de|Linearisierungstabelle|it|Tabella di linearizzazione|fr|Tableau de linéarisation"
    "|es|Tabla de linealización";
inline constexpr char kStatusCallback[] = "Status Callback";
inline constexpr EnumEntry kStatusCallbackEntries[] = {
    {0, "IDLE"},
    {1, "UPLOAD_STARTED"},
    {2, "UPLOAD_ENDED"},
    {3, "UPLOAD_CANCELED"},
    {4, "DOWNLOAD_STARTED"},
    {5, "DOWNLOAD_ENDED"},
    {6, "DOWNLOAD_CANCELED"},
    {7, "ENTRY_READ_TABLE"},
    {8, "EXIT_READ_TABLE"},
    {9, "ENTRY_WRITE_TABLE"},
    {10, "EXIT_WRITE_TABLE"},
    {11, "ENTRY_PRE_UPLOAD"},
    {12, "EXIT_PRE_UPLOAD"},
    {13, "ENTRY_POST_UPLOAD"},
    {14, "EXIT_POST_UPLOAD"},
    {15, "ENTRY_PRE_DOWNLOAD"},
    {16, "EXIT_PRE_DOWNLOAD"},
    {17, "ENTRY_POST_DOWNLOAD"},
    {18, "EXIT_POST_DOWNLOAD"},
    {19, "PRE_ACTIVATE"},
    {20, "POST_ACTIVATE"},
    {21, "INVALID"},
};
inline constexpr char kProgressCallback[] = "Progress Callback";
// Same words as the device's "input level" and "input volume".
inline constexpr char kTableLevelInput[] =
    "|en|input level|de|Eingabe Füllst.|fr|Saisie niveau|it|Inserim. livello|es|Entrada nivel";
inline constexpr char kTableVolumeInput[] =
    "|en|input volume|de|Eingabe Volumen|fr|Saisie volume|it|Inserim. volume|es|Entrada volumen";
inline constexpr EnumEntry kTankListEntries[] = {
    {0, "StandardCircularModules"},    {1, "StandardCylinder"}, {2, "StandardCylinder90"},
    {3, "StandardRectangularModules"}, {4, "StandardSphere"},
};
inline constexpr char kStatusControl[] = "Status Control";

}  // namespace dd::host_text
