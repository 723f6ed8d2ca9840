// The refresh and unit relations of the device. A refresh relation lists
// the trigger variables and the variables the host reads again after one of
// them changed; a unit relation names the variable whose current value is
// the unit of a group of values. Lists stay in the order of the
// description, repeated names included.

#include "component/relations/relation_rows.h"

namespace dd {
namespace {

namespace parDistanceUnit_online_refresh {
// The array and the literals it views have static storage, so the row in kRefreshRows can refer to
// them for the whole run without copying. The enclosing namespace repeats the relation's name,
// which lets each refresh relation use the plain identifiers triggers and refreshed without a
// clash. Lookup at run time uses the string in the row, not the namespace, so a rename has to
// touch both to keep them matching.
constexpr std::string_view triggers[] = {"parDistanceUnit"};
// This name also opens the list of parDistanceUnit_refresh, which has the same trigger and 36
// entries. The two are separate relations with their own rows, so an edit here does not reach the
// longer list.
constexpr std::string_view refreshed[] = {"parCustomerUnit"};
}  // namespace parDistanceUnit_online_refresh

namespace parLevelUllageMode_online_refresh {
// parLevelUllageMode_refresh has this same trigger. That is no conflict, because rows are found by
// relation name; code that searched by trigger variable would have to expect two hits for this
// one.
constexpr std::string_view triggers[] = {"parLevelUllageMode"};
// The same two names, in the same order, open the list of parLevelUllageMode_refresh, which then
// adds six more.
constexpr std::string_view refreshed[] = {"parLinearisation", "parCustomerUnit"};
}  // namespace parLevelUllageMode_online_refresh

namespace tag_refresh {
// This relation and parTagNumber_refresh form a pair: a change of either variable makes the other
// one stale. A relation works in one direction only, from triggers to refreshed, so the pair needs
// two rows.
constexpr std::string_view triggers[] = {"tag"};
constexpr std::string_view refreshed[] = {"parTagNumber"};
}  // namespace tag_refresh

namespace parTagNumber_refresh {
constexpr std::string_view triggers[] = {"parTagNumber"};
// With tag_refresh this closes a cycle, tag to parTagNumber and back to tag. Code that follows
// refreshed variables on to their own relations must remember what it has visited, or it would go
// round without end.
constexpr std::string_view refreshed[] = {"tag"};
}  // namespace parTagNumber_refresh

namespace parOperationMode_refresh {
// The trigger is left out of its own refreshed list here, unlike in parReset_refresh, where the
// trigger is the first entry.
constexpr std::string_view triggers[] = {"parOperationMode"};
// The longest list, with 101 names. It holds every variable that triggers another relation in
// these tables except tag: parLinearisation, parTableNumber, parDaaIndex1 and so on. It does not
// hold everything those relations refresh, though: parMeasuredValue, parLastError and
// parRangeFactoryMap, for example, are missing here and are reached through parCustomerUnit,
// parClearLastError and parStartMappingRecord. Spelling counts to the letter, as in parFacAdder
// beside parFACWidth, since the names are passed on unchanged to build the ids.
constexpr std::string_view refreshed[] = {"parOperationCode",
                                          "parTankShape",
                                          "parDielectricConstant",
                                          "parProcessCondition",
                                          "parEmptyCalibration",
                                          "parFullCalibration",
                                          "parTubeDiameter",
                                          "parOutputOnAlarm",
                                          "parOutputAtError",
                                          "parReactionLostEcho",
                                          "parRampInPercentPerMin",
                                          "parDelayTimeOnLostEcho",
                                          "parLevelWithinSafetyDist",
                                          "parInSafetyDistance",
                                          "parAcknowledgeAlarm",
                                          "parLevelUllageMode",
                                          "parLinearisation",
                                          "parCustomerUnit",
                                          "parTableNumber",
                                          "parInputLevelManual",
                                          "parInputLevelHalfAuto",
                                          "parInputVolume",
                                          "parMaxVolume",
                                          "parCylinderVessel",
                                          "parCheckDistance",
                                          "parSuppressionDistance",
                                          "parStartMappingRecord",
                                          "parPresMapRange",
                                          "parCustTankMap",
                                          "parEchoQuality",
                                          "parOffsetOfMeasuredDist",
                                          "parOutputDamping",
                                          "parBlockingDistance",
                                          "parCommAddress",
                                          "parPreambles",
                                          "parThresholdMainValue",
                                          "parCurrentOutputMode",
                                          "parFixedCurrentValue",
                                          "parSimulation",
                                          "parSimulationValueLevel",
                                          "parSimulationValueVolume",
                                          "parSimulationValueCurrent",
                                          "parCurrentOutput",
                                          "par4mAValue",
                                          "par20mAValue",
                                          "parBackToHome",
                                          "parFormatDisplay_ft",
                                          "parNoOfDecimals",
                                          "parSeparationCharacter",
                                          "parClearLastError",
                                          "parReset",
                                          "parApplicationParameter",
                                          "parTagNumber",
                                          "parProtSoftVersionString",
                                          "parSerialNumber",
                                          "parDistanceUnit",
                                          "parDownloadMode",
                                          "parAntennaExtensionLength",
                                          "parDeviceName",
                                          "parOrderCode",
                                          "parMamFilterLength",
                                          "parMamFilterBorder",
                                          "parLowPassFilter",
                                          "parHystereseWidth",
                                          "parEchoLostRampUp",
                                          "parEchoLostRampDown",
                                          "parHKStatistik",
                                          "parFilterBreite",
                                          "parMappingAdder",
                                          "parMappingWidth",
                                          "parMappingAverage",
                                          "parFactoryTdt",
                                          "parFacAdder",
                                          "parFACWidth",
                                          "parFactoryMappingValid",
                                          "parCustomerMappingValid",
                                          "parEdgeDetectionMode",
                                          "parEdgeParameter",
                                          "parFirstEchoFactor",
                                          "parFefThreshold",
                                          "parFefNearFactor",
                                          "parFefDistanceNear",
                                          "parFefDistanceFar",
                                          "parFefEdge",
                                          "parMaxEchoSN",
                                          "parDishBottomDet",
                                          "parAmplLevelBottomDet",
                                          "parMinLevelBottomDet",
                                          "parHfModul",
                                          "parZeroDistance",
                                          "parAntennaType",
                                          "parInactiveLength",
                                          "parTotalLength",
                                          "parPlausibilityFunction",
                                          "parMaxDeltaPlausibilityFu",
                                          "parUpperAreaPlausibilityFu",
                                          "parDAAdjust4mA",
                                          "parDAAdjust20mA",
                                          "parDaaIndex1",
                                          "parDaaIndex2",
                                          "parDaaRdWrValue"};
}  // namespace parOperationMode_refresh

namespace parLevelUllageMode_refresh {
// Second relation on this trigger, after parLevelUllageMode_online_refresh. The row names differ,
// and they must, because the lookup stops at the first row whose name matches.
constexpr std::string_view triggers[] = {"parLevelUllageMode"};
// This is the outermost of three nested sets. Its eight names are parLinearisation plus the seven
// that parLinearisation_refresh lists, and three of those seven are what parTableNumber_refresh
// lists. A variable that depends on the table number therefore belongs in all three lists if the
// nesting is to hold.
constexpr std::string_view refreshed[] = {"parLinearisation", "parCustomerUnit",      "parInputLevelManual",
                                          "parInputVolume",   "parMaxVolume",         "parCylinderVessel",
                                          "parTableNumber",   "parInputLevelHalfAuto"};
}  // namespace parLevelUllageMode_refresh

namespace parLinearisation_refresh {
constexpr std::string_view triggers[] = {"parLinearisation"};
// The same seven names as in parLevelUllageMode_refresh without parLinearisation, but in another
// order. The order is carried through to the built list, so the two cannot share one array without
// changing the result for one of them.
constexpr std::string_view refreshed[] = {"parCylinderVessel",    "parMaxVolume",   "parInputVolume",
                                          "parInputLevelManual",  "parTableNumber", "parCustomerUnit",
                                          "parInputLevelHalfAuto"};
}  // namespace parLinearisation_refresh

namespace parTableNumber_refresh {
constexpr std::string_view triggers[] = {"parTableNumber"};
// The innermost set: these three entries depend on which table number is selected. parMaxVolume,
// parCylinderVessel and parCustomerUnit, which the linearisation also refreshes, are not affected
// by this trigger.
constexpr std::string_view refreshed[] = {"parInputLevelManual", "parInputLevelHalfAuto", "parInputVolume"};
}  // namespace parTableNumber_refresh

namespace parClearLastError_refresh {
constexpr std::string_view triggers[] = {"parClearLastError"};
// The trigger appears in its own list, so the host reads it again after writing it and does not
// keep showing the value it wrote. Four relations do this: this one, parReset_refresh,
// parStartMappingRecord_refresh and parCustTankMap_refresh.
constexpr std::string_view refreshed[] = {"parLastError", "parClearLastError"};
}  // namespace parClearLastError_refresh

namespace parReset_refresh {
// parReset is itself among the names refreshed by parOperationMode_refresh, and parOperationMode
// is among those refreshed here, so these two large relations also point at each other.
constexpr std::string_view triggers[] = {"parReset"};
// The list has 72 names, and 69 of them are also in parOperationMode_refresh. The three that are
// only here are parOperationMode, parLanguage and parRangeFactoryMap. In the other direction,
// parCommAddress, parPreambles, parSerialNumber, parDeviceName and parOrderCode are among the
// names that the operation mode refreshes and this trigger does not. The lists are written out
// separately, so a variable that both triggers affect has to be added in both places.
constexpr std::string_view refreshed[] = {"parReset",
                                          "parTankShape",
                                          "parDielectricConstant",
                                          "parProcessCondition",
                                          "parEmptyCalibration",
                                          "parFullCalibration",
                                          "parTubeDiameter",
                                          "parOutputOnAlarm",
                                          "parOutputAtError",
                                          "parReactionLostEcho",
                                          "parRampInPercentPerMin",
                                          "parDelayTimeOnLostEcho",
                                          "parLevelWithinSafetyDist",
                                          "parInSafetyDistance",
                                          "parOperationMode",
                                          "parLevelUllageMode",
                                          "parLinearisation",
                                          "parCustomerUnit",
                                          "parTableNumber",
                                          "parInputLevelManual",
                                          "parInputVolume",
                                          "parMaxVolume",
                                          "parCylinderVessel",
                                          "parCheckDistance",
                                          "parSuppressionDistance",
                                          "parStartMappingRecord",
                                          "parPresMapRange",
                                          "parCustTankMap",
                                          "parOffsetOfMeasuredDist",
                                          "parOutputDamping",
                                          "parThresholdMainValue",
                                          "parCurrentOutputMode",
                                          "parFixedCurrentValue",
                                          "par4mAValue",
                                          "par20mAValue",
                                          "parLanguage",
                                          "parBackToHome",
                                          "parFormatDisplay_ft",
                                          "parNoOfDecimals",
                                          "parSeparationCharacter",
                                          "parApplicationParameter",
                                          "parTagNumber",
                                          "parDistanceUnit",
                                          "parMamFilterLength",
                                          "parMamFilterBorder",
                                          "parLowPassFilter",
                                          "parHystereseWidth",
                                          "parEchoLostRampUp",
                                          "parEchoLostRampDown",
                                          "parHKStatistik",
                                          "parFilterBreite",
                                          "parMappingAdder",
                                          "parMappingWidth",
                                          "parMappingAverage",
                                          "parFactoryTdt",
                                          "parFacAdder",
                                          "parFACWidth",
                                          "parRangeFactoryMap",
                                          "parEdgeDetectionMode",
                                          "parEdgeParameter",
                                          "parFirstEchoFactor",
                                          "parFefThreshold",
                                          "parFefNearFactor",
                                          "parFefDistanceNear",
                                          "parFefDistanceFar",
                                          "parFefEdge",
                                          "parDishBottomDet",
                                          "parAmplLevelBottomDet",
                                          "parMinLevelBottomDet",
                                          "parPlausibilityFunction",
                                          "parMaxDeltaPlausibilityFu",
                                          "parUpperAreaPlausibilityFu"};
}  // namespace parReset_refresh

namespace parStartMappingRecord_refresh {
constexpr std::string_view triggers[] = {"parStartMappingRecord"};
// The trigger is included, so its own value is read back too. parCheckDistance is here as well,
// and parCheckDistance_refresh names parStartMappingRecord in turn, which makes a second two-way
// link like the one between tag and parTagNumber.
constexpr std::string_view refreshed[] = {"parSuppressionDistance", "parPresMapRange",       "parCustTankMap",
                                          "parRangeFactoryMap",     "parStartMappingRecord", "parCheckDistance"};
}  // namespace parStartMappingRecord_refresh

namespace parCustTankMap_refresh {
constexpr std::string_view triggers[] = {"parCustTankMap"};
// Both names also occur in parStartMappingRecord_refresh. This narrower relation covers a change
// of parCustTankMap alone, and it leaves parSuppressionDistance and parCheckDistance untouched.
constexpr std::string_view refreshed[] = {"parPresMapRange", "parCustTankMap"};
}  // namespace parCustTankMap_refresh

namespace parCheckDistance_refresh {
constexpr std::string_view triggers[] = {"parCheckDistance"};
// The other half of the link with parStartMappingRecord_refresh. The trigger is not in its own
// list here, yet it is in the list of the variable it refreshes, so following the relations onward
// leads back to it.
constexpr std::string_view refreshed[] = {"parSuppressionDistance", "parStartMappingRecord"};
}  // namespace parCheckDistance_refresh

namespace parSimulation_refresh {
constexpr std::string_view triggers[] = {"parSimulation"};
// Each of the three simulation values is refreshed, for level, volume and current, whichever value
// parSimulation was given. A relation carries no condition on the trigger's value; it only ties
// names together.
constexpr std::string_view refreshed[] = {"parSimulationValueLevel", "parSimulationValueVolume",
                                          "parSimulationValueCurrent"};
}  // namespace parSimulation_refresh

namespace parCommAddress_refresh {
constexpr std::string_view triggers[] = {"parCommAddress"};
// This is parCurrentOutputMode followed by the three names that parCurrentOutputMode_refresh
// lists, in the same order. Listing them outright means a change of the address covers all four by
// this one relation, without relying on the host to follow parCurrentOutputMode to its own
// relation.
constexpr std::string_view refreshed[] = {"parCurrentOutputMode", "par4mAValue", "par20mAValue",
                                          "parFixedCurrentValue"};
}  // namespace parCommAddress_refresh

namespace parCurrentOutputMode_refresh {
constexpr std::string_view triggers[] = {"parCurrentOutputMode"};
// parCommAddress_refresh repeats these three, so an addition here usually has a counterpart there.
// par4mAValue and par20mAValue are also refreshed by parCustomerUnit, because their unit can
// change as well as their value.
constexpr std::string_view refreshed[] = {"par4mAValue", "par20mAValue", "parFixedCurrentValue"};
}  // namespace parCurrentOutputMode_refresh

namespace parDaaRdWrValue_refresh {
// The only relation with two triggers. A change of either index is enough to make the value stale,
// and one relation with both triggers expresses that without a second row. The order given here is
// the order in which the ids enter the trigger list.
constexpr std::string_view triggers[] = {"parDaaIndex1", "parDaaIndex2"};
// The relation is named after this refreshed variable and not after a trigger, so its trigger
// cannot be worked out from its name; read the triggers list instead.
constexpr std::string_view refreshed[] = {"parDaaRdWrValue"};
}  // namespace parDaaRdWrValue_refresh

namespace parCustomerUnit_refresh {
constexpr std::string_view triggers[] = {"parCustomerUnit"};
// These are exactly the six variables of parCustomerUnit_relation, in the same order. The unit
// relation says whose unit parCustomerUnit is, and this list makes the host fetch those values
// again once the unit has changed. A value added to one list but not the other would either keep a
// stale number under a new unit or be read again for no unit change.
constexpr std::string_view refreshed[] = {"parMeasuredValue",         "parInputVolume", "parMaxVolume",
                                          "parSimulationValueVolume", "par4mAValue",    "par20mAValue"};
}  // namespace parCustomerUnit_refresh

namespace parDistanceUnit_refresh {
// This trigger also has the short parDistanceUnit_online_refresh. Changing the unit affects
// parCustomerUnit too, and that variable is a trigger in its own right, with
// parCustomerUnit_refresh behind it.
constexpr std::string_view triggers[] = {"parDistanceUnit"};
// There are 36 entries for 35 different variables: parTubeDiameter stands at positions 19 and 21.
// The builder adds one id per entry and does not merge repeats, so the built list has 36 items as
// well. All 17 variables of parDistanceUnit_relation are in here; the other 19 entries,
// parCustomerUnit and parLevelSpeed among them, are refreshed on a unit change without being tied
// to the unit by that relation.
constexpr std::string_view refreshed[] = {"parCustomerUnit",
                                          "parEmptyCalibration",
                                          "parFullCalibration",
                                          "parLevelWithinSafetyDist",
                                          "parInputLevelHalfAuto",
                                          "parInputLevelManual",
                                          "parCylinderVessel",
                                          "parSuppressionDistance",
                                          "parPresMapRange",
                                          "parOffsetOfMeasuredDist",
                                          "parBlockingDistance",
                                          "parSimulationValueLevel",
                                          "parMeasuredDistance",
                                          "parMeasuredLevel",
                                          "parRangeFactoryMap",
                                          "parAbsMaxMessDist",
                                          "parEditRangeMaxSampleDist",
                                          "parAntennaExtensionLength",
                                          "parTubeDiameter",
                                          "parFilterBreite",
                                          "parTubeDiameter",
                                          "parUnfilteredDistance",
                                          "parHystereseWidth",
                                          "parEchoLostRampUp",
                                          "parEchoLostRampDown",
                                          "parUnfilteredDistanceRaw",
                                          "parFefDistanceNear",
                                          "parFefDistanceFar",
                                          "parMinLevelBottomDet",
                                          "parLevelSpeed",
                                          "parZeroDistance",
                                          "parInactiveLength",
                                          "parTotalLength",
                                          "parPositionOfReferencePulse",
                                          "parMaxDeltaPlausibilityFu",
                                          "parUpperAreaPlausibilityFu"};
}  // namespace parDistanceUnit_refresh

namespace parTankShape_refresh {
constexpr std::string_view triggers[] = {"parTankShape"};
// parOutputDamping is the one value this trigger refreshes. parTankShape itself is refreshed by
// the operation mode and by a reset, so those two lists name both variables directly.
constexpr std::string_view refreshed[] = {"parOutputDamping"};
}  // namespace parTankShape_refresh

namespace parCustomerUnit_relation {
// The variables whose unit is the current value of parCustomerUnit. None of them is in
// parDistanceUnit_relation, so no value is given two units by these tables.
constexpr std::string_view variables[] = {"parMeasuredValue",         "parInputVolume", "parMaxVolume",
                                          "parSimulationValueVolume", "par4mAValue",    "par20mAValue"};
}  // namespace parCustomerUnit_relation

namespace parDistanceUnit_relation {
// The 17 variables that take their unit from parDistanceUnit. Each is also in
// parDistanceUnit_refresh, which has to stay so: otherwise the host would show the new unit beside
// a number read under the old one. The order differs between the two lists, so compare them as
// sets and not line by line.
constexpr std::string_view variables[] = {
    "parAbsMaxMessDist",       "parEditRangeMaxSampleDist", "parLevelWithinSafetyDist",  "parInputLevelHalfAuto",
    "parInputLevelManual",     "parCylinderVessel",         "parSuppressionDistance",    "parPresMapRange",
    "parOffsetOfMeasuredDist", "parBlockingDistance",       "parSimulationValueLevel",   "parMeasuredDistance",
    "parMeasuredLevel",        "parRangeFactoryMap",        "parAntennaExtensionLength", "parEmptyCalibration",
    "parFullCalibration"};
}  // namespace parDistanceUnit_relation

// In registration order; the unit relations come between the second and
// third of these in the shared relation sequence.
constexpr RefreshRow kRefreshRows[] = {
    {"parDistanceUnit_online_refresh", parDistanceUnit_online_refresh::triggers,
     parDistanceUnit_online_refresh::refreshed},
    {"parLevelUllageMode_online_refresh", parLevelUllageMode_online_refresh::triggers,
     parLevelUllageMode_online_refresh::refreshed},
    {"tag_refresh", tag_refresh::triggers, tag_refresh::refreshed},
    {"parTagNumber_refresh", parTagNumber_refresh::triggers, parTagNumber_refresh::refreshed},
    {"parOperationMode_refresh", parOperationMode_refresh::triggers, parOperationMode_refresh::refreshed},
    {"parLevelUllageMode_refresh", parLevelUllageMode_refresh::triggers, parLevelUllageMode_refresh::refreshed},
    {"parLinearisation_refresh", parLinearisation_refresh::triggers, parLinearisation_refresh::refreshed},
    {"parTableNumber_refresh", parTableNumber_refresh::triggers, parTableNumber_refresh::refreshed},
    {"parClearLastError_refresh", parClearLastError_refresh::triggers, parClearLastError_refresh::refreshed},
    {"parReset_refresh", parReset_refresh::triggers, parReset_refresh::refreshed},
    {"parStartMappingRecord_refresh", parStartMappingRecord_refresh::triggers,
     parStartMappingRecord_refresh::refreshed},
    {"parCustTankMap_refresh", parCustTankMap_refresh::triggers, parCustTankMap_refresh::refreshed},
    {"parCheckDistance_refresh", parCheckDistance_refresh::triggers, parCheckDistance_refresh::refreshed},
    {"parSimulation_refresh", parSimulation_refresh::triggers, parSimulation_refresh::refreshed},
    {"parCommAddress_refresh", parCommAddress_refresh::triggers, parCommAddress_refresh::refreshed},
    {"parCurrentOutputMode_refresh", parCurrentOutputMode_refresh::triggers, parCurrentOutputMode_refresh::refreshed},
    {"parDaaRdWrValue_refresh", parDaaRdWrValue_refresh::triggers, parDaaRdWrValue_refresh::refreshed},
    {"parCustomerUnit_refresh", parCustomerUnit_refresh::triggers, parCustomerUnit_refresh::refreshed},
    {"parDistanceUnit_refresh", parDistanceUnit_refresh::triggers, parDistanceUnit_refresh::refreshed},
    {"parTankShape_refresh", parTankShape_refresh::triggers, parTankShape_refresh::refreshed},
};

// In each row the first string is the relation's own name, which the lookup compares, and the
// second is the variable that supplies the unit. They look alike, but only the second is turned
// into an item id. In the shared sequence these two rows follow parLevelUllageMode_online_refresh
// and precede tag_refresh.
constexpr UnitRow kUnitRows[] = {
    {"parCustomerUnit_relation", "parCustomerUnit", parCustomerUnit_relation::variables},
    {"parDistanceUnit_relation", "parDistanceUnit", parDistanceUnit_relation::variables},
};

}  // namespace

// The span takes its length from the array, so a new row needs no count to be updated. It refers
// to static storage, so pointers to single rows stay valid for the whole run.
std::span<const RefreshRow> RefreshRows() { return kRefreshRows; }
// The same holds for the unit rows. These two functions are the only way into the tables from
// outside, since the arrays sit in an unnamed namespace.
std::span<const UnitRow> UnitRows() { return kUnitRows; }

}  // namespace dd
