// HART universal commands. Reply tables start at reply position 3: the
// builder puts response_code and device_status in front of every reply.
// Command 3 is the device's own version, which carries the primary variable
// only; its references are written in the device's description.

#include "component/commands/command_tables.h"
#include "component/commands/response_codes.h"

namespace dd {
namespace {

using Op = CommandOperation;

// Fixes the source part of a position, so the tables below give only line and column for
// references written in the universal source.
constexpr SourcePosition Univ(int line, int column) { return {kUniversalSource, line, column}; }
// The counterpart for references written in the device's description. Command 3 uses it where the
// other commands use Univ, so a row copied between them needs its position changed too.
constexpr SourcePosition Device(int line, int column) { return {kDeviceSource, line, column}; }

// Commands 0 and 11: the unique identifier. Hardware revision and physical
// signalling code share one byte.
constexpr DataItemRow kUniqueIdentifierReply[] = {
    Constant(254),
    Var("manufacturer_id"),
    Var("device_type"),
    Var("request_preambles"),
    Var("universal_revision"),
    Var("transmitter_revision"),
    Var("software_revision"),
    Var("hardware_revision", 0xF8),
    Var("physical_signaling_code", 0x07),
    Var("device_flags"),
    Var("device_id"),
};

// Command 0
constexpr TransactionRow kReadUniqueIdentifier[] = {{0, {}, kUniqueIdentifierReply}};
// This and the code lists below hold pointers to the shared rows, not copies, so a change to a
// row's text or kind reaches every command that lists it. The addresses can stand in a constexpr
// array because the rows have static storage.
constexpr const ResponseCodeRow* kReadUniqueIdentifierCodes[] = {&kNoSpecificError, &kFieldDeviceSpecificError,
                                                                 &kAccessRestricted};

// Command 1
constexpr DataItemRow kReadPvReply[] = {
    Pv("DIGITAL_UNITS", Univ(668, 94)),
    Pv("DIGITAL_VALUE", Univ(668, 132)),
};
// The empty braces are the request, as this read sends no data items. In the reply the units stand
// at position 3 and the value at 4, behind the response code and the device status.
constexpr TransactionRow kReadPv[] = {{0, {}, kReadPvReply}};

// Commands 1, 2 and 3
constexpr const ResponseCodeRow* kPvReadCodes[] = {&kNoSpecificError, &kFieldDeviceSpecificError, &kUpdateFail,
                                                   &kAccessRestricted};

// Command 2
constexpr DataItemRow kReadPvCurrentAndPercentRangeReply[] = {
    Pv("ANALOG_VALUE", Univ(694, 94)),
    Pv("PERCENT_RANGE", Univ(694, 131)),
};
constexpr TransactionRow kReadPvCurrentAndPercentRange[] = {{0, {}, kReadPvCurrentAndPercentRangeReply}};

// Command 3
constexpr DataItemRow kReadDynamicVariablesAndPvCurrentReply[] = {
    Pv("ANALOG_VALUE", Device(557, 44)),
    Pv("DIGITAL_UNITS", Device(558, 44)),
    Pv("DIGITAL_VALUE", Device(559, 44)),
};
// The units and digital value also appear in the reply of command 1, but there they carry
// universal positions, so the two commands cannot share one table.
constexpr TransactionRow kReadDynamicVariablesAndPvCurrent[] = {{0, {}, kReadDynamicVariablesAndPvCurrentReply}};

// Command 6
constexpr DataItemRow kPollingAddress[] = {Var("polling_address")};
// One array serves as request and reply, so adding or moving a row changes both directions at
// once.
constexpr TransactionRow kWritePollingAddress[] = {{0, kPollingAddress, kPollingAddress}};
// Equals kWriteCodes plus kInvalidSelection, which stands second so that the list stays in
// ascending code order: 0, 2, 5, 6, 7, 16.
constexpr const ResponseCodeRow* kWritePollingAddressCodes[] = {&kNoSpecificError,    &kInvalidSelection,
                                                                &kTooFewDataBytes,    &kFieldDeviceSpecificError,
                                                                &kInWriteProtectMode, &kAccessRestricted};

// Command 11
constexpr DataItemRow kTag[] = {Var("tag")};
// Sends the tag and gets the same reply table as command 0, so an edit to that table changes both
// commands. Its masks 0xF8 and 0x07 split one byte without overlap: 0x2B gives 0x28 under the
// first, the upper five bits, and 0x03 under the second, the lower three.
constexpr TransactionRow kReadUniqueIdentifierWithTag[] = {{0, kTag, kUniqueIdentifierReply}};
// The list of command 0 plus kTooFewDataBytes, since this command has request data that can arrive
// too short.
constexpr const ResponseCodeRow* kReadUniqueIdentifierWithTagCodes[] = {&kNoSpecificError, &kTooFewDataBytes,
                                                                        &kFieldDeviceSpecificError, &kAccessRestricted};

// Commands 12 to 16
constexpr const ResponseCodeRow* kReadCodes[] = {&kNoSpecificError, &kFieldDeviceSpecificError, &kAccessRestricted};

// Command 12
constexpr DataItemRow kMessage[] = {Var("message")};
constexpr TransactionRow kReadMessage[] = {{0, {}, kMessage}};

// Command 13
constexpr DataItemRow kTagDescriptorDate[] = {Var("tag"), Var("descriptor"), Var("date")};
// The row order is the order of the items in the message, and command 18 uses the same array, so
// reordering the rows alters the read and the write together.
constexpr TransactionRow kReadTagDescriptorDate[] = {{0, {}, kTagDescriptorDate}};

// Command 14
constexpr DataItemRow kReadPvSensorInfoReply[] = {
    Pv("SENSOR_SERIAL_NUMBER", Univ(928, 64)), Pv("SENSOR_UNITS", Univ(928, 109)),
    Pv("UPPER_SENSOR_LIMIT", Univ(929, 64)),   Pv("LOWER_SENSOR_LIMIT", Univ(929, 107)),
    Pv("MINIMUM_SPAN", Univ(930, 64)),
};
constexpr TransactionRow kReadPvSensorInfo[] = {{0, {}, kReadPvSensorInfoReply}};

// Command 15
constexpr DataItemRow kReadPvOutputInfoReply[] = {
    Pv("ALARM_CODE", Univ(997, 64)),
    Pv("TRANSFER_FUNCTION", Univ(997, 99)),
    Pv("RANGE_UNITS", Univ(998, 64)),
    Pv("UPPER_RANGE_VALUE", Univ(998, 100)),
    Pv("LOWER_RANGE_VALUE", Univ(998, 142)),
    Pv("DAMPING_VALUE", Univ(999, 64)),
    Var("write_protect"),
    Var("private_label_distributor"),
};
// The first six rows carry a source position; the last two name their variables directly and have
// none.
constexpr TransactionRow kReadPvOutputInfo[] = {{0, {}, kReadPvOutputInfoReply}};

// Command 16
constexpr DataItemRow kFinalAssemblyNumber[] = {Var("final_assembly_number")};
constexpr TransactionRow kReadFinalAssemblyNumber[] = {{0, {}, kFinalAssemblyNumber}};

// Commands 17 to 19 echo their request.
constexpr const ResponseCodeRow* kWriteCodes[] = {&kNoSpecificError, &kTooFewDataBytes, &kFieldDeviceSpecificError,
                                                  &kInWriteProtectMode, &kAccessRestricted};

// The array used on both sides here is also the reply of the matching read: command 12 for 17, 13
// for 18 and 16 for 19. A value is therefore read and written in one layout.
constexpr TransactionRow kWriteMessage[] = {{0, kMessage, kMessage}};
constexpr TransactionRow kWriteTagDescriptorDate[] = {{0, kTagDescriptorDate, kTagDescriptorDate}};
constexpr TransactionRow kWriteFinalAssemblyNumber[] = {{0, kFinalAssemblyNumber, kFinalAssemblyNumber}};

// Joins each command's name and number to its operation, transaction and code list. The rows
// ascend by command number but leave gaps, so an index is not a command number: index 4 holds
// command 6 and index 5 holds command 11.
constexpr CommandRow kUniversalCommands[] = {
    {"read_unique_identifier", 0, Op::Read, ListOrder::BothListsFirst, kReadUniqueIdentifier,
     kReadUniqueIdentifierCodes},
    {"read_pv", 1, Op::Read, ListOrder::BothListsFirst, kReadPv, kPvReadCodes},
    {"read_pv_current_and_percent_range", 2, Op::Read, ListOrder::BothListsFirst, kReadPvCurrentAndPercentRange,
     kPvReadCodes},
    {"read_dynamic_variables_and_pv_current", 3, Op::Read, ListOrder::BothListsFirst, kReadDynamicVariablesAndPvCurrent,
     kPvReadCodes},
    {"write_polling_address", 6, Op::Write, ListOrder::BothListsFirst, kWritePollingAddress, kWritePollingAddressCodes},
    {"read_unique_identifier_with_tag", 11, Op::Command, ListOrder::BothListsFirst, kReadUniqueIdentifierWithTag,
     kReadUniqueIdentifierWithTagCodes},
    {"read_message", 12, Op::Read, ListOrder::BothListsFirst, kReadMessage, kReadCodes},
    {"read_tag_descriptor_date", 13, Op::Read, ListOrder::BothListsFirst, kReadTagDescriptorDate, kReadCodes},
    {"read_pv_sensor_info", 14, Op::Read, ListOrder::BothListsFirst, kReadPvSensorInfo, kReadCodes},
    {"read_pv_output_info", 15, Op::Read, ListOrder::BothListsFirst, kReadPvOutputInfo, kReadCodes},
    {"read_final_assembly_number", 16, Op::Read, ListOrder::BothListsFirst, kReadFinalAssemblyNumber, kReadCodes},
    {"write_message", 17, Op::Write, ListOrder::BothListsFirst, kWriteMessage, kWriteCodes},
    {"write_tag_descriptor_date", 18, Op::Write, ListOrder::BothListsFirst, kWriteTagDescriptorDate, kWriteCodes},
    {"write_final_assembly_number", 19, Op::Write, ListOrder::BothListsFirst, kWriteFinalAssemblyNumber, kWriteCodes},
};

}  // namespace

// The tables have internal linkage and leave this source only through this span. It refers to a
// static array, so it stays valid for the whole run and the caller owns nothing.
std::span<const CommandRow> UniversalCommandRows() { return kUniversalCommands; }

}  // namespace dd
