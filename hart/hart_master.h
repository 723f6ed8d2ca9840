#pragma once

// The host's end of a HART loop: builds request frames from the command
// descriptions the component gives at the moment of sending, exchanges them
// through a transport, checks and decodes the replies and stores the values
// they carry into the host's data set. Counts every transaction's bytes and
// their time on a real loop.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hart/command_layout.h"
#include "hart/frame_codec.h"
#include "hart/transport.h"

namespace dd::host {
class ReferenceHost;
}

namespace dd::hart {

struct TransactionRecord {
    std::int32_t command = 0;
    std::optional<std::int32_t> transaction;
    std::vector<std::uint8_t> request;  // the frames as they went on the wire
    std::vector<std::uint8_t> reply;    // empty when the device did not answer
};

struct WireStatistics {
    int transactions = 0;
    std::size_t bytes = 0;  // request and reply frames, preambles included
    double Seconds() const { return static_cast<double>(bytes) * kSecondsPerByte; }
};

struct SendResult {
    bool answered = false;       // a valid reply came back
    std::string error;           // why not, when it did not
    std::uint8_t responseCode = 0;
    std::uint8_t deviceStatus = 0;
    bool communicationError = false;  // the first status byte reports a comm error
    std::vector<std::pair<std::string, Variant>> values;  // stored into the data set
};

class HartMaster {
public:
    HartMaster(host::ReferenceHost& host, Transport& transport);

    // Finds the device at a polling address with command 0 and from then on
    // talks to it by its long address.
    SendResult Connect(std::uint8_t pollingAddress = 0);

    // One transaction of a command by number; without a transaction number,
    // the command's first transaction.
    SendResult Send(std::int32_t command, std::optional<std::int32_t> transaction = std::nullopt);

    const WireStatistics& statistics() const { return statistics_; }
    const Address& address() const { return address_; }
    std::function<void(const TransactionRecord&)> onTransaction;

private:
    SendResult Exchange(std::int32_t command, std::optional<std::int32_t> transaction, const TransactionLayout& layout,
                        std::vector<std::uint8_t> data);

    host::ReferenceHost& host_;
    Transport& transport_;
    std::map<std::int32_t, std::string> names_;
    Address address_ = Address::Short(0);
    WireStatistics statistics_;
};

// HART response codes that are warnings, not errors: the reply carries data.
bool IsWarningResponseCode(std::uint8_t code);

}  // namespace dd::hart
