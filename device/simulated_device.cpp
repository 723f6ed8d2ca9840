/*
 * Plays one device: a request frame is decoded, checked for type and address, handed to the
 * command found by its number, and the result is wrapped in a reply frame. DeviceState holds the
 * memory that commands read and change; this class adds the addressing, the clock and the framing
 * around it. Time is the optional outside clock plus the device's own seconds, and measured values
 * are recomputed from it at construction, around each command and when time is advanced.
 */
#include "device/simulated_device.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "device/device_commands.h"

namespace dd::device {
namespace {

constexpr int kFewestPreambles = 2;
constexpr int kMostPreambles = 20;
constexpr int kBurstModeOn = 1;
constexpr std::uint8_t kReadUniqueIdentifierWithTag = 11;

// The universal table is searched first, so it wins if a number is in both. Null means no such
// command, which Dispatch answers with a refusal rather than silence.
const DeviceCommand* FindCommand(std::uint8_t number) {
    for (const auto table : {UniversalCommands(), DeviceSpecificCommands()}) {
        for (const auto& command : table) {
            if (command.number == number) return &command;
        }
    }
    return nullptr;
}

}  // namespace

// state_ is built from options_ after the move, which relies on options_ being declared first in
// the class. Measuring here gives the memory its measured values before the first request.
SimulatedDevice::SimulatedDevice(DeviceOptions options)
    : options_(std::move(options)), state_(std::make_unique<DeviceState>(options_)) {
    state_->Measure(Now());
}

// Defined here because the header only forward-declares DeviceState, and unique_ptr needs the
// complete type to delete it.
SimulatedDevice::~SimulatedDevice() = default;

DeviceMemory& SimulatedDevice::memory() { return state_->memory(); }
const DeviceMemory& SimulatedDevice::memory() const { return state_->memory(); }
DeviceDescription& SimulatedDevice::description() { return state_->description(); }

double SimulatedDevice::Now() const { return (options_.clock ? options_.clock() : 0.0) + ownSeconds_; }

void SimulatedDevice::AdvanceTime(double seconds) {
    // A NaN or infinity would stay in ownSeconds_ for good, as later steps are only added to it.
    // Negative steps are accepted.
    if (!std::isfinite(seconds)) throw std::invalid_argument("simulated device: time must advance by a finite amount");
    ownSeconds_ += seconds;
    state_->Measure(Now());
}

hart::Address SimulatedDevice::LongAddress() const {
    const auto& memory = state_->memory();
    return hart::Address::Long(static_cast<std::uint8_t>(memory.Integer("manufacturer_id")),
                               static_cast<std::uint8_t>(memory.Integer("device_type")),
                               static_cast<std::uint32_t>(memory.Integer("device_id")));
}

std::uint8_t SimulatedDevice::PollingAddress() const {
    return static_cast<std::uint8_t>(state_->memory().Integer("polling_address"));
}

bool SimulatedDevice::Addressed(const hart::Frame& request) const {
    if (!request.address.isLong) return request.address.pollingAddress == PollingAddress();
    // Command 11 may come from a master that does not know the long address yet, so the broadcast
    // address is let through for it alone.
    if (request.command == kReadUniqueIdentifierWithTag && request.address.IsBroadcast()) return true;
    return request.address.SameDevice(LongAddress());
}

CommandReply SimulatedDevice::Dispatch(const hart::Frame& request) {
    const auto* command = FindCommand(request.command);
    if (!command) return Refused(response::kNotImplemented);
    WireReader data(request.data);
    return command->handle(*state_, data);
}

std::vector<std::uint8_t> SimulatedDevice::Handle(std::span<const std::uint8_t> requestFrame) {
    hart::Frame request;
    try {
        request = hart::DecodeFrame(requestFrame);
    } catch (const std::exception&) {
        return {};
    }
    if (request.type != hart::FrameType::Request || !Addressed(request)) return {};
    const Master master = request.address.primaryMaster ? Master::Primary : Master::Secondary;

    CommandReply reply;
    try {
        // Measured before the command so that it reads current values, and again after it so that
        // memory reflects what it changed.
        state_->Measure(Now());
        reply = Dispatch(request);
        state_->Measure(Now());
    } catch (const std::exception&) {
        reply = Refused(response::kDeviceSpecificError);
    }
    if (!reply.answer) return {};

    hart::Frame answer;
    answer.type = hart::FrameType::Reply;
    answer.address = request.address;
    answer.address.burstMode = state_->memory().Integer("burst_mode_select") == kBurstModeOn;
    answer.command = request.command;
    // Both status bytes come before the command's data. The status is taken before StatusReported
    // is called for the same master, so the reply carries it as it stood until then.
    answer.data = {reply.code, state_->Status(master)};
    answer.data.insert(answer.data.end(), reply.data.begin(), reply.data.end());
    state_->StatusReported(master);
    const auto preambles = static_cast<int>(
        std::clamp<std::int64_t>(state_->memory().Integer("response_preambles"), kFewestPreambles, kMostPreambles));
    auto bytes = hart::EncodeFrame(answer, preambles);

    // Restarts only once the reply is encoded, so the answer is built from the state before the
    // restart.
    if (reply.restart) state_->Restart();
    if (options_.trafficMovesClock) {
        // Moves time by both frames' bytes, which the next measurement sees. Requests left
        // unanswered return earlier and move nothing.
        ownSeconds_ += static_cast<double>(requestFrame.size() + bytes.size()) * hart::kSecondsPerByte;
    }
    return bytes;
}

}  // namespace dd::device
