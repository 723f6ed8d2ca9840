/*
 * Joins a host, a simulated link and a connection into one object and logs each transaction the
 * connection's master reports. The callback set in the constructor appends the decoded request to
 * one vector and the frame sizes to another, so the same index in both means the same transaction.
 * A test can change the device's memory directly, and can set a hook that runs once both entries
 * are in place.
 */
#pragma once

// A reference host connected to a simulated transmitter of its own, with
// every transaction recorded, and data set files in a folder of the test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "device/simulated_link.h"
#include "hart/frame_codec.h"
#include "host/core/reference_host.h"
#include "host/jobs/device_connection.h"
#include "tests/support/temporary_folder.h"

namespace dd::host::testing {

using dd::testing::ReadAll;
using dd::testing::TemporaryFolder;

struct Sent {
    std::int32_t command = 0;
    std::optional<std::int32_t> transaction;
    std::vector<std::uint8_t> data;  // request data
    bool operator==(const Sent&) const = default;
    // Ordering lets a request be a map key, so equal requests can be counted; an empty transaction
    // sorts before a numbered one.
    auto operator<=>(const Sent&) const = default;
};

// The device's clock stands still, so that its measured values do too.
inline device::DeviceOptions StillDevice(device::DeviceOptions options = {}) {
    options.trafficMovesClock = false;
    return options;
}

inline std::string Text(const Variant& value) {
    if (value.IsString()) return "'" + value.AsString() + "'";
    std::ostringstream text;
    text << value.ToReal();
    return text.str();
}

inline ReferenceHost& Registered(ReferenceHost& host) {
    host.RegisterCatalogue();
    return host;
}

class Station {
public:
    // Registered(host) runs inside the initializer list, so the connection is built on a host that
    // already has its catalogue.
    explicit Station(device::DeviceOptions options = StillDevice())
        : sim(std::move(options)), connection(Registered(host), sim) {
        connection.master().onTransaction = [this](const host::TransactionRecord& record) {
            sent.push_back({record.command, record.transaction, hart::DecodeFrame(record.request).data});
            frameBytes.push_back(record.request.size() + record.reply.size());
            if (afterTransaction) afterTransaction(static_cast<int>(sent.size()));
        };
    }
    // The callback captures this, so the object must stay where it was built.
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    device::DeviceMemory& memory() { return sim.device().memory(); }
    int Count(std::int32_t command) const {
        int count = 0;
        for (const auto& s : sent) count += s.command == command ? 1 : 0;
        return count;
    }

    // host and sim must stay declared before connection, which is built from both.
    ReferenceHost host;
    device::SimulatedLink sim;
    DeviceConnection connection;
    std::vector<Sent> sent;
    std::vector<std::size_t> frameBytes;  // request and reply of each transaction sent
    std::function<void(int transactions)> afterTransaction;
};

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace dd::host::testing
