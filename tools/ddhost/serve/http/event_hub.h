#pragma once

// The events the server pushes to the pages: prompts of a running method,
// progress of a job, trend samples, the end of a job. Every page that
// listens gets every event published after it started listening, in order.
// A page that falls too far behind loses the oldest ones (the hub keeps the
// most recent kKept).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace dd::ddhost::serve {

using Json = nlohmann::ordered_json;

class EventHub {
public:
    static constexpr std::size_t kKept = 512;

    // One text/event-stream message per event.
    void Publish(const std::string& type, const Json& data);

    // The position after the last event published so far.
    std::uint64_t End() const;

    // The messages after `cursor`, waiting up to `wait` for the first one;
    // moves the cursor past them. Empty after Close.
    std::vector<std::string> Next(std::uint64_t& cursor, std::chrono::milliseconds wait);

    // Ends every wait; nothing more is delivered.
    void Close();
    bool closed() const;

    // How many pages listen now.
    void Subscribe();
    void Unsubscribe();
    int subscribers() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> messages_;
    std::uint64_t first_ = 0;  // the position of messages_.front()
    bool closed_ = false;
    int subscribers_ = 0;
};

}  // namespace dd::ddhost::serve
