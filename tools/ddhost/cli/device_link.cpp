/*
 * Turns the text of a --device option into a working link, or into a usage error. The text is
 * first split into a link part and an optional route; OpenBareLink picks simulator, HART-IP or
 * serial from the link part, and the public openers add the sub-device wrapper last. That order
 * puts the capture inside the command 77 wrapping, so the recording holds the requests as wrapped.
 * CheckDeviceAddress runs the same split and the same parsers but builds no link, so a caller can
 * reject a bad address before anything is opened.
 */
#include "tools/ddhost/cli/device_link.h"

#include "tools/ddhost/cli/device_target.h"

#include "device/simulated_link.h"
#include "hart/sub_device_link.h"
#include "links/capturing_link.h"
#include "links/hart_ip_link.h"
#include "links/off_the_loop_link.h"
#include "links/pcap_capture.h"
#include "links/serial_link.h"

namespace dd::ddhost {

namespace {

// The capture of --capture; none without it. A usage error when the file
// cannot be written, before anything goes to the device.
std::shared_ptr<links::PcapCapture> OpenCapture(const Arguments& arguments) {
    const auto path = arguments.Text("--capture");
    if (!path) return nullptr;
    try {
        return std::make_shared<links::PcapCapture>(*path);
    } catch (const hart::LinkError& error) {
        throw UsageError(error.what());
    }
}

// Without a capture the link comes back unwrapped, so callers can pass a null capture straight
// through.
std::shared_ptr<hart::Link> Captured(std::shared_ptr<hart::Link> link, std::shared_ptr<links::PcapCapture> capture) {
    if (!capture) return link;
    return std::make_shared<links::CapturingLink>(std::move(link), std::move(capture));
}

// A link's options from its address; a malformed address is the caller's
// mistake in --device.
template <class Parse>
auto Parsed(Parse parse, const std::string& address) {
    try {
        return parse(address);
    } catch (const hart::LinkError& error) {
        throw UsageError(std::string("--device: ") + error.what());
    }
}

std::string UnknownDeviceText(const std::string& kind) {
    return "unknown device '" + kind +
           "' (sim, hart-ip://HOST[:PORT][?transport=udp|tcp] or serial:PATH[?preambles=N&rts=1])";
}

// The link of --device without what picks a device on it.
std::shared_ptr<hart::Link> OpenBareLink(const Arguments& arguments, const std::string& kind,
                                         std::shared_ptr<links::PcapCapture> capture, const LinkTuning& tuning) {
    if (kind == "sim") {
        auto link = std::make_shared<device::SimulatedLink>();
        // The assignments go into the simulator's memory before the link is handed out, so the
        // first request already sees them.
        for (const auto& [name, value] : arguments.deviceAssignments) link->device().memory().Set(name, value);
        return Captured(std::move(link), std::move(capture));
    }
    if (!arguments.deviceAssignments.empty()) throw UsageError("--device-set needs --device sim");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (kind.rfind("hart-ip://", 0) == 0) {
        auto options = Parsed(links::ParseHartIpAddress, kind);
        if (tuning.retries) options.retries = *tuning.retries;
        options.requestsInFlight = tuning.requestsInFlight;
        // HART-IP takes the capture in its options and records for itself, so this branch must not
        // go through Captured as well, or exchanges would be recorded twice.
        options.capture = std::move(capture);  // what goes on the wire, as it goes
        options.reactor = tuning.reactor;
        return std::make_shared<links::HartIpLink>(options);
    }
    if (kind.rfind("serial:", 0) == 0) {
        auto options = Parsed(links::ParseSerialAddress, kind);
        if (tuning.retries) options.retries = *tuning.retries;
        std::shared_ptr<hart::Link> link = std::make_shared<links::SerialLink>(std::move(options));
        // A serial line blocks its caller for a whole exchange.
        if (tuning.reactor) link = std::make_shared<links::OffTheLoopLink>(std::move(link));
        return Captured(std::move(link), std::move(capture));
    }
    throw UsageError(UnknownDeviceText(kind));
}

}  // namespace

std::shared_ptr<hart::Link> OpenLink(const Arguments& arguments, const std::string& command,
                                     const LinkTuning& tuning) {
    const auto device = arguments.Text("--device");
    if (!device) throw UsageError(command + " needs --device sim");
    const auto split = SplitDeviceAddress(*device);
    // The address is split before this line and the capture is opened as an argument here, so a
    // malformed device key fails before the capture file is touched, and an unwritable capture
    // file fails before the link is made.
    auto link = OpenBareLink(arguments, split.link, OpenCapture(arguments), tuning);
    if (!split.route) return link;
    return std::make_shared<hart::SubDeviceLink>(std::move(link), *split.route);
}

std::shared_ptr<links::PcapCapture> OpenCaptureFile(const Arguments& arguments) { return OpenCapture(arguments); }

void CheckDeviceAddress(const std::string& device) {
    const auto split = SplitDeviceAddress(device);
    const auto& kind = split.link;
    if (kind == "sim") return;
    if (kind.rfind("hart-ip://", 0) == 0) {
        // The parsed options are dropped; the call matters only for the usage error it throws on a
        // malformed address.
        Parsed(links::ParseHartIpAddress, kind);
    } else if (kind.rfind("serial:", 0) == 0) {
        Parsed(links::ParseSerialAddress, kind);
    } else {
        throw UsageError(UnknownDeviceText(kind));
    }
}

std::shared_ptr<hart::Link> OpenDeviceLink(const std::string& device, const LinkTuning& tuning,
                                           std::shared_ptr<links::PcapCapture> capture) {
    const auto split = SplitDeviceAddress(device);
    // Empty arguments mean no --device-set assignments, so a simulator starts with its own values
    // and the other kinds pass the check that refuses assignments.
    auto link = OpenBareLink(Arguments{}, split.link, std::move(capture), tuning);
    if (!split.route) return link;
    return std::make_shared<hart::SubDeviceLink>(std::move(link), *split.route);
}

}  // namespace dd::ddhost
