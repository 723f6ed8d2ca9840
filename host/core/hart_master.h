#pragma once

// The host's end of a HART connection: builds request frames from the
// command descriptions the component gives at the moment of sending, sends
// them through the data link master over whatever link there is, decodes
// the replies and stores the values they carry into the host's data set.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hart/frame_codec.h"
#include "hart/identity.h"
#include "hart/master.h"
#include "host/core/command_layout.h"

namespace dd::host {

class ReferenceHost;

struct TransactionRecord {
    std::int32_t command = 0;
    std::optional<std::int32_t> transaction;
    std::vector<std::uint8_t> request;  // the frames as they went on the wire
    std::vector<std::uint8_t> reply;    // empty when the device did not answer
};

struct SendResult {
    bool answered = false;  // a valid reply came back
    std::string error;      // why not, when it did not
    std::uint8_t responseCode = 0;
    std::uint8_t deviceStatus = 0;
    bool communicationError = false;                      // the first status byte reports a comm error
    std::vector<std::pair<std::string, Variant>> values;  // stored into the data set
};

class HartMaster {
public:
    HartMaster(ReferenceHost& host, hart::Link& link, hart::MasterOptions options = {});

    // Finds the device at a polling address with command 0 and from then on
    // talks to it by its long address. The reply is read first as any
    // device's identity (identity()); only a device that `ours` accepts has
    // it read with the description's layout into the data set, so that the
    // identity of another kind of device, of any HART revision, never
    // lands in the description's variables. Without `ours` every device is.
    SendResult Connect(std::uint8_t pollingAddress = 0,
                       std::function<bool(const hart::Identity&)> ours = nullptr);
    // The same at any address: command 0 to a unique address, or command 11
    // (`request` the packed tag) to the broadcast address, which only the
    // device of that tag answers.
    SendResult Identify(const hart::Address& address, std::uint8_t command, std::vector<std::uint8_t> request,
                        std::function<bool(const hart::Identity&)> ours);
    // The identity the last Connect read; none when the device did not
    // answer with one.
    const std::optional<hart::Identity>& identity() const { return identity_; }
    // One universal command that needs no request data, to the device's
    // address, its reply's data after the two status bytes; none when the
    // device does not answer it with success. For what every device
    // answers alike, before its kind is known.
    std::optional<std::vector<std::uint8_t>> AskUniversal(std::uint8_t command);

    // One transaction of a command by number; without a transaction number,
    // the command's first transaction.
    SendResult Send(std::int32_t command, std::optional<std::int32_t> transaction = std::nullopt);

    const hart::WireStatistics& statistics() const { return master_.statistics(); }
    const hart::Address& address() const { return address_; }
    std::function<void(const TransactionRecord&)> onTransaction;

private:
    SendResult Exchange(std::int32_t command, std::optional<std::int32_t> transaction, const TransactionLayout& layout,
                        std::vector<std::uint8_t> data,
                        const std::function<bool(const hart::Frame&)>& decodeWithLayout = nullptr);

    ReferenceHost& host_;
    hart::Master master_;
    std::shared_ptr<const CommandNames> names_;
    hart::Address address_ = hart::Address::Short(0);
    std::optional<hart::Identity> identity_;
};

// HART response codes that are warnings, not errors: the reply carries data.
bool IsWarningResponseCode(std::uint8_t code);

}  // namespace dd::host
