// HART common-practice commands. Reply tables start at reply position 3: the
// builder puts response_code and device_status in front of every reply.
// Where a write echoes a member of the primary variable's collection, request
// and reply item are written at different places and report different
// source positions.

#include "component/commands/command_tables.h"
#include "component/commands/response_codes.h"

namespace dd {
namespace {

using Op = CommandOperation;

// The column tells the two sides of a command apart in the diagnostics: the positions below use 48
// in requests and 78 in replies.
constexpr SourcePosition Common(int line, int column) { return {kCommonPracticeSource, line, column}; }

// Command 34
constexpr DataItemRow kWritePvDampingValueRequest[] = {Pv("DAMPING_VALUE", Common(130, 48))};
// If dynamic_variables has no element 1, building this command adds four diagnostics: two at
// 130,48 from the request, then two at 135,78 from the reply.
constexpr DataItemRow kWritePvDampingValueReply[] = {Pv("DAMPING_VALUE", Common(135, 78))};
// The leading 0 is the transaction number; these commands have one transaction each.
constexpr TransactionRow kWritePvDampingValue[] = {{0, kWritePvDampingValueRequest, kWritePvDampingValueReply}};
// The entries are pointers to shared response-code rows, so editing such a row changes each
// command that lists it. The builder does not sort, so a new entry must be put at its place by
// ascending code.
constexpr const ResponseCodeRow* kWritePvDampingValueCodes[] = {
    &kNoSpecificError,          &kValueTooHigh,       &kValueTooLow,       &kTooFewDataBytes,
    &kFieldDeviceSpecificError, &kInWriteProtectMode, &kSetToNearestValue, &kAccessRestricted};

// Command 38
constexpr TransactionRow kResetConfigurationChangeFlag[] = {{0, {}, {}}};
// With empty request and reply rows, the built request has no items and the reply holds just the
// two status variables.
constexpr const ResponseCodeRow* kResetConfigurationChangeFlagCodes[] = {&kNoSpecificError, &kFieldDeviceSpecificError,
                                                                         &kInWriteProtectMode, &kAccessRestricted};

// Command 40
constexpr DataItemRow kEnterExitFixedPvCurrentModeRequest[] = {Pv("ANALOG_VALUE", Common(331, 48))};
// The echoed value follows the status variables, so it stands at reply position 3.
constexpr DataItemRow kEnterExitFixedPvCurrentModeReply[] = {Pv("ANALOG_VALUE", Common(335, 78))};
constexpr TransactionRow kEnterExitFixedPvCurrentMode[] = {
    {0, kEnterExitFixedPvCurrentModeRequest, kEnterExitFixedPvCurrentModeReply}};
// The same list as for command 34, except that kInMultidropMode takes the place of
// kSetToNearestValue.
constexpr const ResponseCodeRow* kEnterExitFixedPvCurrentModeCodes[] = {
    &kNoSpecificError,          &kValueTooHigh,       &kValueTooLow,     &kTooFewDataBytes,
    &kFieldDeviceSpecificError, &kInWriteProtectMode, &kInMultidropMode, &kAccessRestricted};

// Command 42
constexpr TransactionRow kPerformMasterReset[] = {{0, {}, {}}};
// Unlike command 38, this list has no kInWriteProtectMode.
constexpr const ResponseCodeRow* kPerformMasterResetCodes[] = {&kNoSpecificError, &kFieldDeviceSpecificError,
                                                               &kAccessRestricted};

// Command 44
constexpr DataItemRow kWritePvUnitsRequest[] = {Pv("DIGITAL_UNITS", Common(440, 48))};
// Request and reply need separate arrays although they name the same member, because each row
// carries its own source position.
constexpr DataItemRow kWritePvUnitsReply[] = {Pv("DIGITAL_UNITS", Common(445, 78))};
constexpr TransactionRow kWritePvUnits[] = {{0, kWritePvUnitsRequest, kWritePvUnitsReply}};

// Commands 44, 108 and 109
constexpr const ResponseCodeRow* kSelectionWriteCodes[] = {&kNoSpecificError,    &kInvalidSelection,
                                                           &kTooFewDataBytes,    &kFieldDeviceSpecificError,
                                                           &kInWriteProtectMode, &kAccessRestricted};

// Command 48
constexpr DataItemRow kReadAdditionalTransmitterStatusReply[] = {
    Var("xmtr_specific_status_0"), Var("xmtr_specific_status_1"), Var("xmtr_specific_status_2"),
    Var("xmtr_specific_status_3"), Var("xmtr_specific_status_4"), Var("xmtr_specific_status_5"),
};
// The request is empty and the six variables follow the two status variables, so
// xmtr_specific_status_0 is reply item 3 and xmtr_specific_status_5 is item 8.
constexpr TransactionRow kReadAdditionalTransmitterStatus[] = {{0, {}, kReadAdditionalTransmitterStatusReply}};
constexpr const ResponseCodeRow* kReadAdditionalTransmitterStatusCodes[] = {
    &kNoSpecificError, &kFieldDeviceSpecificError, &kUpdateInProgress, &kAccessRestricted};

// Command 59
constexpr DataItemRow kResponsePreambles[] = {Var("response_preambles")};
// One array can serve as both request and reply, since a plain variable row holds no source
// position that would differ. The builder still makes separate data items for each side, and the
// reply ends up with three.
constexpr TransactionRow kWriteNumberOfResponsePreambles[] = {{0, kResponsePreambles, kResponsePreambles}};
// Command 34's list without kSetToNearestValue.
constexpr const ResponseCodeRow* kWriteNumberOfResponsePreamblesCodes[] = {
    &kNoSpecificError,          &kValueTooHigh,       &kValueTooLow,     &kTooFewDataBytes,
    &kFieldDeviceSpecificError, &kInWriteProtectMode, &kAccessRestricted};

// Command 108
constexpr DataItemRow kBurstCommandNumber[] = {Var("burst_command_number")};
// The written number comes back as reply item 3, from the same row that forms the request.
constexpr TransactionRow kWriteBurstCommandNumber[] = {{0, kBurstCommandNumber, kBurstCommandNumber}};

// Command 109
constexpr DataItemRow kBurstModeSelect[] = {Var("burst_mode_select")};
constexpr TransactionRow kBurstModeControl[] = {{0, kBurstModeSelect, kBurstModeSelect}};

// Each row only holds spans over the arrays above, so those arrays must have static storage, as
// constants at namespace scope do. The name is the key FindCommandRow compares and must match
// exactly. Command 40 carries a value in its request yet is marked Command, not Write, so the
// operation cannot be derived from the presence of request items.
constexpr CommandRow kCommonPracticeCommands[] = {
    {"write_pv_damping_value", 34, Op::Write, ListOrder::BothListsFirst, kWritePvDampingValue,
     kWritePvDampingValueCodes},
    {"reset_configuration_change_flag", 38, Op::Command, ListOrder::BothListsFirst, kResetConfigurationChangeFlag,
     kResetConfigurationChangeFlagCodes},
    {"enter_exit_fixed_pv_current_mode", 40, Op::Command, ListOrder::BothListsFirst, kEnterExitFixedPvCurrentMode,
     kEnterExitFixedPvCurrentModeCodes},
    {"perform_master_reset", 42, Op::Command, ListOrder::BothListsFirst, kPerformMasterReset, kPerformMasterResetCodes},
    {"write_pv_units", 44, Op::Write, ListOrder::BothListsFirst, kWritePvUnits, kSelectionWriteCodes},
    {"read_additional_transmitter_status", 48, Op::Read, ListOrder::BothListsFirst, kReadAdditionalTransmitterStatus,
     kReadAdditionalTransmitterStatusCodes},
    {"write_number_of_response_preambles", 59, Op::Write, ListOrder::BothListsFirst, kWriteNumberOfResponsePreambles,
     kWriteNumberOfResponsePreamblesCodes},
    {"write_burst_command_number", 108, Op::Write, ListOrder::BothListsFirst, kWriteBurstCommandNumber,
     kSelectionWriteCodes},
    {"burst_mode_control", 109, Op::Write, ListOrder::BothListsFirst, kBurstModeControl, kSelectionWriteCodes},
};

}  // namespace

// The span views a constant table that lives as long as the program, so pointers to its rows may
// be kept. Being constexpr, the table can also be read while other static objects are still being
// initialised.
std::span<const CommandRow> CommonPracticeCommandRows() { return kCommonPracticeCommands; }

}  // namespace dd
