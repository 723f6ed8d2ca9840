// The universal and common-practice commands of the transmitter, their byte
// layouts written out field by field.

#include <cmath>
#include <string>

#include "device/device_commands.h"

namespace dd::device {
namespace {

using namespace response;

constexpr std::uint8_t kExpansionCode = 254;
constexpr int kTagCharacters = 8;
constexpr int kDescriptorCharacters = 16;
constexpr int kMessageCharacters = 32;
// Packed text holds four 6-bit characters in three bytes: 8, 16 and 32 characters take 6, 12 and
// 24 bytes. The division comes first, so the count must be a multiple of four.
constexpr std::size_t PackedBytes(int characters) { return static_cast<std::size_t>(characters) / 4 * 3; }

constexpr int kHighestPollingAddress = 15;
constexpr double kFewestResponsePreambles = 5;
constexpr double kMostResponsePreambles = 20;
constexpr double kLowestFixedCurrent = 3.6;
constexpr double kHighestFixedCurrent = 22.0;

// Every wrong value of these commands is an invalid selection.
constexpr RefusalCodes kSelectionOnly{kInvalidSelection, kInvalidSelection, kInvalidSelection};

// ---- fields of the replies ----

void Byte(WireWriter& out, const DeviceState& device, const char* variable) {
    // The cast keeps the low 8 bits, so a stored 300 would be sent as 44.
    out.Byte(static_cast<std::uint8_t>(device.memory().Integer(variable)));
}

void Unsigned24(WireWriter& out, const DeviceState& device, const char* variable) {
    out.Unsigned(static_cast<std::uint64_t>(device.memory().Integer(variable)), 3);
}

void Float(WireWriter& out, const DeviceState& device, const char* variable) {
    out.Float(device.memory().Real(variable));
}

void PackedText(WireWriter& out, const DeviceState& device, const char* variable, int characters) {
    const Variant value = device.memory().Get(variable);
    // A value that is not text is packed as an empty text, still with the full character count, so
    // the fields after it keep their place.
    out.PackedText(value.IsString() ? value.AsString() : std::string(), characters);
}

void Date(WireWriter& out, const DeviceState& device, const char* variable) {
    // The date is stored as text and takes three bytes on the wire; the field made here tells the
    // writer so.
    out.Value(device.memory().Get(variable), WireField{variable, WireKind::Date, 3});
}

// ---- shared replies ----

// Commands 0 and 11: expansion code, manufacturer, device type, preambles,
// revisions, hardware revision (upper five bits) with the physical signaling
// code (lower three bits) in one byte, flags and the device id.
CommandReply Identity(DeviceState& device) {
    const auto& memory = device.memory();
    WireWriter out;
    out.Byte(kExpansionCode);
    Byte(out, device, "manufacturer_id");
    Byte(out, device, "device_type");
    Byte(out, device, "request_preambles");
    Byte(out, device, "universal_revision");
    Byte(out, device, "transmitter_revision");
    Byte(out, device, "software_revision");
    // The masks keep either part from spilling into the other. The factory values, revision 1 and
    // code 0, give the byte 8.
    out.Byte(static_cast<std::uint8_t>(((memory.Integer("hardware_revision") & 0x1F) << 3) |
                                       (memory.Integer("physical_signaling_code") & 0x07)));
    Byte(out, device, "device_flags");
    Unsigned24(out, device, "device_id");
    return Answered(out);
}

// Shared by commands 13 and 18, so a write is answered in the layout of the read and with the
// values now in memory.
CommandReply TagDescriptorDate(DeviceState& device) {
    WireWriter out;
    PackedText(out, device, "tag", kTagCharacters);
    PackedText(out, device, "descriptor", kDescriptorCharacters);
    Date(out, device, "date");
    return Answered(out);
}

CommandReply Message(DeviceState& device) {
    WireWriter out;
    PackedText(out, device, "message", kMessageCharacters);
    return Answered(out);
}

// A write of one byte-sized variable, answered with its stored value.
CommandReply WriteByte(DeviceState& device, WireReader& request, const char* variable, const RefusalCodes& codes = {},
                       std::optional<double> minimum = std::nullopt, std::optional<double> maximum = std::nullopt) {
    if (!request.Has(1)) return Refused(kTooFewBytes);
    // The limits passed in apply on top of the description's range and entries, and Write checks
    // both. Without them only the description's rules decide.
    const Assignment assignment{variable, Variant(static_cast<int>(request.Byte())), minimum, maximum};
    if (const auto code = device.Write({assignment}, codes); code != kSuccess) return Refused(code);
    // Reached only after an accepted write, so this byte is the stored value and not merely an
    // echo of the request.
    WireWriter out;
    Byte(out, device, variable);
    return Answered(out);
}

// ---- the commands ----

CommandReply ReadUniqueIdentifier(DeviceState& device, WireReader&) { return Identity(device); }

CommandReply ReadPrimaryVariable(DeviceState& device, WireReader&) {
    WireWriter out;
    Byte(out, device, "parCustomerUnit");
    Float(out, device, "parMeasuredValue");
    return Answered(out);
}

// Both values are those of the latest Measure; the command itself measures nothing. While the
// current is held they can disagree, because the percentage keeps following the process.
CommandReply ReadCurrentAndPercentRange(DeviceState& device, WireReader&) {
    WireWriter out;
    Float(out, device, "parCurrentOutput");
    Float(out, device, "percent_range");
    return Answered(out);
}

// This transmitter has one dynamic variable: command 3 carries the loop
// current and the primary variable only.
CommandReply ReadDynamicVariablesAndCurrent(DeviceState& device, WireReader&) {
    WireWriter out;
    Float(out, device, "parCurrentOutput");
    Byte(out, device, "parCustomerUnit");
    Float(out, device, "parMeasuredValue");
    return Answered(out);
}

CommandReply WritePollingAddress(DeviceState& device, WireReader& request) {
    // Address 16 is refused with code 2. The address is stored once for both of its names, and any
    // value but 0 makes the next Measure hold the current at 4 mA.
    return WriteByte(device, request, "polling_address", kSelectionOnly, 0, kHighestPollingAddress);
}

// Answered only when the tag matches; anything else stays silent.
CommandReply ReadUniqueIdentifierWithTag(DeviceState& device, WireReader& request) {
    if (!request.Has(PackedBytes(kTagCharacters))) return Refused(kTooFewBytes);
    WireWriter own;
    // The device's tag is packed and compared byte by byte with the request, so the request never
    // has to be unpacked or trimmed. The first byte that differs ends the command in silence.
    PackedText(own, device, "tag", kTagCharacters);
    for (const auto byte : own.bytes()) {
        if (request.Byte() != byte) return Silent();
    }
    return Identity(device);
}

CommandReply ReadMessage(DeviceState& device, WireReader&) { return Message(device); }

CommandReply ReadTagDescriptorDate(DeviceState& device, WireReader&) { return TagDescriptorDate(device); }

CommandReply ReadSensorInformation(DeviceState& device, WireReader&) {
    WireWriter out;
    Unsigned24(out, device, "sensor_serial_number");
    // The unit must travel with the three limits: a change of distance unit converts them in
    // memory, so 20 m becomes about 65.6 once the unit is feet.
    Byte(out, device, "parDistanceUnit");
    Float(out, device, "sensor_upper_limit");
    Float(out, device, "sensor_lower_limit");
    Float(out, device, "sensor_minimum_span");
    return Answered(out);
}

CommandReply ReadOutputInformation(DeviceState& device, WireReader&) {
    WireWriter out;
    Byte(out, device, "parOutputOnAlarm");
    Byte(out, device, "output_transfer_function");
    Byte(out, device, "parCustomerUnit");
    Float(out, device, "dummy_float");  // upper range value
    Float(out, device, "dummy_float");  // lower range value
    Float(out, device, "parOutputDamping");
    // This is the copy set when the factory settings are loaded. The refusal of writes follows the
    // flag in DeviceState, so changing this variable would not lift the protection.
    Byte(out, device, "write_protect");
    Byte(out, device, "private_label_distributor");
    return Answered(out);
}

CommandReply ReadFinalAssemblyNumber(DeviceState& device, WireReader&) {
    WireWriter out;
    Unsigned24(out, device, "final_assembly_number");
    return Answered(out);
}

CommandReply WriteMessage(DeviceState& device, WireReader& request) {
    if (!request.Has(PackedBytes(kMessageCharacters))) return Refused(kTooFewBytes);
    // The 24 packed bytes become 32 characters. Text passes the value checks of Write, but write
    // protection, WHG mode and the lock still apply.
    const Assignment message{"message", Variant(request.PackedText(kMessageCharacters))};
    if (const auto code = device.Write({message}); code != kSuccess) return Refused(code);
    return Message(device);
}

CommandReply WriteTagDescriptorDate(DeviceState& device, WireReader& request) {
    // 6 + 12 + 3 = 21 bytes. The length is checked before anything is read, so a short request
    // changes nothing.
    if (!request.Has(PackedBytes(kTagCharacters) + PackedBytes(kDescriptorCharacters) + 3)) {
        return Refused(kTooFewBytes);
    }
    std::vector<Assignment> assignments;
    // The reader only moves forward, so the three values must be taken in the order they have in
    // the request.
    assignments.push_back({"tag", Variant(request.PackedText(kTagCharacters))});
    assignments.push_back({"descriptor", Variant(request.PackedText(kDescriptorCharacters))});
    assignments.push_back({"date", request.Value(WireField{"date", WireKind::Date, 3})});
    // Written in one call, so a refusal of one of the three leaves the other two untouched as
    // well.
    if (const auto code = device.Write(assignments); code != kSuccess) return Refused(code);
    return TagDescriptorDate(device);
}

CommandReply WriteFinalAssemblyNumber(DeviceState& device, WireReader& request) {
    if (!request.Has(3)) return Refused(kTooFewBytes);
    const Assignment number{"final_assembly_number", Variant(static_cast<long long>(request.Unsigned(3)))};
    if (const auto code = device.Write({number}); code != kSuccess) return Refused(code);
    // The read ignores its request, so passing on the one already used up has no effect on the
    // reply.
    return ReadFinalAssemblyNumber(device, request);
}

CommandReply WriteDamping(DeviceState& device, WireReader& request) {
    if (!request.Has(4)) return Refused(kTooFewBytes);
    const Assignment damping{"parOutputDamping", Variant(static_cast<double>(request.Float()))};
    // Write refuses a damping that is not finite as an invalid selection. Limits are compared in
    // single precision, so a value equal to a limit is accepted.
    if (const auto code = device.Write({damping}); code != kSuccess) return Refused(code);
    WireWriter out;
    Float(out, device, "parOutputDamping");
    return Answered(out);
}

CommandReply ResetConfigurationChanged(DeviceState& device, WireReader&) {
    // Clearing the flag does not go through Write, which would otherwise refuse a protected
    // device, so the protection is checked here.
    if (device.writeProtected()) return Refused(kWriteProtected);
    device.ResetConfigurationChanged();
    return {};
}

// A current of 0 leaves the fixed current mode.
CommandReply FixLoopCurrent(DeviceState& device, WireReader& request) {
    if (!request.Has(4)) return Refused(kTooFewBytes);
    // The current is not a stored setting and bypasses Write, hence the check here. It comes
    // before the multidrop check, so a protected device in multidrop answers 7 and not 11.
    if (device.writeProtected()) return Refused(kWriteProtected);
    if (device.MultidropMode()) return Refused(kMultidrop);
    const float current = request.Float();
    // Zero must be sorted out first, or the lower limit below would refuse it and the mode could
    // not be left.
    if (current == 0.0f) {
        device.FixCurrent(std::nullopt);
    } else if (std::isnan(current) || current > kHighestFixedCurrent) {
        // NaN fails every comparison and would otherwise reach FixCurrent, so it is refused along
        // with currents above 22 mA.
        return Refused(kTooHigh);
    } else if (current < kLowestFixedCurrent) {
        return Refused(kTooLow);
    } else {
        // Takes effect with the next Measure, where it outranks the other sources of current. A
        // restart drops it.
        device.FixCurrent(current);
    }
    WireWriter out;
    // The reply repeats the requested current. After a 0 it therefore carries 0, not the current
    // the output returns to.
    out.Float(current);
    return Answered(out);
}

// Changes nothing itself: the reply asks for the restart after the answer, so the master still
// hears from the device before volatile settings and the fixed current are reset.
CommandReply MasterReset(DeviceState&, WireReader&) { return AnsweredThenRestart(); }

CommandReply WritePrimaryVariableUnit(DeviceState& device, WireReader& request) {
    // No limits of its own: a code missing from the unit's entries is refused by Write with code
    // 2. The values measured so far are not converted here; the next Measure applies the new unit.
    return WriteByte(device, request, "parCustomerUnit", kSelectionOnly);
}

CommandReply ReadAdditionalStatus(DeviceState& device, WireReader&) {
    WireWriter out;
    // The order of the list is the order of the bytes. If one of these is not 0, Status raises the
    // more-status bit, which tells a master to send this command.
    for (const char* variable : {"xmtr_specific_status_0", "xmtr_specific_status_1", "xmtr_specific_status_2",
                                 "xmtr_specific_status_3", "xmtr_specific_status_4", "xmtr_specific_status_5"}) {
        Byte(out, device, variable);
    }
    return Answered(out);
}

CommandReply WriteResponsePreambles(DeviceState& device, WireReader& request) {
    // Keeps the default refusal codes, unlike the other byte writes: a count of 4 answers too low
    // (4) and 21 answers too high (3).
    return WriteByte(device, request, "response_preambles", {}, kFewestResponsePreambles, kMostResponsePreambles);
}

CommandReply WriteBurstCommand(DeviceState& device, WireReader& request) {
    return WriteByte(device, request, "burst_command_number", kSelectionOnly);
}

CommandReply WriteBurstMode(DeviceState& device, WireReader& request) {
    return WriteByte(device, request, "burst_mode_select", kSelectionOnly);
}

// Pairs a command number with its handler. Handlers share one signature, so a read that needs no
// data still takes the request and leaves it unnamed.
constexpr DeviceCommand kUniversalCommands[] = {
    {0, ReadUniqueIdentifier},
    {1, ReadPrimaryVariable},
    {2, ReadCurrentAndPercentRange},
    {3, ReadDynamicVariablesAndCurrent},
    {6, WritePollingAddress},
    {11, ReadUniqueIdentifierWithTag},
    {12, ReadMessage},
    {13, ReadTagDescriptorDate},
    {14, ReadSensorInformation},
    {15, ReadOutputInformation},
    {16, ReadFinalAssemblyNumber},
    {17, WriteMessage},
    {18, WriteTagDescriptorDate},
    {19, WriteFinalAssemblyNumber},
    {34, WriteDamping},
    {38, ResetConfigurationChanged},
    {40, FixLoopCurrent},
    {42, MasterReset},
    {44, WritePrimaryVariableUnit},
    {48, ReadAdditionalStatus},
    {59, WriteResponsePreambles},
    {108, WriteBurstCommand},
    {109, WriteBurstMode},
};

}  // namespace

// The span points into a constant with static storage, so callers may keep it for the life of the
// program.
std::span<const DeviceCommand> UniversalCommands() { return kUniversalCommands; }

}  // namespace dd::device
