// The transmitter's own commands: a display format by its table entry, and
// any parameter by its 16-bit index (most significant byte first) for
// reading and writing.

#include "device/device_commands.h"

namespace dd::device {
namespace {

using namespace response;

constexpr std::size_t kIndexBytes = 2;

// Sums the bytes of all fields as they travel, so two fields of 4 and 1 bytes need 5. A parameter
// without fields gives 0, and the write then needs no data beyond the index.
std::size_t WireSize(const DeviceParameter& parameter) {
    std::size_t size = 0;
    for (const auto& field : parameter.fields) size += static_cast<std::size_t>(field.size);
    return size;
}

// Reads from memory, so after a write the reply shows what was stored. The index is not repeated
// in it.
CommandReply Values(DeviceState& device, const DeviceParameter& parameter) {
    WireWriter out;
    for (const auto& field : parameter.fields) out.Value(device.memory().Get(field.variable), field);
    return Answered(out);
}

CommandReply ReadDisplayFormat(DeviceState& device, WireReader& request) {
    if (!request.Has(1)) return Refused(kTooFewBytes);
    const std::uint8_t entry = request.Byte();
    const auto& formats = device.description().displayFormats();
    const auto it = formats.find(entry);
    if (it == formats.end()) return Refused(kInvalidSelection);
    WireWriter out;
    out.Byte(entry);
    // The entry only selects a variable; this byte is the format stored there, cut to 8 bits.
    out.Byte(static_cast<std::uint8_t>(device.memory().Integer(it->second)));
    return Answered(out);
}

// Consumes the two index bytes, so check the length first and call it once per request. Bytes 0x01
// 0x2C address index 300.
const DeviceParameter* Addressed(DeviceState& device, WireReader& request) {
    return device.description().Parameter(static_cast<std::uint16_t>(request.Unsigned(kIndexBytes)));
}

CommandReply ReadIndexParameter(DeviceState& device, WireReader& request) {
    if (!request.Has(kIndexBytes)) return Refused(kTooFewBytes);
    const auto* parameter = Addressed(device, request);
    if (!parameter) return Refused(kInvalidSelection);
    return Values(device, *parameter);
}

CommandReply WriteIndexParameter(DeviceState& device, WireReader& request) {
    if (!request.Has(kIndexBytes)) return Refused(kTooFewBytes);
    const auto* parameter = Addressed(device, request);
    if (!parameter) return Refused(kInvalidSelection);
    // The size is known only once the index has named the parameter, hence a second length check.
    if (!request.Has(WireSize(*parameter))) return Refused(kTooFewBytes);
    std::vector<Assignment> assignments;
    // The reader moves forward with each value, so fields must be taken in description order.
    for (const auto& field : parameter->fields) assignments.push_back({field.variable, request.Value(field)});
    // One call for all fields: a single refused field leaves the whole parameter unchanged.
    if (const auto code = device.Write(assignments); code != kSuccess) return Refused(code);
    return Values(device, *parameter);
}

constexpr DeviceCommand kDeviceSpecificCommands[] = {
    {142, ReadDisplayFormat},
    {174, ReadIndexParameter},
    {175, WriteIndexParameter},
};

}  // namespace

std::span<const DeviceCommand> DeviceSpecificCommands() { return kDeviceSpecificCommands; }

}  // namespace dd::device
