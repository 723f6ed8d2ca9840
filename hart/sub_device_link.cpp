/*
 * Makes a device behind an I/O system look like a direct link. Exchange learns the I/O system's
 * long address, wraps the decoded request with the route, sends it through its own Master and
 * unwraps the inner reply into a plain frame. Two layers of status are kept apart: the outer
 * response code is judged here, while the device's own status stays inside the returned frame.
 * Frame errors leave as LinkError, so callers handle one kind of failure.
 */
#include "hart/sub_device_link.h"

#include "hart/hart_error.h"

namespace dd::hart {
// master_ keeps a reference to the link, so it is built from the member, which is declared before
// it; the parameter has already been moved from.
SubDeviceLink::SubDeviceLink(std::shared_ptr<Link> ioSystem, SubDeviceRoute route)
    : ioSystem_(std::move(ioSystem)), master_(*ioSystem_), route_(route) {}

const Address& SubDeviceLink::IoSystemAddress() {
    // Only a successful lookup is kept; after a failure the next exchange asks again.
    if (address_) return *address_;
    std::optional<std::vector<std::uint8_t>> data;
    try {
        data = master_.Ask(Address::Short(0), kReadUniqueIdentifier);
    } catch (const HartError& error) {
        throw LinkError(std::string("the I/O system at polling address 0 answers command 0 with a broken reply: ") +
                        error.what());
    }
    if (!data) throw LinkError("no I/O system answers at polling address 0 to pass requests to " + route_.Text());
    try {
        address_ = DecodeIdentity(*data).LongAddress();
    } catch (const HartError& error) {
        throw LinkError(std::string("the I/O system at polling address 0 has no identity: ") + error.what());
    }
    return *address_;
}

std::vector<std::uint8_t> SubDeviceLink::Exchange(std::span<const std::uint8_t> request) {
    Frame wrapped;
    wrapped.address = IoSystemAddress();
    wrapped.command = kSendCommandToSubDevice;
    std::optional<Frame> reply;
    try {
        wrapped.data = WrapForSubDevice(route_, DecodeFrame(request));
        reply = master_.Transact(wrapped);
    } catch (const HartError& error) {
        throw LinkError(std::string("command 77 to ") + route_.Text() + ": " + error.what());
    }
    if (!reply) return {};
    const std::uint8_t code = reply->data[0];
    if (code == kInvalidIoCard) throw LinkError("the I/O system has no I/O card " + std::to_string(route_.ioCard));
    if (code == kInvalidChannel) throw LinkError("the I/O system has no " + route_.Text());
    if (code == kSubDeviceReplyTooLong) throw LinkError("the reply of the device on " + route_.Text() + " is too long to pass");
    // A busy or delayed code that outlasted the master's retries ends here too.
    if (code != 0) {
        throw LinkError("the I/O system refuses to pass a request to " + route_.Text() + " (command 77, response code " +
                        std::to_string(code) + ")");
    }
    // The outer reply's two status bytes come before the card and channel.
    const auto data = std::span(reply->data).subspan(2);
    // The card and the channel alone: the device stayed silent.
    if (data.size() <= 2) return {};
    try {
        const WrappedFrame unwrapped = UnwrapSubDeviceReply(data);
        // Thrown as HartError so that the handler below adds the route and turns it into a
        // LinkError.
        if (!(unwrapped.route == route_)) throw HartError("it answers for " + unwrapped.route.Text());
        return EncodeFrame(unwrapped.frame);
    } catch (const HartError& error) {
        throw LinkError(std::string("the reply to command 77 from ") + route_.Text() + " does not read: " +
                        error.what());
    }
}

}  // namespace dd::hart
