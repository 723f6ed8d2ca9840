// The device's parameter-index tables. Commands 174 and 175 address every
// device parameter by a 16-bit index; variable_array_val maps the index to
// the variable that holds the value, variable_array_unit to the variable
// that holds its unit. Both keep the element order of the description.

#include <algorithm>
#include <array>
#include <iterator>

#include "component/relations/relation_rows.h"

namespace dd {
namespace {

// variable_array_val: parameter index and variable, in builder order.
constexpr ArrayElementRow kValueElements[] = {
    {59, "parMeasuredValue"},
    {36, "parTankShape"},
    {202, "parDielectricConstant"},
    {203, "parProcessCondition"},
    {45, "parEmptyCalibration"},
    {62, "parFullCalibration"},
    {83, "parTubeDiameter"},
    {34, "parOutputOnAlarm"},
    {52, "parOutputAtError"},
    {107, "parReactionLostEcho"},
    {122, "parRampInPercentPerMin"},
    {53, "parDelayTimeOnLostEcho"},
    {109, "parLevelWithinSafetyDist"},
    {88, "parInSafetyDistance"},
    {68, "parAcknowledgeAlarm"},
    {46, "parOperationMode"},
    {126, "parLevelUllageMode"},
    {55, "parLinearisation"},
    {26, "parCustomerUnit"},
    {61, "parTableNumber"},
    {58, "parInputLevelManual"},
    {57, "parInputLevelHalfAuto"},
    {60, "parInputVolume"},
    {56, "parMaxVolume"},
    {121, "parCylinderVessel"},
    {244, "parCheckDistance"},
    {82, "parSuppressionDistance"},
    {110, "parStartMappingRecord"},
    {245, "parPresMapRange"},
    {246, "parCustTankMap"},
    {38, "parEchoQuality"},
    {98, "parOffsetOfMeasuredDist"},
    {42, "parOutputDamping"},
    {47, "parBlockingDistance"},
    {13, "parCommAddress"},
    {14, "parPreambles"},
    {123, "parThresholdMainValue"},
    {450, "parCurrentOutputMode"},
    {207, "parFixedCurrentValue"},
    {33, "parSimulation"},
    {66, "parSimulationValueLevel"},
    {67, "parSimulationValueVolume"},
    {37, "parSimulationValueCurrent"},
    {54, "parCurrentOutput"},
    {451, "par4mAValue"},
    {452, "par20mAValue"},
    {118, "parLanguage"},
    {117, "parBackToHome"},
    {108, "parFormatDisplay_ft"},
    {114, "parNoOfDecimals"},
    {43, "parSeparationCharacter"},
    {127, "parCurrentAmplitude"},
    {211, "parAmplitudeOverSupp"},
    {205, "parAmplitudeOverFAC"},
    {134, "parUnfilteredDistance"},
    {90, "parCalcEdgeParameter"},
    {135, "parCurrentFirstEchoFactor"},
    {247, "parDeviceName"},
    {193, "parOrderCode"},
    {91, "parMamFilterLength"},
    {92, "parMamFilterBorder"},
    {146, "parLowPassFilter"},
    {95, "parHystereseWidth"},
    {153, "parEchoLostRampUp"},
    {154, "parEchoLostRampDown"},
    {155, "parUnfilteredDistanceRaw"},
    {94, "parHKStatistik"},
    {96, "parFilterBreite"},
    {87, "parEnvelopeEnergy"},
    {136, "parMappingAdder"},
    {138, "parMappingWidth"},
    {162, "parMappingAverage"},
    {102, "parFactoryTdt"},
    {140, "parFacAdder"},
    {139, "parFACWidth"},
    {366, "parRangeFactoryMap"},
    {142, "parFactoryMappingValid"},
    {143, "parCustomerMappingValid"},
    {187, "parEdgeDetectionMode"},
    {145, "parEdgeParameter"},
    {148, "parFirstEchoFactor"},
    {171, "parFefThreshold"},
    {172, "parFefNearFactor"},
    {173, "parFefDistanceNear"},
    {174, "parFefDistanceFar"},
    {175, "parFefEdge"},
    {448, "parMaxEchoSN"},
    {150, "parDishBottomDet"},
    {152, "parAmplLevelBottomDet"},
    {176, "parMinLevelBottomDet"},
    {177, "parLevelSpeed"},
    {40, "parHfModul"},
    {160, "parZeroDistance"},
    {158, "parPositionOfReferencePulse"},
    {159, "parAmplOfReferencePulse"},
    {165, "parAntennaType"},
    {166, "parInactiveLength"},
    {167, "parTotalLength"},
    {85, "parAbsMaxMessDist"},
    {459, "parEditRangeMaxSampleDist"},
    {197, "parPlausibilityFunction"},
    {199, "parMaxDeltaPlausibilityFu"},
    {200, "parUpperAreaPlausibilityFu"},
    {449, "parWireType"},
    {78, "parDisplayVersion"},
    {186, "parCalculatedCycleTime"},
    {181, "parSwVersion"},
    {204, "parParamVersion"},
    {63, "parDAAdjust4mA"},
    {120, "parDAAdjust20mA"},
    {461, "parDeviceIDNumber"},
    {64, "parDaaIndex1"},
    {65, "parDaaIndex2"},
    {80, "parDaaRdWrValue"},
    {132, "parErrorStateOfAlgorithm"},
    {133, "parStateOfAlgorithm"},
    {2, "parActualError"},
    {3, "parLastError"},
    {111, "parClearLastError"},
    {35, "parReset"},
    {0, "parOperationCode"},
    {44, "parMeasuredDistance"},
    {48, "parMeasuredLevel"},
    {250, "parApplicationParameter"},
    {371, "parTagNumber"},
    {81, "parProtSoftVersionString"},
    {192, "parSerialNumber"},
    {25, "parDistanceUnit"},
    {130, "parDownloadMode"},
    {460, "parAntennaExtensionLength"},
};

// variable_array_unit: its element numbers in builder order.
constexpr std::int32_t kUnitOrder[] = {
    59,  36,  202, 203, 45,  62,  83,  34,  52,  107, 122, 53,  109, 88,  68,  46,  126, 55,  26,  61,  58,  57,  60,
    56,  121, 39,  244, 82,  110, 245, 246, 38,  98,  42,  47,  13,  14,  123, 206, 207, 33,  66,  67,  37,  54,  451,
    452, 118, 117, 108, 114, 43,  105, 127, 211, 205, 134, 90,  135, 247, 193, 91,  92,  146, 95,  153, 154, 155, 156,
    157, 94,  96,  87,  136, 138, 162, 102, 140, 139, 366, 142, 143, 187, 145, 148, 171, 172, 173, 174, 175, 448, 150,
    152, 176, 177, 40,  160, 158, 159, 165, 166, 167, 85,  459, 197, 199, 200, 78,  449, 186, 181, 204, 63,  120, 461,
    64,  65,  80,  132, 133, 2,   3,   111, 35,  0,   44,  48,  250, 371, 81,  192, 25,  130, 460};

// Every element of variable_array_unit stands for nul_unit, the unit
// variable whose only value is "none", except these.
constexpr std::string_view kNoUnit = "nul_unit";
// Only the element number decides a match, so the order of these rows is free. Five elements (59,
// 56, 67, 451 and 452) follow parCustomerUnit and the other 35 follow parDistanceUnit; the
// remaining 94 of the 134 elements get nul_unit. Elements 156 and 157 are listed although
// variable_array_val has no such elements.
constexpr ArrayElementRow kUnitExceptions[] = {
    {59, "parCustomerUnit"},  {45, "parDistanceUnit"},  {62, "parDistanceUnit"},  {83, "parDistanceUnit"},
    {109, "parDistanceUnit"}, {58, "parDistanceUnit"},  {57, "parDistanceUnit"},  {60, "parDistanceUnit"},
    {56, "parCustomerUnit"},  {121, "parDistanceUnit"}, {82, "parDistanceUnit"},  {245, "parDistanceUnit"},
    {98, "parDistanceUnit"},  {47, "parDistanceUnit"},  {66, "parDistanceUnit"},  {67, "parCustomerUnit"},
    {451, "parCustomerUnit"}, {452, "parCustomerUnit"}, {95, "parDistanceUnit"},  {153, "parDistanceUnit"},
    {154, "parDistanceUnit"}, {155, "parDistanceUnit"}, {156, "parDistanceUnit"}, {157, "parDistanceUnit"},
    {366, "parDistanceUnit"}, {173, "parDistanceUnit"}, {174, "parDistanceUnit"}, {176, "parDistanceUnit"},
    {177, "parDistanceUnit"}, {160, "parDistanceUnit"}, {158, "parDistanceUnit"}, {166, "parDistanceUnit"},
    {167, "parDistanceUnit"}, {85, "parDistanceUnit"},  {459, "parDistanceUnit"}, {199, "parDistanceUnit"},
    {200, "parDistanceUnit"}, {44, "parDistanceUnit"},  {48, "parDistanceUnit"},  {460, "parDistanceUnit"},
};

// Finds the unit variable by a linear search and falls back to nul_unit. Element 85 gives
// parDistanceUnit, while 36 matches no exception and gives nul_unit. An element that has a unit
// but is left out of the exceptions therefore gets no unit without any error.
constexpr std::string_view UnitVariableOf(std::int32_t index) {
    for (const auto& exception : kUnitExceptions) {
        // The first match wins, which is unambiguous only because a check further down forbids
        // repeated exceptions.
        if (exception.index == index) return exception.reference;
    }
    return kNoUnit;
}

// Runs once at compile time and leaves a finished constant array. Position comes from kUnitOrder
// and the unit from the exceptions: i = 0 gives {59, "parCustomerUnit"} and i = 1 gives {36,
// "nul_unit"}. The position doesn't match that in kValueElements: position 25 is element 39 here
// but 244 there, so the two arrays must be joined by element number.
constexpr auto kUnitElements = [] {
    // The size follows kUnitOrder, so a new element number there needs no change here beyond the
    // count check.
    std::array<ArrayElementRow, std::size(kUnitOrder)> elements{};
    for (std::size_t i = 0; i < elements.size(); ++i) {
        elements[i] = {kUnitOrder[i], UnitVariableOf(kUnitOrder[i])};
    }
    return elements;
}();

// Compares each pair once, after applying the projection, so the same check serves whole rows and
// bare numbers. The cost grows with the square of the length, 8911 comparisons for 134 elements,
// but is paid only while compiling. An empty range or a single element counts as unique.
template <class Range, class Projection>
constexpr bool Unique(const Range& range, Projection project) {
    for (auto a = std::begin(range); a != std::end(range); ++a) {
        // Starting one past a keeps an element from being compared with itself, which would report
        // a repeat for every range that isn't empty.
        for (auto b = std::next(a); b != std::end(range); ++b) {
            if (project(*a) == project(*b)) return false;
        }
    }
    return true;
}

// Compares the elements directly with the number, so it suits a list of bare numbers such as
// kUnitOrder. Rows would first need their index taken out.
constexpr bool Contains(const auto& range, std::int32_t index) {
    return std::find(std::begin(range), std::end(range), index) != std::end(range);
}

// Reduces a row to its element number, so two rows count as repeats even when they name different
// variables.
constexpr auto ElementIndex = [](const ArrayElementRow& row) { return row.index; };
// Lets Unique work on kUnitOrder, whose elements already are the numbers.
constexpr auto Itself = [](std::int32_t index) { return index; };

// The two counts differ because the arrays don't cover the same elements: 450 has a value but no
// unit element, while 39, 105, 156, 157 and 206 have a unit but no value element.
static_assert(std::size(kValueElements) == 130);
static_assert(std::size(kUnitOrder) == 134);
// A repeated number would make the variable found for a parameter index depend on which of the
// rows a search meets first.
static_assert(Unique(kValueElements, ElementIndex), "an element number of variable_array_val repeats");
static_assert(Unique(kUnitOrder, Itself), "an element number of variable_array_unit repeats");
// Without this check a second row for the same element would be ignored silently, since
// UnitVariableOf stops at the first.
static_assert(Unique(kUnitExceptions, ElementIndex), "a unit exception repeats");
// Catches a mistyped number, which would otherwise never be looked up while the element that was
// meant falls back to nul_unit. The check runs one way only: an element of kUnitOrder without an
// exception is the normal case and passes. It also doesn't ask whether variable_array_val has the
// element.
static_assert(std::all_of(std::begin(kUnitExceptions), std::end(kUnitExceptions),
                          [](const ArrayElementRow& row) { return Contains(kUnitOrder, row.index); }),
              "a unit exception names an element variable_array_unit does not have");

}  // namespace

// ArrayRows takes this span into the row of variable_array_val. It refers to constant data with
// static storage, so it can be kept and is usable whatever the order of initialisation between
// source files.
std::span<const ArrayElementRow> ParameterValueElements() { return kValueElements; }
// Hands out the computed rows, not kUnitOrder or the exceptions, so a caller sees an explicit unit
// variable for each element, nul_unit included.
std::span<const ArrayElementRow> ParameterUnitElements() { return kUnitElements; }

}  // namespace dd
