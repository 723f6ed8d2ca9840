// The simulated transmitter given any requests: it answers or stays silent,
// and never fails. The first byte chooses how the rest is used: as the whole
// frame, or as command number and data of a well-formed request to the
// device's polling address, so that the commands' own handling is reached.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/simulated_device.h"
#include "fuzz/component_pin.h"
#include "hart/frame_codec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PinComponent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // One device for the whole run, as on a loop: building one reads its
    // whole description. What a request writes stays for the next ones.
    static dd::device::SimulatedDevice device([] {
        dd::device::DeviceOptions options;
        options.trafficMovesClock = false;
        return options;
    }());
    std::vector<std::uint8_t> request;
    if (data[0] % 2 == 0) {
        request.assign(data + 1, data + size);
    } else {
        dd::hart::Frame frame;
        frame.type = dd::hart::FrameType::Request;
        frame.address = dd::hart::Address::Short(0);
        frame.command = data[1];
        // A byte count holds at most 255 bytes.
        frame.data.assign(data + 2, data + std::min<std::size_t>(size, 2 + 255));
        request = dd::hart::EncodeFrame(frame);
    }
    device.Handle(request);
    return 0;
}
