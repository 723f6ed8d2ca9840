// The HART universal and common-practice variables, in catalogue order: the
// sixteen code tables, identity, protocol and user data, the status bytes and
// the common-practice items.

#include "component/variables/hart_code_tables.h"
#include "component/variables/standard_variable_texts.h"
#include "component/variables/status_bit_texts.h"
#include "component/variables/variable_tables.h"

namespace dd {
namespace {

using enum VarTypeCode;
using namespace texts;

// ---- entries of the variables' own enumerations ----

constexpr EnumEntry kResponseCodes[] = {{0, kSuccess}};
// The only manufacturer that manufacturer_id describes. The entry is the row's own, not copied
// from company_identification_code, and 227 does not occur in kDistributorValues, so the two
// enumerations have to be maintained separately.
constexpr EnumEntry kManufacturers[] = {{227, kQuenmark}};
// device_type takes its entries straight from this array and not from a code table, so a further
// device model needs its own pair here.
constexpr EnumEntry kDeviceTypes[] = {{93, kKvt2xx}};
// The values are HART command numbers, so burst_command_number holds the command itself: 3 selects
// the message with the process variables and the current.
constexpr EnumEntry kBurstCommands[] = {
    {1, kBurstPv}, {2, kBurstPercentRangeCurrent}, {3, kBurstProcessVariablesCurrent}};
// On stands before Off, so an entry has to be found by its value and not by its position: index 0
// holds the entry for value 1.
constexpr EnumEntry kBurstModes[] = {{1, kOn}, {0, kOff}};
// The own half of output_transfer_function, whose rule is FirstCopiedThenOwn: value 0 is copied
// from transfer_function_code by way of kTransferFunctionValues, and these five follow it. None of
// them may use 0, or that value would have two descriptions. The order is not numeric; 4 stands
// between 242 and 243.
constexpr EnumEntry kOutputTransferFunctions[] = {{245, kHorizontalCylinder},
                                                  {241, kManualTable},
                                                  {242, kSemiAutomaticTable},
                                                  {4, kActivateTable},
                                                  {243, kClearTable}};
// Gives nul_unit a single described value, 251. The text is a literal written here and not a
// constant from the texts namespace, so it has no language segments.
constexpr EnumEntry kNulUnits[] = {{251, "none"}};

// ---- values of the enumerations copied from code tables ----

constexpr std::int32_t kPhysicalSignalingValues[] = {0, 1, 2};
// These are masks and not bit numbers: a device_flags byte of 5 is 4 + 1 and has the first and
// third of them set. The row is bit-enumerated, so the list goes into its bits member directly
// instead of through CopiedFrom, which builds an Enumeration.
constexpr std::int32_t kDeviceFlagBits[] = {1, 2, 4};
// Picks entries of write_protect_code by value and not by position, so the jump from 1 to 250
// needs no filler.
constexpr std::int32_t kWriteProtectValues[] = {0, 1, 250, 251, 252, 253};
// Runs from 1 to 74 without a gap, then adds 100 and 250 to 253, which makes 79 values. They
// select from company_identification_code, so a number added here needs an entry in that table to
// take its description from.
constexpr std::int32_t kDistributorValues[] = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,  22,  23,  24,  25, 26, 27,
    28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48,  49,  50,  51,  52, 53, 54,
    55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 100, 250, 251, 252, 253};
// The copied half of output_transfer_function. A value added here is taken from
// transfer_function_code and must not also occur in kOutputTransferFunctions.
constexpr std::int32_t kTransferFunctionValues[] = {0};

// ---- status bits ----

constexpr std::int32_t kCommunicationClasses[] = {0, 9};
// Class 13 also marks the device malfunction bit through kMalfunctionClasses. The two lists are
// separate arrays, so one can change without the other.
constexpr std::int32_t kMoreStatusClasses[] = {13};
constexpr std::int32_t kColdStartClasses[] = {5};
// Has 5 in common with the cold start bit and adds 15, which otherwise marks the unused bits of
// the device's own status bytes. Code that selects bits by class 15 alone would therefore meet
// this one too.
constexpr std::int32_t kConfigurationChangedClasses[] = {5, 15};
constexpr std::int32_t kMalfunctionClasses[] = {13};
constexpr std::int32_t kAlarmClasses[] = {0, 10};      // messages A...
// Both echo lists contain 2 and differ in the other number, 10 here and 9 in kEchoStateClasses.
// The message texts are the same for both, so the difference shows only in the mask and in this
// number.
constexpr std::int32_t kEchoErrorClasses[] = {2, 10};  // E641, E651 on bits 1 and 4
constexpr std::int32_t kEchoStateClasses[] = {2, 9};   // E641, E651 on bits 16 and 32
constexpr std::int32_t kWarningClasses[] = {7, 8};     // messages W...
constexpr std::int32_t kUnusedBitClasses[] = {15};

// Used by both out-of-limits bits of device_status, for the primary and the non-primary variable,
// so a change here alters masks 1 and 2 together.
constexpr OutputClassEntry kProcessOutOfLimits[] = {{0, false, true}};
// Differs from kOutputFixed only in the two flags, which are swapped: false, true for the
// saturated output and true, false for the fixed one. The leading 2 is the same in both.
constexpr OutputClassEntry kOutputSaturated[] = {{2, false, true}};
constexpr OutputClassEntry kOutputFixed[] = {{2, true, false}};

// Each value is the mask of one bit, so several errors can be reported at once: a byte of 72 is 64
// + 8, a vertical and a longitudinal parity error together. Masks 1, 4 and 128 have no entry.
constexpr BitEntry kCommStatusBits[] = {
    {2, kBufferOverflow, kCommunicationClasses},       {8, kLongitudinalParityError, kCommunicationClasses},
    {16, kFramingError, kCommunicationClasses},        {32, kOverrunError, kCommunicationClasses},
    {64, kVerticalParityError, kCommunicationClasses},
};

// The first four bits carry an output class and no plain classes. Their empty braces must stay,
// because the members are given by position and the output list would otherwise take the place of
// the class list. The last four bits have classes only. A byte of 48 is 32 + 16: a cold start,
// with more status available.
constexpr BitEntry kDeviceStatusBits[] = {
    {1, kPrimaryVariableOutOfLimits, {}, kProcessOutOfLimits},
    {2, kNonPrimaryVariableOutOfLimits, {}, kProcessOutOfLimits},
    {4, kAnalogOutputSaturated, {}, kOutputSaturated},
    {8, kAnalogOutputFixed, {}, kOutputFixed},
    {16, kMoreStatusAvailable, kMoreStatusClasses},
    {32, kColdStart, kColdStartClasses},
    {64, kConfigurationChanged, kConfigurationChangedClasses},
    {128, kDeviceMalfunction, kMalfunctionClasses},
};

// Belongs to xmtr_specific_status_0, although its label and help are numbered from one (group 1,
// byte 1). The message codes do not rise with the bits, so only the mask decides: a value of 34 is
// 32 + 2 and stands for A102 and A111. Mask 1 holds a filler entry with the unused class.
constexpr BitEntry kStatusByte0Bits[] = {
    {1, kEmptyBit, kUnusedBitClasses}, {2, kA111, kAlarmClasses},   {4, kA113, kAlarmClasses},
    {8, kA114, kAlarmClasses},         {16, kA164, kAlarmClasses},  {32, kA102, kAlarmClasses},
    {64, kA121, kAlarmClasses},        {128, kA171, kAlarmClasses},
};
// All eight bits carry messages of the A family with the same classes. A value of 72 is 64 + 8 and
// stands for A106 and A231.
constexpr BitEntry kStatusByte1Bits[] = {
    {1, kA110, kAlarmClasses},  {2, kA160, kAlarmClasses},  {4, kA155, kAlarmClasses},  {8, kA231, kAlarmClasses},
    {16, kA115, kAlarmClasses}, {32, kA272, kAlarmClasses}, {64, kA106, kAlarmClasses}, {128, kA116, kAlarmClasses},
};
// E641 and E651 occur twice each, at masks 1 and 4 with kEchoErrorClasses and at 16 and 32 with
// kEchoStateClasses. A value of 17 is 16 + 1 and reports E641 under both lists. Exchanging the
// class lists would not show in the message text, so masks and classes have to be checked
// together.
constexpr BitEntry kStatusByte2Bits[] = {
    {1, kE641, kEchoErrorClasses}, {2, kA671, kAlarmClasses},      {4, kE651, kEchoErrorClasses},
    {8, kA270, kAlarmClasses},     {16, kE641, kEchoStateClasses}, {32, kE651, kEchoStateClasses},
    {64, kW271, kWarningClasses},  {128, kW273, kWarningClasses},
};
// All eight bits are warnings. Some neighbours run against the order of their codes: mask 8 is
// W512 and 16 is W511, mask 32 is W611 and 64 is W601. Sorting the entries is harmless only if
// each message keeps its mask.
constexpr BitEntry kStatusByte3Bits[] = {
    {1, kW274, kWarningClasses},  {2, kW275, kWarningClasses},   {4, kW681, kWarningClasses},
    {8, kW512, kWarningClasses},  {16, kW511, kWarningClasses},  {32, kW611, kWarningClasses},
    {64, kW601, kWarningClasses}, {128, kW621, kWarningClasses},
};
// Only masks 1 and 2 carry messages, so a value of 3 stands for W103 and W153. The other six masks
// hold filler entries, which leaves no bit of the byte without a description.
constexpr BitEntry kStatusByte4Bits[] = {
    {1, kW103, kWarningClasses},        {2, kW153, kWarningClasses},         {4, kEmptyBit, kUnusedBitClasses},
    {8, kEmptyBit, kUnusedBitClasses},  {16, kEmptyBit, kUnusedBitClasses},  {32, kEmptyBit, kUnusedBitClasses},
    {64, kEmptyBit, kUnusedBitClasses}, {128, kEmptyBit, kUnusedBitClasses},
};
// No bit of this byte has a message, but the row for xmtr_specific_status_5 is built by StatusByte
// like the others and takes a full bit list. To put a bit into use, replace both its text and its
// class list, since kUnusedBitClasses would otherwise still mark it.
constexpr BitEntry kStatusByte5Bits[] = {
    {1, kEmptyBit, kUnusedBitClasses},  {2, kEmptyBit, kUnusedBitClasses},   {4, kEmptyBit, kUnusedBitClasses},
    {8, kEmptyBit, kUnusedBitClasses},  {16, kEmptyBit, kUnusedBitClasses},  {32, kEmptyBit, kUnusedBitClasses},
    {64, kEmptyBit, kUnusedBitClasses}, {128, kEmptyBit, kUnusedBitClasses},
};

// ---- action lists ----

constexpr std::string_view kSetIsOnline[] = {"setIsOnline"};
// polling_address names this list for postEdit and for postRead, so the action is tied to reading
// the address as well as to editing it. Actions are referred to by name, and the compiler cannot
// check the spelling of such a string.
constexpr std::string_view kAddressPostEdit[] = {"address_post_edit_action"};
// Tied to the tag for postEdit only, so reading the tag names no action.
constexpr std::string_view kTagPostEdit[] = {"tag_post_edit_action"};

// ---- rows ----

constexpr ClassFlagMask kHostLocal = Flags({12});
// Flags turns a list of class numbers into one mask. This mask and kProtocolData are the two basic
// ones; the status masks add 9 and 10 to the same 8 or 7. Rows with a combination of their own,
// such as response_code with 10 and 12, call Flags in place.
constexpr ClassFlagMask kDeviceData = Flags({8});
constexpr ClassFlagMask kProtocolData = Flags({7});
// Repeats the 8 of kDeviceData instead of building on that constant, so a change to one mask does
// not reach the other.
constexpr ClassFlagMask kStatusByte = Flags({8, 9, 10});
constexpr ClassFlagMask kHartStatus = Flags({7, 9, 10});

// A HART code table: host-local enumeration without label, help or handling.
VariableRow CodeTable(std::string_view name, std::span<const EnumEntry> entries) {
    // Members that are not named keep their defaults, which is how label, help and handling stay
    // unset. The name doubles as the key for copying: write_protect takes its entries from the
    // table called write_protect_code.
    return {.name = name, .type = TypeEnumerated, .size = 1, .flags = kHostLocal, .enumeration = {.entries = entries}};
}

// Describes an enumeration by the name of its source table and the values wanted from it, without
// entries of its own. The name must match a CodeTable row letter for letter, which the compiler
// cannot check: the table is physical_signaling_codes, while the variable copying from it is
// physical_signaling_code. A span only views its array, so pass arrays that outlive the rows, as
// the constexpr lists above do.
Enumeration CopiedFrom(std::string_view table, std::span<const std::int32_t> values) {
    return {.rule = EnumRule::Copied, .copiedFrom = table, .copiedValues = values};
}

// Fixes size, flags and read-only handling for the device's own status bytes, so that the six rows
// differ only in name, texts and bit list.
VariableRow StatusByte(std::string_view name, const char* label, const char* help, std::span<const BitEntry> bits) {
    // Designated initialisers must follow the order in which VariableRow declares its members, so
    // a member added to a row has to go in at its proper place and not simply at the end.
    return {.name = name,
            .type = TypeBitEnumerated,
            .size = 1,
            .flags = kStatusByte,
            .handling = HandlingRule::ReadOnly,
            .label = label,
            .help = help,
            .bits = {.bits = bits}};
}

// The rows take the code tables' entries when first asked for, so that no
// table depends on the order in which the program initialises its files.
std::span<const VariableRow> Rows() {
    // A function-local static is built once, on the first call, and the language guards that step
    // against concurrent first calls. Members left out of a row keep their defaults:
    // polling_address sets only a maximum of 15 and no minimum, and the float rows are the ones
    // that give no size. Rows that copy from a code table refer to it by name, so renaming one of
    // the first sixteen rows means changing each copiedFrom that mentions it.
    static const VariableRow rows[] = {
        CodeTable("unique_device_type_code", UniqueDeviceTypeCodes()),
        CodeTable("rosemount_model_code", RosemountModelCodes()),
        CodeTable("rosemount_analytical_model_code", RosemountAnalyticalModelCodes()),
        CodeTable("kayray_model_code", KayrayModelCodes()),
        CodeTable("micro_motion_model_code", MicroMotionModelCodes()),
        CodeTable("units_code", EngineeringUnitCodes()),
        CodeTable("transfer_function_code", TransferFunctionCodes()),
        CodeTable("material_code", MaterialCodes()),
        CodeTable("alarm_selection_code", AlarmSelectionCodes()),
        CodeTable("write_protect_code", WriteProtectCodes()),
        CodeTable("company_identification_code", CompanyIdentificationCodes()),
        CodeTable("burst_mode_control_code", BurstModeControlCodes()),
        CodeTable("physical_signaling_codes", PhysicalSignalingCodes()),
        CodeTable("flag_assignment", FlagAssignmentCodes()),
        CodeTable("operating_mode_code", OperatingModeCodes()),
        CodeTable("analog_output_numbers_code", AnalogOutputNumberCodes()),
        {.name = "response_code",
         .type = TypeEnumerated,
         .size = 1,
         .flags = Flags({10, 12}),
         .help = kResponseCodeHelp,
         .enumeration = {.entries = kResponseCodes}},
        {.name = "comm_status",
         .type = TypeBitEnumerated,
         .size = 1,
         .flags = kHartStatus,
         .help = kCommStatusHelp,
         .bits = {.bits = kCommStatusBits}},
        {.name = "device_status",
         .type = TypeBitEnumerated,
         .size = 1,
         .flags = kHartStatus,
         .handling = HandlingRule::ReadOnly,
         .label = kDeviceStatusLabel,
         .help = kDeviceStatusHelp,
         .bits = {.bits = kDeviceStatusBits},
         .actions = {.postRead = kSetIsOnline}},
        {.name = "manufacturer_id",
         .type = TypeEnumerated,
         .size = 1,
         .flags = kProtocolData,
         .handling = HandlingRule::ReadOnly,
         .label = kManufacturerLabel,
         .help = kManufacturerHelp,
         .enumeration = {.entries = kManufacturers}},
        {.name = "device_type",
         .type = TypeEnumerated,
         .size = 1,
         .flags = kProtocolData,
         .handling = HandlingRule::ReadOnly,
         .label = kModelLabel,
         .help = kModelHelp,
         .enumeration = {.entries = kDeviceTypes}},
        {.name = "request_preambles",
         .type = TypeUnsigned,
         .size = 1,
         .flags = kProtocolData,
         .handling = HandlingRule::ReadOnly,
         .label = kRequestPreamblesLabel,
         .help = kRequestPreamblesHelp,
         .range = {.min = Const(Int(2)), .max = Const(Int(20))}},
        {.name = "universal_revision",
         .type = TypeUnsigned,
         .size = 1,
         .flags = kProtocolData,
         .handling = HandlingRule::ReadOnly,
         .label = kUniversalRevisionLabel,
         .help = kUniversalRevisionHelp,
         .range = {.max = Const(Int(253))}},
        {.name = "transmitter_revision",
         .type = TypeUnsigned,
         .size = 1,
         .flags = kProtocolData,
         .handling = HandlingRule::ReadOnly,
         .label = kFieldDeviceRevisionLabel,
         .help = kFieldDeviceRevisionHelp,
         .range = {.min = Const(Int(2)), .max = Const(Int(2))}},
        {.name = "software_revision",
         .type = TypeUnsigned,
         .size = 1,
         .flags = kDeviceData,
         .handling = HandlingRule::ReadOnly,
         .label = kSoftwareRevisionLabel,
         .help = kSoftwareRevisionHelp,
         .range = {.max = Const(Int(253))}},
        {.name = "hardware_revision",
         .type = TypeUnsigned,
         .size = 1,
         .flags = kDeviceData,
         .handling = HandlingRule::ReadOnly,
         .label = kHardwareRevisionLabel,
         .help = kHardwareRevisionHelp},
        {.name = "physical_signaling_code",
         .type = TypeEnumerated,
         .size = 1,
         .flags = kDeviceData,
         .handling = HandlingRule::ReadOnly,
         .label = kPhysicalSignalingLabel,
         .help = kPhysicalSignalingHelp,
         .enumeration = CopiedFrom("physical_signaling_codes", kPhysicalSignalingValues)},
        {.name = "device_flags",
         .type = TypeBitEnumerated,
         .size = 1,
         .flags = kProtocolData,
         .handling = HandlingRule::ReadOnly,
         .label = kDeviceFlagsLabel,
         .help = kDeviceFlagsHelp,
         .bits = {.copiedFrom = "flag_assignment", .copiedValues = kDeviceFlagBits}},
        {.name = "device_id",
         .type = TypeUnsigned,
         .size = 3,
         .flags = kProtocolData,
         .handling = HandlingRule::ReadOnly,
         .label = kDeviceIdLabel,
         .help = kDeviceIdHelp},
        {.name = "polling_address",
         .type = TypeUnsigned,
         .size = 1,
         .flags = kProtocolData,
         .handling = HandlingRule::WriteOnly,
         .label = kPollingAddressLabel,
         .help = kPollingAddressHelp,
         .range = {.max = Const(Int(15))},
         .actions = {.postEdit = kAddressPostEdit, .postRead = kAddressPostEdit}},
        {.name = "tag",
         .type = TypeAscii,
         .size = 8,
         .flags = kDeviceData,
         .label = kTagLabel,
         .help = kTagHelp,
         .actions = {.postEdit = kTagPostEdit}},
        {.name = "message",
         .type = TypeAscii,
         .size = 32,
         .flags = kDeviceData,
         .handling = HandlingRule::UserLocked,
         .label = kMessageLabel,
         .help = kMessageHelp},
        {.name = "descriptor",
         .type = TypeAscii,
         .size = 16,
         .flags = kDeviceData,
         .handling = HandlingRule::UserLocked,
         .label = kDescriptorLabel,
         .help = kDescriptorHelp},
        {.name = "date",
         .type = TypeDate,
         .size = 3,
         .flags = kDeviceData,
         .handling = HandlingRule::UserLocked,
         .label = kDateLabel,
         .help = kDateHelp},
        {.name = "write_protect",
         .type = TypeEnumerated,
         .size = 1,
         .flags = kDeviceData,
         .handling = HandlingRule::ReadOnly,
         .label = kWriteProtectLabel,
         .help = kWriteProtectHelp,
         .enumeration = CopiedFrom("write_protect_code", kWriteProtectValues)},
        {.name = "private_label_distributor",
         .type = TypeEnumerated,
         .size = 1,
         .flags = kDeviceData,
         .handling = HandlingRule::ReadOnly,
         .label = kDistributorLabel,
         .help = kDistributorHelp,
         .enumeration = CopiedFrom("company_identification_code", kDistributorValues)},
        {.name = "final_assembly_number",
         .type = TypeUnsigned,
         .size = 3,
         .flags = kDeviceData,
         .label = kFinalAssemblyNumberLabel,
         .help = kFinalAssemblyNumberHelp,
         .formats = {.edit = "6u", .display = "6u"}},
        StatusByte("xmtr_specific_status_0", kStatusGroup1Label, kStatusByte1Help, kStatusByte0Bits),
        StatusByte("xmtr_specific_status_1", kStatusGroup2Label, kStatusByte2Help, kStatusByte1Bits),
        StatusByte("xmtr_specific_status_2", kStatusGroup3Label, kStatusByte3Help, kStatusByte2Bits),
        StatusByte("xmtr_specific_status_3", kStatusGroup4Label, kStatusByte4Help, kStatusByte3Bits),
        StatusByte("xmtr_specific_status_4", kStatusGroup5Label, kStatusByte5Help, kStatusByte4Bits),
        StatusByte("xmtr_specific_status_5", kStatusGroup6Label, kStatusByte6Help, kStatusByte5Bits),
        {.name = "response_preambles",
         .type = TypeUnsigned,
         .size = 1,
         .flags = kProtocolData,
         .handling = HandlingRule::WriteOnly,
         .label = kResponsePreamblesLabel,
         .help = kResponsePreamblesHelp},
        {.name = "burst_command_number",
         .type = TypeEnumerated,
         .size = 1,
         .flags = kProtocolData,
         .handling = HandlingRule::WriteOnly,
         .label = kBurstOptionLabel,
         .help = kBurstOptionHelp,
         .enumeration = {.entries = kBurstCommands}},
        {.name = "burst_mode_select",
         .type = TypeEnumerated,
         .size = 1,
         .flags = kProtocolData,
         .handling = HandlingRule::WriteOnly,
         .label = kBurstModeLabel,
         .help = kBurstModeHelp,
         .enumeration = {.entries = kBurstModes}},
        {.name = "percent_range",
         .type = TypeFloat,
         .flags = kDeviceData,
         .handling = HandlingRule::ReadOnly,
         .label = "PERCENT RANGE",
         .unit = {UnitRule::Fixed, "%"},
         .formats = {.display = "6.1f"}},
        {.name = "output_transfer_function",
         .type = TypeEnumerated,
         .size = 1,
         .flags = kDeviceData,
         .handling = HandlingRule::ReadOnly,
         .label = "Xfer fnctn",
         .enumeration = {.entries = kOutputTransferFunctions,
                         .rule = EnumRule::FirstCopiedThenOwn,
                         .copiedFrom = "transfer_function_code",
                         .copiedValues = kTransferFunctionValues}},
        {.name = "sensor_minimum_span",
         .type = TypeFloat,
         .flags = kDeviceData,
         .handling = HandlingRule::ReadOnly,
         .label = "MIN. SPAN",
         .formats = {.display = "6.1f"}},
        {.name = "sensor_lower_limit",
         .type = TypeFloat,
         .flags = kDeviceData,
         .handling = HandlingRule::ReadOnly,
         .label = "LOW SENSOR LIMIT",
         .formats = {.display = ".4f"}},
        {.name = "sensor_upper_limit",
         .type = TypeFloat,
         .flags = kDeviceData,
         .handling = HandlingRule::ReadOnly,
         .label = "HIGH SENSOR LIMIT",
         .formats = {.display = ".4f"}},
        {.name = "sensor_serial_number",
         .type = TypeUnsigned,
         .size = 3,
         .flags = kDeviceData,
         .handling = HandlingRule::ReadOnly,
         .label = "SERIAL-NO. SENS.",
         .formats = {.display = "7u"}},
        {.name = "format",
         .type = TypeUnsigned,
         .size = 1,
         .flags = Flags({0}),
         .handling = HandlingRule::ReadOnly,
         .label = "FORMAT",
         .formats = {.display = "01u"},
         .range = {.min = Const(Int(0)), .max = Const(Int(4))}},
        {.name = "nul_unit",
         .type = TypeEnumerated,
         .size = 1,
         .flags = kDeviceData,
         .handling = HandlingRule::ReadOnly,
         .label = "NUL_UNIT",
         .enumeration = {.entries = kNulUnits}},
        {.name = "dummy_float",
         .type = TypeFloat,
         .flags = kDeviceData,
         .handling = HandlingRule::ReadOnly,
         .label = "DUMMY_FLOAT"},
    };
    // The length of the span comes from the array, so a new row needs no count to be updated. The
    // array lives until the program ends, which keeps the returned view valid.
    return rows;
}

}  // namespace

// The only function here with external linkage, as the helpers and lists sit in an unnamed
// namespace. The first call builds the table and later calls return a view of the same rows.
std::span<const VariableRow> StandardVariableRows() { return Rows(); }

}  // namespace dd
