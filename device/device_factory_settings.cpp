// The values a new transmitter holds: its identity, the user's texts and the
// settings it leaves the factory with. Parameters not listed here start at
// the first entry of their enumeration, or at 0 moved into their range.

#include <algorithm>
#include <string>

#include "device/device_state.h"

namespace dd::device {
namespace {

struct Setting {
    const char* variable;
    Variant value;
};

const Setting kFactorySettings[] = {
    // identity and protocol
    {"manufacturer_id", 227},
    {"device_type", 93},
    {"request_preambles", 5},
    {"universal_revision", 5},
    {"transmitter_revision", 2},
    {"software_revision", 1},
    {"hardware_revision", 1},
    {"physical_signaling_code", 0},  // Bell 202 current
    {"device_flags", 0},
    {"response_preambles", 5},
    {"burst_command_number", 1},
    {"burst_mode_select", 0},
    {"private_label_distributor", 250},  // not used
    {"output_transfer_function", 0},     // linear
    {"final_assembly_number", 200117},
    {"sensor_serial_number", 40117},
    {"sensor_upper_limit", 20.0},
    {"sensor_lower_limit", 0.0},
    {"sensor_minimum_span", 0.1},
    {"dummy_float", 0.0},
    {"format", 0},
    {"xmtr_specific_status_0", 0},
    {"xmtr_specific_status_1", 0},
    {"xmtr_specific_status_2", 0},
    {"xmtr_specific_status_3", 0},
    {"xmtr_specific_status_4", 0},
    {"xmtr_specific_status_5", 0},
    // the user's texts
    {"tag", "VELOMIR"},
    {"message", "VELOMIR M RADAR LEVEL"},
    {"descriptor", "LEVEL TANK 1"},
    {"date", "2024-05-17"},
    // basic setup: a 10 m tank with an 8 m span, level in percent
    {"parDistanceUnit", 45},  // m
    {"parCustomerUnit", 57},  // %
    {"parLevelUllageMode", 0},
    {"parLinearisation", 0},
    {"parAbsMaxMessDist", 20.0},
    {"parEditRangeMaxSampleDist", 20.0},
    {"parEmptyCalibration", 10.0},
    {"parFullCalibration", 8.0},
    {"parOperationCode", 0},
    {"parOperationMode", 0},
    {"parProcessCondition", 0},
    {"parOutputDamping", 3.0},
    {"parPreambles", 5},
    {"parMaxVolume", 100.0},
    {"parCylinderVessel", 2.5},
    {"parBlockingDistance", 0.3},
    {"parLevelWithinSafetyDist", 0.5},
    {"parDelayTimeOnLostEcho", 60},
    {"parRampInPercentPerMin", 0.0},
    {"parOutputAtError", 3.6},
    {"parFixedCurrentValue", 4.0},
    {"parSimulationValueCurrent", 4.0},
    {"par4mAValue", 0.0},
    {"par20mAValue", 100.0},
    {"parTableNumber", 1},
    {"parBackToHome", 100},
    {"parWireType", 0},
    {"parEchoQuality", 42},
    {"parCalculatedCycleTime", 500},
    {"parSwVersion", 200},
    {"parParamVersion", 1},
    {"parMamFilterLength", 8},
    {"parLowPassFilter", 1.0},
    {"parMappingWidth", 10.0},
    {"parFACWidth", 10.0},
    // texts of the device
    {"parDeviceName", "VELOMIR M"},
    {"parOrderCode", "KVT230-AB1C2"},
    {"parSerialNumber", "QM2405A0117"},
    {"parProtSoftVersionString", "HART5 V02.00"},
    {"parDisplayVersion", "DISPLAY V01.10.00"},
};

// Settings that the transmitter forgets when it restarts: requests that act
// once and go back to "no".
const Setting kVolatileSettings[] = {
    {"parAcknowledgeAlarm", 0},
    {"parClearLastError", 0},
    {"parStartMappingRecord", 0},
};

Variant FirstValue(const WireField& field, const WriteRules& rules) {
    if (field.kind == WireKind::Text) return Variant(std::string());
    if (field.kind == WireKind::Date) return Variant("2024-01-01");
    if (rules.enumerated && !rules.entries.empty()) return Variant(static_cast<long long>(rules.entries.front()));
    double value = 0;
    if (rules.minimum) value = std::max(value, *rules.minimum);
    if (rules.maximum) value = std::min(value, *rules.maximum);
    if (field.kind == WireKind::Float) return Variant(static_cast<double>(ToSingle(value)));
    return Variant(static_cast<long long>(value));
}

}  // namespace

void LoadFactorySettings(DeviceMemory& memory, DeviceDescription& description, const DeviceOptions& options) {
    for (const auto& setting : kFactorySettings) {
        // Reals are held as the single-precision floats the device has.
        const Variant& value = setting.value;
        memory.Set(setting.variable, value.IsReal() ? Variant(static_cast<double>(ToSingle(value.AsReal()))) : value);
    }
    memory.Set("device_id", static_cast<long long>(options.deviceId & 0xFFFFFF));
    memory.Set("parDeviceIDNumber", static_cast<long long>(options.deviceId & 0xFFFFFF));
    memory.Set("polling_address", static_cast<int>(options.pollingAddress & 0x0F));
    memory.Set("write_protect", options.writeProtected ? 1 : 0);
    for (const auto& [index, parameter] : description.parameters()) {
        for (const auto& field : parameter.fields) {
            if (memory.Has(field.variable)) continue;
            memory.Set(field.variable,
                       FirstValue(field, description.Rules(field.variable, memory.DescriptionValues())));
        }
    }
    ResetVolatileSettings(memory);
}

void ResetVolatileSettings(DeviceMemory& memory) {
    for (const auto& setting : kVolatileSettings) memory.Set(setting.variable, setting.value);
}

}  // namespace dd::device
