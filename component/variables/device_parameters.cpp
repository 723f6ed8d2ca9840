// The device's own configuration parameters, in catalogue order. Distance
// and level values carry no unit: the unit relation of parDistanceUnit
// supplies it, and that of parCustomerUnit for volume-like values.

#include "component/variables/customer_units.h"
#include "component/variables/device_error_messages.h"
#include "component/variables/device_parameter_entries.h"
#include "component/variables/device_parameter_texts.h"
#include "component/variables/row_shorthands.h"
#include "component/variables/variable_tables.h"

namespace dd {
namespace {

using namespace rows;
using enum VarTypeCode;
using enum HandlingRule;
using enum ValidityRule;
namespace text = device_text;

// Values of parLinearisation under which a table value may be written.
constexpr std::int32_t kManualTable[] = {241};
// Lists the values that open parInputVolume. It includes 241, which also opens
// parInputLevelManual, and adds 242, which does not. At 241 the user can therefore write both the
// level and the volume of a table point, while at 242 only the volume can be written. The level
// row has its own shorter list for this reason, so merging the two lists would open the manual
// level at 242 as well.
constexpr std::int32_t kTableEntry[] = {241, 242};
// Lists the values that open parMaxVolume. It shares no value with the table entry list, so at any
// setting of parLinearisation at most one of parMaxVolume and parInputVolume is writable through
// these lists. At 241 the volume of a table point is open and the maximum scale is closed; at 243
// it is the other way round. The leading 0 is an ordinary setting like the other two, not an end
// mark or a placeholder, and dropping it would close parMaxVolume at that setting.
constexpr std::int32_t kScaledTable[] = {0, 245, 243};
// Opens parCylinderVessel, the vessel diameter, at 245 alone. The same value also stands in the
// scaled list, so at 245 the diameter and the maximum scale can both be written, while at 0 or 243
// only the maximum scale can. If the number for this setting ever changes, both lists have to
// follow, or one of the two inputs stays locked when the other opens.
constexpr std::int32_t kHorizontalCylinderTable[] = {245};

// Action lists.
constexpr std::string_view kSyncOfflineUnlock[] = {"sync_parOperationCodeOffP"};
// Set as the post-edit action of parProcessCondition, so it is tied to an edit of the process
// condition and not to a read. The name links that row to parOutputDamping, which is a separate
// row further down with its own range of 0 to 255 s. As with the other action lists, the row holds
// only the action's name as text. The compiler can't check it, so a misspelt or renamed action
// still builds.
constexpr std::string_view kSyncDamping[] = {"syncParProcessConditionToParOutputDamping"};
// Belongs to parDistanceUnit, the one row here with an action before the edit as well as after it.
// The unit gives meaning to the distance and level values that carry none of their own, so a
// change of unit concerns far more than this one variable. The list has a single name but is still
// an array, because the action fields of a row take lists.
constexpr std::string_view kDistanceUnitPreEdit[] = {"parDistanceUnit_pre_edit"};
// The one list here with two names. The array order is the order in which the row hands the
// actions on, with the offline method ahead of the general post-edit action, so treat a swap as a
// change of behaviour and not as tidying. Both are attached to the edit of parDistanceUnit; the
// reading of the maximum distance is kept out of this list because it belongs to the later write.
constexpr std::string_view kDistanceUnitPostEdit[] = {"method_parDistanceUnit_offline", "parDistanceUnit_post_edit"};
// Attached to postWrite of parDistanceUnit and not to postEdit. After a mere edit the device still
// works with the old unit, so a distance read at that moment could be a number in the wrong unit;
// after the write the device has the new one. Moving this name into the post-edit list would lose
// that order. No other row in the table has a post-write action.
constexpr std::string_view kReadMaxDistance[] = {"read_MaxDist"};
// Set as the post-edit action of parLevelUllageMode, the choice between level and ullage. It hangs
// on the edit alone: the row names no action for a read or a write, so a value that arrives from
// the device does not trigger it through this row. Add the list to postRead as well if a read
// should ever have the same effect, as the customer unit row does with its own list.
constexpr std::string_view kLevelUllagePostEdit[] = {"post_edit_parLevelUllageMode_offline"};
// Used twice in the row of parCustomerUnit, as its post-edit and as its post-read action. The same
// step therefore follows whether the unit was changed by the user or has just come from the
// device, and whatever depends on it can't lag behind in one of the two cases. This is the one
// list here that serves two hooks, so a name added to it takes effect on both paths. Use a
// separate list for a step meant for one path only.
constexpr std::string_view kCopyCustomerUnit[] = {"m_CustomerUnit_CopyLocalToDevice"};
// Set as the post-read action of parStartMappingRecord. That row is a no/yes choice which the user
// may set, yet it is flagged as measured like the values the device reports, so its content can
// change without an edit. The action is tied to the arrival of a value and not to the user's
// input: choosing yes does not trigger it through this row, but the next read does.
constexpr std::string_view kStartMappingPostRead[] = {"post_read_parStartMappingRecord"};
// Set as the post-edit action of parTagNumber, a text of 16 characters. The row gives no range and
// no format, so apart from the size it states no rule for what may be typed. The two other text
// rows, for the software number and the serial number, have no action.
constexpr std::string_view kTagNumberPostEdit[] = {"parTagNumber_post_edit_action"};

// Wraps a list of entries as the enumeration of a row. Only the entries are given, so the rule
// keeps its default; parLinearisation needs a different rule and therefore writes out its
// enumeration instead of calling this. The span does not own the entries, so the argument must be
// an array that lives as long as the table, never a temporary. Lists can be shared: the present
// and the previous error both pass the device error messages, and two rows pass the no/yes list.
constexpr Enumeration Entries(std::span<const EnumEntry> entries) { return {entries}; }

// clang-format off
constexpr VariableRow kDeviceParameters[] = {
    {.name = "parMeasuredValue", .type = TypeFloat, .flags = kMeasured, .handling = ReadOnly,
     .label = text::kMeasuredValue, .formats = {.displayRule = DisplayFormatRule::ByNoOfDecimals}},
    {.name = "parNoOfDecimals", .type = TypeEnumerated, .size = 1, .flags = kConfiguration, .handling = UserLocked,
     .validity = DecimalDisplay, .label = text::kNoOfDecimals, .enumeration = Entries(text::kNoOfDecimalsEntries)},
    {.name = "parOperationCode", .type = TypeUnsigned, .size = 2, .flags = kConfiguration, .handling = UnlockParameter,
     .label = text::kUnlockParameter, .formats = Formats("5.1u"), .range = Range(IntBound(0), kUnlockRange),
     .actions = {.postRead = kSyncOfflineUnlock}},
    {.name = "parFormatDisplay_ft", .type = TypeEnumerated, .size = 1, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kFormatDisplay, .enumeration = Entries(text::kFormatDisplayEntries)},
    {.name = "parTankShape", .type = TypeEnumerated, .size = 1, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kTankShape, .enumeration = Entries(text::kTankShapeEntries)},
    {.name = "parOperationMode", .type = TypeEnumerated, .size = 1, .flags = kConfiguration,
     .handling = OverspillLocked, .label = text::kOverspillProtection,
     .enumeration = Entries(text::kOperationModeEntries)},
    {.name = "parDielectricConstant", .type = TypeEnumerated, .size = 1, .flags = kConfiguration,
     .handling = UserLocked, .label = text::kMediumProperty, .enumeration = Entries(text::kDielectricConstantEntries)},
    {.name = "parProcessCondition", .type = TypeEnumerated, .size = 1, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kProcessCondition, .enumeration = Entries(text::kProcessConditionEntries),
     .actions = {.postEdit = kSyncDamping}},
    {.name = "parEmptyCalibration", .type = TypeFloat, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kEmptyCalibration, .help = text::kEmptyCalibrationHelp, .formats = Formats("9.3f"),
     .range = Range(IntBound(0), kMaxAbsDistance)},
    {.name = "parDistanceUnit", .type = TypeEnumerated, .size = 1, .flags = kUnitSelector, .handling = UserLocked,
     .label = text::kDistanceUnit, .enumeration = Entries(text::kDistanceUnitEntries),
     .actions = {.preEdit = kDistanceUnitPreEdit, .postEdit = kDistanceUnitPostEdit, .postWrite = kReadMaxDistance}},
    {.name = "parFullCalibration", .type = TypeFloat, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kFullCalibration, .help = text::kFullCalibrationHelp, .formats = Formats("9.3f"),
     .range = Range(IntBound(0), kMaxAbsDistance)},
    {.name = "parTubeDiameter", .type = TypeFloat, .flags = kConfiguration, .handling = UserLocked,
     .validity = TubeShape, .label = text::kPipeDiameter, .help = text::kPipeDiameterHelp, .unit = kSmallLengthUnit,
     .formats = Formats("9.3f"), .range = Range(MmOrInch(1), MmOrInch(10000))},
    {.name = "parOutputOnAlarm", .type = TypeEnumerated, .size = 1, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kOutputOnAlarm, .enumeration = Entries(text::kOutputOnAlarmEntries)},
    {.name = "parOutputAtError", .type = TypeFloat, .flags = kConfiguration, .handling = UserLocked,
     .validity = UserAlarmCurrent, .label = text::kOutputOnAlarm, .unit = FixedUnit(text::kUnitMilliampere),
     .formats = Formats("4.2f"), .range = Range(kWireTypeAlarmMin, IntBound(22))},
    {.name = "parReactionLostEcho", .type = TypeEnumerated, .size = 1, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kOutputEchoLoss, .enumeration = Entries(text::kReactionLostEchoEntries)},
    {.name = "parRampInPercentPerMin", .type = TypeFloat, .flags = kConfiguration, .handling = UserLocked,
     .validity = EchoLossRamp, .label = text::kRampPercentSpan, .unit = FixedUnit(text::kUnitPercentPerMinute),
     .formats = Formats("10.3f"), .range = Range(IntBound(-99999), IntBound(99999))},
    {.name = "parDelayTimeOnLostEcho", .type = TypeUnsigned, .size = 2, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kDelayTime, .help = text::kDelayTimeHelp, .unit = FixedUnit(text::kUnitSecond),
     .formats = Formats("4.1u"), .range = Range(IntBound(0), IntBound(4000))},
    {.name = "parLevelUllageMode", .type = TypeEnumerated, .size = 1, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kLevelUllage, .enumeration = Entries(text::kLevelUllageEntries),
     .actions = {.postEdit = kLevelUllagePostEdit}},
    {.name = "parLinearisation", .type = TypeEnumerated, .size = 1, .flags = kMeasured,
     .handling = UserLockedCustomerUnit, .label = text::kLinearisation,
     .enumeration = {.entries = text::kLinearisationEntries, .rule = EnumRule::OwnAddedWhenOnline}},
    {.name = "parLevelWithinSafetyDist", .type = TypeFloat, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kSafetyDistance, .help = text::kSafetyDistanceHelp, .formats = Formats("9.3f"),
     .range = Range(IntBound(0), kMaxEditDistance)},
    {.name = "parInSafetyDistance", .type = TypeEnumerated, .size = 1, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kInSafetyDistance, .enumeration = Entries(text::kInSafetyDistanceEntries)},
    {.name = "parAcknowledgeAlarm", .type = TypeEnumerated, .size = 1, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kAcknowledgeAlarm, .enumeration = Entries(text::kNoYesEntries)},
    {.name = "parCustomerUnit", .type = TypeEnumerated, .size = 1, .flags = kConfiguration,
     .handling = UserLockedCustomerUnit, .label = text::kCustomerUnit, .enumeration = Entries(kCustomerUnitEntries),
     .actions = {.postEdit = kCopyCustomerUnit, .postRead = kCopyCustomerUnit}},
    {.name = "parTableNumber", .type = TypeUnsigned, .size = 1, .flags = kConfiguration, .handling = ReadWrite,
     .validity = TableSelected, .label = text::kTableNumber, .formats = Formats("2.1u"),
     .range = Range(IntBound(1), IntBound(32))},
    {.name = "parInputLevelHalfAuto", .type = TypeFloat, .flags = kMeasured, .handling = ReadOnly,
     .validity = SemiAutomaticTable, .label = text::kInputLevel, .formats = Formats("9.3f")},
    {.name = "parInputLevelManual", .type = TypeFloat, .flags = kConfiguration, .handling = UserLockedTable,
     .tableValues = kManualTable, .validity = ManualTable, .label = text::kInputLevel, .formats = Formats("9.3f"),
     .range = Range(IntBound(0), kMaxAbsDistance)},
    {.name = "parInputVolume", .type = TypeFloat, .flags = kConfiguration, .handling = UserLockedTable,
     .tableValues = kTableEntry, .validity = TableEntry, .label = text::kInputVolume, .formats = Formats("10.3f"),
     .range = kCustomerScaledRange},
    {.name = "parMaxVolume", .type = TypeFloat, .flags = kConfiguration, .handling = UserLockedTable,
     .tableValues = kScaledTable, .validity = ScaledLinearisation, .label = text::kMaxScale,
     .formats = Formats("10.3f"), .range = kCustomerScaledRange},
    {.name = "parCylinderVessel", .type = TypeFloat, .flags = kConfiguration, .handling = UserLockedTable,
     .tableValues = kHorizontalCylinderTable, .validity = HorizontalCylinder, .label = text::kDiameterVessel,
     .formats = Formats("8.3f"), .range = Range(IntBound(0), kMaxAbsDistance)},
    {.name = "parCheckDistance", .type = TypeEnumerated, .size = 1, .flags = kMeasured, .handling = UserLocked,
     .label = text::kCheckDistance, .enumeration = Entries(text::kCheckDistanceEntries)},
    {.name = "parSuppressionDistance", .type = TypeFloat, .flags = kConfiguration, .handling = UserLocked,
     .validity = MappingAllowed, .label = text::kRangeOfMapping, .help = text::kRangeOfMappingHelp,
     .formats = Formats("9.3f"), .range = Range(IntBound(0), kMaxEditDistance)},
    {.name = "parStartMappingRecord", .type = TypeEnumerated, .size = 1, .flags = kMeasured, .handling = UserLocked,
     .validity = MappingAllowed, .label = text::kStartMapping, .enumeration = Entries(text::kNoYesEntries),
     .actions = {.postRead = kStartMappingPostRead}},
    {.name = "parPresMapRange", .type = TypeFloat, .flags = kMeasured, .handling = ReadOnly,
     .label = text::kPresentMapDistance, .formats = Formats("9.3f")},
    {.name = "parCustTankMap", .type = TypeEnumerated, .size = 1, .flags = kMeasured, .handling = UserLocked,
     .label = text::kCustomerTankMap, .enumeration = Entries(text::kCustomerTankMapEntries)},
    {.name = "parEchoQuality", .type = TypeUnsigned, .size = 1, .flags = kMeasured, .handling = ReadOnly,
     .label = text::kEchoQuality, .unit = FixedUnit(text::kUnitDecibel), .formats = Formats("3.1u")},
    {.name = "parOffsetOfMeasuredDist", .type = TypeFloat, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kOffset, .help = text::kOffsetHelp, .formats = Formats("10.3f"),
     .range = Range(kMinusMaxAbsDistance, kMaxAbsDistance)},
    {.name = "parOutputDamping", .type = TypeFloat, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kOutputDamping, .unit = FixedUnit(text::kUnitSecond), .formats = Formats("5.1f"),
     .range = Range(IntBound(0), IntBound(255))},
    {.name = "parBlockingDistance", .type = TypeFloat, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kBlockingDistance, .formats = Formats("9.3f"), .range = Range(IntBound(0), kMaxEditDistance)},
    {.name = "parCommAddress", .type = TypeInteger, .size = 1, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kCommunicationAddress, .formats = Formats("2i"), .range = Range(IntBound(0), IntBound(15))},
    {.name = "parPreambles", .type = TypeInteger, .size = 1, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kPreambles, .formats = Formats("2i"), .range = Range(IntBound(4), IntBound(20))},
    {.name = "parThresholdMainValue", .type = TypeEnumerated, .size = 1, .flags = kConfiguration,
     .handling = UserLocked, .label = text::kLowOutputLimit, .enumeration = Entries(text::kOffOnEntries)},
    {.name = "parCurrentOutputMode", .type = TypeEnumerated, .size = 1, .flags = kConfiguration,
     .handling = UserLockedMultidrop, .label = text::kCurrentOutputMode,
     .enumeration = Entries(text::kCurrentOutputModeEntries)},
    {.name = "parFixedCurrentValue", .type = TypeFloat, .flags = kConfiguration, .handling = UserLocked,
     .validity = FixedCurrent, .label = text::kFixedCurrentValue, .unit = FixedUnit(text::kUnitMilliampere),
     .formats = Formats("5.2f"), .range = Range(RealBound(3.8), RealBound(20.5))},
    {.name = "parSimulation", .type = TypeEnumerated, .size = 1, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kSimulation, .enumeration = Entries(text::kSimulationEntries)},
    {.name = "parSimulationValueLevel", .type = TypeFloat, .flags = kConfiguration, .handling = UserLocked,
     .validity = SimulateLevel, .label = text::kSimulationValue, .formats = Formats("9.3f"),
     .range = Range(MmToDistanceUnit(-2000), kMaxAbsDistance)},
    {.name = "parSimulationValueVolume", .type = TypeFloat, .flags = kConfiguration, .handling = UserLocked,
     .validity = SimulateVolume, .label = text::kSimulationValue, .formats = Formats("9.3f"),
     .range = kCustomerScaledRange},
    {.name = "parSimulationValueCurrent", .type = TypeFloat, .flags = kConfiguration, .handling = UserLocked,
     .validity = SimulateCurrent, .label = text::kSimulationValue, .unit = FixedUnit(text::kUnitMilliampere),
     .formats = Formats("5.2f"), .range = Range(RealBound(3.6), IntBound(22))},
    {.name = "parCurrentOutput", .type = TypeFloat, .flags = kMeasured, .handling = ReadOnly,
     .label = text::kOutputCurrent, .unit = FixedUnit(text::kUnitMilliampere), .formats = Formats("5.2f")},
    {.name = "parLanguage", .type = TypeEnumerated, .size = 1, .flags = kConfiguration, .handling = ReadWrite,
     .label = text::kLanguage, .enumeration = Entries(text::kLanguageEntries)},
    {.name = "parBackToHome", .type = TypeInteger, .size = 2, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kBackToHome, .unit = FixedUnit(text::kUnitSecond), .formats = Formats("4i"),
     .range = Range(IntBound(3), IntBound(9999))},
    {.name = "parSeparationCharacter", .type = TypeEnumerated, .size = 1, .flags = kConfiguration,
     .handling = UserLocked, .validity = DecimalDisplay, .label = text::kSeparationCharacter,
     .enumeration = Entries(text::kSeparationCharacterEntries)},
    {.name = "parActualError", .type = TypeEnumerated, .size = 2, .flags = kMeasured, .handling = ReadOnly,
     .label = text::kPresentError, .enumeration = Entries(kDeviceErrorMessageEntries)},
    {.name = "parLastError", .type = TypeEnumerated, .size = 2, .flags = kMeasured, .handling = ReadOnly,
     .label = text::kPreviousError, .enumeration = Entries(kDeviceErrorMessageEntries)},
    {.name = "parClearLastError", .type = TypeEnumerated, .size = 1, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kClearLastError, .enumeration = Entries(text::kClearLastErrorEntries)},
    {.name = "parReset", .type = TypeUnsigned, .size = 2, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kReset, .help = text::kResetHelp, .formats = Formats("5.1u"),
     .range = Range(IntBound(0), IntBound(65535))},
    {.name = "parMeasuredDistance", .type = TypeFloat, .flags = kMeasured, .handling = ReadOnly,
     .label = text::kMeasuredDistance, .formats = Formats("6.3f")},
    {.name = "parMeasuredLevel", .type = TypeFloat, .flags = kMeasured, .handling = ReadOnly,
     .label = text::kMeasuredLevel, .formats = Formats("6.3f")},
    {.name = "parApplicationParameter", .type = TypeEnumerated, .size = 1, .flags = kMeasured, .handling = ReadOnly,
     .label = text::kApplicationParameter, .enumeration = Entries(text::kApplicationParameterEntries)},
    {.name = "parTagNumber", .type = TypeAscii, .size = 16, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kTagNumber, .actions = {.postEdit = kTagNumberPostEdit}},
    {.name = "parProtSoftVersionString", .type = TypeAscii, .size = 16, .flags = kConfiguration, .handling = ReadOnly,
     .label = text::kProtocolSoftwareNumber},
    {.name = "parSerialNumber", .type = TypeAscii, .size = 16, .flags = kConfiguration, .handling = ServiceLocked,
     .label = text::kSerialNumber},
    {.name = "parDownloadMode", .type = TypeEnumerated, .size = 1, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kDownloadMode, .enumeration = Entries(text::kDownloadModeEntries)},
    {.name = "par4mAValue", .type = TypeFloat, .flags = kConfiguration, .handling = UserLockedMultidrop,
     .validity = CurrentTurnDown, .label = text::k4mAValue, .formats = Formats("9.3f"), .range = kCustomerScaledRange},
    {.name = "par20mAValue", .type = TypeFloat, .flags = kConfiguration, .handling = UserLockedMultidrop,
     .validity = CurrentTurnDown, .label = text::k20mAValue, .formats = Formats("9.3f"), .range = kCustomerScaledRange},
    {.name = "parAntennaExtensionLength", .type = TypeFloat, .flags = kConfiguration, .handling = UserLocked,
     .label = text::kAntennaExtension, .help = text::kAntennaExtensionHelp, .formats = Formats("9.3f"),
     .range = Range(IntBound(0), MmToDistanceUnit(5000))},
    {.name = "dummy_menu", .type = TypeInteger, .size = 1, .flags = kConfiguration, .handling = ReadOnly,
     .label = text::kDummyMenu},
    // Copies of the overspill mode and the unlock parameter for the host's
    // diagnosis view.
    {.name = "parOperationMode_DIAGNOSTIC", .type = TypeEnumerated, .size = 1, .flags = kDiagnosticCopy,
     .handling = ReadWrite, .enumeration = Entries(text::kOperationModeEntries)},
    {.name = "parOperationCode_DIAGNOSTIC", .type = TypeUnsigned, .size = 2, .flags = kDiagnosticCopy,
     .handling = ReadWrite, .label = text::kUnlockParameter},
    {.name = "INSERT_LANGUAGES", .type = TypeInteger, .size = 1, .flags = kConfiguration, .validity = Never,
     .label = text::kInsertLanguages},
};
// clang-format on

}  // namespace

// The table has internal linkage, so this function is the way for other files to reach it. The
// span takes its length from the array, so a new row needs no count to be updated. It points to
// static constant data and stays valid for the whole run; the caller must not free it. Rows come
// out in the order written, which is the catalogue order, so insert a new row at its place there.
// Within a row the designated fields must follow the declaration order of VariableRow, and fields
// left out take their defaults, as size does in the float rows.
std::span<const VariableRow> DeviceParameterRows() { return kDeviceParameters; }

}  // namespace dd
