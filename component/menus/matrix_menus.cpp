// The parameter matrix: matrix_parameters with its eight groups and the
// service menu, and the offline tree under OfflineMenuDTM, whose groups are
// the online groups with entries that cannot be changed offline marked
// read-only.

#include "component/menus/menu_conditions.h"
#include "component/menus/menu_tables.h"

namespace dd {
namespace {

using menu_conditions::kServiceView;

// ---- labels, shared by each group and its offline copy ----

constexpr const char* kMatrixLabel = "|en|Matrix group sel.     |de|Matrixgruppenausw.  ";
// A label holds one text per language: a code between bars, then the text up to the next bar. Each
// label from here on serves two rows, an online menu and its offline copy, so a changed text shows
// in both.
constexpr const char* kCalibrationLabel =
    "|en|basic setup|de|Grundabgleich|fr|Etalonnage base|es|ajustes básicos|it|Calibrazione base|nl|basisinstelling";
// Adjacent literals are joined without a separator, so the first has to end with the bar after nl.
constexpr const char* kSafetySettingsLabel =
    "|en|safety settings|de|Sicherheitseinst.|fr|Réglages sécurité|es|ajustes de fáb.|it|imp. sicurezza|nl|"
    "veiligheidsinst.";
constexpr const char* kLinearisationLabel =
    "|en|linearisation|de|Linearisierung|fr|Linéarisation|es|linearización|it|Linearizzazione|nl|linearisering";
constexpr const char* kExtendedCalibrationLabel =
    "|en|extended calibr.|de|Erweit. Abgleich|fr|Etalonnage étendu|es|calib. extendida|it|Altre calibr.|nl|"
    "uitgebreide kalib";
constexpr const char* kOutputLabel = "|en|output|de|Ausgang|fr|Sortie|es|salida|it|Uscita|nl|uitgang";
constexpr const char* kDisplayLabel = "|en|display|de|Anzeige|fr|Affichage|es|visualizador|it|Indicatore|nl|display";
constexpr const char* kOperatingParameterLabel =
    "|en|diagnostics|de|Diagnose|fr|Diagnostic|es|diagnósticos|it|Param. operativi|nl|diagnose";
constexpr const char* kSystemParameterLabel =
    "|en|system parameters|de|System Parameter|fr|Paramètre système|es|parám sistema|it|Param. di sistema|nl|"
    "systeemparameter";

// ---- online tree ----

constexpr MenuEntry kServiceMenu[] = {Submenu("SERVICE_MENU")};
// The last part is conditional and has no other branch: the menu gets nine entries when
// kServiceView holds and eight when it does not. The part keeps the condition's address, so the
// condition has to live as long as this table.
constexpr MenuPart kMatrixParameters[] = {
    Submenu("CALIBRATION"),          Submenu("SAFETY_SETTINGS"),  Submenu("LINEARISATION"),
    Submenu("EXTENDED_CALIBRATION"), Submenu("OUTPUT"),           Submenu("DISPLAY"),
    Submenu("OPERATING_PARAMETER"),  Submenu("SYSTEM_PARAMETER"), {kServiceView, kServiceMenu},
};

// Entries appear in the written order. CALIBRATION and CALIBRATION_OFFLINE both read this table,
// so a variable added here shows in both, and offline it is unmarked unless
// kCalibrationOfflineReadOnly names it too.
constexpr MenuPart kCalibration[] = {
    Var("parProtSoftVersionString"),
    Var("parTagNumber"),
    Var("parDeviceName"),
    Var("parOrderCode"),
    Var("parMeasuredValue"),
    Var("parTankShape"),
    Var("parDielectricConstant"),
    Var("parProcessCondition"),
    Var("parEmptyCalibration"),
    Var("parFullCalibration"),
    Var("parTubeDiameter"),
    Var("parCheckDistance"),
    Var("parSuppressionDistance"),
    Var("parStartMappingRecord"),
};

constexpr MenuPart kSafetySettings[] = {
    Var("parOutputOnAlarm"),         Var("parOutputAtError"),       Var("parReactionLostEcho"),
    Var("parRampInPercentPerMin"),   Var("parDelayTimeOnLostEcho"), Var("parInSafetyDistance"),
    Var("parLevelWithinSafetyDist"), Var("parAcknowledgeAlarm"),    Var("parOperationMode"),
};

constexpr MenuPart kLinearisation[] = {
    Var("parLevelUllageMode"), Var("parLinearisation"),      Var("parCustomerUnit"),
    Var("parMaxVolume"),       Var("parTableNumber"),        Var("parInputLevelManual"),
    Var("parInputVolume"),     Var("parInputLevelHalfAuto"), Var("parCylinderVessel"),
};

// The first three variables also stand in kCalibration. Marks belong to a menu row and not to a
// variable, so the offline lists of both groups have to name them.
constexpr MenuPart kExtendedCalibration[] = {
    Var("parCheckDistance"),          Var("parSuppressionDistance"), Var("parStartMappingRecord"),
    Var("parPresMapRange"),           Var("parCustTankMap"),         Var("parEchoQuality"),
    Var("parOffsetOfMeasuredDist"),   Var("parOutputDamping"),       Var("parBlockingDistance"),
    Var("parAntennaExtensionLength"),
};

constexpr MenuPart kOutput[] = {
    Var("parCommAddress"),
    Var("parPreambles"),
    Var("parThresholdMainValue"),
    Var("parCurrentOutputMode"),
    Var("parFixedCurrentValue"),
    Var("parCurrentOutput"),
    Var("par4mAValue"),
    Var("par20mAValue"),
    Var("parSimulation"),
    Var("parSimulationValueLevel"),
    Var("parSimulationValueVolume"),
    Var("parSimulationValueCurrent"),
};

// Both display rows use this table without marks, so a change here needs no matching edit to a
// list.
constexpr MenuPart kDisplay[] = {
    Var("parLanguage"),     Var("parBackToHome"),          Var("parFormatDisplay_ft"),
    Var("parNoOfDecimals"), Var("parSeparationCharacter"),
};

// Used online only. The offline menu differs in its entries and not just in marks, so it has a
// table of its own, and a variable meant for both has to be added to both.
constexpr MenuPart kOperatingParameter[] = {
    Var("parActualError"),   Var("parLastError"),        Var("parClearLastError"), Var("parReset"),
    Var("parOperationCode"), Var("parMeasuredDistance"), Var("parMeasuredLevel"),  Var("parApplicationParameter"),
};

constexpr MenuPart kSystemParameter[] = {
    Var("parTagNumber"),
    Var("parProtSoftVersionString"),
    Var("parSerialNumber"),
    Var("parDistanceUnit"),
};

// ---- offline tree ----

constexpr MenuEntry kServiceMenuOffline[] = {Submenu("SERVICE_MENU_OFFLINE")};
// Follows the order of kMatrixParameters and tests the same condition. A group added online has to
// be added here separately, with an offline row of its own.
constexpr MenuPart kOfflineMenuDtm[] = {
    Submenu("CALIBRATION_OFFLINE"),          Submenu("SAFETY_SETTINGS_OFFLINE"),  Submenu("LINEARISATION_OFFLINE"),
    Submenu("EXTENDED_CALIBRATION_OFFLINE"), Submenu("OUTPUT_OFFLINE"),           Submenu("DISPLAY_OFFLINE"),
    Submenu("OPERATING_PARAMETER_OFFLINE"),  Submenu("SYSTEM_PARAMETER_OFFLINE"), {kServiceView, kServiceMenuOffline},
};

// Offline there is no reset, and the unlock parameter is the offline one.
constexpr MenuPart kOperatingParameterOffline[] = {
    Var("parActualError"),          Var("parLastError"),        ReadOnly(Var("parClearLastError")),
    Var("parOperationCodeOffP"),    Var("parMeasuredDistance"), Var("parMeasuredLevel"),
    Var("parApplicationParameter"),
};

// What each offline copy shows read-only.
constexpr std::string_view kCalibrationOfflineReadOnly[] = {
    "parDeviceName", "parOrderCode", "parCheckDistance", "parSuppressionDistance", "parStartMappingRecord",
};
// Listed names are compared whole and with case. A misspelt one matches nothing and raises no
// error; its entry just stays unmarked. Here one of the nine entries is marked.
constexpr std::string_view kSafetySettingsOfflineReadOnly[] = {"parOperationMode"};
constexpr std::string_view kLinearisationOfflineReadOnly[] = {"parTableNumber", "parInputLevelManual",
                                                              "parInputVolume"};
constexpr std::string_view kExtendedCalibrationOfflineReadOnly[] = {"parCheckDistance", "parSuppressionDistance",
                                                                    "parStartMappingRecord"};
// Marks six of the twelve entries of kOutput. This list is only searched, so its order has no
// effect on the menu.
constexpr std::string_view kOutputOfflineReadOnly[] = {
    "parCommAddress",
    "parPreambles",
    "parSimulation",
    "parSimulationValueLevel",
    "parSimulationValueVolume",
    "parSimulationValueCurrent",
};
// Leaves parTagNumber and parDistanceUnit unmarked.
constexpr std::string_view kSystemParameterOfflineReadOnly[] = {"parProtSoftVersionString", "parSerialNumber"};

// Names have to be unique, because the lookup stops at the first match. A row that ends after its
// parts takes the defaults, EntriesOwn and no names, so only marks made with ReadOnly in the parts
// apply; OPERATING_PARAMETER_OFFLINE marks parClearLastError that way. A list of names takes
// effect only together with ReadOnlyMarks::Listed.
constexpr MenuRow kRows[] = {
    {"matrix_parameters", kMatrixLabel, kMatrixParameters},
    {"CALIBRATION", kCalibrationLabel, kCalibration},
    {"SAFETY_SETTINGS", kSafetySettingsLabel, kSafetySettings},
    {"LINEARISATION", kLinearisationLabel, kLinearisation},
    {"EXTENDED_CALIBRATION", kExtendedCalibrationLabel, kExtendedCalibration},
    {"OUTPUT", kOutputLabel, kOutput},
    {"DISPLAY", kDisplayLabel, kDisplay},
    {"OPERATING_PARAMETER", kOperatingParameterLabel, kOperatingParameter},
    {"SYSTEM_PARAMETER", kSystemParameterLabel, kSystemParameter},

    {"OfflineMenuDTM", kMatrixLabel, kOfflineMenuDtm},
    {"CALIBRATION_OFFLINE", kCalibrationLabel, kCalibration, ReadOnlyMarks::Listed, kCalibrationOfflineReadOnly},
    {"SAFETY_SETTINGS_OFFLINE", kSafetySettingsLabel, kSafetySettings, ReadOnlyMarks::Listed,
     kSafetySettingsOfflineReadOnly},
    {"LINEARISATION_OFFLINE", kLinearisationLabel, kLinearisation, ReadOnlyMarks::Listed,
     kLinearisationOfflineReadOnly},
    {"EXTENDED_CALIBRATION_OFFLINE", kExtendedCalibrationLabel, kExtendedCalibration, ReadOnlyMarks::Listed,
     kExtendedCalibrationOfflineReadOnly},
    {"OUTPUT_OFFLINE", kOutputLabel, kOutput, ReadOnlyMarks::Listed, kOutputOfflineReadOnly},
    {"DISPLAY_OFFLINE", kDisplayLabel, kDisplay},
    {"OPERATING_PARAMETER_OFFLINE", kOperatingParameterLabel, kOperatingParameterOffline},
    {"SYSTEM_PARAMETER_OFFLINE", kSystemParameterLabel, kSystemParameter, ReadOnlyMarks::Listed,
     kSystemParameterOfflineReadOnly},
};

}  // namespace

// The span refers to the constant table itself, so pointers to its rows stay valid while the
// library is loaded.
std::span<const MenuRow> MatrixMenuRows() { return kRows; }

}  // namespace dd
