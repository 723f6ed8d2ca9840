#pragma once

// The transmitter behind its HART interface: memory, description, the
// status it reports and the rules every write passes (write protection,
// WHG mode, its lock, enumeration entries and ranges).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/device_description.h"
#include "device/device_memory.h"
#include "device/device_options.h"
#include "device/device_process.h"

namespace dd::device {

// Response codes the transmitter answers with.
namespace response {
inline constexpr std::uint8_t kSuccess = 0;
inline constexpr std::uint8_t kInvalidSelection = 2;
inline constexpr std::uint8_t kTooHigh = 3;
inline constexpr std::uint8_t kTooLow = 4;
inline constexpr std::uint8_t kTooFewBytes = 5;
inline constexpr std::uint8_t kDeviceSpecificError = 6;
inline constexpr std::uint8_t kWriteProtected = 7;
inline constexpr std::uint8_t kMultidrop = 11;
inline constexpr std::uint8_t kAccessRestricted = 16;
inline constexpr std::uint8_t kNotImplemented = 64;
}  // namespace response

// Bits of the field device status byte.
namespace status {
inline constexpr std::uint8_t kCurrentSaturated = 4;
inline constexpr std::uint8_t kCurrentFixed = 8;
inline constexpr std::uint8_t kMoreStatus = 16;
inline constexpr std::uint8_t kColdStart = 32;
inline constexpr std::uint8_t kConfigurationChanged = 64;
}  // namespace status

struct Assignment {
    std::string variable;
    Variant value;
    // Limits of the device's own on top of the description's range.
    std::optional<double> minimum = std::nullopt;
    std::optional<double> maximum = std::nullopt;
};

// The codes a command answers a value with that is not one of the
// variable's entries, above its maximum or below its minimum.
struct RefusalCodes {
    std::uint8_t invalid = response::kInvalidSelection;
    std::uint8_t tooHigh = response::kTooHigh;
    std::uint8_t tooLow = response::kTooLow;
};

enum class Master { Secondary = 0, Primary = 1 };

class DeviceState {
public:
    explicit DeviceState(const DeviceOptions& options);

    DeviceMemory& memory() { return memory_; }
    const DeviceMemory& memory() const { return memory_; }
    DeviceDescription& description() { return description_; }
    bool writeProtected() const { return writeProtected_; }

    // Writes all assignments or none; the response code says which rule
    // refused them. Every accepted write marks the configuration changed.
    std::uint8_t Write(const std::vector<Assignment>& assignments, const RefusalCodes& codes = {});

    // Field device status as the next reply to that master reports it; the
    // cold-start bit is reported once to each master.
    std::uint8_t Status(Master master) const;
    void StatusReported(Master master) { coldStart_[static_cast<std::size_t>(master)] = false; }

    void ResetConfigurationChanged() { configurationChanged_ = false; }
    // Loop current held at a value (command 40), or following the process again.
    void FixCurrent(std::optional<double> milliamperes) { fixedCurrent_ = milliamperes; }
    bool MultidropMode() const { return memory_.Integer("polling_address") != 0; }

    // A restart: volatile settings back to their power-up values, the
    // cold-start bit raised for both masters.
    void Restart();

    // The process values for the moment `seconds`.
    void Measure(double seconds);

private:
    void FindLengths();
    // A new distance unit: the lengths held are converted, so that the
    // device goes on measuring the same tank.
    void ConvertDistances(std::int64_t to);
    bool Writable(const std::string& variable, const WriteRules& rules) const;
    static std::uint8_t CheckValue(const Assignment& assignment, const WriteRules& rules, const RefusalCodes& codes);

    DeviceDescription description_;
    DeviceMemory memory_;
    bool lengthsFound_ = false;
    std::vector<std::string> distances_;     // held in the distance unit
    std::vector<std::string> smallLengths_;  // reals whose own unit text follows the distance unit
    bool writeProtected_ = false;
    bool configurationChanged_ = false;
    std::array<bool, 2> coldStart_{};
    std::optional<double> fixedCurrent_;
    LoopCurrentState loopCurrent_;
};

// The values a transmitter leaves the factory with.
void LoadFactorySettings(DeviceMemory& memory, DeviceDescription& description, const DeviceOptions& options);

// Settings that do not survive a restart, with their power-up values.
void ResetVolatileSettings(DeviceMemory& memory);

}  // namespace dd::device
