#pragma once

// Any link whose exchanges are recorded in a capture as the HART-IP
// exchange that would carry them: each request a token-passing PDU from the
// host, each reply the answer with the same sequence number from the
// device. For links that are not HART-IP themselves (the simulated device
// in this process, a serial modem); a silent device leaves the request
// unanswered in the record.

#include <memory>

#include "hart/link.h"
#include "links/pcap_capture.h"

namespace dd::links {

class CapturingLink final : public hart::Link {
public:
    CapturingLink(std::shared_ptr<hart::Link> link, std::shared_ptr<PcapCapture> capture);

    std::vector<std::uint8_t> Exchange(std::span<const std::uint8_t> request) override;
    double peerCpuSeconds() const override { return link_->peerCpuSeconds(); }

private:
    std::shared_ptr<hart::Link> link_;
    std::shared_ptr<PcapCapture> capture_;
    std::uint16_t sequence_ = 0;
};

}  // namespace dd::links
