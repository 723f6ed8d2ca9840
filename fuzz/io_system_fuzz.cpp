// What goes between a host and an I/O system, given any bytes: the host's
// readings of replies to commands 74, 84 and 77 either read or raise
// HartError, and the simulated gateway answers any request or stays silent,
// and never fails. The first byte chooses: 0 the host's readings of the
// rest; 1 the rest as a whole frame to the gateway; else a well-formed
// request to the gateway's own address with command number and data from
// the rest, so that its commands' own handling is reached.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "device/simulated_gateway.h"
#include "fuzz/component_pin.h"
#include "hart/frame_codec.h"
#include "hart/hart_error.h"
#include "hart/io_system.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PinComponent();
    return 0;
}

namespace {

template <class Read>
void Try(Read read) {
    try {
        read();
    } catch (const dd::hart::HartError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    if (data[0] == 0) {
        Try([&] { dd::hart::DecodeIoSystemCapabilities(rest); });
        Try([&] { dd::hart::DecodeSubDeviceSummary(rest); });
        Try([&] { dd::hart::UnwrapSubDeviceReply(rest); });
        Try([&] { dd::hart::UnwrapSubDeviceRequest(rest); });
        return 0;
    }
    // One gateway for the whole run: building its devices reads their
    // description. What a request writes stays for the next ones.
    static dd::device::SimulatedGateway gateway(3);
    if (data[0] == 1) {
        gateway.Handle(rest);
        return 0;
    }
    dd::hart::Frame frame;
    frame.address = gateway.identity().LongAddress();
    frame.command = rest[0];
    frame.data.assign(rest.begin() + 1, rest.begin() + static_cast<long>(std::min<std::size_t>(rest.size(), 1 + 255)));
    gateway.Handle(dd::hart::EncodeFrame(frame));
    return 0;
}
