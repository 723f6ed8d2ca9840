// The device's own commands: the display-format table read and the two
// index-parameter commands. A request opens with its index: an index
// variable marked INDEX and INFO, or the parameter index as two constant
// bytes (most significant first). Reply tables start at reply position 3:
// the builder puts response_code and device_status in front of every reply.

#include "component/commands/command_tables.h"
#include "component/commands/response_codes.h"

namespace dd {
namespace {

using Op = CommandOperation;

constexpr SourcePosition Device(int line, int column) { return {kDeviceSource, line, column}; }
// Positions for commands 174 and 175, which are written in a different source file from command
// 142; the wrong helper would put the wrong file name in a diagnostic.
constexpr SourcePosition Sdk(int line, int column) { return {kCommandExtensionSource, line, column}; }

// Parameter indices that transactions 3 and 4 address with constant bytes.
constexpr std::int16_t kOperationModeIndex = 46;
// Each index here fits the low byte, with the high byte written as a literal 0 in the address
// rows. An index above 255 would need both bytes changed: 300 would be 1 and 44.
constexpr std::int16_t kOperationCodeIndex = 0;

// Command 142
constexpr DataItemRow kReadDisplayFormatRequest[] = {IndexVar("format_table_index")};
// The index variable becomes reply item 3 and the chosen element item 4. The element is picked by
// the value format_table_index has when the command is built; if that value selects nothing, item
// 4 remains with a null reference.
constexpr DataItemRow kReadDisplayFormatReply[] = {
    Var("format_table_index"),
    Element("format_table", "format_table_index", Device(6193, 39)),
};
constexpr TransactionRow kReadDisplayFormat[] = {{0, kReadDisplayFormatRequest, kReadDisplayFormatReply}};

// Commands 142 and 174
constexpr const ResponseCodeRow* kIndexReadCodes[] = {&kNoSpecificError, &kInvalidSelection, &kTooFewDataBytes};

// Command 174
constexpr DataItemRow kParameterIndex[] = {IndexVar("variable_array_index")};
constexpr DataItemRow kTablePointIndex[] = {IndexVar("Lin2index")};
// Index 46 goes out as the bytes 0 and 46, with no index variable, so this address does not depend
// on any variable's current value.
constexpr DataItemRow kOperationModeAddress[] = {Constant(0), Constant(kOperationModeIndex)};
constexpr DataItemRow kOperationCodeAddress[] = {Constant(0), Constant(kOperationCodeIndex)};
// Plain variables have no source position, so this row and the next serve as replies in both the
// read and the write command.
constexpr DataItemRow kOperationModeDiagnostic[] = {Var("parOperationMode_DIAGNOSTIC")};
constexpr DataItemRow kOperationCodeDiagnostic[] = {Var("parOperationCode_DIAGNOSTIC")};

constexpr DataItemRow kReadParameterReply[] = {Element("variable_array_val", "variable_array_index", Sdk(46, 37))};
// Both elements are chosen by Lin2index, but each is resolved separately. If neither exists there
// are two diagnostics, column 61 before column 32, because items are built from the last to the
// first.
constexpr DataItemRow kReadTablePointReply[] = {
    Element("XValue_00_00_com", "Lin2index", Sdk(60, 32)),
    Element("YValue_00_00_com", "Lin2index", Sdk(60, 61)),
};

// The requests hold only an address: transactions 1 and 2 take it from an index variable, 3 and 4
// from constant bytes. The index variable is not part of these replies, unlike in command 142.
constexpr TransactionRow kReadIndexParameter[] = {
    {1, kParameterIndex, kReadParameterReply},
    {2, kTablePointIndex, kReadTablePointReply},
    {3, kOperationModeAddress, kOperationModeDiagnostic},
    {4, kOperationCodeAddress, kOperationCodeDiagnostic},
};

// Command 175
constexpr DataItemRow kWriteParameterRequest[] = {
    IndexVar("variable_array_index"),
    Element("variable_array_val", "variable_array_index", Sdk(109, 45)),
};
// The reply carries the element without its index, so the element is item 3 here but item 2 in the
// request. Its site also differs from the request's, which is why the row is not shared.
constexpr DataItemRow kWriteParameterReply[] = {Element("variable_array_val", "variable_array_index", Sdk(117, 45))};

// The index must stay first and the X element before the Y element, since the array is in frame
// order.
constexpr DataItemRow kWriteTablePointRequest[] = {
    IndexVar("Lin2index"),
    Element("XValue_00_00_com", "Lin2index", Sdk(126, 32)),
    Element("YValue_00_00_com", "Lin2index", Sdk(126, 61)),
};
constexpr DataItemRow kWriteTablePointReply[] = {
    Element("XValue_00_00_com", "Lin2index", Sdk(132, 32)),
    Element("YValue_00_00_com", "Lin2index", Sdk(132, 61)),
};

// The same two address bytes as in the read, followed by the value to write: 0, 46, then the
// variable.
constexpr DataItemRow kWriteOperationModeRequest[] = {
    Constant(0),
    Constant(kOperationModeIndex),
    Var("parOperationMode_DIAGNOSTIC"),
};
constexpr DataItemRow kWriteOperationCodeRequest[] = {
    Constant(0),
    Constant(kOperationCodeIndex),
    Var("parOperationCode_DIAGNOSTIC"),
};

// The numbers match those of command 174, so transaction n writes what transaction n there reads.
// Transactions 3 and 4 also share the reply rows of that command.
constexpr TransactionRow kWriteIndexParameter[] = {
    {1, kWriteParameterRequest, kWriteParameterReply},
    {2, kWriteTablePointRequest, kWriteTablePointReply},
    {3, kWriteOperationModeRequest, kOperationModeDiagnostic},
    {4, kWriteOperationCodeRequest, kOperationCodeDiagnostic},
};
constexpr const ResponseCodeRow* kWriteIndexParameterCodes[] = {&kNoSpecificError,
                                                                &kInvalidSelection,
                                                                &kValueTooHigh,
                                                                &kValueTooLow,
                                                                &kTooFewDataBytes,
                                                                &kInWriteProtectMode,
                                                                &kParameterSetToNearestValue,
                                                                &kParameterInvalidValueSelection,
                                                                &kAccessRestricted};

// RequestFilledFirst makes the builder resolve the request's references before the reply list is
// created. Changing it would alter the order of calls into the host, though not the content of the
// lists.
constexpr CommandRow kDeviceCommands[] = {
    {"read_display_format", 142, Op::Read, ListOrder::RequestFilledFirst, kReadDisplayFormat, kIndexReadCodes},
    {"read_index_parameter", 174, Op::Read, ListOrder::RequestFilledFirst, kReadIndexParameter, kIndexReadCodes},
    {"write_index_parameter", 175, Op::Write, ListOrder::RequestFilledFirst, kWriteIndexParameter,
     kWriteIndexParameterCodes},
};

}  // namespace

std::span<const CommandRow> DeviceCommandRows() { return kDeviceCommands; }

}  // namespace dd
