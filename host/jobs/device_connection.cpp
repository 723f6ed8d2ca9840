/*
 * Ties a reference host to one HART device and refuses a device of another kind. Connect installs
 * the device link in the host's methods, turns the target into an identification request and sends
 * it through the master. A successful answer is then checked against the description, with the
 * identity the master kept from the exchange. A refused device ends in an exception whose text
 * says what was found instead.
 */
#include "host/jobs/device_connection.h"

#include "hart/hart_error.h"
#include "hart/identity.h"
#include "hart/packed_ascii.h"
#include "host/core/description_names.h"
#include "host/core/reference_host.h"
#include "host/jobs/data_set_file.h"
#include "model/host_error.h"

namespace dd::host {

DeviceConnection::DeviceConnection(ReferenceHost& host, hart::Link& link, DeviceTarget target,
                                   hart::MasterOptions options)
    : host_(host), link_(link), target_(std::move(target)) {
    // The master comes first because the device link is built on it.
    master_ = std::make_unique<HartMaster>(host_, link_, options);
    deviceLink_ = std::make_shared<HartDeviceLink>(*master_);
}

// The tag wins over the unique id and that over the polling address, the same precedence as in
// IdentificationFor, so messages name the target actually asked.
std::string DeviceTarget::Describe() const {
    if (tag) return "the device tagged \"" + *tag + "\"";
    if (uniqueId) return "the device with unique id " + hart::UniqueIdText(*uniqueId);
    return "the device at polling address " + std::to_string(pollingAddress);
}

bool IsDescribedKind(const hart::Identity& identity) {
    // The expanded device type carries the manufacturer in its high byte: manufacturer 227 and
    // device type 93 give 227 * 256 + 93 = 58205. The device revision is not compared.
    const auto described = DescribedDevice();
    return identity.manufacturer == described.manufacturer &&
           identity.expandedDeviceType == (described.manufacturer << 8 | described.deviceType);
}

IdentificationRequest IdentificationFor(const DeviceTarget& target) {
    IdentificationRequest request;
    if (target.tag) {
        // The all-zero long address is HART's broadcast: the unique id is still unknown, and only
        // the device with the matching tag replies.
        request.address = hart::Address::Long(0, 0, 0);
        request.command = hart::kReadUniqueIdentifierWithTag;
        try {
            request.data = hart::PackAscii(*target.tag, 8);
        } catch (const hart::HartError& error) {
            throw HostError("the tag '" + *target.tag + "' cannot be asked for: " + error.what());
        }
    } else if (target.uniqueId) {
        // Long() only selects the long frame form here; its zero unique address is replaced on the
        // next line.
        request.address = hart::Address::Long(0, 0, 0);
        request.address.unique = *target.uniqueId;
        request.command = hart::kReadUniqueIdentifier;
    } else {
        request.address = hart::Address::Short(target.pollingAddress);
        request.command = hart::kReadUniqueIdentifier;
    }
    return request;
}

bool DeviceConnection::Connect() {
    host_.methods().SetDeviceLink(deviceLink_);
    auto request = IdentificationFor(target_);
    identification_ = master_->Identify(request.address, request.command, std::move(request.data), IsDescribedKind);
    // A reply with a communication error or a non-zero response code does not identify the device,
    // so its kind is not checked either.
    const bool identified =
        identification_.answered && !identification_.communicationError && identification_.responseCode == 0;
    if (identified) RequireDescribedKind();
    return identified;
}

void DeviceConnection::RequireDescribedKind() const {
    const auto& identity = master_->identity();
    const std::string where = target_.Describe();
    if (!identity) {
        throw OtherKindError(where + " answers command 0 with no identity of any HART revision; nothing of this "
                                "description is sent to it");
    }
    if (IsDescribedKind(*identity)) return;
    const auto described = DescribedDevice();
    std::string tag;
    // The tag only enriches the message: without a reply, or with one that does not decode, it
    // stays empty and the refusal is raised all the same.
    if (const auto data = master_->AskUniversal(hart::kReadTagDescriptorDate)) {
        try {
            tag = ", tag \"" + hart::DecodeTag(*data) + "\"";
        } catch (const hart::HartError&) {
        }
    }
    throw OtherKindError(where + " is a HART " + std::to_string(identity->protocolRevision) + " device (id " +
                    std::to_string(identity->deviceId) + tag + ") of manufacturer " +
                    std::to_string(identity->manufacturer) + ", device type " +
                    std::to_string(identity->DeviceType()) + ", not a " + described.deviceName + " (manufacturer " +
                    std::to_string(described.manufacturer) + ", device type " + std::to_string(described.deviceType) +
                    "); nothing of this description is sent to it");
}

}  // namespace dd::host
