// Service, signal-processing and diagnostic parameters, in catalogue order.
// The host shows them only under the service view; their labels and most
// entries are English only. Distance values without a unit of their own
// take it from the unit relation of parDistanceUnit.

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

// The fixed unit of the amplitude readings and of settings such as the mapping adder, FAC adder
// and echo factors. FixedUnit puts this text into the row with UnitRule::Fixed, so it stays the
// same whatever distance unit is chosen, unlike kSmallLengthUnit and kSpeedUnit, which name a rule
// instead. The rows sit in a constexpr table, so the pointer has to be a compile-time constant.
constexpr const char* kDecibel = device_text::kUnitDecibel;
// Used by parLowPassFilter, whose value is a float shown with one decimal. Its bounds are
// nevertheless integers: IntBound(0) and IntBound(255) reach EvaluateBound as constants and are
// written as integer variants 0 and 255. The number kind of a bound comes from how it is declared
// in the row, not from the type of the variable, so changing to RealBound would change the kind of
// variant written.
constexpr const char* kSecond = device_text::kUnitSecond;
// Used by parCalculatedCycleTime, a read-only unsigned value of size 2. That row gives no range,
// as is the case for the other ReadOnly rows in this table; ranges appear on rows with a locked
// handling rule, where a value may be entered. The format is %G rather than the width-and-type
// form, such as 3.1u, found on most of the numeric settings.
constexpr const char* kMillisecond = device_text::kUnitMillisecond;

// The codes 0 and 1 are also the cases of BoundRule::WireTypeAlarmMin, which reads parWireType by
// name: code 0, shown as 2 wire, gives a lower alarm bound of 3.6, and code 1, shown as 4 wire,
// gives 2.4. Renumbering these entries without changing that rule would pair the texts with the
// wrong bounds. The variable itself is ReadOnly, so the list serves to show the value and not to
// choose one.
constexpr EnumEntry kWireTypeEntries[] = {{0, "|en|2 wire"}, {1, "|en|4 wire"}};
// Besides off and on, this list has a third value, 2, for the reset entry, so parFactoryTdt cannot
// share device_text::kOffOnEntries as parDishBottomDet and parPlausibilityFunction do. The row is
// a setting under ServiceLocked. It carries the same label as the read-only
// parFactoryMappingValid, which reports its state through kMappingValidEntries; tell the two apart
// by variable name, not by the label on screen.
constexpr EnumEntry kFactoryMapEntries[] = {
    {0, device_text::kOff}, {1, device_text::kOn}, {2, device_text::kResetEntry}};
// Shared by two read-only rows, parFactoryMappingValid and parCustomerMappingValid, so a changed
// text or an added code shows up in both. If one of them ever needs a state of its own, give it a
// separate array instead of extending this one. The list differs from the entries of
// parFactoryTdt, where code 2 exists and the value can be set.
constexpr EnumEntry kMappingValidEntries[] = {{0, "|en|not active"}, {1, "|en|active"}};
// The codes do not follow the position along the echo: 0 is the front, 1 is behind and 2 is the
// middle. Each number belongs to the text beside it, so putting the list into spatial order by
// renumbering would make a stored 1 read as middle instead of behind. Moving whole entries keeps
// the pairs intact but changes the order in which the list is handed on. Used by
// parEdgeDetectionMode, a setting under ServiceLocked.
constexpr EnumEntry kEdgeDetectionEntries[] = {
    {0, "|en|front of echo"}, {1, "|en|behind echo"}, {2, "|en|middle of echo"}};
// These texts contain the micro sign, which is not ASCII and takes two bytes in UTF-8. The
// encoding in which this source is saved must therefore match what the compiler is told to expect,
// or the sign will be garbled in the label while the code still builds. It also means the byte
// length of a text is larger than its number of characters. Used by parHfModul, where codes 0 to 3
// are stored in a variable of size 1.
constexpr EnumEntry kHfModuleEntries[] = {
    {0, "|en|µP II.1"}, {1, "|en|µP II.2"}, {2, "|en|µP III.1"}, {3, "|en|µP III.2"}};
// The choices of parAntennaType, a setting under ServiceLocked. The row has no range, so this list
// alone states which codes are offered, here 0 to 3. No bound in this table depends on the antenna
// type: parZeroDistance, for example, takes its upper limit of 6000 mm through MmOrInch, which
// looks at the distance unit only. Adding an antenna here therefore leaves the limits of the
// neighbouring length settings unchanged.
constexpr EnumEntry kAntennaTypeEntries[] = {
    {0, "|en|rod aerial"}, {1, "|en|horn aerial"}, {2, "|en|dish antenna"}, {3, "|en|planar antenna"}};

// Names the action attached to parAbsMaxMessDist as postRead, so it belongs after a read of that
// variable. The name extends parAbsMaxMessDist_special, the variable that
// BoundRule::MaxSpecialDistance hands on as an upper bound. Actions are referred to by text, so
// the compiler does not notice a misspelling. The array has one element because the row takes a
// list of actions; further names would go in here in the order wanted.
constexpr std::string_view kRecalculateSpecialDistance[] = {"parAbsMaxMessDist_special_recalc"};
// Attached as preRead to parFefDistanceNear, parFefDistanceFar and parMinLevelBottomDet, which are
// exactly the rows here whose upper bound is kMaxSpecialDistance. That bound is whatever
// parAbsMaxMessDist_special holds when the range is evaluated, with no conversion or check, so a
// new row using it should follow the same pairing. The two ramp settings bounded by
// kMaxEditDistance read a different variable and carry no such action.
constexpr std::string_view kReadMaxDistance[] = {"read_MaxDist"};

// Wraps an entry array for a row and leaves the remaining members of Enumeration at their
// defaults. The length comes from the array itself, 2 for the wire types and 4 for the antennas,
// so there is no count to keep in step when an entry is added. The span only points at the entries
// and does not copy them: the arrays must have static storage, as those at namespace scope do,
// both to outlive the rows and to be usable in a constexpr table.
constexpr Enumeration Entries(std::span<const EnumEntry> entries) { return {entries}; }

// clang-format off
constexpr VariableRow kServiceParameters[] = {
    {.name = "parAbsMaxMessDist", .type = TypeFloat, .flags = kMeasured, .handling = ReadOnly, .validity = ServiceView,
     .label = "|en|max. meas. dist.", .formats = Formats("9.3f"), .actions = {.postRead = kRecalculateSpecialDistance}},
    {.name = "parWireType", .type = TypeEnumerated, .size = 1, .flags = kMeasured, .handling = ReadOnly,
     .validity = ServiceView, .label = "|en|wire type", .enumeration = Entries(kWireTypeEntries)},
    {.name = "parCurrentAmplitude", .type = TypeInteger, .size = 1, .flags = kMeasured, .handling = ReadOnly,
     .validity = ServiceView, .label = "|en|pres. amplitude", .unit = FixedUnit(kDecibel), .formats = Formats("3i")},
    {.name = "parAmplitudeOverSupp", .type = TypeInteger, .size = 1, .flags = kMeasured, .handling = ReadOnly,
     .validity = ServiceView, .label = "|en|ampl. over map.", .unit = FixedUnit(kDecibel), .formats = Formats("3i")},
    {.name = "parAmplitudeOverFAC", .type = TypeInteger, .size = 1, .flags = kMeasured, .handling = ReadOnly,
     .validity = ServiceView, .label = "|en|ampl. over FAC", .unit = FixedUnit(kDecibel), .formats = Formats("4i")},
    {.name = "parUnfilteredDistance", .type = TypeFloat, .flags = kMeasured, .handling = ReadOnly,
     .validity = ServiceView, .label = "|en|unfilt. distance", .unit = kSmallLengthUnit, .formats = Formats("8.2f")},
    {.name = "parCalcEdgeParameter", .type = TypeUnsigned, .size = 1, .flags = kMeasured, .handling = ReadOnly,
     .validity = ServiceView, .label = "|en|pres. edge param", .unit = FixedUnit(kDecibel), .formats = Formats("4.1u")},
    {.name = "parCurrentFirstEchoFactor", .type = TypeFloat, .flags = kMeasured, .handling = ReadOnly,
     .validity = ServiceView, .label = "|en|present FEF", .unit = FixedUnit(kDecibel), .formats = Formats("5.2f")},
    {.name = "parDeviceName", .type = TypeAscii, .size = 16, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|device name"},
    {.name = "parOrderCode", .type = TypeAscii, .size = 16, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|order code"},
    {.name = "parMamFilterLength", .type = TypeUnsigned, .size = 1, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|MAM filt. length", .formats = Formats("2.1u"),
     .range = Range(IntBound(1), IntBound(32))},
    {.name = "parMamFilterBorder", .type = TypeUnsigned, .size = 1, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|MAM filt. border", .formats = Formats("2.1u"),
     .range = Range(IntBound(0), IntBound(15))},
    {.name = "parLowPassFilter", .type = TypeFloat, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|low pass filter", .unit = FixedUnit(kSecond), .formats = Formats("5.1f"),
     .range = Range(IntBound(0), IntBound(255))},
    {.name = "parHystereseWidth", .type = TypeFloat, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|hysterese width", .unit = kSmallLengthUnit, .formats = Formats("8.3f"),
     .range = Range(IntBound(0), MmOrInch(1000))},
    {.name = "parEchoLostRampUp", .type = TypeFloat, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|max. fill. speed", .unit = kSpeedUnit, .formats = Formats("9.3f"),
     .range = Range(IntBound(0), kMaxEditDistance)},
    {.name = "parEchoLostRampDown", .type = TypeFloat, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|max. drain speed", .unit = kSpeedUnit, .formats = Formats("9.3f"),
     .range = Range(IntBound(0), kMaxEditDistance)},
    {.name = "parUnfilteredDistanceRaw", .type = TypeFloat, .flags = kMeasured, .handling = ReadOnly,
     .validity = ServiceView, .label = "|en|unfilt. dist.raw", .unit = kSmallLengthUnit, .formats = Formats("9.3f")},
    {.name = "parHKStatistik", .type = TypeUnsigned, .size = 1, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|env. statistics", .formats = Formats("3.1u"),
     .range = Range(IntBound(0), IntBound(255))},
    {.name = "parFilterBreite", .type = TypeFloat, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|env. smoothing", .unit = kSmallLengthUnit, .formats = Formats("2.1f"),
     .range = Range(IntBound(0), IntBound(5000))},
    {.name = "parEnvelopeEnergy", .type = TypeFloat, .flags = kMeasured, .handling = ReadOnly, .validity = ServiceView,
     .label = "|en|envel. energy", .unit = FixedUnit(kDecibel), .formats = Formats("9.3f")},
    {.name = "parMappingAdder", .type = TypeUnsigned, .size = 1, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|mapping adder", .unit = FixedUnit(kDecibel), .formats = Formats("3.1u"),
     .range = Range(IntBound(0), IntBound(255))},
    {.name = "parMappingWidth", .type = TypeFloat, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|mapping scanrate", .unit = kSmallLengthUnit, .formats = Formats("3.1f"),
     .range = Range(IntBound(1), IntBound(255))},
    {.name = "parMappingAverage", .type = TypeUnsigned, .size = 1, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|mapping average", .formats = Formats("3.1u"),
     .range = Range(IntBound(0), IntBound(255))},
    {.name = "parFactoryTdt", .type = TypeEnumerated, .size = 1, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|fact. map. valid", .enumeration = Entries(kFactoryMapEntries)},
    {.name = "parFacAdder", .type = TypeUnsigned, .size = 1, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|FAC adder", .unit = FixedUnit(kDecibel), .formats = Formats("3.1u"),
     .range = Range(IntBound(0), IntBound(255))},
    {.name = "parFACWidth", .type = TypeFloat, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|FAC scan rate", .unit = kSmallLengthUnit, .formats = Formats("7.3f"),
     .range = Range(IntBound(1), IntBound(255))},
    {.name = "parRangeFactoryMap", .type = TypeFloat, .flags = kMeasured, .handling = ReadOnly, .validity = ServiceView,
     .label = "|en|range fact. map", .formats = Formats("9.3f")},
    {.name = "parFactoryMappingValid", .type = TypeEnumerated, .size = 1, .flags = kMeasured, .handling = ReadOnly,
     .validity = ServiceView, .label = "|en|fact. map. valid", .enumeration = Entries(kMappingValidEntries)},
    {.name = "parCustomerMappingValid", .type = TypeEnumerated, .size = 1, .flags = kMeasured, .handling = ReadOnly,
     .validity = ServiceView, .label = "|en|cust. map. valid", .enumeration = Entries(kMappingValidEntries)},
    {.name = "parEdgeDetectionMode", .type = TypeEnumerated, .size = 1, .flags = kConfiguration,
     .handling = ServiceLocked, .validity = ServiceView, .label = "|en|edge detec. mode",
     .enumeration = Entries(kEdgeDetectionEntries)},
    {.name = "parEdgeParameter", .type = TypeUnsigned, .size = 1, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|edge parameter", .unit = FixedUnit(kDecibel), .formats = Formats("3.1u"),
     .range = Range(IntBound(0), IntBound(255))},
    {.name = "parFirstEchoFactor", .type = TypeUnsigned, .size = 1, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|first echo fact.", .unit = FixedUnit(kDecibel), .formats = Formats("3.1u"),
     .range = Range(IntBound(0), IntBound(255))},
    {.name = "parFefThreshold", .type = TypeUnsigned, .size = 1, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|FEF threshold", .unit = FixedUnit(kDecibel), .formats = Formats("3.1u"),
     .range = Range(IntBound(0), IntBound(255))},
    {.name = "parFefNearFactor", .type = TypeUnsigned, .size = 1, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|FEF at near dist", .unit = FixedUnit(kDecibel), .formats = Formats("3.1u"),
     .range = Range(IntBound(0), IntBound(255))},
    {.name = "parFefDistanceNear", .type = TypeFloat, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|FEF dist. near", .unit = kSmallLengthUnit, .formats = Formats("9.3f"),
     .range = Range(IntBound(0), kMaxSpecialDistance), .actions = {.preRead = kReadMaxDistance}},
    {.name = "parFefDistanceFar", .type = TypeFloat, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|FEF dist. far", .unit = kSmallLengthUnit, .formats = Formats("9.3f"),
     .range = Range(IntBound(0), kMaxSpecialDistance), .actions = {.preRead = kReadMaxDistance}},
    {.name = "parFefEdge", .type = TypeUnsigned, .size = 1, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|FEF edge", .unit = FixedUnit(kDecibel), .formats = Formats("3.1u"),
     .range = Range(IntBound(0), IntBound(255))},
    {.name = "parMaxEchoSN", .type = TypeFloat, .flags = kMeasured, .handling = ReadOnly, .validity = ServiceView,
     .label = "|en|max.ampl.o.FAC", .unit = FixedUnit(kDecibel), .formats = Formats("5.2f")},
    {.name = "parDishBottomDet", .type = TypeEnumerated, .size = 1, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|Tank Bottom Det.", .enumeration = Entries(device_text::kOffOnEntries)},
    {.name = "parAmplLevelBottomDet", .type = TypeUnsigned, .size = 1, .flags = kConfiguration,
     .handling = ServiceLocked, .validity = ServiceView, .label = "|en|min. ampl. TBD", .unit = FixedUnit(kDecibel),
     .formats = Formats("3.1u"), .range = Range(IntBound(0), IntBound(255))},
    {.name = "parMinLevelBottomDet", .type = TypeFloat, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|max. level TBD", .unit = kSmallLengthUnit, .formats = Formats("9.3f"),
     .range = Range(IntBound(0), kMaxSpecialDistance), .actions = {.preRead = kReadMaxDistance}},
    {.name = "parLevelSpeed", .type = TypeFloat, .flags = kMeasured, .handling = ReadOnly, .validity = ServiceView,
     .label = "|en|fill/drain speed", .unit = kSpeedUnit, .formats = Formats("9.3f")},
    {.name = "parHfModul", .type = TypeEnumerated, .size = 1, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|HF module", .enumeration = Entries(kHfModuleEntries)},
    {.name = "parZeroDistance", .type = TypeFloat, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|zero distance", .unit = kSmallLengthUnit, .formats = Formats("8.3f"),
     .range = Range(IntBound(0), MmOrInch(6000))},
    {.name = "parAntennaType", .type = TypeEnumerated, .size = 1, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|antenna type", .enumeration = Entries(kAntennaTypeEntries)},
    {.name = "parInactiveLength", .type = TypeFloat, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|inactive length", .unit = kSmallLengthUnit, .formats = Formats("9.3f"),
     .range = Range(MmOrInch(-5000), MmOrInch(5000))},
    {.name = "parTotalLength", .type = TypeFloat, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|total length", .unit = kSmallLengthUnit, .formats = Formats("9.3f"),
     .range = Range(MmOrInch(-5000), MmOrInch(5000))},
    {.name = "parPositionOfReferencePulse", .type = TypeFloat, .flags = kMeasured, .handling = ReadOnly,
     .validity = ServiceView, .label = "|en|pos. ref. pulse", .unit = kSmallLengthUnit, .formats = Formats("8.3f")},
    {.name = "parAmplOfReferencePulse", .type = TypeInteger, .size = 1, .flags = kMeasured, .handling = ReadOnly,
     .validity = ServiceView, .label = "|en|ampl. ref. pulse", .unit = FixedUnit(kDecibel), .formats = Formats("4i")},
    {.name = "parPlausibilityFunction", .type = TypeEnumerated, .size = 1, .flags = kConfiguration,
     .handling = ServiceLocked, .validity = ServiceView, .label = "|en|Plausib.Function",
     .enumeration = Entries(device_text::kOffOnEntries)},
    {.name = "parMaxDeltaPlausibilityFu", .type = TypeFloat, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|PF maximum delta", .unit = kSmallLengthUnit, .formats = Formats("8.3f"),
     .range = Range(IntBound(0), MmOrInch(5000))},
    {.name = "parUpperAreaPlausibilityFu", .type = TypeFloat, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|PF upper area", .unit = kSmallLengthUnit, .formats = Formats("8.3f"),
     .range = Range(IntBound(0), MmOrInch(5000))},
    {.name = "parDisplayVersion", .type = TypeAscii, .size = 32, .flags = kMeasured, .handling = ReadOnly,
     .validity = ServiceView, .label = "|en|display version"},
    {.name = "parCalculatedCycleTime", .type = TypeUnsigned, .size = 2, .flags = kMeasured, .handling = ReadOnly,
     .validity = ServiceView, .label = "|en|calc. cycle time", .unit = FixedUnit(kMillisecond),
     .formats = Formats("%G")},
    {.name = "parSwVersion", .type = TypeUnsigned, .size = 2, .flags = kMeasured, .handling = ReadOnly,
     .validity = ServiceView, .label = "|en|sw. vers. appl.", .formats = Formats("%G")},
    {.name = "parParamVersion", .type = TypeUnsigned, .size = 2, .flags = kMeasured, .handling = ReadOnly,
     .validity = ServiceView, .label = "|en|para. vers. appl", .formats = Formats("%G")},
    {.name = "parDAAdjust4mA", .type = TypeUnsigned, .size = 2, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|D/A adjust 4mA", .formats = Formats("5.1u"),
     .range = Range(IntBound(0), IntBound(65535))},
    {.name = "parDAAdjust20mA", .type = TypeUnsigned, .size = 2, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|D/A adjust 20mA", .formats = Formats("5.1u"),
     .range = Range(IntBound(0), IntBound(65535))},
    {.name = "parDeviceIDNumber", .type = TypeUnsigned, .size = 4, .flags = kConfiguration, .handling = ServiceLocked,
     .validity = ServiceView, .label = "|en|device ID number", .formats = Formats("%G")},
    {.name = "parDaaIndex1", .type = TypeUnsigned, .size = 1, .flags = kConfiguration, .handling = DebugLocked,
     .validity = ServiceView, .label = "|en|debug index 1", .formats = Formats("3.1u"),
     .range = Range(IntBound(0), IntBound(255))},
    {.name = "parDaaIndex2", .type = TypeUnsigned, .size = 1, .flags = kConfiguration, .handling = DebugLocked,
     .validity = ServiceView, .label = "|en|debug index 2", .formats = Formats("3.1u"),
     .range = Range(IntBound(0), IntBound(255))},
    {.name = "parDaaRdWrValue", .type = TypeFloat, .flags = kConfiguration, .handling = DebugLocked,
     .validity = ServiceView, .label = "|en|debug value", .formats = Formats("10.1f"),
     .range = Range(IntBound(-999999), IntBound(999999))},
    {.name = "parErrorStateOfAlgorithm", .type = TypeUnsigned, .size = 4, .flags = kMeasured, .handling = ReadOnly,
     .validity = ServiceView, .label = "|en|err. state alg.", .formats = Formats("%G")},
    {.name = "parStateOfAlgorithm", .type = TypeUnsigned, .size = 4, .flags = kMeasured, .handling = ReadOnly,
     .validity = ServiceView, .label = "|en|state algorithm", .formats = Formats("%G")},
    {.name = "parEditRangeMaxSampleDist", .type = TypeFloat, .flags = kMeasured, .handling = ReadOnly,
     .validity = ServiceView, .label = "|en|max sample dist.", .formats = Formats("9.3f")},
};
// clang-format on

}  // namespace

// Gives access to the table, which has internal linkage and cannot be named from elsewhere. The
// returned span refers to the constexpr array itself, so it stays valid for the whole run and
// nothing is copied; its order is the order of the rows above, so inserting a row shifts the
// positions after it. Rows hold rules, not finished limits: parHystereseWidth stores
// MmOrInch(1000), which EvaluateBound later turns into the integer 1000, or into about 39.37 when
// the distance unit is feet or inch.
std::span<const VariableRow> ServiceParameterRows() { return kServiceParameters; }

}  // namespace dd
