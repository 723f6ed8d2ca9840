/*
 * Runs HART transactions and moves their data between the wire and the host's data set. Identify
 * and Send find the command's name and layout, then hand over to Exchange, which builds the frame,
 * checks the status bytes, decodes the reply and stores its values. Identify also sets the address
 * that later sends use, so it comes before them. AskUniversal needs no layout and leaves the data
 * set alone.
 */
#include "host/core/hart_master.h"

#include "hart/hart_error.h"
#include "host/core/description_names.h"
#include "host/core/reference_host.h"

namespace dd::host {
// Zero is not a warning here, so callers have to test for success separately, as ReplyAborts does.
bool IsWarningResponseCode(std::uint8_t code) {
    return code == 8 || code == 14 || (code >= 24 && code <= 27) || code == 30 || code == 31 ||
           (code >= 96 && code <= 111);
}

HartMaster::HartMaster(ReferenceHost& host, hart::Link& link, hart::MasterOptions options)
    : host_(host), master_(link, options), names_(CommandNamesByNumber(host)) {}

SendResult HartMaster::Connect(std::uint8_t pollingAddress, std::function<bool(const hart::Identity&)> ours) {
    return Identify(hart::Address::Short(pollingAddress), hart::kReadUniqueIdentifier, {}, std::move(ours));
}

SendResult HartMaster::Identify(const hart::Address& address, std::uint8_t command, std::vector<std::uint8_t> request,
                                std::function<bool(const hart::Identity&)> ours) {
    // Both are replaced before anything can fail: after a failed attempt later sends go to this
    // address, and no earlier identity is left to be mistaken for the new one.
    address_ = address;
    identity_.reset();
    const auto name = names_->find(command);
    if (name == names_->end()) {
        SendResult result;
        result.error = "the description has no command " + std::to_string(command);
        return result;
    }
    // Declared outside the try so that the layouts are still held while Exchange decodes with
    // them.
    std::shared_ptr<const CommandLayout> layouts;
    try {
        layouts = LayoutOf(host_, name->second);
    } catch (const hart::HartError& error) {
        SendResult result;
        result.error = error.what();
        return result;
    }
    const TransactionLayout& layout = layouts->Transaction(std::nullopt);
    // Exchange calls this after taking the status bytes and before decoding. Returning false keeps
    // the reply out of the data set; the result is then answered, with no values.
    SendResult result = Exchange(command, std::nullopt, layout, std::move(request), [&](const hart::Frame& reply) {
        try {
            identity_ = hart::DecodeIdentity(std::span(reply.data).subspan(2));
        } catch (const hart::HartError&) {
            return !ours;  // no identity of any revision: only the description may still read it
        }
        return !ours || ours(*identity_);
    });
    // Warning codes end here too, with the address still the one passed in.
    if (!result.answered || result.responseCode != 0) return result;
    // A device that was read but refused also gets its long address here, so AskUniversal can
    // still question it.
    if (identity_) {
        address_ = identity_->LongAddress();
    } else if (!result.values.empty()) {
        // A reply the description reads but no revision's layout does.
        const auto& values = host_.values();
        // Exchange has already stored the reply, so the three parts of the address can be read
        // back from the data set.
        address_ = hart::Address::Long(static_cast<std::uint8_t>(values.Get(names::kManufacturer).ToInteger()),
                                       static_cast<std::uint8_t>(values.Get(names::kDeviceType).ToInteger()),
                                       static_cast<std::uint32_t>(values.Get(names::kDeviceId).ToInteger()));
    }
    return result;
}

std::optional<std::vector<std::uint8_t>> HartMaster::AskUniversal(std::uint8_t command) {
    if (onTransaction) {
        master_.onExchange = [&](const std::vector<std::uint8_t>& sent, const std::vector<std::uint8_t>& received) {
            onTransaction(TransactionRecord{command, std::nullopt, sent, received});
        };
    }
    // Both kinds of failure end as no value, without their cause.
    try {
        auto data = master_.Ask(address_, command);
        master_.onExchange = nullptr;
        return data;
    } catch (const hart::HartError&) {
    } catch (const hart::LinkError&) {
    }
    master_.onExchange = nullptr;
    return std::nullopt;
}

SendResult HartMaster::Send(std::int32_t command, std::optional<std::int32_t> transaction) {
    const auto name = names_->find(command);
    if (name == names_->end()) {
        SendResult result;
        result.error = "the description has no command " + std::to_string(command);
        return result;
    }
    try {
        const auto layout = LayoutOf(host_, name->second);
        const TransactionLayout& chosen = layout->Transaction(transaction);
        // The request takes the data set's current values, so a variable must be set before the
        // send that is to carry it.
        auto data = EncodeRequest(chosen, host_.values());
        return Exchange(command, transaction, chosen, std::move(data));
    } catch (const hart::HartError& error) {
        SendResult result;
        result.error = error.what();
        return result;
    }
}

SendResult HartMaster::Exchange(std::int32_t command, std::optional<std::int32_t> transaction,
                                const TransactionLayout& layout, std::vector<std::uint8_t> data,
                                const std::function<bool(const hart::Frame&)>& decodeWithLayout) {
    hart::Frame request;
    request.type = hart::FrameType::Request;
    request.address = address_;
    request.command = static_cast<std::uint8_t>(command);
    request.data = std::move(data);

    if (onTransaction) {
        // The hook holds this call's arguments by reference, so it is cleared as soon as Transact
        // returns and in both handlers; left in place, a later exchange would use dead references.
        master_.onExchange = [&](const std::vector<std::uint8_t>& sent, const std::vector<std::uint8_t>& received) {
            onTransaction(TransactionRecord{command, transaction, sent, received});
        };
    } else {
        master_.onExchange = nullptr;
    }

    SendResult result;
    try {
        const auto reply = master_.Transact(request);
        master_.onExchange = nullptr;
        if (!reply) {
            result.error = "no answer from the device";
            return result;
        }
        result.responseCode = reply->data[0];
        result.deviceStatus = reply->data[1];
        result.answered = true;
        // With this bit set the first byte holds communication error flags instead of a response
        // code. The reply still counts as answered, but nothing is decoded.
        if (result.responseCode & hart::kCommunicationErrorBit) {
            result.communicationError = true;
            return result;
        }
        if (decodeWithLayout && !decodeWithLayout(*reply)) return result;
        result.values = DecodeReply(layout, reply->data);
    } catch (const hart::HartError& error) {
        master_.onExchange = nullptr;
        // A reply that fails to decode also lands here, after answered was set, so it is taken
        // back. ReplyAborts then treats it like a silent device.
        result.answered = false;
        result.error = error.what();
        result.values.clear();
        return result;
    } catch (const hart::LinkError& error) {
        master_.onExchange = nullptr;
        result.answered = false;
        result.error = error.what();
        return result;
    }
    // Storing waits until the whole reply has been decoded, so a failure midway leaves the data
    // set unchanged.
    for (const auto& [name, value] : result.values) host_.values().Set(name, value);
    return result;
}

}  // namespace dd::host
