// The host's end of the loop given any reply: a reply it cannot take is a
// SendResult with an error, never a crash. The first byte chooses the command
// sent; the second how the rest comes back: as the whole reply, or as status
// and data of a well-formed reply from the addressed device, so that the
// decoding of the values is reached.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "fuzz/component_pin.h"
#include "hart/frame_codec.h"
#include "hart/link.h"
#include "host/core/hart_master.h"
#include "host/core/reference_host.h"

namespace {

// Commands the host sends: universal, common practice and the device's own.
constexpr std::int32_t kCommands[] = {0, 1, 2, 3, 6, 12, 13, 15, 16, 17, 18, 38, 48, 128, 175, 176};

class FuzzedReplies final : public dd::hart::Link {
public:
    bool wellFormed = false;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> Exchange(std::span<const std::uint8_t> request) override {
        if (!wellFormed) return bytes;
        const auto sent = dd::hart::DecodeFrame(request);
        dd::hart::Frame reply;
        reply.type = dd::hart::FrameType::Reply;
        reply.address = sent.address;
        reply.command = sent.command;
        reply.data.assign(bytes.begin(), bytes.begin() + static_cast<long>(std::min<std::size_t>(bytes.size(), 255)));
        return dd::hart::EncodeFrame(reply);
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PinComponent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // One master for the whole run: building it asks the component for
    // every command.
    static FuzzedReplies transport;
    static dd::host::HartMaster master(RegisteredHost(), transport);
    transport.wellFormed = data[1] % 2 == 1;
    transport.bytes.assign(data + 2, data + size);
    const std::int32_t command = kCommands[data[0] % std::size(kCommands)];
    if (command == 0) {
        master.Connect(0);
    } else {
        master.Send(command);
    }
    return 0;
}
