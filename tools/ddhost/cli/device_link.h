#pragma once

// The one place that turns --device into a link; every job works through
// the link it returns and never asks which kind it is.
//
//   sim                                        a new simulated transmitter in this process
//   hart-ip://HOST[:PORT][?transport=udp|tcp]  a HART-IP device or gateway, UDP and port 5094 by default
//   serial:PATH[?preambles=N&rts=1]            a HART modem on a serial port
//
// and in the query of any of them the device of the loop, or behind a
// gateway or multiplexer (device_target.h).
//
// With --capture FILE every transaction is recorded as HART-IP messages in
// a pcap file, written when the link goes.

#include <memory>
#include <optional>
#include <string>

#include "hart/link.h"
#include "tools/ddhost/cli/command_line.h"

namespace dd::links {
class PcapCapture;
class Reactor;
}

namespace dd::ddhost {

// What a command may change of how a link waits for a device.
struct LinkTuning {
    // Sends of a request after the first when no reply comes; the link's
    // own default when none.
    std::optional<int> retries;
    // HART-IP requests on the wire at once when threads share the link.
    int requestsInFlight = 1;
    // The reactor whose fibers use the link: a HART-IP session joins its
    // loop, a serial line's exchanges go off the loop. None: the link is
    // used from threads.
    links::Reactor* reactor = nullptr;
};

// The link of --device; a usage error when --device is missing or not one
// of the forms above, and for --device-set with anything but sim.
std::shared_ptr<hart::Link> OpenLink(const Arguments& arguments, const std::string& command,
                                     const LinkTuning& tuning = {});

// The capture of --capture, for a command that shares one among the links
// it opens; none without --capture.
std::shared_ptr<links::PcapCapture> OpenCaptureFile(const Arguments& arguments);

// A usage error, as OpenDeviceLink gives it, when a --device text is not
// one of the forms above; nothing is opened.
void CheckDeviceAddress(const std::string& device);

// The link one --device text names, for a command that reaches several
// devices (no --device-set), recording into `capture` when there is one. A
// usage error as above.
std::shared_ptr<hart::Link> OpenDeviceLink(const std::string& device, const LinkTuning& tuning = {},
                                           std::shared_ptr<links::PcapCapture> capture = nullptr);

}  // namespace dd::ddhost
