/*
 * Walks the polling addresses of a link and collects what answers. For each address Identify sends
 * command 0 and, once it has an identity, reads the tags at the long address; ReadIoSystem then
 * lists the devices behind an I/O system. Broken replies are recorded in the device's entry or
 * leave a detail out, while a link failure ends the walk. Event callbacks report progress along
 * the way, so they see devices before the whole result exists.
 */
#include "host/jobs/device_discovery.h"

#include "hart/hart_error.h"
#include "host/jobs/device_connection.h"

namespace dd::host {
namespace {

constexpr int kLastHart5Address = 15;
constexpr int kLastAddress = 63;

// A universal command's reply data, none unless the device answers it with
// success in a frame that reads.
std::optional<std::vector<std::uint8_t>> Ask(hart::Master& master, const hart::Address& address,
                                             std::uint8_t command, std::vector<std::uint8_t> data = {}) {
    try {
        return master.Ask(address, command, std::move(data));
    } catch (const hart::HartError&) {
        return std::nullopt;
    }
}

// The devices behind an I/O system, or nothing when the device at `at`
// does not answer command 74.
void ReadIoSystem(hart::Master& master, const hart::Address& at, DiscoveredDevice& system,
                  const DiscoveryEvents& events) {
    // No reply here simply means an ordinary device: ioSystem stays unset and behind stays empty.
    const auto data = Ask(master, at, hart::kReadIoSystemCapabilities);
    if (!data) return;
    try {
        system.ioSystem = hart::DecodeIoSystemCapabilities(*data);
    } catch (const hart::HartError&) {
        return;
    }
    const int count = system.ioSystem->SubDevices();
    // Indices run from 1 to count inclusive. An index whose summary is missing or broken still
    // gets an entry with its error, so a completed walk leaves count entries in behind.
    for (int index = 1; index <= count; ++index) {
        if (events.reachingBehind) events.reachingBehind(index, count);
        DiscoveredDevice device;
        device.index = index;
        const auto summary = Ask(master, at, hart::kReadSubDeviceIdentitySummary,
                                 hart::EncodeSubDeviceIndex(static_cast<std::uint16_t>(index)));
        if (!summary) {
            device.error = "no identity summary (command 84)";
        } else {
            try {
                auto read = hart::DecodeSubDeviceSummary(*summary);
                device.route = read.route;
                device.identity = read.identity;
                if (!read.longTag.empty()) device.longTag = std::move(read.longTag);
                device.described = IsDescribedKind(read.identity);
            } catch (const hart::HartError& error) {
                device.error = std::string("a broken identity summary: ") + error.what();
            }
        }
        // The callback must come before the push, which moves the device's contents away.
        if (events.foundBehind) events.foundBehind(device);
        system.behind.push_back(std::move(device));
    }
}

// What answers command 0 at one polling address; none when nothing does.
std::optional<DiscoveredDevice> Identify(hart::Master& master, int address) {
    hart::Frame request;
    request.address = hart::Address::Short(static_cast<std::uint8_t>(address));
    request.command = hart::kReadUniqueIdentifier;
    DiscoveredDevice device;
    device.pollingAddress = address;
    std::optional<hart::Frame> reply;
    try {
        // A reply that arrives but cannot be read still proves something is at this address, so it
        // is returned as a device with an error rather than as silence.
        reply = master.Transact(request);
    } catch (const hart::HartError& error) {
        device.error = std::string("a broken reply: ") + error.what();
        return device;
    }
    // The first data byte is either a communication error, marked by its flag bit, or a response
    // code. With the flag set the address counts as silent.
    if (!reply || (reply->data[0] & hart::kCommunicationErrorBit)) return std::nullopt;
    // A refusal is a device too: it is listed with its response code and no identity.
    if (reply->data[0] != 0) {
        device.responseCode = reply->data[0];
        return device;
    }
    try {
        // The identity starts after the two status bytes, the response code and the device status.
        device.identity = hart::DecodeIdentity(std::span(reply->data).subspan(2));
    } catch (const hart::HartError& error) {
        device.error = std::string("no identity in the reply to command 0: ") + error.what();
        return device;
    }
    // From here on the device is addressed by its unique long address instead of the polling
    // address.
    const auto at = device.identity->LongAddress();
    try {
        if (const auto data = Ask(master, at, hart::kReadTagDescriptorDate)) device.tag = hart::DecodeTag(*data);
        // The long tag command exists only from HART 6 on, so older devices are not asked.
        if (device.identity->protocolRevision >= 6) {
            if (const auto data = Ask(master, at, hart::kReadLongTag)) device.longTag = hart::DecodeLongTag(*data);
        }
    } catch (const hart::HartError&) {
        // A tag too short to read is left out; the identity stands.
    }
    device.described = IsDescribedKind(*device.identity);
    return device;
}

}  // namespace

Discovery DiscoverDevices(hart::Master& master, const DiscoveryEvents& events) {
    Discovery discovery;
    bool onlyHart5 = true;
    // Setting stopped ends the loop through this condition, after the current address has been
    // dealt with.
    for (int address = 0; address <= kLastAddress && !discovery.stopped; ++address) {
        // A HART 5 device answers only at 0 to 15: a loop whose devices
        // there are all HART 5 has none beyond.
        if (address == kLastHart5Address + 1 && !discovery.devices.empty() && onlyHart5) break;
        if (events.reaching) events.reaching(address);
        std::optional<DiscoveredDevice> device;
        try {
            device = Identify(master, address);
        } catch (const hart::LinkError& error) {
            if (discovery.devices.empty()) throw;  // nothing to keep: the link's own error says it all
            discovery.stopped = "stopped at polling address " + std::to_string(address) + ": " + error.what();
            continue;
        }
        if (!device) continue;
        // One HART 7 device at address 3 is enough to carry the walk past 15 up to 63. So is
        // finding nothing at all, because the early exit needs at least one device.
        if (device->identity && device->identity->protocolRevision > 5) onlyHart5 = false;
        // At this point the device has its identity and tags but not yet ioSystem or behind, which
        // are read below.
        if (events.found) events.found(*device);
        // I/O systems answer command 74 from HART 6 on.
        if (device->identity && device->identity->protocolRevision >= 6) {
            try {
                ReadIoSystem(master, device->identity->LongAddress(), *device, events);
            } catch (const hart::LinkError& error) {
                // The device is still pushed below, with the devices behind it that were read
                // before the link failed.
                discovery.stopped = "stopped behind the I/O system at polling address " + std::to_string(address) +
                                    ": " + error.what();
            }
        }
        discovery.devices.push_back(std::move(*device));
    }
    return discovery;
}

}  // namespace dd::host
